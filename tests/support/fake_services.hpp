#pragma once
// Recording fakes of the system services: adverts with scripted readiness, the message box,
// the browser, and the credential store.
#include <string>
#include <vector>

#include "engine/io/services.hpp"

namespace tbtest {

/// Records every advert call as a line ("load_interstitial", "add_banner unit 1 10 20"...).
/// The interstitial reports ready from the `ready_after`-th status query on (-1: never).
class RecordingAdverts : public tb::io::Adverts {
public:
    void init() override { calls.push_back("init"); }
    void initialise(std::string_view unit) override { calls.push_back("init " + std::string(unit)); }
    void load_interstitial() override { calls.push_back("load_interstitial"); ++loads; }
    [[nodiscard]] bool interstitial_ready() const override;
    void show_interstitial() override { calls.push_back("show_interstitial"); ++shown; }
    void add_banner(int position) override { calls.push_back("add_banner " + std::to_string(position)); banner = true; }
    void add_banner_at(std::string_view unit, int kind, int x, int y) override;
    void remove_banner() override { calls.push_back("remove_banner"); banner = false; }
    [[nodiscard]] int banner_width() const override { return width; }
    [[nodiscard]] int banner_height() const override { return height; }

    int ready_after = -1;
    int width = 320, height = 50;
    mutable int status_queries = 0;
    int loads = 0, shown = 0;
    bool banner = false;
    std::vector<std::string> calls;
};

class RecordingMessageBox : public tb::io::MessageBox {
public:
    struct Shown { std::string title, text; };
    void show(std::string_view title, std::string_view text) override {
        shown.push_back({std::string(title), std::string(text)});
    }
    std::vector<Shown> shown;
};

class RecordingUrlOpener : public tb::io::UrlOpener {
public:
    /// Records what the game asked for; `opened` only what passed url_openable.
    void open(std::string_view url) override {
        asked.emplace_back(url);
        if (tb::io::url_openable(url)) opened.emplace_back(url);
    }
    std::vector<std::string> asked, opened;
};

/// The in-memory store, counting calls, and able to refuse writes like a locked keyring.
class FakeCredentialStore : public tb::io::MemoryCredentialStore {
public:
    std::optional<std::string> load(std::string_view account) override { ++loads; return MemoryCredentialStore::load(account); }
    bool store(std::string_view account, std::string_view secret) override {
        ++stores;
        return refuse_writes ? false : MemoryCredentialStore::store(account, secret);
    }
    void erase(std::string_view account) override { ++erases; MemoryCredentialStore::erase(account); }
    bool refuse_writes = false;
    int loads = 0, stores = 0, erases = 0;
};

} // namespace tbtest
