#pragma once
// Recording fakes of the system services: the message box, the browser and the credential
// store (the adverts' fake is in recording_adverts.hpp).
#include <string>
#include <vector>

#include "engine/io/services.hpp"

namespace tbtest {

class RecordingMessageBox : public tb::io::MessageBox {
  public:
    struct Shown {
        std::string title, text;
    };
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
    std::optional<std::string> load(std::string_view account) override {
        ++loads;
        return MemoryCredentialStore::load(account);
    }
    bool store(std::string_view account, std::string_view secret) override {
        ++stores;
        return refuse_writes ? false : MemoryCredentialStore::store(account, secret);
    }
    void erase(std::string_view account) override {
        ++erases;
        MemoryCredentialStore::erase(account);
    }
    bool refuse_writes = false;
    int loads = 0, stores = 0, erases = 0;
};

} // namespace tbtest
