#pragma once
// A game on a recording canvas with the real sprite manifest and font table, and a way to
// feed one frame of pointer and key events at a time.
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

namespace widgets_test {

inline std::string read_asset(const std::string& rel) {
    std::ifstream in(std::string(TUMBOLT_ASSET_DIR) + "/" + rel);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

using Ev = tb::InputEvent;
using T = tb::InputEvent::Type;
inline Ev move(double x, double y) {
    Ev e;
    e.type = T::PointerMove;
    e.x = x;
    e.y = y;
    return e;
}
inline Ev down() {
    Ev e;
    e.type = T::ButtonDown;
    e.code = 0;
    return e;
}
inline Ev up() {
    Ev e;
    e.type = T::ButtonUp;
    e.code = 0;
    return e;
}
inline Ev key_down(int k) {
    Ev e;
    e.type = T::KeyDown;
    e.code = k;
    return e;
}
inline Ev key_up(int k) {
    Ev e;
    e.type = T::KeyUp;
    e.code = k;
    return e;
}
inline Ev touch(T t, double x, double y) {
    Ev e;
    e.type = t;
    e.code = 0;
    e.x = x;
    e.y = y;
    return e;
}
inline Ev text(std::string s) {
    Ev e;
    e.type = T::Text;
    e.text = std::move(s);
    return e;
}

class WidgetFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(sprites.parse(read_asset("sprites/manifest")).has_value());
        ASSERT_FALSE(fonts.parse(read_asset("fonts/fonts")).has_value());
        click = sounds.add("sfx_click", 5);
        make_game(tb::io::Platform::Desktop);
    }
    void make_game(tb::io::Platform platform) {
        game::Services s;
        s.sounds = &sounds;
        s.platform = platform;
        game = std::make_unique<game::Game>(canvas, audio, game::Paths{}, s);
    }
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

    tb::SpriteTable sprites;
    tb::FontTable fonts;
    tb::RecordingCanvas canvas{sprites, fonts};
    tb::SoundTable sounds;
    tb::NullAudio audio{&sounds};
    tb::SoundId click = tb::no_sound;
    std::unique_ptr<game::Game> game;
};

} // namespace widgets_test
