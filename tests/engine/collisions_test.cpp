// The collision pass and the collision helpers: pairs in creation order, each side from its own
// position seeing earlier changes, the solid revert, parent kinds, free spots and push-outs.
#include <gtest/gtest.h>

#include "tests/engine/probe.hpp"
#include "tests/support/world_harness.hpp"

namespace {

using namespace tbtest;
using Lines = std::vector<std::string>;

// Starts a room without a populate step; each test then places its own probes. With the default
// radius of 10, two of them meet when their centres are less than 20 apart. `hits` lists the kinds
// a probe responds to.
struct Collisions : ::testing::Test {
    WorldHarness h;
    EventLog log;
    void SetUp() override { h.start({.name = "rm_coll"}); }
    template <class T = Probe> T* make(const char* name, double x, double y, double r = 10) {
        T* p = h.world.spawn<T>(x, y, &log, name);
        p->set_shape(tb::Shape::circle(0, 0, r));
        return p;
    }
};

// C is made before B, so neither the names nor the positions give the expected order by chance.
// Only A has `hits` set, so the other sides of the pairs log nothing.
TEST_F(Collisions, PairsAreVisitedInCreationOrder) {
    Probe* a = make("A", 0, 0);
    make("C", 5, 0);
    make("B", -5, 0);
    a->hits = {Probe::kind_info.id};
    h.step();
    EXPECT_EQ(log.with("hits"), (Lines{"A hits C 1", "A hits B 1"}));
}

// B and C are 30 apart and never meet each other, while A is 15 from both. Once B is moved to x =
// 100, its own turn finds no one, which shows that overlaps are tested afresh for each side and
// not collected beforehand.
TEST_F(Collisions, EachSideRespondsFromItsOwnPositionAndSeesEarlierChanges) {
    Probe* a = make("A", 0, 0);
    Probe* b = make("B", 15, 0);
    Probe* c = make("C", -15, 0);
    a->hits = b->hits = c->hits = {Probe::kind_info.id};
    // A's response pushes B out of reach: B then meets nobody; C still meets A.
    a->collision_hook = [](Probe&, tb::Instance& o) {
        if (static_cast<Probe&>(o).name == "B") o.x = 100;
    };
    h.step();
    EXPECT_EQ(log.with("hits"), (Lines{"A hits B 1", "A hits C 1", "C hits A 1"}));
}

// A asks for Bouncer alone, yet the bomb answers as well, being of a derived kind; the crate
// overlaps A too but is left out.
TEST_F(Collisions, AResponseToAKindIncludesItsDerivedKinds) {
    Probe* a = make("A", 0, 0, 50);
    make<Bomb>("bomb", 0, 0);
    make<Crate>("crate", 0, 0);
    make<Bouncer>("bouncer", 0, 0);
    a->hits = {Bouncer::kind_info.id};
    h.step();
    EXPECT_EQ(log.with("hits"), (Lines{"A hits bomb 1", "A hits bouncer 1"}));
}

// The list names the kinds in an order other than that of creation, and the bomb matches twice, as
// Bomb and as a Bouncer. It must still be met once, in its place by creation.
TEST_F(Collisions, SeveralKindsAreMergedIntoOneCreationOrderWithoutRepeats) {
    Probe* a = make("A", 0, 0, 50);
    make<Crate>("crate", 0, 0);
    make<Bomb>("bomb", 0, 0);
    make<Bouncer>("bouncer", 0, 0);
    a->hits = {Bouncer::kind_info.id, Crate::kind_info.id, Bomb::kind_info.id};
    h.step();
    EXPECT_EQ(log.with("hits"), (Lines{"A hits crate 1", "A hits bomb 1", "A hits bouncer 1"}));
}

// The first step takes the mover to 15, where it is 15 from the wall and overlaps it. The hook
// records x during the response, so the 0 in `at` shows that the move was undone before the
// response ran, not after it.
TEST_F(Collisions, BeforeAResponseToASolidTheMoverGoesBackToItsPreviousPosition) {
    Probe* mover = make("mover", 0, 0);
    Probe* wall = make("wall", 30, 0);
    Probe* ghost = make("ghost", 60, 0);
    wall->solid = true;
    mover->hspeed = 15;
    mover->hits = {Probe::kind_info.id};
    std::vector<double> at;
    mover->collision_hook = [&](Probe& p, tb::Instance&) { at.push_back(p.x); };
    h.step(); // 15: meets the wall, back to 0
    EXPECT_EQ(at, (std::vector<double>{0}));
    EXPECT_EQ(mover->x, 0);
    // Moved to y = 1000, the wall is out of the way. The ghost at 60 is 30 from the mover at x =
    // 30 and 15 from it at x = 45, so only the third step makes a pair.
    wall->solid = false;
    wall->y = 1000;
    h.step(3); // 15, 30, 45: meets the non-solid ghost at 45 and stays there
    EXPECT_EQ(at, (std::vector<double>{0, 45}));
    EXPECT_EQ(mover->x, 45);
    (void)ghost;
}

TEST_F(Collisions, ShapelessObjectsNeverCollide) {
    Probe* a = make("A", 0, 0);
    // Spawned directly because `make` would give it a circle; A lies on the same spot, so only the
    // lack of a shape can keep them apart.
    Probe* b = h.world.spawn<Probe>(0, 0, &log, "B");
    a->hits = {Probe::kind_info.id};
    h.step();
    EXPECT_TRUE(log.with("hits").empty());
    (void)b;
}

TEST_F(Collisions, PlaceFreeInstancePlaceAndPositionHelpers) {
    Probe* self = make("self", 0, 0);
    Probe* wall = make("wall", 30, 0);
    make<Crate>("crate", 0, 30);
    wall->solid = true;
    // The place helpers try `self` at the given position without moving it. At (15, 0) it is 15
    // from the wall and overlaps; at (0, 15) it overlaps only the crate.
    EXPECT_TRUE(h.world.place_free(*self, 0, 0));
    EXPECT_FALSE(h.world.place_free(*self, 15, 0));
    EXPECT_TRUE(h.world.place_free(*self, 0, 15)) << "the crate is not solid";
    EXPECT_EQ(h.world.instance_place(*self, 15, 0, Probe::kind_info.id), wall);
    EXPECT_EQ(static_cast<Probe*>(h.world.instance_place(*self, 0, 15, Probe::kind_info.id))->name,
              "crate");
    EXPECT_EQ(h.world.instance_place(*self, 0, 15, Bouncer::kind_info.id), nullptr);
    EXPECT_TRUE(h.world.place_meeting(*self, 0, 25, Crate::kind_info.id));
    // The wall covers x from 20 to 40 on this axis, so the point 35 and a rectangle starting at 38
    // reach it, while the point 45 does not.
    EXPECT_EQ(h.world.instance_position(35, 0, Probe::kind_info.id), wall);
    EXPECT_EQ(h.world.instance_position(45, 0, Probe::kind_info.id), nullptr);
    EXPECT_EQ(h.world.collision_rectangle(38, -2, 50, 2, Probe::kind_info.id), wall);
    // The last argument leaves one object out of the search. The circle of radius 5 reaches
    // nothing but `self`, so the result is null with it and `self` without it.
    EXPECT_EQ(h.world.collision_circle(0, 0, 5, Probe::kind_info.id, self), nullptr);
    EXPECT_EQ(h.world.collision_circle(0, 0, 5, Probe::kind_info.id), self);
    wall->instance_destroy();
    EXPECT_TRUE(h.world.place_free(*self, 15, 0)) << "a destroyed solid is gone at once";
}

// One row: direction in degrees, step limit, expected return value and expected end position.
struct PushOut {
    double dir;
    int max_px;
    bool freed;
    double x, y;
};
class PushOuts : public Collisions, public ::testing::WithParamInterface<PushOut> {};

// Going right, the mover is free once its left edge reaches the box's right edge: 25 - 5 = 20,
// thirteen steps from 12. With a limit of 12 it ends at 24, still inside, and stays there instead
// of returning to its start. A limit of 0 leaves it in place and reports false.
TEST_P(PushOuts, MoveOutsideSolidStepsAlongTheDirectionUpToNPixels) {
    // A solid box [0, 20) x [0, 20); the mover, a radius-5 circle, starts at (12, 10).
    auto* wall = h.world.spawn<Probe>(0, 0, &log, "wall");
    wall->set_shape(tb::Shape::box(0, 0, 20, 20));
    wall->solid = true;
    Probe* m = make("m", 12, 10, 5);
    const auto& p = GetParam();
    EXPECT_EQ(h.world.move_outside_solid(*m, p.dir, p.max_px), p.freed);
    EXPECT_NEAR(m->x, p.x, 1e-9);
    EXPECT_NEAR(m->y, p.y, 1e-9);
}
INSTANTIATE_TEST_SUITE_P(Table, PushOuts,
                         ::testing::Values(PushOut{0, 20, true, 25, 10},   // right: free at 25
                                           PushOut{0, 12, false, 24, 10},  // not far enough
                                           PushOut{180, 20, true, -5, 10}, // left
                                           PushOut{90, 20, true, 12, -5},  // up the screen
                                           PushOut{0, 0, false, 12, 10}));

} // namespace

