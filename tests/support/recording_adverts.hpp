#pragma once
// A stand-in advert service that records every call and reports an interstitial ready after a
// chosen number of status polls (never, by default: a phone with no network).
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/services.hpp"

namespace tbtest {

class RecordingAdverts : public tb::io::Adverts {
  public:
    void init() override { calls.emplace_back("init"); }
    /// Keeps the unit identifier, then records "init" as the short form would.
    void initialise(std::string_view interstitial_unit) override {
        unit = std::string(interstitial_unit);
        Adverts::initialise(interstitial_unit);
    }
    void load_interstitial() override { calls.emplace_back("load_interstitial"); }
    [[nodiscard]] bool interstitial_ready() const override {
        ++polls;
        return ready_after_polls > 0 && polls >= ready_after_polls;
    }
    void show_interstitial() override { calls.emplace_back("show_interstitial"); }
    void add_banner(int position) override {
        calls.push_back("add_banner " + std::to_string(position));
    }
    /// Records the place as "add_banner X" (the short form) and keeps the height it was put at.
    void add_banner_at(std::string_view banner_unit, int kind, int x, int y) override {
        banner_y = y;
        Adverts::add_banner_at(banner_unit, kind, x, y);
    }
    void remove_banner() override { calls.emplace_back("remove_banner"); }
    [[nodiscard]] int banner_width() const override { return 320; }
    [[nodiscard]] int banner_height() const override { return 50; }

    [[nodiscard]] int count(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls)
            n += c == call ? 1 : 0;
        return n;
    }

    std::vector<std::string> calls;
    std::string unit;  // the unit identifier the service was initialised with
    int banner_y = -1; // where the last banner was put, in display pixels
    mutable int polls = 0;
    int ready_after_polls = 0; // 0: never ready
};

} // namespace tbtest
