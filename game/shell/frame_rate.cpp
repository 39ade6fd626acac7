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
    // Frames finished in the same millisecond share one entry, so the window holds at most a
    // thousand entries however fast frames run or however still the clock stands.
    if (!stamps_.empty() && stamps_.back().ms == t)
        ++stamps_.back().frames;
    else
        stamps_.push_back({t, 1});
    // Keep one second; a clock that steps back (it should not) only shortens the window.
    while (!stamps_.empty() && (stamps_.front().ms <= t - 1000 || stamps_.front().ms > t))
        stamps_.pop_front();
}

int FrameRateMeter::fps() const {
    const std::int64_t t = now();
    if (!started_ || t - first_ < 1000) return target_fps;
    int n = 0;
    for (const Stamp& s : stamps_)
        if (s.ms > t - 1000 && s.ms <= t) n += s.frames;
    return n;
}

} // namespace game