namespace {

// The result says whether a solid stopped the move, not whether there was any movement. The second
// call goes from 18 to 25 in seven steps; the eighth would overlap the box, so it returns true
// with the mover still on a free spot.
TEST_F(Collisions, MoveContactSolidStopsShortOfTheFirstSolidStep) {
    // A solid box [30, 50) x [0, 20); the mover, a radius-5 circle at (10, 10), may touch it
    // at x < 25 only.
    auto* wall = h.world.spawn<Probe>(0, 0, &log, "wall");
    wall->set_shape(tb::Shape::box(30, 0, 50, 20));
    wall->solid = true;
    Probe* m = make("m", 10, 10, 5);
    EXPECT_FALSE(h.world.move_contact_solid(*m, 0, 8)) << "eight free steps";
    EXPECT_NEAR(m->x, 18, 1e-9);
    EXPECT_TRUE(h.world.move_contact_solid(*m, 0, 8)) << "stops against the box";
    EXPECT_NEAR(m->x, 25, 1e-9);
    EXPECT_TRUE(h.world.place_free(*m, m->x, m->y));
    EXPECT_FALSE(h.world.move_contact_solid(*m, 180, 3)) << "away from it";
    EXPECT_NEAR(m->x, 22, 1e-9);
}

} // namespace
