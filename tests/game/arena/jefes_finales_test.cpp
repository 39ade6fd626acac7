// Bosses 6, 7 and 8: each cycle's counts per hit, the puzzle steps, the hit and the time-out.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "game/arena/boss6.hpp"
#include "game/arena/boss7.hpp"
#include "game/arena/boss8.hpp"
#include "game/arena/efectos.hpp"
#include "game/arena/mecanicas.hpp"
#include "tests/game/fight/match_fixture.hpp"

namespace {

using game::boss6;
using game::boss7;

// Passed to the fixture's base by the constructor below, so the matches of all three bosses run
// with texts on.
tbtest::GameOptions con_textos() {
    tbtest::GameOptions o;
    o.texts = true;
    return o;
}

/// Boss N's level with its lives and the boss's sounds known; `quieto` stops its timers.
template <class Boss> struct Final : tbtest::Partida {
    // The lambda sets up the globals before the match is used. World and boss take n itself, while
    // the stage skin counts from 0: boss 6 is fought in world 6 on skin 5.
    explicit Final(int n)
        : Partida(
              "Aventura",
              [n](game::Global& g) {
                  g.aventura_boss = n;
                  g.aventura_vidasP1 = 5;
                  // The boss's lives: the tests below start from vidas2 == 2 and read a hit as a
                  // drop to 1.
                  g.aventura_vidasP2 = 2;
                  g.escenario_skin = n - 1;
                  g.aventura_mundo_elegido = n;
                  g.aventura_nivel_elegido = 7;
              },
              con_textos()) {
        for (const char* s : {"sfx_boss_hurt", "sfx_cristal_roto_diamond", "sfx_barrera_golpe",
                              "sfx_electrocutado_shock", "sfx_hiss", "sfx_explosion"})
            sonidos.add(s, 30);
    }
    // Dereferences without a check, so it may be called only while the boss is in the room.
    Boss& jefe() const { return *w().template first<Boss>(); }
    /// The boss with every timer off, after the countdown.
    Boss& quieto() {
        // The countdown has to run first, with the boss's own timers still on. From here a test
        // arms by hand the one timer it wants to see fire.
        hasta_go();
        // Enough lives that losing one to a stray rock, spark or drop does not end the match in
        // the middle of a test.
        ctrl().vidas1 = 99;
        for (int& t : jefe().alarm)
            t = -1;
        return jefe();
    }
    // A timer at 1 runs out in the very next frame, so the handler has run when this returns. That
    // frame is a full one: other armed timers lose a frame too, and whatever the handler arms
    // stays armed until a test turns it off.
    void disparar(int timer) {
        jefe().alarm[timer] = 1;
        h.step();
    }
};

struct Mina : Final<boss6> {
    Mina() : Final(6) {}
};
struct Avion : Final<boss7> {
    Avion() : Final(7) {}
};
struct Ascensor : Final<game::boss8> {
    Ascensor() : Final(8) {}
};

TEST(Jefe6, FirstRockAt360ThenRocksAndDiamondsGrowWithTheHits) {
    Mina p;
    // The boss's timers must run by themselves here, so quieto() is not used and the lives are
    // raised by hand.
    p.ctrl().vidas1 = 99;
    int f = 0;
    // The bound ends the loop if no rock ever comes; f is then 400 and the check for 360 fails
    // instead of the test hanging.
    while (f < 400 && !p.w().any<game::boss6b>()) {
        p.h.step();
        ++f;
    }
    EXPECT_EQ(f, 360);
    EXPECT_TRUE(p.w().any<game::boss6c>()) << "the shield comes with the first cycle";

    // The hits taken are 2 - vidas2. Rocks are 25 plus 4 a hit and diamonds 3 plus 1 a hit: at
    // vidas2 = 1 that is 25 + 4 = 29 rocks and 3 + 1 = 4 diamonds.
    for (const auto& [vidas2, rocas, diamantes] :
         {std::tuple{2, 25, 3}, std::tuple{1, 29, 4}, std::tuple{0, 33, 5}}) {
        Mina q;
        boss6& jefe = q.quieto();
        // Set before the cycle timer fires, because the counts depend on the lives left at that
        // moment.
        q.ctrl().vidas2 = vidas2;
        q.disparar(game::boss_base::timer_ciclo);
        // ntridentes holds the number of rocks for the cycle; the rocks themselves fall later, one
        // timer at a time.
        EXPECT_EQ(jefe.ntridentes, rocas);
        q.disparar(boss6::timer_tesoro);
        EXPECT_EQ(q.w().count<game::boss6d>(), diamantes);
        // premio is 1 on the diamond with the prize and 0 on the others, so a sum of 1 means
        // exactly one prize.
        int premios = 0;
        q.w().each<game::boss6d>([&](game::boss6d& d) { premios += d.premio; });
        EXPECT_EQ(premios, 1);
        EXPECT_EQ(q.w().count<game::boss6e>(), 1);
        // Read in the frame that armed it, before any countdown: the time-out is 1800 frames away.
        EXPECT_EQ(jefe.alarm[boss6::timer_tiempo], 1800);
    }
}

TEST(Jefe6, BreakerSmashesADiamondOnlyAbove2AndThePrizeDiamondLeavesThePrize) {
    // The limit is strict and tested on each speed alone: 2.0 against 2.0 breaks nothing although
    // they add up to 4, while 2.1 on either one is enough with the other at rest.
    for (const auto& [vd, ve, rota] :
         {std::tuple{2.0, 2.0, false}, std::tuple{0.0, 2.1, true}, std::tuple{2.1, 0.0, true}}) {
        Mina p;
        (void)p.quieto();
        auto* d = p.w().spawn<game::boss6d>(300, 400);
        auto* e = p.w().spawn<game::boss6e>(320, 400);
        d->premio = 1;
        d->hspeed = vd;
        e->hspeed = ve;
        // The handle is taken first because the diamond may be gone after the collision, when its
        // pointer can no longer be read.
        const tb::Handle hd = d->id();
        // The handler is called directly, so the result rests on the two speeds and not on the
        // sprites overlapping.
        d->on_collision(*e);
        p.h.step();
        EXPECT_EQ(!p.w().exists(hd), rota) << vd << " " << ve;
        EXPECT_EQ(p.sono("sfx_cristal_roto_diamond"), rota);
        EXPECT_EQ(p.w().any<game::efecto_diamante_destrozado>(), rota);
        EXPECT_EQ(p.w().any<game::boss6f>(), rota);
    }
}

TEST(Jefe6, PrizeBreaksTheShieldThenTheBreakerHitsTheBareBoss) {
    Mina p;
    boss6& jefe = p.quieto();
    p.disparar(game::boss_base::timer_ciclo);
    // Off again after the cycle, so no rock falls among the props during the checks.
    jefe.alarm[boss6::timer_rocas] = -1;
    p.disparar(boss6::timer_tesoro);
    ASSERT_TRUE(p.w().any<game::boss6c>());
    p.h.step(18); // the shield at full size

    auto* e = p.w().spawn<game::boss6e>(jefe.x, jefe.y);
    // jugar = 1 puts the breaker in play, and it lies on the boss's centre, so a bare boss would
    // be hit in this frame.
    e->jugar = 1;
    p.h.step();
    EXPECT_EQ(p.ctrl().vidas2, 2) << "the shield stands: nothing";
    // Takes away the breaker of the treasure step as well as the one made here; otherwise one left
    // over could hit the boss once the shield is gone.
    p.w().destroy_all<game::boss6e>();

    // Set 100 px to the side, where it meets the shield; one frame uses up both the shield and the
    // prize.
    auto* premio = p.w().spawn<game::boss6f>(jefe.x + 100, jefe.y);
    const tb::Handle hp = premio->id();
    p.h.step();
    EXPECT_FALSE(p.w().any<game::boss6c>());
    EXPECT_FALSE(p.w().exists(hp));

    // The same spot and state that did nothing under the shield now costs a life, and the hit also
    // removes the breaker.
    p.w().spawn<game::boss6e>(jefe.x, jefe.y)->jugar = 1;
    p.h.step();
    EXPECT_EQ(p.ctrl().vidas2, 1);
    EXPECT_TRUE(p.sono("sfx_boss_hurt"));
    EXPECT_FALSE(p.w().any<game::boss6e>());
    // The treasure step had armed this timer with 1800; the hit turns it off, and only the next
    // cycle, 180 frames on, is pending.
    EXPECT_EQ(jefe.alarm[boss6::timer_tiempo], -1) << "no time-out after a hit";
    EXPECT_EQ(jefe.alarm[game::boss_base::timer_ciclo], 180);
}

TEST(Jefe6, TimeOutRestartsThirtyLaterOnlyWhileTheShieldStands) {
    for (bool escudo : {true, false}) {
        Mina p;
        boss6& jefe = p.quieto();
        p.disparar(game::boss_base::timer_ciclo);
        jefe.alarm[boss6::timer_rocas] = -1;
        // Stands for the state after the prize has broken the shield.
        if (!escudo) p.w().destroy_all<game::boss6c>();
        p.disparar(boss6::timer_tesoro);
        p.disparar(boss6::timer_tiempo);
        EXPECT_EQ(p.w().any<game::boss6d>(), !escudo);
        EXPECT_EQ(p.w().any<game::boss6e>(), !escudo);
        // With the shield gone no new cycle is armed: the diamonds and the breaker stay, and the
        // player may still hit the bare boss after the time-out.
        EXPECT_EQ(jefe.alarm[game::boss_base::timer_ciclo], escudo ? 30 : -1);
    }
}

TEST(Jefe6, ShieldGrowsToFullIn18FramesAndRocksGoBelowTheRoom) {
    Mina p;
    (void)p.quieto();
    auto* s = p.w().spawn<game::boss6c>(536, 150);
    // The checks lie on both sides of frame 18: after 17 frames the scale is below 1, after 19 it
    // is exactly 1, so the growth also stops there without overshooting.
    for (int f = 0; f < 17; ++f)
        p.h.step();
    EXPECT_LT(s->image_xscale, 1);
    p.h.step(2);
    EXPECT_DOUBLE_EQ(s->image_xscale, 1);
    EXPECT_DOUBLE_EQ(s->image_alpha, 1);

    auto* r = p.w().spawn<game::boss6b>(300, p.w().room_height + 120);
    const tb::Handle hr = r->id();
    p.h.step(3);
    EXPECT_FALSE(p.w().exists(hr));
}

// ---- boss 7 ------------------------------------------------------------------------------------

TEST(Jefe7, FirstSparkAt360InTheDarkThenSparksAndSuitcasesGrowWithTheHits) {
    Avion p;
    p.ctrl().vidas1 = 99;
    int f = 0;
    while (f < 400 && !p.w().any<game::boss7c>()) {
        p.h.step();
        ++f;
    }
    EXPECT_EQ(f, 360);
    ASSERT_TRUE(p.w().any<game::boss7b>());
    // By the frame of the first spark the darkness has already reached its full 0.6.
    EXPECT_DOUBLE_EQ(p.w().first<game::boss7b>()->alfa(), 0.6);

    // Sparks are 12 plus 2 a hit and suitcases 6 plus 1 a hit: at vidas2 = 0, after two hits, 12 +
    // 4 = 16 and 6 + 2 = 8.
    for (const auto& [vidas2, chispas, maletas] :
         {std::tuple{2, 12, 6}, std::tuple{1, 14, 7}, std::tuple{0, 16, 8}}) {
        Avion q;
        boss7& jefe = q.quieto();
        q.ctrl().vidas2 = vidas2;
        q.disparar(game::boss_base::timer_ciclo);
        EXPECT_EQ(jefe.ntridentes, chispas);
        jefe.alarm[boss7::timer_chispas] = -1;
        q.h.step(12); // dark
        q.disparar(boss7::timer_maletas);
        EXPECT_EQ(q.w().count<game::boss7d>(), maletas);
        // On a suitcase premio marks the one that holds the bomb, again 1 or 0, so the sum counts
        // the bombs.
        int bombas = 0;
        q.w().each<game::boss7d>([&](game::boss7d& m) { bombas += m.premio; });
        EXPECT_EQ(bombas, 1);
        ASSERT_TRUE(q.w().any<game::boss7b>());
        // The suitcases start the light's return: the darkness is still there but already fading,
        // and 12 frames later it is gone.
        EXPECT_EQ(q.w().first<game::boss7b>()->time, game::boss7b::aclarando);
        EXPECT_EQ(jefe.alarm[boss7::timer_tiempo], 1800);
        q.h.step(12);
        EXPECT_FALSE(q.w().any<game::boss7b>()) << "the light is back";
    }
}

TEST(Jefe7, ASlowTouchOpensNothingAFastOneThrowsUnderwearEachFrameOrFreesTheBomb) {
    Avion p;
    (void)p.quieto();
    auto* jugador = p.p1();
    auto* m = p.w().spawn<game::boss7d>(300, 400);
    // Both at exactly 2, the highest speed that still opens nothing.
    jugador->hspeed = 2;
    jugador->vspeed = 0;
    m->hspeed = 2;
    m->vspeed = 0;
    m->on_collision(*jugador);
    EXPECT_FALSE(p.w().any<game::ropa_interior>());
    m->hspeed = 2.1;
    // Each call stands for one frame of contact. The suitcase survives them and throws one garment
    // a call, so three calls give three.
    for (int f = 0; f < 3; ++f)
        m->on_collision(*jugador);
    EXPECT_EQ(p.w().count<game::ropa_interior>(), 3);

    auto* bomba = p.w().spawn<game::boss7d>(600, 400);
    bomba->premio = 1;
    // This time the player is the fast one; either side's speed will do.
    jugador->hspeed = 3;
    const tb::Handle hb = bomba->id();
    bomba->on_collision(*jugador);
    // No frame has run since the touch: the handler itself removes the suitcase and makes the
    // bomb.
    EXPECT_FALSE(p.w().exists(hb));
    ASSERT_TRUE(p.w().any<game::objeto_bomba>());
    EXPECT_EQ(p.w().first<game::objeto_bomba>()->jugar, 1) << "in play at once";
}

TEST(Jefe7, ABombFarOffClearsTheSuitcasesAndRestartsWithoutAHit) {
    Avion p;
    boss7& jefe = p.quieto();
    p.disparar(boss7::timer_maletas);
    auto* bomba = p.w().spawn<game::objeto_bomba>(100, 500);
    bomba->jugar = 1;
    // The last frame of the fuse, so the bomb goes off at once, at a place where its blast does
    // not reach the boss.
    bomba->time = 1;
    p.h.step(30);
    EXPECT_FALSE(p.w().any<game::boss7d>());
    EXPECT_EQ(p.ctrl().vidas2, 2);
    // The timer was off before, so a value above 0 shows the restart. At most 60 tells it apart
    // from the 180 that follow a hit.
    EXPECT_GT(jefe.alarm[game::boss_base::timer_ciclo], 0);
    EXPECT_LE(jefe.alarm[game::boss_base::timer_ciclo], 60);
}

TEST(Jefe7, AtTheTimeOutABombBesideTheBossExplodesAndHitsAndAPendingTimeOutOutlivesTheHit) {
    Avion p;
    boss7& jefe = p.quieto();
    p.disparar(boss7::timer_maletas);
    // Beside the boss and with most of its fuse left, so it is the time-out that sets it off.
    p.w().spawn<game::objeto_bomba>(jefe.x, jefe.y + 40)->jugar = 1;
    p.disparar(boss7::timer_tiempo);
    EXPECT_FALSE(p.w().any<game::boss7d>());
    EXPECT_FALSE(p.w().any<game::objeto_bomba>());
    // Long enough for the blast to grow over the boss and end. It overlaps him for several frames,
    // yet the lives drop only from 2 to 1.
    p.h.step(12);
    EXPECT_EQ(p.ctrl().vidas2, 1) << "the blast counts as a hit";
    EXPECT_TRUE(p.sono("sfx_boss_hurt"));
    EXPECT_FALSE(p.w().any<game::efecto_bomba_onda_expansiva>()) << "one blast, one hit";

    // A time-out due within the 180 frames after a hit still fires, 30 frames to the cycle.
    Avion q;
    boss7& otro = q.quieto();
    // The first frame brings the hit and leaves 49 here. 49 frames later the cycle timer would
    // stand at 180 - 49 = 131, but the time-out fires then and sets it to 30.
    otro.alarm[boss7::timer_tiempo] = 50;
    q.w().create<game::efecto_bomba_onda_expansiva>(otro.x, otro.y);
    q.h.step();
    EXPECT_EQ(q.ctrl().vidas2, 1);
    EXPECT_EQ(otro.alarm[game::boss_base::timer_ciclo], 180);
    q.h.step(49);
    EXPECT_EQ(otro.alarm[game::boss_base::timer_ciclo], 30);
}

TEST(Jefe7, TheShockSoundsOnlyWhileDark) {
    Avion p;
    (void)p.quieto();
    const tb::SoundId shock = p.sonidos.find("sfx_electrocutado_shock");
    // Counts the starts of the shock in the log, which keeps growing through the test, so later
    // checks compare against an earlier count.
    auto veces = [&] {
        int n = 0;
        for (const auto& s : p.h.audio.log)
            n += s.sound == shock ? 1 : 0;
        return n;
    };
    p.w().spawn<game::boss7c>(-100, 300);
    p.h.step(3);
    EXPECT_EQ(veces(), 0);
    auto* oscuro = p.w().spawn<game::boss7b>(0, 0);
    p.h.step(3);
    EXPECT_GT(veces(), 0);
    // If the sound is still playing, one start was enough; if it is not, each of the three frames
    // must have started it anew.
    EXPECT_TRUE(p.h.audio.is_playing(shock) || veces() >= 3) << "started whenever not playing";
    // Started by hand so that there is surely something to stop when the darkness goes.
    p.h.audio.play(shock, true);
    oscuro->instance_destroy();
    EXPECT_FALSE(p.h.audio.is_playing(shock)) << "the darkness's end stops it";
    // Counted after the darkness has ended, so any later start would show as a difference.
    const int antes = veces();
    p.h.step(3);
    EXPECT_EQ(veces(), antes);
}

// ---- boss 8 ------------------------------------------------------------------------------------

TEST(Jefe8, FirstDropAt360ThenDropsAndOrangesGrowWithTheHits) {
    Ascensor p;
    p.ctrl().vidas1 = 99;
    int f = 0;
    while (f < 400 && !p.w().any<game::boss8b>()) {
        p.h.step();
        ++f;
    }
    EXPECT_EQ(f, 360);
    // Drops are 16 plus 4 a hit and oranges 3 plus 1 a hit: at vidas2 = 1 that is 16 + 4 = 20 and
    // 3 + 1 = 4.
    for (const auto& [vidas2, caidas, naranjas] :
         {std::tuple{2, 16, 3}, std::tuple{1, 20, 4}, std::tuple{0, 24, 5}}) {
        Ascensor q;
        game::boss8& jefe = q.quieto();
        q.ctrl().vidas2 = vidas2;
        q.disparar(game::boss_base::timer_ciclo);
        EXPECT_EQ(jefe.ntridentes, caidas);
        jefe.alarm[game::boss8::timer_caidas] = -1;
        q.disparar(game::boss8::timer_exprimidor);
        EXPECT_EQ(q.w().count<game::objeto_rebotador>(), naranjas);
        EXPECT_NEAR(q.p1()->x, q.w().room_width / 2, 2) << "player 1 brought to the middle";
        // Longer than the 1800 frames of bosses 6 and 7.
        EXPECT_EQ(jefe.alarm[game::boss8::timer_tiempo], 2400);
    }
}

TEST(Jefe8, TheLastOrangeSqueezedGivesAFullGlassBelowTheJuicer) {
    Ascensor p;
    game::boss8& jefe = p.quieto();
    // Fired without a cycle before it, so no drops fall; with both lives left the juicer comes
    // with three oranges.
    p.disparar(game::boss8::timer_exprimidor);
    auto* juicer = p.w().first<game::exprimidor>();
    ASSERT_NE(juicer, nullptr);
    EXPECT_TRUE(p.w().any<game::tapa_agujeros_invisibleB8>());
    // Copied now because the juicer is gone by the time the glass's place is compared with it.
    const double jx = juicer->x, jy = juicer->y;
    // Gathered first and squeezed afterwards, so the set of oranges does not change while it is
    // being walked.
    std::vector<game::objeto_rebotador*> naranjas;
    p.w().each<game::objeto_rebotador>([&](game::objeto_rebotador& o) { naranjas.push_back(&o); });
    ASSERT_EQ(naranjas.size(), 3U);
    // All but the last orange squeezed: the juicer stays and no glass comes.
    for (std::size_t n = 0; n + 1 < naranjas.size(); ++n)
        game::exprimir(p.w(), *naranjas[n]);
    p.h.step();
    EXPECT_TRUE(p.w().any<game::exprimidor>());
    EXPECT_FALSE(p.w().any<game::boss8d>());
    game::exprimir(p.w(), *naranjas.back());
    p.h.step();
    const auto* vaso = p.w().first<game::boss8d>();
    ASSERT_NE(vaso, nullptr);
    EXPECT_EQ(vaso->image_index, 0) << "full";
    EXPECT_NEAR(vaso->x, jx, 1.5);
    EXPECT_NEAR(vaso->y, jy + 64, 1.5);
    EXPECT_FALSE(p.w().any<game::exprimidor>());
    EXPECT_FALSE(p.w().any<game::exprimidor2>()) << "the intake goes with the juicer";
    EXPECT_FALSE(p.w().any<game::exprimidor3>()) << "the gauge goes with the juicer";
    p.h.step();
    EXPECT_FALSE(p.w().any<game::tapa_agujeros_invisibleB8>()) << "the cover ends by itself";
    EXPECT_EQ(p.w().count<game::boss8d>(), 1) << "one glass only";
    // Armed with 2400 and three frames old, so about 2397. Finishing the juice does not turn it
    // off, as the player still has to bring the glass to the boss.
    EXPECT_GT(jefe.alarm[game::boss8::timer_tiempo], 2390) << "the time-out still runs";
}

TEST(Jefe8, OnlyAFullGlassHurtsAndThenShowsEmpty) {
    Ascensor p;
    game::boss8& jefe = p.quieto();
    auto* vaso = p.w().spawn<game::boss8d>(jefe.x, jefe.y + 10);
    p.h.step();
    EXPECT_EQ(p.ctrl().vidas2, 1);
    // Image 0 is the full glass and 1 the empty one; the image is what decides whether a touch
    // hurts.
    EXPECT_EQ(vaso->image_index, 1);
    EXPECT_EQ(jefe.electrocutado, 1);
    EXPECT_EQ(jefe.alarm[game::boss_base::timer_ciclo], 180);
    const auto* zumo = p.w().first<game::efecto_cubo_derramadoZUMO>();
    ASSERT_NE(zumo, nullptr) << "the juice splashes over the boss";
    EXPECT_EQ(zumo->seguir, jefe.id());
    // The glass still lies on the boss, so these frames would bring more hits and splashes if an
    // empty one counted.
    p.h.step(5);
    EXPECT_EQ(p.w().count<game::efecto_cubo_derramadoZUMO>(), 1) << "one splash a hit";
    EXPECT_EQ(p.ctrl().vidas2, 1) << "the empty glass does nothing";
    p.h.step(30);
    EXPECT_EQ(jefe.electrocutado, 0) << "ends with the hurt flash";
}

TEST(Jefe8, TwoShieldTouchesWithinFifteenFramesBreakOnce) {
    Ascensor p;
    (void)p.quieto();
    auto* escudo = p.w().spawn<game::boss8c>(536, 150);
    escudo->on_collision(*p.p1());
    EXPECT_EQ(p.p1()->despedazarse, 1);
    // Cleared by hand, so the next check shows what the second touch does by itself.
    p.p1()->despedazarse = 0;
    p.h.step(14);
    escudo->on_collision(*p.p1());
    EXPECT_EQ(p.p1()->despedazarse, 0);
    // 16 frames after the first touch. The ignored touch at frame 14 did not start the wait again,
    // or this one would be ignored too.
    p.h.step(2);
    escudo->on_collision(*p.p1());
    EXPECT_EQ(p.p1()->despedazarse, 1);
}

TEST(Jefe8, TimeOutClearsAndTheNextDropComes90Later) {
    Ascensor p;
    game::boss8& jefe = p.quieto();
    p.disparar(game::boss_base::timer_ciclo);
    jefe.alarm[game::boss8::timer_caidas] = -1;
    p.disparar(game::boss8::timer_exprimidor);
    // Added so that the time-out also has a glass to clear.
    p.w().spawn<game::boss8d>(100, 500);
    ASSERT_TRUE(p.w().any<game::exprimidor>());
    p.disparar(game::boss8::timer_tiempo);
    EXPECT_FALSE(p.w().any<game::exprimidor>());
    EXPECT_FALSE(p.w().any<game::exprimidor2>());
    EXPECT_FALSE(p.w().any<game::tapa_agujeros_invisibleB8>());
    EXPECT_FALSE(p.w().any<game::objeto_rebotador>());
    EXPECT_FALSE(p.w().any<game::boss8d>());
    // Counting starts after the time-out's own frame; the 90 cover both the wait for the cycle and
    // the wait for its first drop.
    int f = 0;
    while (f < 200 && !p.w().any<game::boss8b>()) {
        p.h.step();
        ++f;
    }
    EXPECT_EQ(f, 90);
}

TEST(Jefe8, AnOrangePushedOutIsBackInsideNextFrame) {
    Ascensor p;
    (void)p.quieto();
    auto* o = p.w().spawn<game::objeto_rebotador>(300, 300);
    o->jugar = 1;
    p.h.step();
    // 50 px past the left edge, where a prop already in play would not come back by drifting.
    o->x = -50;
    o->y = 300;
    p.h.step();
    EXPECT_GE(o->x, 0);
    EXPECT_LE(o->x, p.w().room_width);
    EXPECT_GE(o->y, 0);
    EXPECT_LE(o->y, p.w().room_height);
}

} // namespace
