// Kinds with parents and the queries over them: every query includes derived kinds and
// answers from a creation-ordered snapshot that skips what was destroyed meanwhile.
#include <gtest/gtest.h>

#include "tests/engine/probe.hpp"
#include "tests/support/world_harness.hpp"

namespace {

using namespace tbtest;
using Names = std::vector<std::string>;

// A room with six instances on the line y = 0, so distances are plain differences in x. Their x
// order differs from their creation order, which keeps the position queries and the creation-order
// queries from passing by accident.
struct Kinds : ::testing::Test {
    WorldHarness h;
    EventLog log;
    // Creation order: crate, bomb, probe, bouncer, loner, bomb2.
    void SetUp() override {
        h.start({.name = "rm_kinds", .populate = [&](tb::World& w) {
                     w.create<Crate>(50, 0, &log, "crate");
                     w.create<Bomb>(10, 0, &log, "bomb");
                     w.create<Probe>(30, 0, &log, "probe");
                     w.create<Bouncer>(100, 0, &log, "bouncer");
                     w.create<Loner>(0, 0);
                     w.create<Bomb>(70, 0, &log, "bomb2");
                 }});
    }
    Names names(tb::KindId k) {
        Names out;
        // A Loner is not a Probe, so get gives null and it is left out of the names. That is why a
        // row can expect a count of 6 with five names.
        for (tb::Handle hd : h.world.instances_of(k))
            if (auto* p = h.world.get<Probe>(hd)) out.push_back(p->name);
        return out;
    }
};

struct KindCount {
    tb::KindId base;
    int count;
    Names members;
};
// Kinds is already a gtest fixture, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class KindCounts : public Kinds, public ::testing::WithParamInterface<KindCount> {};

TEST_P(KindCounts, AQueryOfAKindIncludesEveryKindDerivedFromIt) {
    const auto& c = GetParam();
    EXPECT_EQ(h.world.count(c.base), c.count);
    EXPECT_EQ(h.world.any(c.base), c.count > 0);
    EXPECT_EQ(names(c.base), c.members) << "in creation order";
}
// A Bouncer query gives 3, the bouncer and the two bombs derived from it. The number 9199 belongs
// to no kind used here and must give an empty answer, not an error.
INSTANTIATE_TEST_SUITE_P(
    Family, KindCounts,
    ::testing::Values(
        KindCount{Probe::kind_info.id, 5, {"crate", "bomb", "probe", "bouncer", "bomb2"}},
        KindCount{Bouncer::kind_info.id, 3, {"bomb", "bouncer", "bomb2"}},
        KindCount{Bomb::kind_info.id, 2, {"bomb", "bomb2"}},
        KindCount{Crate::kind_info.id, 1, {"crate"}}, KindCount{Loner::kind_info.id, 1, {}},
        KindCount{tb::kind_all, 6, {"crate", "bomb", "probe", "bouncer", "bomb2"}},
        KindCount{tb::Instance::kind_info.id, 6, {"crate", "bomb", "probe", "bouncer", "bomb2"}},
        KindCount{9199, 0, {}}));

TEST_F(Kinds, IsAFollowsTheParentChain) {
    auto* bomb = h.world.first<Bomb>();
    EXPECT_TRUE(bomb->is_a(Bomb::kind_info.id));
    EXPECT_TRUE(bomb->is_a(Bouncer::kind_info.id));
    EXPECT_TRUE(bomb->is_a(Probe::kind_info.id));
    EXPECT_FALSE(bomb->is_a(Crate::kind_info.id));
    // The relation runs one way: a bomb is a bouncer, but a bouncer is not a bomb.
    EXPECT_FALSE(h.world.is_a(Bouncer::kind_info.id, Bomb::kind_info.id));
    EXPECT_EQ(h.world.kind_name(Bomb::kind_info.id), "Bomb");
    // A handle can be fetched as a parent type, while an unrelated type such as Crate gives null,
    // so get also works as a checked cast.
    EXPECT_NE(h.world.get<Bouncer>(bomb->id()), nullptr);
    EXPECT_EQ(h.world.get<Crate>(bomb->id()), nullptr);
}

TEST_F(Kinds, FirstNearestAndFurthestLookAtDerivedKinds) {
    EXPECT_EQ(static_cast<Probe*>(h.world.first(Bouncer::kind_info.id))->name, "bomb");
    // From x = 60 the distances are bomb 50, bouncer 40 and bomb2 10. bomb2 wins, the third
    // argument then excludes it and leaves the bouncer, and the furthest is bomb.
    EXPECT_EQ(h.world.nearest<Bouncer>(60, 0)->name, "bomb2");
    const Probe* bomb2 = h.world.nearest<Bouncer>(60, 0);
    EXPECT_EQ(h.world.nearest<Bouncer>(60, 0, bomb2)->name, "bouncer");
    EXPECT_EQ(static_cast<Probe*>(h.world.furthest(Bouncer::kind_info.id, 60, 0))->name, "bomb");
    EXPECT_EQ(h.world.nearest<Crate>(0, 0)->name, "crate");
}

TEST_F(Kinds, DestroyAllTakesTheWholeFamilyAndRunsTheirHandlers) {
    h.world.destroy_all<Bouncer>();
    // The handlers have already run when destroy_all returns: they log frame 0, before any step.
    // The counts drop at once too, and the later step only confirms the result.
    EXPECT_EQ(log.with("destroy"),
              (Names{"bomb destroy 0", "bouncer destroy 0", "bomb2 destroy 0"}));
    EXPECT_EQ(h.world.count<Probe>(), 2);
    EXPECT_EQ(h.world.count<Bomb>(), 0);
    h.step();
    EXPECT_EQ(names(Probe::kind_info.id), (Names{"crate", "probe"}));
}

TEST_F(Kinds, EachWalksASnapshotSkippingTheDestroyedAndNotVisitingTheNew) {
    Names visited;
    // The walk starts with bomb, bouncer and bomb2. During the first visit the instance nearest to
    // x = 100, the bouncer, is destroyed and a new bomb is made. The walk skips the first and does
    // not reach the second, but a fresh query afterwards includes the new one.
    h.world.each<Bouncer>([&](Bouncer& b) {
        visited.push_back(b.name);
        if (b.name == "bomb") {
            h.world.first<Bouncer>()
                ->world()
                .nearest<Bouncer>(100, 0)
                ->instance_destroy(); // bouncer
            h.world.create<Bomb>(0, 0, &log, "new");
        }
    });
    EXPECT_EQ(visited, (Names{"bomb", "bomb2"}));
    EXPECT_EQ(names(Bouncer::kind_info.id), (Names{"bomb", "bomb2", "new"}));
}

TEST_F(Kinds, AQuerySnapshotIsNotChangedByLaterCreationOrDestruction) {
    // The snapshot holds handles, not pointers, so an entry can still be asked about after its
    // instance is destroyed: snap[0] stops existing while the size stays 2.
    const auto snap = h.world.instances_of(Bomb::kind_info.id);
    h.world.create<Bomb>(0, 0, &log, "new");
    h.world.first<Bomb>()->instance_destroy();
    ASSERT_EQ(snap.size(), 2U);
    EXPECT_FALSE(h.world.exists(snap[0]));
    EXPECT_TRUE(h.world.exists(snap[1]));
    EXPECT_EQ(names(Bomb::kind_info.id), (Names{"bomb2", "new"}));
}

TEST_F(Kinds, QueriesStayRightAcrossCreationsAndDestructionsOverFrames) {
    // The lists are kept incrementally; compare them against a plain count every frame.
    auto* spawner = h.world.first<Crate>();
    int made = 0;
    // The crate does the work inside its own step, so the lists change in the middle of an update
    // and are checked in that same frame. On frames divisible by 6 a bomb is created and then the
    // oldest one destroyed.
    spawner->step_hook = [&](Probe& p) {
        tb::World& w = p.world();
        if (w.frame() % 2 == 0) {
            w.create<Bomb>(0, 0, &log, "b" + std::to_string(made++));
        }
        if (w.frame() % 3 == 0) {
            if (auto* b = w.first<Bomb>()) b->instance_destroy();
        }
        int bombs = 0;
        // This count leaves out destroyed instances itself, because count must exclude them within
        // the same frame.
        for (const tb::Instance* i : w.all_instances())
            if (!i->is_destroyed() && i->is_a(Bomb::kind_info.id)) ++bombs;
        EXPECT_EQ(w.count<Bomb>(), bombs) << "frame " << w.frame();
        // The extra one is the single plain bouncer, which is never destroyed, since only the
        // first Bomb is ever picked.
        EXPECT_EQ(w.count<Bouncer>(), bombs + 1) << "frame " << w.frame();
    };
    h.step(30);
    // Frames 1 to 30 hold 15 even numbers and 10 multiples of 3. Starting from 2 bombs there is
    // always one left to destroy, so 7 remain.
    EXPECT_EQ(h.world.count<Bomb>(), 2 + 15 - 10);
}

} // namespace

