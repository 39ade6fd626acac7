// Room changes: deferred to the end of the frame, the last request winning; leaving a room
// runs no destroy handlers but frees what the objects own.
#include <gtest/gtest.h>

#include "tests/engine/probe.hpp"
#include "tests/support/world_harness.hpp"

namespace {

using tbtest::EventLog;
using tbtest::Probe;
using Lines = std::vector<std::string>;

// Tells the two ways of going apart: on_destroy counts in one number and the destructor in the
// other. Both numbers belong to the test, which must keep them alive as long as the object.
class Owner : public tb::Instance {
    TB_KIND(Owner, tb::Instance, 9120)
    Owner(int* destroyed, int* released) : destroyed_(destroyed), released_(released) {}
    ~Owner() override { ++*released_; }
    void on_destroy() override { ++*destroyed_; }

  private:
    int* destroyed_;
    int* released_;
};

struct Rooms : ::testing::Test {
    tbtest::WorldHarness h;
    EventLog log;
    tb::RoomId one = 0, two = 0, three = 0;
    int destroyed = 0, released = 0;

    void SetUp() override {
        one = h.world.add_room({.name = "rm_one", .populate = [&](tb::World& w) {
                                    w.create<Probe>(0, 0, &log, "one");
                                    w.create<Owner>(0, 0, &destroyed, &released);
                                }});
        two = h.world.add_room({.name = "rm_two", .populate = [&](tb::World& w) {
                                    w.create<Probe>(0, 0, &log, "two");
                                }});
        three = h.world.add_room({.name = "rm_three", .populate = [&](tb::World& w) {
                                      w.create<Probe>(0, 0, &log, "three");
                                  }});
        // Outside a frame the room is entered at once, so each test begins with room one populated
        // and "one create 0" in the log.
        h.world.enter_room(one);
    }
    // Looks the probe up anew on each call; a pointer kept from before a room change would refer
    // to an object of the room that was left.
    Probe* the_probe() { return h.world.first<Probe>(); }
};

TEST_F(Rooms, AChangeWaitsForTheEndOfTheFrameAndTheLastRequestWins) {
    the_probe()->step_hook = [&](Probe& p) {
        p.world().room_goto("rm_three");
        p.world().room_goto(two);
        // Even after two requests the handler still sees the old room, as the change has not been
        // made yet.
        EXPECT_EQ(p.world().room_name(), "rm_one");
    };
    h.step();
    EXPECT_EQ(h.world.room_name(), "rm_two");
    // The old room ran its whole frame, draw included, then the new room was populated.
    EXPECT_EQ(log.lines, (Lines{"one create 0", "one step 1", "one draw 1", "two create 1"}));
}

// Neither a missing name nor an unused id may cancel the good request made before them.
TEST_F(Rooms, ARequestForAnUnknownRoomIsIgnored) {
    the_probe()->step_hook = [&](Probe& p) {
        p.world().room_goto(two);
        p.world().room_goto("rm_missing");
        p.world().room_goto(tb::RoomId{77});
    };
    h.step();
    EXPECT_EQ(h.world.room_name(), "rm_two");
}

TEST_F(Rooms, LeavingRunsNoDestroyHandlersButReleasesWhatObjectsOwn) {
    h.world.room_goto(two);
    h.step();
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(released, 1);
    // Room two creates a single probe, so a count of 1 shows that nothing came along from room
    // one.
    EXPECT_EQ(h.world.instance_count(), 1);
}

TEST_F(Rooms, RestartRepopulatesTheSameRoom) {
    h.world.room_restart();
    h.step();
    EXPECT_EQ(h.world.room_name(), "rm_one");
    EXPECT_EQ(log.with("create"), (Lines{"one create 0", "one create 1"}));
    // The second create line shows the new probe, and the count of 1 shows that the old one did
    // not stay beside it.
    EXPECT_EQ(h.world.count<Probe>(), 1);
}

TEST_F(Rooms, EnteringARoomFromAHandlerWaitsForTheEndOfTheFrame) {
    bool later_ran = false;
    the_probe()->step_hook = [&](Probe& p) { p.world().enter_room(two); };
    // This probe is created after the room's own, so its step comes after the request. It could
    // not run if enter_room changed rooms on the spot.
    h.world.spawn<Probe>(0, 0, &log, "later")->step_hook = [&](Probe&) { later_ran = true; };
    h.step();
    EXPECT_TRUE(later_ran) << "the frame went on in the old room";
    EXPECT_EQ(h.world.room_name(), "rm_two");
}

TEST_F(Rooms, AHandleFromTheRoomLeftNamesNothingInTheNextRoom) {
    const tb::Handle old = the_probe()->id();
    h.world.room_goto(two);
    h.step();
    // Asserted first because the last check proves little without it: only with the slot in use
    // again does the handle have to tell the old object from the new one.
    ASSERT_EQ(h.world.first<Probe>()->id().slot, old.slot) << "the slot was reused";
    EXPECT_FALSE(h.world.exists(old));
}

} // namespace
