#pragma once
// Small system services the game reaches through interfaces, so that tests use fakes and
// desktop, Android and headless runs differ only here.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tb::io {

enum class Platform { Desktop, Android };

/// The platform profile from a TUMBOLT_PLATFORM value: "android" (any case) is Android;
/// anything else, or no value, is Desktop.
[[nodiscard]] Platform parse_platform(const char* value);
/// The profile of this run, from the environment variable TUMBOLT_PLATFORM.
[[nodiscard]] Platform platform_from_environment();

/// The system's protected store for the account password.
class CredentialStore {
  public:
    virtual ~CredentialStore() = default;
    [[nodiscard]] virtual std::optional<std::string> load(std::string_view account) = 0;
    [[nodiscard]] virtual bool store(std::string_view account, std::string_view secret) = 0;
    virtual void erase(std::string_view account) = 0;
};

/// Keeps secrets for this run only, never on disk.
class MemoryCredentialStore : public CredentialStore {
  public:
    std::optional<std::string> load(std::string_view account) override;
    bool store(std::string_view account, std::string_view secret) override;
    void erase(std::string_view account) override;

  private:
    std::vector<std::pair<std::string, std::string>> entries_;
};

struct LocalTime {
    int year = 2026, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

/// The clock facade: game logic never reads the wall clock directly.
class Clock {
  public:
    virtual ~Clock() = default;
    [[nodiscard]] virtual LocalTime local_time() const = 0;
    /// Milliseconds of a steady clock, for the frame-rate gate only.
    [[nodiscard]] virtual std::int64_t steady_ms() const = 0;
};

/// The system's clock: local wall time and a steady millisecond count.
class SystemClock : public Clock {
  public:
    [[nodiscard]] LocalTime local_time() const override;
    [[nodiscard]] std::int64_t steady_ms() const override;
};

class FixedClock : public Clock {
  public:
    [[nodiscard]] LocalTime local_time() const override { return now; }
    [[nodiscard]] std::int64_t steady_ms() const override { return ms; }
    LocalTime now;
    std::int64_t ms = 0;
};

/// Phone adverts: a banner and an interstitial. Nothing happens on desktop.
class Adverts {
  public:
    virtual ~Adverts() = default;
    virtual void init() = 0;
    virtual void load_interstitial() = 0;
    [[nodiscard]] virtual bool interstitial_ready() const = 0;
    virtual void show_interstitial() = 0;
    virtual void add_banner(int position) = 0;
    virtual void remove_banner() = 0;
    [[nodiscard]] virtual int banner_width() const = 0;
    [[nodiscard]] virtual int banner_height() const = 0;
    /// The service's own forms of init and add banner, with the build's unit identifiers,
    /// the banner kind and the position in display pixels. They default to the short forms.
    virtual void initialise(std::string_view interstitial_unit) {
        (void)interstitial_unit;
        init();
    }
    virtual void add_banner_at(std::string_view banner_unit, int kind, int x, int y) {
        (void)banner_unit;
        (void)kind;
        (void)y;
        add_banner(x);
    }
};

class NoAdverts : public Adverts {
  public:
    void init() override {}
    void load_interstitial() override {}
    [[nodiscard]] bool interstitial_ready() const override { return false; }
    void show_interstitial() override {}
    void add_banner(int) override {}
    void remove_banner() override {}
    [[nodiscard]] int banner_width() const override { return 0; }
    [[nodiscard]] int banner_height() const override { return 0; }
};

/// A blocking system message box with one OK button.
class MessageBox {
  public:
    virtual ~MessageBox() = default;
    virtual void show(std::string_view title, std::string_view text) = 0;
};

/// Writes the message to standard output: for runs without a display (and the fallback
/// when the system's box cannot be shown).
class StdoutMessageBox : public MessageBox {
  public:
    void show(std::string_view title, std::string_view text) override;
};

/// Opens a web page in the system's browser.
class UrlOpener {
  public:
    virtual ~UrlOpener() = default;
    virtual void open(std::string_view url) = 0;
};

/// Whether a text may be handed to the system to open: an http:// or https:// address with
/// a host and no spaces or control characters. Anything else is never opened.
[[nodiscard]] bool url_openable(std::string_view url);

/// Prints the address instead of opening it (runs without a browser).
class StdoutUrlOpener : public UrlOpener {
  public:
    void open(std::string_view url) override;
};

} // namespace tb::io
