// Built-in motion: speeds per axis, the derived speed and direction, gravity before the move,
// no friction, paths.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/probe.hpp"
#include "tests/support/world_harness.hpp"

namespace {

using namespace tbtest;

// Counts its path-end events, so a test can tell one event from none or several. The inherited
// constructors let spawn pass the log and the name as for a Probe.
class Walker : public Probe {
    TB_KIND(Walker, Probe, 9130)
    using Probe::Probe;
    int ended = 0;
    void on_path_end() override { ++ended; }
};

// The world owns the probe; p is only a pointer to it, set while start fills the room at (100,
// 100).
struct Motion : ::testing::Test {
    WorldHarness h;
    EventLog log;
    Probe* p = nullptr;
    void SetUp() override {
        h.start({.name = "rm_motion",
                 .populate = [&](tb::World& w) { p = w.spawn<Probe>(100, 100, &log, "p"); }});
    }
};

struct Dir {
    double h, v, dir, speed;
};
class Directions : public Motion, public ::testing::WithParamInterface<Dir> {};

TEST_P(Directions, DirectionIsCounterclockwiseWithYDown) {
    p->hspeed = GetParam().h;
    p->vspeed = GetParam().v;
    EXPECT_NEAR(p->direction(), GetParam().dir, 1e-9);
    EXPECT_NEAR(p->speed(), GetParam().speed, 1e-9);
}
INSTANTIATE_TEST_SUITE_P(Table, Directions,
                         ::testing::Values(Dir{2, 0, 0, 2}, Dir{0, -2, 90, 2}, Dir{-2, 0, 180, 2},
                                           Dir{0, 2, 270, 2}, Dir{1, -1, 45, std::sqrt(2.0)},
                                           Dir{-3, 4, 233.13010235415598, 5}));

TEST_F(Motion, DirectionIsKeptWhileStill) {
    p->motion_set(135, 4);
    // With both speeds at zero no direction can be worked out from them, so the last one has to be
    // remembered. The next set_speed uses it to point the motion at 135 again.
    p->set_speed(0);
    EXPECT_EQ(p->hspeed, 0);
    EXPECT_EQ(p->vspeed, 0);
    EXPECT_NEAR(p->direction(), 135, 1e-9);
    p->set_speed(2);
    EXPECT_NEAR(p->direction(), 135, 1e-9);
    EXPECT_NEAR(p->speed(), 2, 1e-9);
}

TEST_F(Motion, TheDirectionOfMotionSetThroughTheSpeedsIsKeptWhenItStops) {
    // The speeds are written directly and the direction is never asked for until it stops.
    p->hspeed = -3;
    h.step();
    p->hspeed = 0;
    EXPECT_NEAR(p->direction(), 180, 1e-9);
    p->vspeed = 2;
    // The downward speed is set and taken away again before the step ends, yet its direction, 270,
    // must replace the 180 kept from before.
    p->step_hook = [](Probe& q) { q.vspeed = 0; }; // stops in its next update
    h.step();
    EXPECT_NEAR(p->direction(), 270, 1e-9);
}

TEST_F(Motion, SettingTheSpeedRescalesAndKeepsTheDirection) {
    p->hspeed = 3;
    p->vspeed = -4;
    // The speed was 5, so both parts are scaled by 10 / 5 = 2.
    p->set_speed(10);
    EXPECT_NEAR(p->hspeed, 6, 1e-9);
    EXPECT_NEAR(p->vspeed, -8, 1e-9);
    p->motion_set(90, 2);
    p->set_speed(5);
    // An exact comparison: a tiny leftover from the cosine of 90 would make the object drift
    // sideways over many frames.
    EXPECT_EQ(p->hspeed, 0) << "exactly on the axis";
    EXPECT_EQ(p->vspeed, -5);
}

TEST_F(Motion, SettingTheDirectionKeepsTheSpeed) {
    p->hspeed = 3;
    p->vspeed = 4;
    p->set_direction(180);
    EXPECT_NEAR(p->hspeed, -5, 1e-9);
    EXPECT_EQ(p->vspeed, 0);
}

TEST_F(Motion, MotionAddAddsAVector) {
    p->motion_set(0, 2);
    p->motion_add(90, 2);
    EXPECT_NEAR(p->hspeed, 2, 1e-9);
    EXPECT_NEAR(p->vspeed, -2, 1e-9);
    EXPECT_NEAR(p->direction(), 45, 1e-9);
}

TEST_F(Motion, GravityIsAddedBeforeTheMoveAndNothingSlowsTheObject) {
    p->gravity = 0.5; // straight down by default
    p->hspeed = 2;
    h.step();
    EXPECT_NEAR(p->vspeed, 0.5, 1e-12);
    EXPECT_NEAR(p->y, 100.5, 1e-12) << "the first frame already falls";
    h.step(3);
    EXPECT_NEAR(p->vspeed, 2, 1e-12);
    // Speeds of 0.5, 1, 1.5 and 2 over four steps add up to 5, so y ends at 105. yprevious is the
    // position before the last move, 103.
    EXPECT_NEAR(p->y, 100 + 0.5 + 1 + 1.5 + 2, 1e-12);
    EXPECT_EQ(p->hspeed, 2) << "no friction";
    EXPECT_EQ(p->x, 108);
    EXPECT_NEAR(p->yprevious, 103, 1e-12);
}

TEST_F(Motion, GravityPullsAlongItsDirection) {
    p->gravity = 1;
    p->gravity_direction = 0;
    // Gravity now points right: hspeed is 1 and then 2, so x goes from 100 to 103.
    h.step(2);
    EXPECT_NEAR(p->hspeed, 2, 1e-12);
    EXPECT_NEAR(p->vspeed, 0, 1e-12);
    EXPECT_NEAR(p->x, 103, 1e-12);
}

TEST_F(Motion, APathIsFollowedAtItsSpeedAndEndsWithAnEvent) {
    auto* w = h.world.spawn<Walker>(10, 10, &log, "w");
    // The path is 20 long and takes five steps at speed 4. After three steps 12 are covered: 10 to
    // the right and 2 down, giving (20, 12). The fifth step lands on the end and fires the event
    // once.
    w->path_start({{0, 0}, {10, 0}, {10, 10}}, 4, false); // relative: (10,10) (20,10) (20,20)
    EXPECT_EQ(w->x, 10);
    h.step(3);
    EXPECT_NEAR(w->x, 20, 1e-9);
    EXPECT_NEAR(w->y, 12, 1e-9);
    h.step(2);
    EXPECT_NEAR(w->y, 20, 1e-9);
    EXPECT_EQ(w->ended, 1);
    EXPECT_FALSE(w->on_path());
}

} // namespace
