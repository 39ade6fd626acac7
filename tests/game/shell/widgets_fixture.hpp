#pragma once
// Widget tests: the whole-game harness with the real sprite manifest and font table, and a way
// to feed one frame of pointer and key events at a time.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/audio.hpp"
#include "engine/draw/canvas.hpp"
#include "engine/input/input.hpp"
#include "game/shell/game.hpp"
#include "tests/support/game_harness.hpp"

namespace widgets_test {

inline std::string read_asset(const std::string& rel) {
    std::ifstream in(std::string(TUMBOLT_ASSET_DIR) + "/" + rel);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

using Ev = tb::InputEvent;
using T = tb::InputEvent::Type;
using tbtest::ev::down;
using tbtest::ev::key_down;
using tbtest::ev::key_up;
using tbtest::ev::move;
using tbtest::ev::text;
using tbtest::ev::touch;
using tbtest::ev::up;

class WidgetFixture : public ::testing::Test {
  protected:
    WidgetFixture() : harness(options(tb::io::Platform::Desktop)) {}
    void SetUp() override { click = sounds.add("sfx_click", 5); }
    static tbtest::GameOptions options(tb::io::Platform platform) {
        tbtest::GameOptions o;
        o.platform = platform;
        o.assets = true;
        return o;
    }
    /// A fresh game on another platform (the canvas keeps its screen size).
    void make_game(tb::io::Platform platform) { harness.remake(options(platform)); }
    /// Folds one frame of events into the input snapshot and forgets what was drawn before.
    void frame(std::vector<tb::InputEvent> events = {}) {
        game->world.input().begin_frame(events);
        canvas.clear();
    }
    [[nodiscard]] int clicks() const {
        int n = 0;
        for (const auto& p : audio.log)
            n += p.sound == click ? 1 : 0;
        return n;
    }
    [[nodiscard]] tb::SpriteId spr(const char* name) const { return sprites.find(name); }

    tbtest::GameHarness harness;
    tb::SpriteTable& sprites = harness.sprites;
    tb::FontTable& fonts = harness.fonts;
    tbtest::HarnessCanvas& canvas = harness.canvas;
    tb::SoundTable& sounds = harness.sounds;
    tb::NullAudio& audio = harness.audio;
    tb::SoundId click = tb::no_sound;
    std::unique_ptr<game::Game>& game = harness.game;
};

} // namespace widgets_test
