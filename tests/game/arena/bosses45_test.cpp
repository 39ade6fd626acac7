// Bosses 4 and 5 in their own levels: the shell game's swaps, picks, cheese and rat; the phone
// volley, the pong duel and the breakout wall.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "engine/core/maths.hpp"
#include "game/arena/boss4.hpp"
#include "game/arena/boss5.hpp"
#include "game/fight/partida.hpp"
#include "tests/game/fight/match_fixture.hpp"

namespace {

using tbtest::Partida;
// Size of the room, from which the expected positions below are worked out.
constexpr double W = 1072, H = 603;

// A cup is in a swap for as long as cambio names a living cup, its partner. A handle to nothing
// means that it is at rest.
bool en_cambio(const game::boss4d& c) {
    return c.world().exists(c.cambio);
}

// A boss level with the boss's own clock stopped, so a test starts the phase it looks at.
struct Jefe {
    // Plays up to Go and only then sets vidas2, so a fight can start with hits already taken: 2 is
    // the full count, 0 leaves one hit, and -1 ends it.
    explicit Jefe(int n, int vidas2 = 2)
        : p("Aventura", [n](game::Global& g) {
              g.aventura_boss = n;
              g.aventura_vidasP1 = 4;
              g.aventura_vidasP2 = 2;
          }) {
        // The sounds are added before the fight runs, because the tests look the throws and the
        // answers up by name.
        for (const char* s :
             {"sfx_boss_hurt", "sfx_right_answer", "sfx_wrong_answer", "sfx_lanzar_movil1",
              "sfx_lanzar_movil2", "sfx_lanzar_movil3", "sfx_lanzar_movil4", "sfx_lanzar_movil5"})
            p.sonidos.add(s, 30);
        p.hasta_go();
        p.ctrl().vidas2 = vidas2;
    }
    // Does not check for null, so it may be called only while the level's boss is in the world.
    template <class B> B& jefe() { return *p.w().first<B>(); }
    Partida p;
};

// ---- boss 4: shell-game rules ------------------------------------------------------------------

TEST(Boss4, SlotsSpeedsAndPairings) {
    // Slot k sits at (2k + 1) * W / 9 + 60, so the four centres are 2W / 9, about 238, apart.
    EXPECT_DOUBLE_EQ(game::vasos::centro_ranura(0, W), W / 9 + 60);
    EXPECT_DOUBLE_EQ(game::vasos::centro_ranura(3, W), 7 * W / 9 + 60);
    // A position 19.5 off a centre still belongs to the slot; 21 off is between slots and gives
    // -1.
    EXPECT_EQ(game::vasos::ranura_de(game::vasos::centro_ranura(2, W) + 19.5, W), 2);
    EXPECT_EQ(game::vasos::ranura_de(game::vasos::centro_ranura(2, W) + 21, W), -1);
    // The base speed is 12 less 3 for each point of vidas2, so the shuffle gets faster with every
    // hit.
    EXPECT_EQ(game::vasos::velocidad(2), 6);
    EXPECT_EQ(game::vasos::velocidad(1), 9);
    EXPECT_EQ(game::vasos::velocidad(0), 12);
    using P = std::array<int, 4>;
    // Entry k is the partner of cup k, and -1 means that it stays. Two different numbers swap just
    // that pair, here 1 and 3. Two equal numbers move all four cups, and the third argument picks
    // the pairing: 0 gives 0-3 and 1-2, 1 gives 0-1 and 2-3, 2 gives 0-2 and 1-3.
    EXPECT_EQ(game::vasos::parejas(1, 3, 0), (P{-1, 3, -1, 1}));
    EXPECT_EQ(game::vasos::parejas(2, 2, 0), (P{3, 2, 1, 0}));
    EXPECT_EQ(game::vasos::parejas(0, 0, 1), (P{1, 0, 3, 2}));
    EXPECT_EQ(game::vasos::parejas(3, 3, 2), (P{2, 3, 0, 1}));
}

// Every swap ends with the cups on slot centres forming a permutation; moving cups go at v times
// their slot distance and all arrive in the same frame; the last swap comes 15 intervals after
// the first.
TEST(Boss4, SwapsLandOnSlotsAtVTimesTheDistanceAndEndOnTime) {
    // Fifteen intervals of 60, 40 and 30 frames give 900, 600 and 450. Speed times interval is 360
    // in each row, more than the 238 between slots, so a swap is over before the next begins.
    for (const auto& [vidas2, v, ultimo] :
         {std::tuple{2, 6.0, 900}, std::tuple{1, 9.0, 600}, std::tuple{0, 12.0, 450}}) {
        // The swaps are drawn from the world's random numbers, so three seeds check the rules on
        // more than one shuffle.
        for (std::uint64_t semilla : {1u, 7u, 42u}) {
            Jefe j(4, vidas2);
            j.p.w().rng().reseed(semilla);
            // The boss's own timers are stopped so that the shuffle created next is the only one.
            j.jefe<game::boss4>().alarm.fill(-1);
            j.p.w().create<game::boss4c>(0, 0);
            auto* m = j.p.w().first<game::boss4c>();
            ASSERT_EQ(m->vel, v);
            std::map<int, std::uint64_t> mezclas;            // swap number -> frame
            std::map<int, std::set<std::uint64_t>> llegadas; // swap number -> arrival frames
            // The shuffle object turns invisible when the swapping is over, which ends the loop;
            // 2200 frames is only a limit for a run that never gets there.
            for (int f = 0; f < 2200 && m->visible; ++f) {
                const int previo = m->imezcla;
                std::vector<std::pair<game::boss4d*, double>> vasos;
                // The x of each cup is kept from before the step, so that its move can be measured
                // afterwards.
                j.p.w().each<game::boss4d>([&](game::boss4d& c) { vasos.emplace_back(&c, c.x); });
                // Before each swap the cups rest on four distinct slot centres.
                if (m->alarm[game::boss4c::timer_mezcla] == 1 || m->alarm[0] == 1) {
                    std::set<int> ranuras;
                    for (auto [c, x] : vasos) {
                        const int r = game::vasos::ranura_de(x, W);
                        ASSERT_GE(r, 0);
                        EXPECT_DOUBLE_EQ(x, game::vasos::centro_ranura(r, W));
                        EXPECT_FALSE(en_cambio(*c));
                        ranuras.insert(r);
                    }
                    EXPECT_EQ(ranuras.size(), 4u);
                }
                // The move expected of each cup in this frame: v times the slots between it and
                // its partner, so 6 * 3 = 18 for slots 0 and 3 at speed 6, and 0 for a cup at
                // rest. It is read before the step because arriving clears the pairing.
                std::vector<double> pasos;
                for (auto [c, x] : vasos) {
                    const auto* o = j.p.w().get<game::boss4d>(c->cambio);
                    pasos.push_back(o ? v * std::abs(c->numero - o->numero) : 0);
                }
                j.p.h.step();
                // imezcla goes up when a swap starts, so a change during the step dates that swap
                // to this frame.
                if (m->imezcla != previo) mezclas[m->imezcla] = j.p.h.frame();
                for (std::size_t k = 0; k < vasos.size(); ++k) {
                    auto [c, x] = vasos[k];
                    const double dx = std::fabs(c->x - x);
                    // A cup that stood still, or had no partner before the step, was neither
                    // travelling nor arriving.
                    if (dx == 0 || pasos[k] == 0) continue;
                    // Still paired after the step means under way, and then the step must be a
                    // whole one. Otherwise the cup has just arrived; that last step may be
                    // shorter, as it ends on the slot centre, so only its frame is noted.
                    if (en_cambio(*c))
                        EXPECT_NEAR(dx, pasos[k], 1e-9) << "a whole step of v times the distance";
                    else
                        llegadas[m->imezcla].insert(j.p.h.frame());
                }
            }
            // Sixteen swaps have fifteen intervals between them, which is what ultimo measures.
            ASSERT_EQ(mezclas.size(), 16u);
            EXPECT_EQ(mezclas[16] - mezclas[1], static_cast<std::uint64_t>(ultimo));
            for (const auto& [n, frames] : llegadas)
                EXPECT_EQ(frames.size(), 1u) << "swap " << n << ": every cup arrives together";
        }
    }
}

TEST(Boss4, ATwoPairSwapMovesThePairThreeSlotsApartAtThreeV) {
    Jefe j(4);
    j.jefe<game::boss4>().alarm.fill(-1);
    j.p.w().create<game::boss4c>(0, 0);
    auto* m = j.p.w().first<game::boss4c>();
    ASSERT_TRUE(j.p.h.run_until(700, [&] { return m->alarm[game::boss4c::timer_mezcla] == 1; }));
    // Stopped one frame before the next swap is due, with the cups at rest on their slots, so no
    // drawn swap can disturb the one set up here.
    m->alarm.fill(-1);
    // Pair the cups by hand as the 0-3 / 1-2 pairing does, from their slots 0 to 3.
    std::array<game::boss4d*, 4> v{};
    for (int k = 0; k < 4; ++k)
        v[k] = j.p.w().get<game::boss4d>(m->ban[k]);
    for (int k = 0; k < 4; ++k) {
        // xstart2 is where the cup's swap starts and numero the slot it leaves; both have to be
        // set for all four cups before any of them moves.
        v[k]->xstart2 = v[k]->x;
        v[k]->numero = k;
    }
    // The partners must name each other, since each cup works out its own way from the other's
    // slot.
    v[0]->cambio = v[3]->id();
    v[3]->cambio = v[0]->id();
    v[1]->cambio = v[2]->id();
    v[2]->cambio = v[1]->id();
    const double x0 = v[0]->x, x1 = v[1]->x;
    j.p.h.step();
    // Slots 0 and 3 are three apart, so 3 * 6 = 18 a frame; slots 1 and 2 are one apart, so 6.
    EXPECT_DOUBLE_EQ(v[0]->x - x0, 18);
    EXPECT_DOUBLE_EQ(v[1]->x - x1, 6);
    // Three times the distance at three times the speed takes the same time: about 238 / 6, or 40
    // frames, well inside the limit of 60.
    ASSERT_TRUE(j.p.h.run_until(60, [&] { return !en_cambio(*v[0]); }));
    EXPECT_FALSE(en_cambio(*v[1])) << "all four arrive together";
    EXPECT_DOUBLE_EQ(v[0]->x, game::vasos::centro_ranura(3, W));
    EXPECT_DOUBLE_EQ(v[1]->x, game::vasos::centro_ranura(2, W));
}

// ---- boss 4: the game played -------------------------------------------------------------------

TEST(Boss4, TheHolderHoldsPlayerOneCupsOpenOnlyOnceItVanishesABombBreaksOnce) {
    Jefe j(4);
    j.jefe<game::boss4>().alarm.fill(-1);
    j.p.w().create<game::boss4c>(0, 0);
    auto* m = j.p.w().first<game::boss4c>();
    // The third swap puts the check in the middle of the shuffle, while the holder is still
    // visible.
    ASSERT_TRUE(j.p.h.run_until(1000, [&] { return m->imezcla == 3; }));
    EXPECT_NEAR(j.p.p1()->x, W / 2, 16);
    EXPECT_NEAR(j.p.p1()->y, H - 130, 16);
    // A cup touched during the shuffle stays.
    auto* c = j.p.w().first<game::boss4d>();
    j.p.p1()->x = c->x;
    j.p.p1()->y = c->y;
    // The player is moved onto the cup and the collision is also called directly, so the cup stays
    // shut by its own rule and not for want of contact.
    c->on_collision(*j.p.p1());
    EXPECT_EQ(j.p.w().count<game::boss4d>(), 4);
    ASSERT_TRUE(j.p.h.run_until(1200, [&] { return !m->visible; }));
    // Now the first bomb cup touched opens and breaks player 1, once.
    game::boss4d* bomba = nullptr;
    // A cup with queso 0 hides a bomb. The pointer is good only until the cup opens, so it is not
    // used after the step.
    j.p.w().each<game::boss4d>([&](game::boss4d& v) {
        if (v.queso == 0 && !bomba) bomba = &v;
    });
    ASSERT_NE(bomba, nullptr);
    bomba->on_collision(*j.p.p1());
    j.p.h.step();
    EXPECT_EQ(j.p.w().count<game::boss4d>(), 3);
    EXPECT_EQ(j.p.p1()->despedazarse, 1);
    // A bomb does not finish the round: the three other cups stay on the table.
    EXPECT_EQ(m->fin, 0);
    // A breaking combatant opens nothing.
    auto* otra = j.p.w().first<game::boss4d>();
    // Player 1 is still breaking from the first bomb, so this second touch must change nothing.
    otra->on_collision(*j.p.p1());
    j.p.h.step();
    EXPECT_EQ(j.p.w().count<game::boss4d>(), 3);
}

TEST(Boss4, TheCheeseCupGivesTheCheeseAtOnceAndTheRatLater) {
    Jefe j(4);
    j.jefe<game::boss4>().alarm.fill(-1);
    j.p.w().create<game::boss4c>(0, 0);
    auto* m = j.p.w().first<game::boss4c>();
    ASSERT_TRUE(j.p.h.run_until(2000, [&] { return !m->visible; }));
    game::boss4d* queso = nullptr;
    j.p.w().each<game::boss4d>([&](game::boss4d& v) {
        if (v.queso == 1) queso = &v;
    });
    ASSERT_NE(queso, nullptr);
    // Destroying the cup opens it, so neither player 1 nor a collision is needed. The checks
    // follow without a step: the cheese appears and the other cups go during this call.
    queso->instance_destroy();
    EXPECT_EQ(j.p.w().count<game::boss4e>(), 1);
    EXPECT_EQ(j.p.w().count<game::boss4d>(), 0) << "the other cups go with it";
    EXPECT_EQ(j.p.p1()->despedazarse, 0);
    // 119 frames and one more: the rat comes exactly 120 frames after the cup opened, and the
    // shuffle object is gone by then.
    j.p.h.step(119);
    EXPECT_EQ(j.p.w().count<game::boss4f>(), 0);
    j.p.h.step();
    EXPECT_EQ(j.p.w().count<game::boss4f>(), 1);
    EXPECT_EQ(j.p.w().count<game::boss4c>(), 0);
}

TEST(Boss4, TheRatHitsTheBossOrEatsTheCheeseAndALeftCheeseGoesAtTheNextCycle) {
    Jefe j(4);
    auto& b = j.jefe<game::boss4>();
    b.alarm.fill(-1);
    // Rat on the boss: a hit, the next cycle 180 later.
    j.p.w().spawn<game::boss4f>(0, 0)->x = -5000; // placed by hand below
    auto* rata = j.p.w().first<game::boss4f>();
    // Put right on the boss, so the next step brings the two into contact.
    rata->x = b.x;
    rata->y = b.y;
    j.p.h.step();
    EXPECT_EQ(j.p.ctrl().vidas2, 1);
    EXPECT_EQ(b.hurt, 1);
    EXPECT_EQ(j.p.w().count<game::boss4f>(), 0);
    // The hit sets 180. The bound is a little lower, so it doesn't matter whether the timer has
    // already begun to count.
    EXPECT_GE(b.alarm[game::boss4::timer_ciclo], 178);

    // The rat eats the cheese: the cycle 240 + 60 later.
    b.alarm.fill(-1);
    auto* q = j.p.w().spawn<game::boss4e>(300, 400);
    auto* r = j.p.w().spawn<game::boss4f>(0, 0);
    r->x = 300;
    r->y = 400;
    j.p.h.step();
    EXPECT_EQ(j.p.w().count<game::boss4e>(), 0);
    // Set to 240 when the cheese is eaten, with the same small allowance as for the hit.
    EXPECT_GE(b.alarm[game::boss4::timer_comido], 238);
    (void)q;
    // When timer_comido runs out it starts timer_ciclo. The wait ends in that very frame, so the
    // 60 can be read before it counts down.
    ASSERT_TRUE(j.p.h.run_until(250, [&] { return b.alarm[game::boss4::timer_ciclo] > 0; }));
    EXPECT_EQ(j.p.w().count<game::boss4f>(), 0);
    EXPECT_EQ(b.alarm[game::boss4::timer_ciclo], 60);

    // A cheese still in play when a cycle starts vanishes with a ring.
    j.p.w().spawn<game::boss4e>(300, 400);
    // The ring is made of particles, so their number has to be higher in the frame in which the
    // cheese goes.
    const auto antes = j.p.h.game->particles.count();
    // The 60 frames left on the cycle timer and one to spare.
    ASSERT_TRUE(j.p.h.run_until(61, [&] { return j.p.w().count<game::boss4e>() == 0; }));
    EXPECT_GT(j.p.h.game->particles.count(), antes);
}

TEST(Boss4And5, TheFirstShotComesAtFrame360AndShotsMadeAfterTheEndVanish) {
    for (int n : {4, 5}) {
        Partida p("Aventura", [n](game::Global& g) { g.aventura_boss = n; });
        auto disparos = [&] {
            return n == 4 ? p.w().count<game::boss4b>() : p.w().count<game::boss5b>();
        };
        ASSERT_TRUE(p.h.run_until(400, [&] { return disparos() > 0; })) << n;
        EXPECT_EQ(p.h.frame(), 360u) << n;
        // Below zero the boss is beaten, and the end object follows within a few frames.
        p.ctrl().vidas2 = -1;
        ASSERT_TRUE(p.h.run_until(10, [&] { return game::fin_existe(p.w()); })) << n;
        // spawn gives null when the new object does not outlive its own creation, as a shot does
        // once the end exists. A caller that uses the pointer has to check it.
        EXPECT_EQ(p.w().spawn<game::boss4b>(500, 300), nullptr);
        EXPECT_EQ(p.w().spawn<game::boss5b>(500, 300), nullptr);
        p.h.step();
        EXPECT_EQ(p.w().count<game::boss5b>(), 0);
    }
}

// ---- boss 5 ----------------------------------------------------------------------------------

// Frames at which phones were thrown (each throw plays one of the five throw sounds).
std::vector<std::uint64_t> lanzamientos(Jefe& j, int frames) {
    // Two phones thrown in one frame enter that frame twice, so the size counts phones and the
    // distinct values count throws.
    std::vector<std::uint64_t> f;
    std::set<tb::SoundId> lanzar;
    for (const char* s : {"sfx_lanzar_movil1", "sfx_lanzar_movil2", "sfx_lanzar_movil3",
                          "sfx_lanzar_movil4", "sfx_lanzar_movil5"})
        lanzar.insert(j.p.sonidos.find(s));
    for (int i = 0; i < frames; ++i) {
        // Emptied before each step, so what the log holds afterwards was played in this frame.
        j.p.h.audio.log.clear();
        j.p.h.step();
        for (const auto& e : j.p.h.audio.log)
            if (lanzar.contains(e.sound)) f.push_back(j.p.h.frame());
    }
    return f;
}

TEST(Boss5, TwentyPhonesAtShrinkingGapsFortyOnTheLastHitThenThePong) {
    for (int vidas2 : {2, 0}) {
        Jefe j(5, vidas2);
        auto& b = j.jefe<game::boss5>();
        b.alarm.fill(-1);
        // With the other timers off, a 1 here starts the volley in the next frame.
        b.alarm[game::boss5::timer_ciclo] = 1;
        const auto f = lanzamientos(j, 800);
        std::vector<std::uint64_t> unicos(f.begin(), f.end());
        // The frames were recorded in rising order, so equal ones are neighbours and unique needs
        // no sort first.
        unicos.erase(std::unique(unicos.begin(), unicos.end()), unicos.end());
        ASSERT_EQ(unicos.size(), 20u);
        // On the last hit each of the 20 throws sends two phones: 40 phones in the same 20 frames.
        EXPECT_EQ(f.size(), vidas2 == 0 ? 40u : 20u);
        // The gaps run 39, 38 and so on down to 21, 570 frames in all, which leaves room in the
        // 800 for the pong to begin.
        for (std::size_t i = 1; i < unicos.size(); ++i)
            EXPECT_EQ(unicos[i] - unicos[i - 1], 40 - i);
        EXPECT_EQ(j.p.w().count<game::boss5c>(), 1) << "the pong follows";
        EXPECT_EQ(j.p.w().count<game::boss5d>(), 1);
    }
}

TEST(Boss5, WithoutATargetAPhoneFliesWithin45DegreesOfDown) {
    Jefe j(5);
    // Destroying player 1 leaves its ghost in play, so the ghost has to be removed too before the
    // phones have no target.
    j.p.p1()->instance_destroy();
    j.p.w().destroy_all<game::player1_regreso>();
    // The direction varies from phone to phone, so forty are tried. 270 is straight down, which
    // makes the range 225 to 315.
    for (int i = 0; i < 40; ++i) {
        auto* t = j.p.w().spawn<game::boss5b>(536, 150);
        ASSERT_NE(t, nullptr);
        EXPECT_GE(t->direction(), 225);
        EXPECT_LE(t->direction(), 315);
        EXPECT_DOUBLE_EQ(t->speed(), 6);
        t->instance_destroy();
    }
}

TEST(Boss5, TheBossFollowsTheBallWithADeadZoneOfTen) {
    struct Caso {
        double v, y_jefe, y_pelota, esperado;
    };
    // A ball 10 away leaves the boss still and one 11 away moves it by 2. A boss already moving
    // stops once the ball is 9 away, and keeps to 2 when it is 30 away.
    for (const Caso& c : {Caso{0, 300, 311, 2}, Caso{0, 300, 289, -2}, Caso{0, 300, 310, 0},
                          Caso{2, 300, 309, 0}, Caso{2, 300, 330, 2}, Caso{-2, 300, 330, -2}})
        EXPECT_EQ(game::pong::seguir(c.v, c.y_jefe, c.y_pelota), c.esperado)
            << c.v << " " << c.y_jefe << " " << c.y_pelota;
    // The ball's top speed is higher on the last hit: 12 with vidas2 at 0, 8 with 1.
    EXPECT_EQ(game::pong::tope(0), 12);
    EXPECT_EQ(game::pong::tope(1), 8);
}

TEST(Boss5, ThePongKeepsPlayerOneOnItsHalfAndTheBallIsCapped) {
    // vidas2 at 0 makes the cap 12, which the hspeed check below relies on.
    Jefe j(5, 0);
    j.jefe<game::boss5>().alarm.fill(-1);
    j.p.w().create<game::boss5c>(0, 0);
    // Creating the pong puts both sides in place at once, at a quarter and three quarters of the
    // width: 268 and 804.
    EXPECT_DOUBLE_EQ(j.p.p1()->x, W / 4);
    EXPECT_DOUBLE_EQ(j.jefe<game::boss5>().x, W * 3 / 4);
    auto* pelota = j.p.w().first<game::boss5d>();
    ASSERT_NE(pelota, nullptr);
    // 100 past the middle line; one step must bring player 1 back to within 16 of it.
    j.p.p1()->x = W / 2 + 100;
    pelota->y = H / 2 - 150; // away from player 1 at the middle line
    // 20 is above the cap of 12, and a vspeed of 0 is the still axis, so one step shows both
    // corrections.
    pelota->hspeed = 20;
    pelota->vspeed = 0;
    j.p.h.step();
    EXPECT_LE(j.p.p1()->x, W / 2 + 16);
    EXPECT_NEAR(pelota->hspeed, 12, 1e-9) << "capped, then the still axis nudged";
    EXPECT_NE(pelota->vspeed, 0) << "a still axis is nudged";

    // Drifting freely it is never taken for held back.
    pelota->x = W / 4;
    pelota->y = H / 2;
    // At 0.5 a frame the ball covers about 50 in 100 frames, so a gain of more than 40 shows that
    // nothing stopped it.
    pelota->hspeed = pelota->vspeed = 0.5;
    j.p.p1()->y = H - 150;
    j.p.h.step(100);
    EXPECT_EQ(pelota->acumular, 0);
    EXPECT_GT(pelota->x, W / 4 + 40);

    // Sent at the boss, it comes back off it.
    auto& b = j.jefe<game::boss5>();
    pelota->x = b.x - 100;
    pelota->y = b.y;
    pelota->hspeed = 8;
    pelota->vspeed = 0.5;
    j.p.p1()->y = H - 150; // out of the ball's way
    // From 100 away at 8 a frame, the ball has to meet the boss and turn within 10 frames.
    ASSERT_TRUE(j.p.h.run_until(10, [&] { return pelota->hspeed < 0; }));
    const double x_rebote = pelota->x;
    // Five frames at 8 make 40, so a gain of more than 30 to the left means that the ball got
    // clear and did not turn again.
    j.p.h.step(5);
    EXPECT_LT(pelota->hspeed, 0);
    EXPECT_LT(pelota->x, x_rebote - 30) << "not caught inside the boss";
}

TEST(Boss5, BallOutRightRaisesTheWallAndOutLeftWithOnlyTheGhostBreaksNobody) {
    {
        Jefe j(5);
        auto& b = j.jefe<game::boss5>();
        b.alarm.fill(-1);
        j.p.w().create<game::boss5c>(0, 0);
        auto* pelota = j.p.w().first<game::boss5d>();
        // 30 past the right edge counts as out on the boss's side. The same step ends the pong and
        // removes the ball.
        pelota->x = W + 30;
        j.p.h.step();
        EXPECT_EQ(j.p.w().count<game::boss5c>(), 0);
        EXPECT_EQ(j.p.w().count<game::boss5d>(), 0);
        EXPECT_TRUE(j.p.sono("sfx_right_answer"));
        // 119 frames and one more: the wall rises exactly 120 frames after the ball went out.
        j.p.h.step(119);
        EXPECT_EQ(j.p.w().count<game::boss5e>(), 0);
        j.p.h.step();
        std::set<std::pair<double, double>> puntos;
        j.p.w().each<game::boss5e>([&](game::boss5e& e) { puntos.insert({e.x, e.y}); });
        // Eight blocks, 80 apart, close three sides around x 536: columns at 416 and 656, joined
        // by a row at y 258. The top stays open, and the boss sits inside at y 130.
        const std::set<std::pair<double, double>> esperados{{416, 98},  {416, 178}, {416, 258},
                                                            {496, 258}, {576, 258}, {656, 258},
                                                            {656, 178}, {656, 98}};
        EXPECT_EQ(puntos, esperados);
        EXPECT_EQ(j.p.w().count<game::boss5f>(), 1);
        EXPECT_EQ(j.p.w().count<game::boss5g>(), 1);
        EXPECT_EQ(b.y, 130);
    }
    {
        Jefe j(5);
        auto& b = j.jefe<game::boss5>();
        b.alarm.fill(-1);
        j.p.w().create<game::boss5c>(0, 0);
        j.p.p1()->instance_destroy(); // its ghost stays in play
        ASSERT_EQ(j.p.w().count<game::player1_regreso>(), 1);
        // Read after player 1 was destroyed, so that only a life lost to the ball would show.
        const int vidas = j.p.ctrl().vidas1;
        auto* pelota = j.p.w().first<game::boss5d>();
        pelota->x = -30;
        j.p.h.step();
        EXPECT_TRUE(j.p.sono("sfx_wrong_answer"));
        EXPECT_EQ(j.p.w().count<game::boss5c>(), 0);
        EXPECT_EQ(j.p.ctrl().vidas1, vidas);
        // The ball going out on the left starts the next cycle from 120, checked with the same
        // small allowance.
        EXPECT_GE(b.alarm[game::boss5::timer_ciclo], 118);
    }
}

TEST(Boss5, TheOldPhoneCracksBlocksOnlyWhenFastAndHitsTheBoss) {
    Jefe j(5);
    auto& b = j.jefe<game::boss5>();
    b.alarm.fill(-1);
    auto* bloque = j.p.w().spawn<game::boss5e>(300, 300);
    auto* movil = j.p.w().spawn<game::boss5g>(0, 0);
    movil->jugar = 1;
    // Sets position and speed afresh before each hit, because the bounce changes the speed.
    auto golpear = [&](double v) {
        movil->x = 300;
        movil->y = 300;
        movil->hspeed = v;
        movil->vspeed = 0;
        movil->on_collision(*bloque);
    };
    // A speed of exactly 2 is not enough to crack a block; it has to be above 2, as the 2.1 below
    // is.
    golpear(2);
    EXPECT_EQ(bloque->image_index, 0);
    EXPECT_EQ(movil->hspeed, -2) << "it bounces back all the same";
    // Three fast hits show the three stages of cracking, and the fourth destroys the block.
    for (int k = 1; k <= 3; ++k) {
        golpear(2.1);
        EXPECT_EQ(bloque->image_index, k);
    }
    golpear(2.1);
    EXPECT_TRUE(bloque->is_destroyed());

    // On the boss: a hit, the next cycle 180 later.
    movil->x = b.x;
    movil->y = b.y;
    movil->hspeed = movil->vspeed = 0.5;
    j.p.h.step();
    EXPECT_EQ(j.p.ctrl().vidas2, 1);
    EXPECT_EQ(b.hurt, 1);
    EXPECT_EQ(j.p.w().count<game::boss5g>(), 0);
    EXPECT_GE(b.alarm[game::boss5::timer_ciclo], 178);
}

// ---- whole fights ------------------------------------------------------------------------------

// Player 1 plays as a player would, the test standing in for its hands: it dodges every shot,
// opens the cup it saw the cheese go under, and steers the cheese onto the boss.
TEST(Boss4And5, Boss4IsBeatenFromTheStartByFollowingTheCheese) {
    Partida p("Aventura", [](game::Global& g) {
        g.aventura_boss = 4;
        g.aventura_vidasP1 = 4;
        g.aventura_vidasP2 = 2;
    });
    // Kept outside the callback so that a failed run can report how far it got.
    int golpes = 0;
    const bool gano = p.h.run_until(12000, [&] {
        tb::World& w = p.w();
        // Clearing the shots each frame stands in for dodging them.
        w.destroy_all<game::boss4b>();
        auto* m = w.first<game::boss4c>();
        auto* p1 = p.p1();
        // Acts only once the shuffle is over and while its round is still open. p1 is null while
        // player 1 is out of play.
        if (m && !m->visible && m->fin == 0 && p1) {
            // The cup with the cheese, read from its flag as a player follows the shuffle.
            w.each<game::boss4d>([&](game::boss4d& v) {
                if (v.queso == 1) {
                    p1->x = v.x;
                    p1->y = v.y;
                }
            });
        }
        const auto* b = w.first<game::boss4>();
        if (auto* q = w.first<game::boss4e>(); q && b) {
            // Set again each frame, so the cheese stays 80 below the boss whatever its own
            // movement would do.
            q->x = b->x;
            q->y = b->y + 80;
            q->hspeed = q->vspeed = 0.5;
        }
        golpes = 2 - p.ctrl().vidas2;
        // Ends the run as soon as the end object exists, whoever won; the checks on vidas2 and
        // vidas1 tell which.
        return game::fin_existe(w);
    });
    ASSERT_TRUE(gano) << golpes << " hits";
    EXPECT_LT(p.ctrl().vidas2, 0);
    EXPECT_GE(p.ctrl().vidas1, 0);
}

// Player 1 dodges every phone, wins each pong on the boss's side and puts the old phone onto
// the boss.
TEST(Boss4And5, Boss5IsBeatenFromTheStartThroughPongAndBreakout) {
    Partida p("Aventura", [](game::Global& g) {
        g.aventura_boss = 5;
        g.aventura_vidasP1 = 2;
        g.aventura_vidasP2 = 2;
    });
    // Counts the frames in which the old phone is put over the boss. Taking vidas2 from 2 to -1
    // needs three hits, and so at least three such frames.
    int muros = 0;
    const bool gano = p.h.run_until(12000, [&] {
        tb::World& w = p.w();
        w.destroy_all<game::boss5b>();
        // Set each frame, so the ball keeps heading right even after the boss sends it back, until
        // it goes out on that side.
        if (auto* pelota = w.first<game::boss5d>()) pelota->hspeed = 8;
        const auto* b = w.first<game::boss5>();
        // The phone is moved only once it is in play, with jugar at 1.
        if (auto* movil = w.first<game::boss5g>(); movil && movil->jugar == 1 && b) {
            ++muros;
            movil->x = b->x;
            movil->y = b->y - 60; // in over the wall's open top
        }
        return game::fin_existe(w);
    });
    ASSERT_TRUE(gano);
    EXPECT_LT(p.ctrl().vidas2, 0);
    EXPECT_GE(p.ctrl().vidas1, 0);
    EXPECT_GE(muros, 3);
}

} // namespace
