// The order of one frame: timers, updates, motion, collisions, draws, end-of-draw creations;
// when new objects join the phases; destruction in the middle of a phase.
#include <gtest/gtest.h>

#include "tests/engine/probe.hpp"
#include "tests/support/world_harness.hpp"

namespace {

using tbtest::EventLog;
using tbtest::Probe;
using Lines = std::vector<std::string>;

// Both probes have a timer due in frame 1, and only A responds to collisions, so one step passes
// through each phase and logs a single hit.
struct FrameOrder : ::testing::Test {
    tbtest::WorldHarness h;
    EventLog log;
    Probe* a = nullptr;
    Probe* b = nullptr;

    // A at 0 and B at 30, both circles of radius 10; A moves right 15 a frame and collides
    // with any probe.
    void SetUp() override {
        // The probes are made while the room starts, in frame 0, so they take part in all phases
        // of frame 1.
        h.start({.name = "rm_order", .populate = [&](tb::World& w) {
                     a = w.spawn<Probe>(0, 0, &log, "A");
                     b = w.spawn<Probe>(30, 0, &log, "B");
                 }});
        a->set_shape(tb::Shape::circle(0, 0, 10));
        b->set_shape(tb::Shape::circle(0, 0, 10));
        a->hspeed = 15;
        a->hits = {Probe::kind_info.id};
        a->alarm[0] = 1;
        b->alarm[0] = 1;
        // Drops the creation lines, so the tests compare only what their own steps log.
        log.lines.clear();
    }
};

// A and B start 30 apart and meet only after A has moved to 15, so the hit also shows that motion
// comes before collisions. Each phase finishes for both objects before the next begins.
TEST_F(FrameOrder, PhasesRunInOrderAcrossEveryObject) {
    h.step();
    EXPECT_EQ(log.lines, (Lines{"A alarm0 1", "B alarm0 1", "A step 1", "B step 1", "A hits B 1",
                                "A draw 1", "B draw 1"}));
}

// Both variables start at -1, a value A's position does not take here, so a hook that never ran
// would show up as a failure. `xprevious` keeps the position from before the move.
TEST_F(FrameOrder, UpdateSeesTheOldPositionAndCollisionTheMovedOne) {
    double at_step = -1, at_collision = -1;
    a->step_hook = [&](Probe& p) { at_step = p.x; };
    a->collision_hook = [&](Probe& p, tb::Instance&) { at_collision = p.x; };
    h.step();
    EXPECT_EQ(at_step, 0);
    EXPECT_EQ(at_collision, 15);
    EXPECT_EQ(a->xprevious, 0);
}

TEST_F(FrameOrder, AnObjectMadeInFrameNIsDrawnInNAndJoinsTheOtherPhasesInNPlusOne) {
    Probe* c = nullptr;
    // C is made during the updates of frame 2 with a timer, a speed and a collision kind already
    // set, so every phase it skips in that frame would otherwise have left a trace.
    b->step_hook = [&](Probe& p) {
        if (p.world().frame() != 2) return;
        c = p.world().spawn<Probe>(0, 0, &log, "C"); // on top of A
        c->set_shape(tb::Shape::circle(0, 0, 10));
        c->hspeed = 1;
        c->alarm[1] = 1;
        c->hits = {Probe::kind_info.id};
    };
    // A stays at 0 and so overlaps C from the moment it is made; B, 30 away, stays out of reach.
    a->hspeed = 0;
    h.step(3);
    EXPECT_EQ(log.of("C"), (Lines{"C create 2", "C draw 2", "C alarm1 3", "C step 3", "C hits A 3",
                                  "C draw 3"}));
    EXPECT_EQ(c->x, 1) << "moved once, in frame 3";
    // A collided with C only from frame 3 on, though C lay on it from frame 2.
    EXPECT_EQ(log.with("A hits C"), (Lines{"A hits C 3"}));
}

// A queues the creation while drawing, before B has drawn. The "D create 1" line still comes after
// B's draw, so queued work waits for the whole phase and yet runs in the same frame.
TEST_F(FrameOrder, EndOfDrawCreationsComeAfterEveryDrawAndAreDrawnFromTheNextFrame) {
    a->draw_hook = [&](Probe& p) {
        if (p.world().frame() == 1)
            p.world().after_draw([&] { p.world().create<Probe>(0, 0, &log, "D"); });
    };
    h.step(2);
    EXPECT_EQ(log.with(" 1"), (Lines{"A alarm0 1", "B alarm0 1", "A step 1", "B step 1",
                                     "A hits B 1", "A draw 1", "B draw 1", "D create 1"}));
    EXPECT_EQ(log.with("D draw"), (Lines{"D draw 2"}));
}

// Sorted by depth the groups are 10 (q, t), 0 (p, r) and -5 (s). Within each group the creation
// order must hold, so the sort has to be stable or compare creation order as well.
TEST(FrameOrderDraw, GreaterDepthDrawsFirstAndTiesKeepCreationOrder) {
    tbtest::WorldHarness h;
    EventLog log;
    h.start({.name = "rm_depth", .populate = [&](tb::World& w) {
                 const std::pair<const char*, double> made[] = {
                     {"p", 0}, {"q", 10}, {"r", 0}, {"s", -5}, {"t", 10}};
                 for (auto [name, depth] : made)
                     w.spawn<Probe>(0, 0, &log, name)->depth = depth;
             }});
    h.step();
    EXPECT_EQ(log.with("draw"),
              (Lines{"q draw 1", "t draw 1", "p draw 1", "r draw 1", "s draw 1"}));
}

// The log is not cleared here, so it begins with the creation in frame 0. The update line without
// a draw line shows that `visible` affects drawing alone.
TEST(FrameOrderDraw, InvisibleObjectsAreNotDrawnButStillUpdated) {
    tbtest::WorldHarness h;
    EventLog log;
    h.start({.name = "rm_v",
             .populate = [&](tb::World& w) { w.spawn<Probe>(0, 0, &log, "p")->visible = false; }});
    h.step();
    EXPECT_EQ(log.lines, (Lines{"p create 0", "p step 1"}));
}

// ---- destruction ------------------------------------------------------------------------------
TEST_F(FrameOrder, DestroyRunsTheHandlerAtOnceAndTheObjectLeavesTheRestOfTheUpdates) {
    int seen = -1;
    a->step_hook = [&](Probe& p) {
        // The handle is taken before the destruction, so the check below asks about B without
        // going through its pointer.
        const tb::Handle hb = b->id();
        b->instance_destroy();
        log.add("after destroy");
        seen = p.world().count<Probe>();
        EXPECT_FALSE(p.world().exists(hb));
    };
    h.step();
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(log.lines, (Lines{"A alarm0 1", "B alarm0 1", "A step 1", "B destroy 1",
                                "after destroy", "A draw 1"}));
}

// Both timers of A are due in frame 1. The first destroys it, so the second must not fire, and no
// later phase may log a line for A.
TEST_F(FrameOrder, AnObjectThatDestroysItselfInItsTimerIsNotUpdatedMovedOrDrawn) {
    a->alarm_hook = [](Probe& p, int) { p.instance_destroy(); };
    a->alarm[1] = 1; // due in the same frame, but the object is gone
    h.step();
    EXPECT_EQ(log.of("A"), (Lines{"A alarm0 1", "A destroy 1"}));
}

TEST_F(FrameOrder, DestroyDuringCollisionsLeavesTheRestOfThePassAtOnce) {
    // A overlaps B and C; D overlaps C. A's response to B destroys C: neither A nor D meets C.
    Probe* c = h.world.spawn<Probe>(20, 0, &log, "C");
    Probe* d = h.world.spawn<Probe>(40, 0, &log, "D");
    c->set_shape(tb::Shape::circle(0, 0, 10));
    d->set_shape(tb::Shape::circle(0, 0, 10));
    d->hits = {Probe::kind_info.id};
    // Standing still at 20, A is 10 from B and lies right on C. B was made first, so A's response
    // to B removes C before A's turn with C comes. D at 40 is 10 from B and still meets it.
    a->hspeed = 0;
    a->x = 20;
    a->collision_hook = [&](Probe&, tb::Instance& o) {
        if (&o == b) c->instance_destroy();
    };
    h.step(); // C and D were made in frame 0 (before it), so they collide in frame 1
    EXPECT_EQ(log.with("hits"), (Lines{"A hits B 1", "D hits B 1"}));
}

// A overlaps B and C and meets B first. Its response destroys it, so the pass must drop the
// remaining pair with C, and the draw is skipped as well.
TEST_F(FrameOrder, AnObjectDestroyedInItsOwnResponseRespondsToNothingMore) {
    Probe* c = h.world.spawn<Probe>(20, 0, &log, "C");
    c->set_shape(tb::Shape::circle(0, 0, 10));
    a->hspeed = 0;
    a->x = 20;
    a->collision_hook = [](Probe& p, tb::Instance&) { p.instance_destroy(); };
    h.step();
    EXPECT_EQ(log.of("A"), (Lines{"A alarm0 1", "A step 1", "A hits B 1", "A destroy 1"}));
}

// Destroys itself inside its own creation handler. The count is kept outside the object, through a
// pointer, so that it can be read after the object is gone.
class SelfDestroying : public tb::Instance {
    TB_KIND(SelfDestroying, tb::Instance, 9110)
    explicit SelfDestroying(int* destroyed) : destroyed_(destroyed) {}
    void on_create() override { instance_destroy(); }
    void on_destroy() override { ++*destroyed_; }

