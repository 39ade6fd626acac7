// The collision pass's grid against the plain pass that tries every pair: on seeded crowds
// whose responses move, turn, reshape, destroy and create, both must visit the same pairs in
// the same order and leave the same state frame after frame.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/world/world.hpp"
#include "tests/support/world_harness.hpp"

namespace {

/// Every response of a frame: frame, the responder's and the other's creation index.
using Pairs = std::vector<std::array<std::uint64_t, 3>>;

/// A member of the crowd; its habit says what its responses do to the world.
class Crowd : public tb::Instance {
    TB_KIND(Crowd, tb::Instance, 9150)
  public:
    Crowd(Pairs* log, int habit) : habit(habit), log_(log) {}
    int habit;
    int responses = 0;
    std::vector<tb::KindId> wants{Crowd::kind_info.id};
    tb::Handle pal{}; // the one habit 5 pulls along

    void on_create() override { set_shape(tb::Shape::circle(0, 0, 8)); }
    void on_collision(tb::Instance& other) override {
        log_->push_back({world().frame(), creation_index(), other.creation_index()});
        ++responses;
        switch (habit) {
        case 1: // turns round
            hspeed = -hspeed;
            vspeed = -vspeed;
            break;
        case 2: // shoves the other
            other.x += 4;
            break;
        case 3: // steps aside
            x += 6;
            y -= 3;
            break;
        case 4: // shoves a third one, found by a query
            if (auto* n = world().nearest<Crowd>(x + 30, y, this)) n->y += 25;
            break;
        case 5: // pulls its pal (held by handle) onto itself
            if (auto* p = world().get(pal)) p->x = x;
            break;
        case 6:
            if (responses % 3 == 0) other.instance_destroy();
            break;
        case 7:
            if (responses % 4 == 0) world().create<Crowd>(x, y, log_, 2);
            break;
        case 8: // grows and shrinks
            set_shape(tb::Shape::circle(0, 0, 4 + responses % 12));
            break;
        case 9: // turns and stretches its picture, and the shape with it
            image_angle += 30;
            image_xscale = 1 + (responses % 3) * 0.5;
            break;
        default:
            break;
        }
    }
    [[nodiscard]] std::span<const tb::KindId> collides_with() const override { return wants; }
    void hash_state(tb::StateHasher& h) const override { h.field("responses", responses); }

  private:
    Pairs* log_;
};

/// Solid: movers meeting it are put back first.
class Heavy : public Crowd {
    TB_KIND(Heavy, Crowd, 9151)
  public:
    using Crowd::Crowd;
    void on_create() override {
        solid = true;
        set_shape(tb::Shape::box(-12, -12, 12, 12));
    }
};

struct Layout {
    const char* name;
    std::function<void(tb::World&, Pairs*)> populate;
};

/// A mover of the crowd with the k-th habit and kinds.
Crowd* member(tb::World& w, Pairs* log, int k, double x, double y, double speed) {
    Crowd* c = w.spawn<Crowd>(x, y, log, k % 10);
    if (k % 7 == 3) c->wants = {Heavy::kind_info.id};
    if (k % 4 == 1) c->wants = {Heavy::kind_info.id, Crowd::kind_info.id};
    c->motion_set(w.rng().random(360), speed);
    c->image_angle = w.rng().random(360);
    return c;
}

/// Pals for habit 5: each member holds the handle of the one made before it.
void pair_up(tb::World& w) {
    tb::Handle last{};
    w.each<Crowd>([&](Crowd& c) {
        c.pal = last;
        last = c.id();
    });
}

const std::vector<Layout>& layouts() {
    static const std::vector<Layout> rows{
        {"overlapping",
         [](tb::World& w, Pairs* log) {
             for (int k = 0; k < 60; ++k)
                 member(w, log, k, 500 + w.rng().random(80), 300 + w.rng().random(80), 1.5);
             pair_up(w);
         }},
        {"touching",
         [](tb::World& w, Pairs* log) {
             // A lattice of circles of radius 8 exactly 16 apart, and boxes edge to edge:
             // touching is not meeting, until the few that move close in.
             for (int k = 0; k < 64; ++k) {
                 const double x = 100 + 16 * (k % 8), y = 100 + 16 * (k / 8);
                 Crowd* c = member(w, log, k, x, y, k % 9 == 0 ? 0.5 : 0);
                 c->image_angle = 0;
             }
             for (int k = 0; k < 6; ++k)
                 w.spawn<Heavy>(300 + 24 * k, 100, log, 0);
             for (int k = 0; k < 6; ++k)
                 member(w, log, k, 300 + 24 * k, 100 + 20, k % 2 ? 0.3 : 0)->image_angle = 0;
             pair_up(w);
         }},
        {"far apart",
         [](tb::World& w, Pairs* log) {
             // Couples scattered over a huge room, and a few strays far beyond it.
             for (int k = 0; k < 30; ++k) {
                 const double x = w.rng().random(20000), y = w.rng().random(20000);
                 member(w, log, 2 * k, x, y, 2);
                 member(w, log, 2 * k + 1, x + 12, y, 2);
             }
             member(w, log, 1, 1e7, -1e7, 3);
             member(w, log, 2, -1e7, 1e7, 3);
             pair_up(w);
         }},
        {"solids",
         [](tb::World& w, Pairs* log) {
             for (int k = 0; k < 30; ++k) {
                 auto* h = w.spawn<Heavy>(w.rng().random(300), w.rng().random(300), log, 0);
                 h->image_angle = w.rng().random(360);
             }
             for (int k = 0; k < 50; ++k)
                 member(w, log, k, w.rng().random(300), w.rng().random(300), 2);
             pair_up(w);
         }},
        {"wide and odd",
         [](tb::World& w, Pairs* log) {
             for (int k = 0; k < 40; ++k)
                 member(w, log, k, w.rng().random(400), w.rng().random(400), 2.5);
             // A long wall across everything, a huge disc, a shapeless one, one far away.
             w.spawn<Heavy>(200, 200, log, 0)->set_shape(tb::Shape::box(-2500, -5, 2500, 5));
             member(w, log, 3, 200, 200, 0)->set_shape(tb::Shape::circle(0, 0, 300));
             member(w, log, 4, 200, 200, 1)->set_shape(tb::Shape::none());
             member(w, log, 5, 1e12, 1e12, 1);
             pair_up(w);
         }},
    };
    return rows;
}

struct Trail {
    Pairs pairs;
    std::vector<std::uint64_t> hashes;
};

Trail run(const Layout& l, bool broad_phase) {
    Trail r;
    tbtest::WorldHarness h;
    h.world.set_broad_phase(broad_phase);
    h.start({.name = "rm_crowd", .width = 1072, .height = 603, .populate = [&](tb::World& w) {
                 l.populate(w, &r.pairs);
             }});
    r.hashes = h.hash_trail(40);
    return r;
}

TEST(BroadPhase, VisitsTheSamePairsInTheSameOrderAsThePlainPass) {
    for (const Layout& l : layouts()) {
        SCOPED_TRACE(l.name);
        const Trail plain = run(l, false);
        const Trail grid = run(l, true);
        // Each layout must make pairs, or it shows nothing.
        EXPECT_GT(plain.pairs.size(), 20U);
        ASSERT_EQ(grid.pairs.size(), plain.pairs.size());
        for (std::size_t k = 0; k < plain.pairs.size(); ++k) {
            ASSERT_EQ(grid.pairs[k], plain.pairs[k])
                << "response " << k << " (frame " << plain.pairs[k][0] << ")";
        }
        EXPECT_EQ(grid.hashes, plain.hashes);
    }
}

} // namespace
