#pragma once
// Builds a world in a room, steps it frame by frame with scripted input, and runs it until a
// condition holds within a frame budget.
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/audio/audio.hpp"
#include "engine/draw/canvas.hpp"
#include "engine/input/input.hpp"
#include "engine/world/world.hpp"

namespace tbtest {

class WorldHarness {
  public:
    WorldHarness();
    /// Adds a sprite to the table (no picture: size, origin and shape only).
    tb::SpriteId add_sprite(const char* name, int w, int h, int xo, int yo, tb::Shape shape);
    /// Registers a room and enters it.
    tb::RoomId start(tb::RoomDef def);
    /// Input for the coming frames, in the script form (frames counted from the world's).
    void script(std::string_view text);
    void step(int frames = 1);
    /// Steps until `cond` holds, at most `max_frames`; whether it held.
    bool run_until(int max_frames, const std::function<bool()>& cond);
    [[nodiscard]] std::uint64_t frame() const { return world.frame(); }
    /// The state hash after each of the next `frames` frames.
    std::vector<std::uint64_t> hash_trail(int frames);

    tb::SpriteTable sprites;
    tb::FontTable fonts;
    tb::RecordingCanvas canvas{sprites, fonts};
    tb::NullAudio audio;
    tb::World world{canvas, audio};

  private:
    std::optional<tb::ScriptedInput> script_;
};

} // namespace tbtest
