#pragma once
// Frames completed in the last second, measured on the clock facade's steady clock, for the
// performance gate. A test makes a slow room by advancing its clock by more per frame.
#include <cstdint>
#include <deque>

#include "engine/world/world.hpp"

namespace game {

class Game;

class FrameRateMeter : public tb::FrameSystem {
  public:
    explicit FrameRateMeter(const Game& g) : game_(&g) {}
    /// Once per frame, after motion: this frame counts as completed.
    void step(tb::World&) override;
    /// Frames completed in the last 1000 ms. Until a whole second has been seen there is
    /// nothing to judge by, and the meter reports the target rate.
    [[nodiscard]] int fps() const;
    static constexpr int target_fps = 60;

  private:
    [[nodiscard]] std::int64_t now() const;
    const Game* game_;
    struct Stamp {
        std::int64_t ms;
        int frames;
    };
    std::deque<Stamp> stamps_;
    bool started_ = false;
    std::int64_t first_ = 0;
};

} // namespace game
