// Suspension by a modal object and the delivery of asynchronous events.
#include <gtest/gtest.h>

#include "tests/engine/probe.hpp"
#include "tests/support/world_harness.hpp"

namespace {

using namespace tbtest;
using Lines = std::vector<std::string>;

// The id tells the replies apart in the log, which prints it before the frame number.
tb::AsyncEvent reply(int id, std::string body = "GOOD") {
    tb::AsyncEvent e;
    e.kind = tb::AsyncEvent::Kind::Http;
    e.id = id;
    e.status = 0;
    e.result = std::move(body);
    return e;
}

// screen is spawned before other, and the expected lines rely on that order for timers, updates,
// drawing and deliveries. modal stays null until open_modal runs.
struct Suspension : ::testing::Test {
    WorldHarness h;
    EventLog log;
    Probe* screen = nullptr;
    Probe* other = nullptr;
    Probe* modal = nullptr;
    void SetUp() override {
        h.start({.name = "rm_susp", .populate = [&](tb::World& w) {
                     screen = w.spawn<Probe>(0, 0, &log, "screen");
                     other = w.spawn<Probe>(0, 0, &log, "other");
                 }});
    }
    // The modal has to exist before the suspension, because its id is what spares it. A second
    // call points modal at the newest one.
    void open_modal() {
        modal = h.world.spawn<Probe>(0, 0, &log, "modal");
        h.world.suspend_all_except(modal->id());
    }
};

TEST_F(Suspension, SuspendedObjectsAreNeitherUpdatedNorDrawnAndLeaveTheQueries) {
    open_modal();
    h.step();
    // Log lines end in the frame number, so this filter picks out frame 1. The modal's creation
    // belongs to frame 0 and is left out.
    EXPECT_EQ(log.with(" 1"), (Lines{"modal step 1", "modal draw 1"}));
    EXPECT_EQ(h.world.count<Probe>(), 1);
    // A suspended object's handle no longer counts as existing, yet the object is still there to
    // be read through its pointer.
    EXPECT_FALSE(h.world.exists(screen->id()));
    EXPECT_TRUE(screen->is_suspended());
    EXPECT_TRUE(h.world.any_suspended());
    h.world.resume_all();
    h.step();
    EXPECT_EQ(log.with("step 2"), (Lines{"screen step 2", "other step 2", "modal step 2"}));
    EXPECT_FALSE(h.world.any_suspended());
}

TEST_F(Suspension, SuspendedObjectsDoNotMoveOrCollide) {
    screen->hspeed = 3;
    screen->set_shape(tb::Shape::circle(0, 0, 5));
    screen->hits = {Probe::kind_info.id};
    open_modal();
    modal->set_shape(tb::Shape::circle(0, 0, 5));
    // Moving at 3 a frame, an active screen would be at x 12 by now, and the two circles overlap
    // from the start.
    h.step(4);
    EXPECT_EQ(screen->x, 0);
    EXPECT_TRUE(log.with("hits").empty());
}

TEST_F(Suspension, TimersStandStillWhileSuspended) {
    // Two frames take 5 down to 3, the ten suspended frames take nothing, and three more fire it
    // in frame 2 + 10 + 3 = 15.
    screen->alarm[0] = 5;
    h.step(2); // 3 left
    open_modal();
    h.step(10);
    EXPECT_EQ(screen->alarm[0], 3);
    h.world.resume_all();
    h.step(3);
    EXPECT_EQ(log.with("alarm"), (Lines{"screen alarm0 15"}));
}

TEST_F(Suspension, ATimerStartedRightAfterOpeningAModalCountsOnlyOnceItIsGone) {
    screen->step_hook = [&](Probe& p) {
        // This runs in frame 2's update, so the alarm is set on an object that is already
        // suspended. Frames 3 to 6 don't count, and the two frames after the resume bring it to 8.
        if (p.world().frame() != 2) return;
        open_modal();
        p.alarm[1] = 2;
    };
    h.step(6);
    EXPECT_TRUE(log.with("alarm").empty());
    h.world.resume_all();
    h.step(2);
    EXPECT_EQ(log.with("alarm"), (Lines{"screen alarm1 8"}));
}

TEST_F(Suspension, ADueTimerOfAnObjectSuspendedInTheSamePhaseWaitsForTheResume) {
    // screen's timer opens the modal; other's timer was due in the same frame.
    screen->alarm[0] = 1;
    other->alarm[0] = 1;
    screen->alarm_hook = [&](Probe&, int) { open_modal(); };
    // In frame 1 screen's timer comes first and suspends other before its turn. The due timer is
    // held, not lost, and fires in frame 4, the first after the resume.
    h.step(3);
    EXPECT_EQ(log.with("alarm"), (Lines{"screen alarm0 1"}));
    h.world.resume_all();
    h.step();
    EXPECT_EQ(log.with("alarm"), (Lines{"screen alarm0 1", "other alarm0 4"}));
}

TEST_F(Suspension, ObjectsMadeAfterTheSuspensionAreActive) {
    open_modal();
    Probe* late = h.world.spawn<Probe>(0, 0, &log, "late");
    late->alarm[0] = 1;
    h.step();
    EXPECT_EQ(log.of("late"),
              (Lines{"late create 0", "late alarm0 1", "late step 1", "late draw 1"}));
}

TEST_F(Suspension, AnObjectSuspendedDuringTheUpdatesSkipsTheRestOfTheFrame) {
    screen->step_hook = [&](Probe& p) {
        // screen updates first, so other is suspended before its own update. screen finishes its
        // step but is not drawn; the modal, made during the updates, is drawn in this frame
        // without being updated.
        if (p.world().frame() == 1) open_modal();
    };
    h.step();
    EXPECT_EQ(log.with(" 1"), (Lines{"screen step 1", "modal create 1", "modal draw 1"}));
}

// ---- async ------------------------------------------------------------------------------------
TEST_F(Suspension, AnAsyncEventReachesEveryActiveListenerAtTheStartOfTheNextFrame) {
    screen->step_hook = [&](Probe& p) {
        if (p.world().frame() == 1) p.world().post_async(reply(7));
    };
    h.step(2);
    EXPECT_EQ(log.with("async"), (Lines{"screen async 7 2", "other async 7 2"}));
    // Frame 2 adds six lines, two each of async, step and draw, so the sixth from the end is the
    // first of that frame.
    EXPECT_EQ(log.lines[log.lines.size() - 6], "screen async 7 2")
        << "before the frame's timers and updates";
}

TEST_F(Suspension, OnlyTheListenerHoldingTheHandleActs) {
    int acted = 0;
    screen->async_hook = [&](Probe&, const tb::AsyncEvent& e) {
        if (e.id == 3) ++acted;
    };
    other->async_hook = [&](Probe&, const tb::AsyncEvent& e) {
        if (e.id == 4) ++acted;
    };
    // Both hooks are called for this event. The id test inside each hook is what keeps the other
    // listener from acting.
    h.world.post_async(reply(3));
    h.step();
    EXPECT_EQ(acted, 1);
}

TEST_F(Suspension, RepliesToSuspendedObjectsAreKeptAndDeliveredOnResume) {
    open_modal();
    h.world.post_async(reply(1));
    h.world.post_async(reply(2));
    h.step(3);
    EXPECT_EQ(log.with("async"), (Lines{"modal async 1 1", "modal async 2 1"}));
    log.lines.clear();
    h.world.resume_all();
    h.world.post_async(reply(3));
    h.step();
    // Kept replies come first, object by object and in posting order for each; then the new one
    // goes round. The modal had 1 and 2 in frame 1, so it gets only 3.
    EXPECT_EQ(log.with("async"),
              (Lines{"screen async 1 4", "screen async 2 4", "other async 1 4", "other async 2 4",
                     "screen async 3 4", "other async 3 4", "modal async 3 4"}));
}

TEST_F(Suspension, KeptRepliesSurviveASecondSuspensionDuringTheirDelivery) {
    open_modal();
    h.world.post_async(reply(1));
    h.step();
    h.world.resume_all();
    // On its kept reply the screen opens a second modal: other must keep its reply.
    screen->async_hook = [&](Probe&, const tb::AsyncEvent&) { open_modal(); };
    h.step();
    // Delivery stops at screen, because its hook has just suspended other. Reply 1 stays kept for
    // other until the next resume and arrives in frame 3.
    EXPECT_EQ(log.with("async 1 2"), (Lines{"screen async 1 2"}));
    screen->async_hook = nullptr;
    h.world.resume_all();
    h.step();
    EXPECT_EQ(log.with("other async"), (Lines{"other async 1 3"}));
}

TEST_F(Suspension, ADestroyedListenerGetsNothing) {
    h.world.post_async(reply(5));
    // Destroyed after the post but before the delivery: the listeners are those alive when the
    // event is handed out.
    other->instance_destroy();
    h.step();
    EXPECT_EQ(log.with("async"), (Lines{"screen async 5 1"}));
}

} // namespace
