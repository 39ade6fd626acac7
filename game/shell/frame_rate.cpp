#include "game/shell/frame_rate.hpp"

#include "game/shell/game.hpp"

namespace game {

std::int64_t FrameRateMeter::now() const {
    const tb::io::Clock* c = game_->services.clock;
    return c ? c->steady_ms() : 0;
}

void FrameRateMeter::step(tb::World&) {
    const std::int64_t t = now();
    if (!started_) {
        started_ = true;
        first_ = t;
    }
    stamps_.push_back(t);
    // Keep one second; a clock that steps back (it should not) only shortens the window.
    while (!stamps_.empty() && (stamps_.front() <= t - 1000 || stamps_.front() > t))
        stamps_.pop_front();
}

int FrameRateMeter::fps() const {
    const std::int64_t t = now();
    if (!started_ || t - first_ < 1000) return target_fps;
    int n = 0;
    for (std::int64_t s : stamps_)
        if (s > t - 1000 && s <= t) ++n;
    return n;
}

} // namespace game
