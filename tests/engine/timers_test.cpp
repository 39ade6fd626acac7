// Countdown timers: n fires n frames after it was set, before that frame's update; each
// object's timers fire in index order; re-arming inside the handler; timers set or switched
// off by other handlers of the same phase.
#include <gtest/gtest.h>

#include "tests/engine/probe.hpp"
#include "tests/support/world_harness.hpp"

namespace {

using tbtest::EventLog;
using tbtest::Probe;
using Lines = std::vector<std::string>;

// A is spawned before B, and the order of the expected lines depends on it. Clearing the log drops
// the creation lines.
struct Timers : ::testing::Test {
    tbtest::WorldHarness h;
    EventLog log;
    Probe* a = nullptr;
    Probe* b = nullptr;
    void SetUp() override {
        h.start({.name = "rm_timers", .populate = [&](tb::World& w) {
                     a = w.spawn<Probe>(0, 0, &log, "A");
                     b = w.spawn<Probe>(0, 0, &log, "B");
                 }});
        log.lines.clear();
    }
    Lines alarms() const { return log.with("alarm"); }
};

struct SetAt {
    int value;
    Lines fired;
};
class TimerValues : public Timers, public ::testing::WithParamInterface<SetAt> {};

TEST_P(TimerValues, ATimerSetToNFiresNFramesLater) {
    a->alarm[4] = GetParam().value;
    h.step(6);
    EXPECT_EQ(alarms(), GetParam().fired);
}
// The test runs six frames, so 7 is still counting when it ends. 0 and -1 both mean a timer that
// is off.
INSTANTIATE_TEST_SUITE_P(Values, TimerValues,
                         ::testing::Values(SetAt{1, {"A alarm4 1"}}, SetAt{2, {"A alarm4 2"}},
                                           SetAt{5, {"A alarm4 5"}}, SetAt{0, {}}, SetAt{-1, {}},
                                           SetAt{7, {}}));

TEST_F(Timers, AnObjectsTimersFireInIndexOrderBeforeItsUpdate) {
    a->alarm[11] = 1;
    a->alarm[0] = 1;
    a->alarm[3] = 1;
    h.step();
    EXPECT_EQ(log.of("A"),
              (Lines{"A alarm0 1", "A alarm3 1", "A alarm11 1", "A step 1", "A draw 1"}));
}

TEST_F(Timers, ATimerSetInsideItsHandlerRearms) {
    a->alarm[2] = 3;
    // Set to 3 again in frames 3, 6 and 9, so the tenth frame is one into a new count.
    a->alarm_hook = [](Probe& p, int i) { p.alarm[static_cast<std::size_t>(i)] = 3; };
    h.step(10);
    EXPECT_EQ(alarms(), (Lines{"A alarm2 3", "A alarm2 6", "A alarm2 9"}));
}

TEST_F(Timers, ALaterTimerSetByAnEarlierHandlerWaitsItsFrames) {
    a->alarm[0] = 1;
    a->alarm_hook = [](Probe& p, int i) {
        // Index 5 is still ahead in this object's own pass. If the pass counted the new value at
        // once, it would fire in frame 1 and not in frame 2.
        if (i == 0) p.alarm[5] = 1;
    };
    h.step(3);
    EXPECT_EQ(alarms(), (Lines{"A alarm0 1", "A alarm5 2"}));
}

TEST_F(Timers, ATimerSetOnAnotherObjectInThePhaseWaitsItsFramesWhicheverComesFirst) {
    a->alarm[0] = 1; // A sets B's timer 8; B sets A's timer 8.
    b->alarm[0] = 1;
    // B's turn comes after A's and A's is over when B's handler runs, so the two settings meet the
    // phase from both sides. Both must wait for frame 2.
    a->alarm_hook = [&](Probe&, int i) {
        if (i == 0) b->alarm[8] = 1;
    };
    b->alarm_hook = [&](Probe&, int i) {
        if (i == 0) a->alarm[8] = 1;
    };
    h.step(3);
    EXPECT_EQ(alarms(), (Lines{"A alarm0 1", "B alarm0 1", "A alarm8 2", "B alarm8 2"}));
}

TEST_F(Timers, ATimerSwitchedOffByAnEarlierHandlerDoesNotFire) {
    a->alarm[0] = 2;
    b->alarm[1] = 2;
    b->alarm[2] = 2;
    // A's handler runs first in frame 2, when both of B's timers are due as well. Timer 1 is
    // switched off, and timer 2 starts again from 4 and fires in frame 2 + 4 = 6.
    a->alarm_hook = [&](Probe&, int) {
        b->alarm[1] = -1;
        b->alarm[2] = 4;
    };
    h.step(8);
    EXPECT_EQ(alarms(), (Lines{"A alarm0 2", "B alarm2 6"}));
}

TEST_F(Timers, ATimerSetInAnUpdateFiresNFramesLaterBeforeThatUpdate) {
    a->step_hook = [](Probe& p) {
        // Frame 3's timers have already run when this sets 2, so frames 4 and 5 count it down and
        // it fires ahead of A's update in frame 5.
        if (p.world().frame() == 3) p.alarm[1] = 2;
    };
    h.step(6);
    EXPECT_EQ(log.with(" 5"),
              (Lines{"A alarm1 5", "A step 5", "B step 5", "A draw 5", "B draw 5"}));
    EXPECT_EQ(alarms(), (Lines{"A alarm1 5"}));
}

TEST_F(Timers, AnObjectCreatedByATimerCountsFromTheNextFrame) {
    Probe* c = nullptr;
    a->alarm[0] = 1;
    a->alarm_hook = [&](Probe& p, int) {
        c = p.world().spawn<Probe>(0, 0, &log, "C");
        // C is made and its timer set inside frame 1's timer phase, which must not count it. The 1
        // runs out in frame 2.
        c->alarm[0] = 1;
    };
    h.step(3);
    EXPECT_EQ(alarms(), (Lines{"A alarm0 1", "C alarm0 2"}));
}

} // namespace
