#include "tests/support/fake_services.hpp"

namespace tbtest {

bool RecordingAdverts::interstitial_ready() const {
    ++status_queries;
    return ready_after >= 0 && status_queries >= ready_after;
}

void RecordingAdverts::add_banner_at(std::string_view unit, int kind, int x, int y) {
    calls.push_back("add_banner " + std::string(unit) + " " + std::to_string(kind) + " " + std::to_string(x) + " " +
                    std::to_string(y));
    banner = true;
}

} // namespace tbtest
