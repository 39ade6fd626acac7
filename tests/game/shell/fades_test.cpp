// The menu cover fade, the black fades across a room change and the waiting spinner.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "game/shell/fades.hpp"
#include "tests/support/game_harness.hpp"

namespace {

using tbtest::GameHarness;

// A menu screen: its draw step runs the cover fade and notes when user event 10 arrives.
class menu_probe : public game::Object {
    TB_KIND(menu_probe, game::Object, 9110)
  public:
    void on_draw(tb::Canvas&) override {
        // Counted before the fade runs, so an event 10 raised inside that call is noted with the
        // call's own number.
        ++calls;
        game::draw_background_fade(*this, trans_flag, trans_alpha);
    }
    void on_user_event(int n) override {
        if (n == 10) event10_calls.push_back(calls);
    }
    int trans_flag = game::trans_uncover;
    double trans_alpha = 1;
    int calls = 0;
    std::vector<int> event10_calls;
};

class FadeRoom : public ::testing::Test {
  protected:
    // The order matters: the sprite is registered first because the layer needs its id, and the
    // room is entered before the probe is spawned into it.
    void SetUp() override {
        tb::SpriteInfo s;
        s.name = "spr_menu_bg";
        s.width = s.height = 64;
        cover = h.sprites.add(s);
        tb::RoomDef d;
        d.name = "rm_menu_probe";
        tb::BackgroundLayer b;
        b.sprite = cover;
        // The offsets are non-zero and differ, so a cover that ignored the layer's position or
        // swapped its axes would fail the checks in step_and_cover().
        b.x = 5;
        b.y = 7;
        b.visible = false; // menus draw it themselves, as the cover
        d.backgrounds.push_back(b);
        h.enter(d);
        screen = h.world().spawn<menu_probe>(0, 0);
    }
    // The cover's opacity drawn in the last frame, or -1 when none was drawn.
    double step_and_cover() {
        // Without clearing, the canvas would still hold covers from earlier frames, and a frame
        // that drew none could not be told from one that did.
        h.canvas.clear();
        h.step();
        double a = -1;
        for (const auto& t : h.canvas.all<tb::cmd::Tiled>())
            if (t.image.id == cover) {
                a = t.alpha;
                EXPECT_EQ(t.x, 5);
                EXPECT_EQ(t.y, 7);
            }
        return a;
    }
    GameHarness h;
    tb::SpriteId cover = tb::no_sprite;
    menu_probe* screen = nullptr;
};

// The opacity drops before it is drawn: call 1 shows 0.9, call 9 shows 0.1, and call 10 reaches 0
// and draws nothing. No event 10 is raised in this direction.
TEST_F(FadeRoom, UncoveringFromOneTakesTenCalls) {
    for (int call = 1; call <= 9; ++call) {
        EXPECT_NEAR(step_and_cover(), (10 - call) / 10.0, 1e-12) << "call " << call;
        EXPECT_EQ(screen->trans_flag, game::trans_uncover) << "call " << call;
    }
    EXPECT_EQ(step_and_cover(), -1); // tenth call: no cover, idle
    EXPECT_EQ(screen->trans_flag, game::trans_idle);
    // Compared exactly, unlike the steps above: the fade must end on 0 itself and not on a
    // rounding remainder.
    EXPECT_EQ(screen->trans_alpha, 0);
    EXPECT_EQ(step_and_cover(), -1);
    EXPECT_TRUE(screen->event10_calls.empty());
}

// Call 1 draws 0.1 and call 10 draws 1.0, yet the event waits for call 11, which draws the full
// cover once more. A screen that changes rooms on event 10 therefore does so behind a complete
// cover.
TEST_F(FadeRoom, CoveringFromZeroRaisesEvent10OnTheEleventhCall) {
    screen->trans_flag = game::trans_cover;
    screen->trans_alpha = 0;
    for (int call = 1; call <= 10; ++call) {
        EXPECT_NEAR(step_and_cover(), call / 10.0, 1e-12) << "call " << call;
        EXPECT_TRUE(screen->event10_calls.empty()) << "call " << call;
    }
    EXPECT_EQ(step_and_cover(), 1.0);
    EXPECT_EQ(screen->event10_calls, std::vector<int>{11});
    EXPECT_EQ(screen->trans_flag, game::trans_idle);
    EXPECT_EQ(screen->trans_alpha, 1);
}

// With mal_rendimiento set the cover is skipped, but event 10 must still come on call 11, or a
// screen waiting for it would never move on.
TEST_F(FadeRoom, ClosedGateDrawsNoCoverButKeepsTheTiming) {
    h.global().mal_rendimiento = 1;
    screen->trans_flag = game::trans_cover;
    screen->trans_alpha = 0;
    for (int call = 1; call <= 11; ++call)
        EXPECT_EQ(step_and_cover(), -1) << "call " << call;
    EXPECT_EQ(screen->event10_calls, std::vector<int>{11});
}

TEST_F(FadeRoom, SlidesAndIdleAreLeftAlone) {
    // These are values other than the cover and uncover flags. The opacity of 0.4 lies between the
    // ends, so a step in either direction would show.
    for (int flag : {0, 1, 2, -1, -2}) {
        screen->trans_flag = flag;
        screen->trans_alpha = 0.4;
        h.step(3);
        EXPECT_EQ(screen->trans_flag, flag);
        EXPECT_EQ(screen->trans_alpha, 0.4);
    }
}

// Opacities of the black full-room rectangles drawn in one frame.
std::vector<double> black_covers(const tb::RecordingCanvas& c) {
    std::vector<double> out;
    // Only colour and fill are tested, not size, so any filled black rectangle counts. The results
    // keep drawing order, which makes back() the topmost one.
    for (const auto& r : c.all<tb::cmd::Rect>())
        if (r.top == tb::c_black && !r.outline) out.push_back(r.alpha);
    return out;
}

TEST(BlackFade, FromBlackNeedsTheFlag) {
    GameHarness h;
    tb::RoomDef d;
    d.name = "rm_dark";
    d.populate = [](tb::World& w) { w.create<game::ctrl_fade_out>(0, 0); };
    h.global().transicion_fade_out = 0;
    h.enter(d);
    // The room does create the object, but with the flag at 0 it is already gone once the room has
    // been entered.
    EXPECT_FALSE(h.world().any<game::ctrl_fade_out>());
    h.canvas.clear();
    h.step();
    EXPECT_TRUE(black_covers(h.canvas).empty());
    EXPECT_EQ(h.global().transicion_fade_out, 0);
}

// The flag carries the fade from one room to the next: ctrl_fade_in sets it as soon as it is
// created, and ctrl_fade_out needs it in the new room and clears it. The old room ends at opacity
// 1 and the new one starts there, so no lit frame shows between them.
TEST(BlackFade, ToBlackThenFromBlackAcrossARoomChange) {
    GameHarness h;
    tb::RoomDef leaving;
    leaving.name = "rm_leaving";
    tb::RoomDef next;
    next.name = "rm_next";
    next.populate = [](tb::World& w) { w.create<game::ctrl_fade_out>(0, 0); };
    h.game->world.add_room(next);
    h.enter(leaving);
    auto* in = h.world().spawn<game::ctrl_fade_in>(0, 0);
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(h.global().transicion_fade_out, 1);
    std::vector<double> drawn;
    for (int i = 0; i < 12; ++i) {
        h.canvas.clear();
        h.step();
        const auto c = black_covers(h.canvas);
        drawn.push_back(c.empty() ? 0 : c.back());
    }
    // It draws 0 (nothing), 0.1, ... and holds at 1.
    for (int i = 1; i <= 10; ++i)
        EXPECT_NEAR(drawn[i], i / 10.0, 1e-12) << "frame " << i + 1;
    EXPECT_EQ(drawn[11], 1.0);

    h.world().room_goto("rm_next");
    // The change happens during this step, so the next room's fade is measured from the following
    // frame.
    h.step();
    ASSERT_EQ(h.room(), "rm_next");
    EXPECT_EQ(h.global().transicion_fade_out, 0);
    drawn.clear();
    for (int i = 0; i < 11; ++i) {
        h.canvas.clear();
        h.step();
        const auto c = black_covers(h.canvas);
        // Here -1 means that nothing was drawn, which keeps a missing rectangle distinct from one
        // drawn at opacity 0. Frame 1 shows 1.0, frame 10 shows 0.1, and frame 11 has no rectangle
        // and no object.
        drawn.push_back(c.empty() ? -1 : c.back());
    }
    for (int i = 0; i < 10; ++i)
        EXPECT_NEAR(drawn[i], 1.0 - i / 10.0, 1e-12) << "frame " << i + 1;
    EXPECT_EQ(drawn[10], -1);
    EXPECT_FALSE(h.world().any<game::ctrl_fade_out>());
}

TEST(Spinner, ShowsNothingForFortyFramesThenTurnsCounterclockwise) {
    GameHarness h;
    tb::SpriteInfo s;
    s.name = "spr_loading_ball";
    s.width = s.height = 16;
    const tb::SpriteId ball = h.sprites.add(s);
    tb::RoomDef d;
    d.name = "rm_wait";
    h.enter(d);
    h.canvas.clear();
    auto* spin = h.world().spawn<game::loading_effect>(100, 200);
    ASSERT_NE(spin, nullptr);
    // Counts over every frame since the last clear, so one check after 40 steps covers all 40
    // draws. Balls at opacity 0 are left out because they may be recorded without being seen.
    auto visible_balls = [&] {
        int n = 0;
        for (const auto& im : h.canvas.all<tb::cmd::Image>())
            n += (im.image.id == ball && im.alpha > 0) ? 1 : 0;
        return n;
    };
    h.step(40);
    EXPECT_EQ(visible_balls(), 0); // removed now, it would have shown nothing
    h.step();                      // draw 41 is still at opacity 0
    EXPECT_EQ(visible_balls(), 0);
    h.canvas.clear();
    h.step(); // draw 42: 0.05
    auto balls = h.canvas.all<tb::cmd::Image>();
    ASSERT_EQ(balls.size(), 6u);
    EXPECT_NEAR(balls[0].alpha, 0.05, 1e-12);
    // After 41 turns of 2 degrees the first ball stands at 82 degrees: up and to the right.
    EXPECT_NEAR(balls[0].x, 100 + 32 * std::cos(82 * std::numbers::pi / 180), 1e-9);
    // The sine is subtracted because y grows downwards on the canvas. At 82 degrees and radius 32
    // the ball stands near (104.5, 168.3), above the centre at (100, 200).
    EXPECT_NEAR(balls[0].y, 200 - 32 * std::sin(82 * std::numbers::pi / 180), 1e-9);
    h.step(30);
    h.canvas.clear();
    h.step();
    balls = h.canvas.all<tb::cmd::Image>();
    ASSERT_EQ(balls.size(), 6u);
    // This is draw 73, well past the end of the fade-in, so the opacity has to hold at exactly 1.
    EXPECT_EQ(balls[0].alpha, 1.0);
    EXPECT_EQ(spin->alfa, 1.0);
    // Brings the total to 273 turns of 2 degrees, or 546, which is more than a full circle, so the
    // bounds below hold only if the angle wraps.
    h.step(200);
    EXPECT_GE(spin->angle, 0);
    EXPECT_LE(spin->angle, 360);
}

} // namespace