#include <stdexcept>

namespace {

// This class and the next share a number on purpose. The clash appears only when one world meets
// both, so the first create succeeds and the second throws.
class KindClashA : public tb::Instance {
    TB_KIND(KindClashA, tb::Instance, 9990)
};
class KindClashB : public tb::Instance {
    TB_KIND(KindClashB, tb::Instance, 9990)
};

TEST(KindNumbers, TwoClassesWithOneNumberAreRefused) {
    tbtest::WorldHarness h;
    h.start({.name = "rm_clash"});
    h.world.create<KindClashA>(0, 0);
    EXPECT_THROW(h.world.create<KindClashB>(0, 0), std::logic_error);
}

// It is compiled in but never created, which shows that a world learns names from its instances
// and not from the classes in the program.
class KindNeverMade : public tb::Instance {
    TB_KIND(KindNeverMade, tb::Instance, 9992)
};

// A kind is found by its name once the world has met it, parents included (they are met with
// their first derived instance); every other name gives `no_kind`, never `kind_all`.
TEST(KindByName, FindsTheKindsTheWorldHasMetAndNothingElse) {
    tbtest::WorldHarness h;
    h.start({.name = "rm_names"});
    EXPECT_EQ(h.world.kind_by_name("Bomb"), tb::no_kind) << "not created yet";
    h.world.create<tbtest::Bomb>(0, 0, nullptr, "bomb");
    EXPECT_EQ(h.world.kind_by_name("Bomb"), tbtest::Bomb::kind_info.id);
    EXPECT_EQ(h.world.kind_by_name("Bouncer"), tbtest::Bouncer::kind_info.id)
        << "the parent comes with it";
    EXPECT_EQ(h.world.kind_by_name(tb::Instance::kind_info.name), tb::Instance::kind_info.id);
    // Names must match exactly: a lower-case letter, a trailing space or an empty string finds
    // nothing.
    for (const char* name : {"KindNeverMade", "", "bomb", "Bomb "})
        EXPECT_EQ(h.world.kind_by_name(name), tb::no_kind) << '"' << name << '"';
    // If the two were equal, a failed lookup passed on to a query would match every instance.
    EXPECT_NE(tb::no_kind, tb::kind_all);
}

} // namespace
