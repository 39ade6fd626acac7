#pragma once
// The account password in the system's protected store: the Secret Service (libsecret) when
// one answers, else kept in memory for this run only. Never written anywhere in the clear.
#include <memory>
#include <string>
#include <string_view>

#include "engine/io/services.hpp"

namespace tb::platform {

struct SecretOptions {
    /// Every call to the service gives up after this long (a missing or hung service, a
    /// keyring prompt nobody answers), so the game's frame is never held for longer.
    int timeout_ms = 1500;
    /// The entry's schema name; tests use their own so they never touch the game's entry.
    std::string schema = "org.tumbolt.Account";
};

/// Direct access to the Secret Service. Every operation is bounded by the time-out; a
/// failure reads as no entry (load) or false (store).
class SecretServiceStore : public io::CredentialStore {
  public:
    /// Connects and checks with one bounded lookup that a service answers. nullptr when there
    /// is no D-Bus session, no service on it, or no answer within the time-out; this never
    /// starts a bus or a daemon of its own.
    static std::unique_ptr<SecretServiceStore> open(const SecretOptions& options = {});
    ~SecretServiceStore() override;

    std::optional<std::string> load(std::string_view account) override;
    bool store(std::string_view account, std::string_view secret) override;
    void erase(std::string_view account) override;

    struct Impl;

  private:
    explicit SecretServiceStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

/// Whether a D-Bus session bus is there to ask, without connecting to it: its address in
/// DBUS_SESSION_BUS_ADDRESS, or the socket $XDG_RUNTIME_DIR/bus.
[[nodiscard]] bool session_bus_present();

/// The store the game uses: the Secret Service when it answers at start, else memory for
/// this run. A call the service fails later keeps the value in memory for the run too.
class SystemCredentialStore : public io::CredentialStore {
  public:
    explicit SystemCredentialStore(const SecretOptions& options = {});
    ~SystemCredentialStore() override;

    std::optional<std::string> load(std::string_view account) override;
    bool store(std::string_view account, std::string_view secret) override;
    void erase(std::string_view account) override;

    /// Whether stored passwords outlive the run (the Secret Service answered).
    [[nodiscard]] bool persistent() const { return secret_ != nullptr; }
    [[nodiscard]] std::string_view backend() const {
        return secret_ ? "Secret Service" : "memory (this run only)";
    }

  private:
    std::unique_ptr<SecretServiceStore> secret_;
    io::MemoryCredentialStore cache_; // what this run knows; spares the service a call per room
};

} // namespace tb::platform
