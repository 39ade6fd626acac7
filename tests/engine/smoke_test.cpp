/*
 * Creates an instance at x 10 with hspeed 2, runs one frame and expects x 12, so creation itself
 * must not move it.
 */
#include <gtest/gtest.h>

#include "tests/support/world_harness.hpp"

namespace {

class Mover : public tb::Instance {
    TB_KIND(Mover, tb::Instance, 9001)
    void on_create() override { hspeed = 2; }
};

TEST(WorldSmoke, AnInstanceMovesByItsSpeedFromTheFrameAfterCreation) {
    tbtest::WorldHarness h;
    tb::Handle m;
    h.start({.name = "rm_test", .populate = [&](tb::World& w) { m = w.create<Mover>(10, 0); }});
    h.step();
    EXPECT_DOUBLE_EQ(h.world.get(m)->x, 12);
}

} // namespace