  private:
    int* destroyed_;
};

// `create` returns a handle that is not none and yet finds nothing, while `spawn` returns a null
// pointer. Code that spawns a kind able to end itself in `on_create` must test the pointer before
// using it. The count of 2 shows that the destroy handler ran once for each object.
TEST(FrameOrderCreate, CreationCanHandBackAnObjectThatIsAlreadyGone) {
    tbtest::WorldHarness h;
    h.start({.name = "rm"});
    int destroyed = 0;
    const tb::Handle s = h.world.create<SelfDestroying>(0, 0, &destroyed);
    EXPECT_FALSE(s.is_none());
    EXPECT_FALSE(h.world.exists(s));
    EXPECT_EQ(h.world.spawn<SelfDestroying>(0, 0, &destroyed), nullptr);
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(h.world.instance_count(), 0);
}

// The new object takes the same slot, so the slot number alone cannot tell the two apart; the old
// handle must fail even though its slot is occupied again.
TEST(FrameOrderCreate, AStaleHandleFindsNothingAfterItsSlotIsReused) {
    tbtest::WorldHarness h;
    EventLog log;
    h.start({.name = "rm"});
    const tb::Handle old = h.world.create<Probe>(0, 0, &log, "old");
    h.world.get(old)->instance_destroy();
    // The step is needed for the reuse: a destroyed object keeps its slot until the frame ends.
    h.step(); // freed at the end of the frame
    const tb::Handle fresh = h.world.create<Probe>(0, 0, &log, "new");
    EXPECT_EQ(fresh.slot, old.slot);
    EXPECT_FALSE(h.world.exists(old));
    EXPECT_TRUE(h.world.exists(fresh));
}

} // namespace
