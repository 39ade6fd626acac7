// Room set-up and the performance gate.
#include <gtest/gtest.h>

#include <vector>

#include "engine/io/files.hpp"
#include "game/shell/room_setup.hpp"
#include "tests/support/game_harness.hpp"

namespace {

using tbtest::GameHarness;

// Asks the gate in every draw step, as decorative drawing does, and keeps the answers.
class gate_probe : public game::Object {
    TB_KIND(gate_probe, game::Object, 9100)
  public:
    void on_draw(tb::Canvas&) override { answers.push_back(game::buen_rendimiento(game())); }
    std::vector<int> answers;
};

tb::RoomDef plain_room(const char* name) {
    tb::RoomDef d;
    d.name = name;
    return d;
}

TEST(RoomSetup, FitsViewSurfaceAndWindowForgetsInputAndSaves) {
    GameHarness h;
    h.global().game_width = 965;
    h.global().mal_rendimiento = 1;
    h.global().dinero = 12;
    h.enter(plain_room("rm_a"));
    h.script("1 key down Left\n1 button down left\n");
    h.step();
    ASSERT_TRUE(h.world().input().keyboard_check(tb::vk_left));
    game::resoluciones(*h.game);
    const tb::World& w = h.world();
    EXPECT_EQ(h.global().mal_rendimiento, 0);
    ASSERT_FALSE(w.views.empty());
    EXPECT_TRUE(w.views_enabled);
    EXPECT_TRUE(w.views[0].visible);
    EXPECT_EQ(w.views[0].w, 965);
    EXPECT_EQ(w.views[0].h, 603);
    EXPECT_EQ(w.views[0].port_w, 965);
    EXPECT_EQ(w.views[0].port_h, 603);
    EXPECT_EQ(h.canvas.screen_width(), 965);
    EXPECT_EQ(h.canvas.screen_height(), 603);
    EXPECT_EQ(h.display.window_w, 965);
    EXPECT_EQ(h.display.window_h, 603);
    EXPECT_FALSE(w.input().keyboard_check(tb::vk_left));
    EXPECT_FALSE(w.input().mouse_check_button(tb::MouseButton::Left));
    EXPECT_TRUE(tb::io::file_exists(h.save_path()));
    EXPECT_EQ(h.display.resets, 0); // desktop: the display is left alone
}

TEST(RoomSetup, OnPhonesARespawnPressDoesNotCarryIntoTheNewRoom) {
    tbtest::GameOptions o;
    o.platform = tb::io::Platform::Android;
    GameHarness h(o);
    h.enter(plain_room("rm_a"));
    h.step();
    // Touch steering pressed Enter and Space for a respawn in the last frame of the match.
    h.world().input().keyboard_key_press(tb::vk_enter);
    h.world().input().keyboard_key_press(tb::vk_space);
    game::resoluciones(*h.game);
    h.step();
    EXPECT_FALSE(h.world().input().keyboard_check(tb::vk_enter));
    EXPECT_FALSE(h.world().input().keyboard_check_pressed(tb::vk_enter));
    EXPECT_FALSE(h.world().input().keyboard_check(tb::vk_space));
    EXPECT_EQ(h.display.resets, 1);
    EXPECT_EQ(h.display.last_antialias, 0);
    EXPECT_FALSE(h.display.last_vsync);
}

TEST(PerformanceGate, JudgesTheLastSecond) {
    struct Case {
        double fps;
        int open;
    };
    const Case cases[] = {{60, 1}, {55, 1}, {40, 0}, {20, 0}, {100, 0}};
    for (const Case& c : cases) {
        GameHarness h;
        h.fps = c.fps;
        h.enter(plain_room("rm_a"));
        h.step(static_cast<int>(c.fps) * 2); // two seconds at that rate
        EXPECT_EQ(game::buen_rendimiento(*h.game), c.open) << c.fps << " frames a second";
    }
}

TEST(PerformanceGate, StaysOpenUntilAWholeSecondHasBeenSeen) {
    GameHarness h;
    h.fps = 20;
    h.enter(plain_room("rm_a"));
    h.step(19); // 950 ms: nothing to judge by yet
    EXPECT_EQ(game::buen_rendimiento(*h.game), 1);
}

TEST(PerformanceGate, ClosesOnASlowSecondAndStaysClosedForTheRoom) {
    GameHarness h;
    h.enter(plain_room("rm_a"));
    auto* probe = h.world().spawn<gate_probe>(0, 0);
    ASSERT_NE(probe, nullptr);
    h.step(90);
    EXPECT_EQ(probe->answers.back(), 1);
    h.fps = 20;
    h.step(30); // a slow second and a half
    EXPECT_EQ(probe->answers.back(), 0);
    EXPECT_EQ(h.global().mal_rendimiento, 1);
    h.fps = 60;
    h.step(180); // the rate recovers, the gate stays closed
    EXPECT_EQ(probe->answers.back(), 0);
    // The next room set-up opens it again.
    game::resoluciones(*h.game);
    h.step();
    EXPECT_EQ(probe->answers.back(), 1);
}

} // namespace
