// The arena stand-ins: how props place themselves and drift, the spike ball's wait and life,
// the bomb's fuse and blast, crates during a WARNING, coins, and the fire ring's sound.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/game/fight/match_fixture.hpp"

namespace {

using tbtest::Partida;

TEST(Arena, ARebounderPlacesItselfJustOutsideTopOrBottomAndDriftsDuringTheCountdown) {
    Partida p("2J-Combate-Offline");
    auto* r = p.w().spawn<game::objeto_rebotador>(-1000, -1000);
    p.h.step();
    EXPECT_EQ(r->jugar, 1);
    // Placed in its update step, then moved by its first drift in the same frame.
    EXPECT_TRUE(std::fabs(r->y + 40) <= 1 || std::fabs(r->y - 643) <= 1) << r->y;
    EXPECT_GE(r->x, 0);
    EXPECT_LT(r->x, 1072);
    const double x0 = r->x;
    p.h.step();
    EXPECT_NE(r->x, x0) << "drifting at once, countdown or not";
    // A kick slows by 0.1 a frame back to within 1 of rest.
    r->x = 500, r->y = 300, r->hspeed = 8, r->vspeed = 0.5;
    p.h.step(70);
    EXPECT_NEAR(r->hspeed, 1, 1e-9);
}

TEST(Arena, ASpikeBallWaitsForGoAndLivesSixHundredFramesOnlyInBattles) {
    Partida p("2J-Combate-Offline");
    auto* b = p.w().spawn<game::objeto_bola_pinchos>(-1000, -1000);
    const tb::Handle h = b->id();
    p.h.step(2);
    EXPECT_EQ(b->jugar, 0.5);
    const double y0 = b->y;
    p.h.step(50);
    EXPECT_EQ(b->y, y0) << "it stays put until Go";
    p.h.step(600 - 52 - 1);
    ASSERT_TRUE(p.w().exists(h));
    p.h.step();
    EXPECT_FALSE(p.w().exists(h)) << "gone 600 frames after its creation";

    Partida t("1J-Contrareloj");
    const tb::Handle ht = t.w().create<game::objeto_bola_pinchos>(-1000, -1000);
    t.h.step(700);
    EXPECT_TRUE(t.w().exists(ht)) << "time trials keep their spike balls";
}

TEST(Arena, ABombBlowsUpOnIts901stDrawnFrameWithADeadlyBlastUnlessAWarningRuns) {
    for (const int warning : {0, 1}) {
        SCOPED_TRACE(warning);
        Partida p("2J-Combate-Offline");
        p.ctrl().warning = warning;
        p.ctrl().alarm.fill(-1);
        const tb::Handle h = p.w().create<game::objeto_bomba>(-1000, -1000);
        p.h.step(900);
        ASSERT_TRUE(p.w().exists(h));
        EXPECT_EQ(p.w().get<game::objeto_bomba>(h)->time, 0);
        p.h.step();
        EXPECT_FALSE(p.w().exists(h));
        EXPECT_EQ(p.w().any<game::efecto_bomba_onda_expansiva>(), warning == 0);
        EXPECT_EQ(p.sono("sfx_explosion"), warning == 0);
        p.h.step(11);
        EXPECT_FALSE(p.w().any<game::efecto_bomba_onda_expansiva>()) << "the blast lasts 11 frames";
    }
}

TEST(Arena, ACrateBrokenDuringAWarningOrOnTheLanClientDropsNothing) {
    struct Caso {
        const char* que;
        const char* modo;
        int cliente, warning, items;
    };
    for (const Caso& c : {Caso{"battle", "2J-Combate-Offline", 0, 0, 1},
                          Caso{"warning", "2J-Combate-Offline", 0, 1, 0},
                          Caso{"LAN client", "2J-Combate-Online", 1, 0, 0}}) {
        SCOPED_TRACE(c.que);
        Partida p(c.modo, [&](game::Global& g) { g.servidor_cliente_online = c.cliente; });
        p.ctrl().warning = c.warning;
        auto* caja = p.w().spawn<game::objeto_caja_madera>(500, 300);
        caja->hspeed = 2;
        caja->instance_destroy();
        EXPECT_EQ(p.w().count<game::item_powerup>(), c.items);
        if (c.items == 1) {
            EXPECT_EQ(p.w().first<game::item_powerup>()->hspeed, 2) << "it takes the crate's speed";
        }
    }
}

TEST(Arena, ACoinWaitsForTheMatchThenDriftsAndIsTakenOnce) {
    Partida p("2J-Combate-Offline");
    auto* m = p.w().spawn<game::coin>(300, 500);
    p.h.step(20);
    EXPECT_EQ(m->speed(), 0);
    p.hasta_go();
    p.h.step(2);
    EXPECT_EQ(m->moviendo, 1);
    EXPECT_GE(std::fabs(m->hspeed), 1);
    EXPECT_LT(std::fabs(m->hspeed), 2);
    EXPECT_EQ(m->hspeed > 0, m->vspeed > 0) << "diagonal: both signs alike";
    game::player1& a = *p.p1();
    m->on_collision(a);
    EXPECT_EQ(a.ahorros, 1);
    EXPECT_FALSE(p.w().any<game::coin>());
}

TEST(Arena, TheFireRingLoopsItsSoundAndStopsItWhenItEndsOrTheRoomIsLeft) {
    Partida p("2J-Combate-Offline");
    p.hasta_go();
    const tb::SoundId anillo = p.sonidos.find("sfx_fire_ring");
    p.p1()->dar_anillo();
    p.h.step();
    EXPECT_TRUE(p.h.audio.is_playing(anillo));
    p.p1()->tiempo_powerup = 1;
    p.h.step();
    EXPECT_FALSE(p.w().any<game::bloque_colision_powerup1>());
    EXPECT_FALSE(p.h.audio.is_playing(anillo));
    p.p1()->dar_anillo();
    p.h.step();
    ASSERT_TRUE(p.h.audio.is_playing(anillo));
    p.w().release_room();
    EXPECT_FALSE(p.h.audio.is_playing(anillo)) << "leaving the room stops the loop";
}

TEST(Arena, TheRingsBodyCoversItsFireballsAndItsInsideButNothingBeyond) {
    Partida p("2J-Combate-Offline");
    p.hasta_go();
    game::player1& a = *p.p1();
    game::player2& b = *p.p2();
    a.x = 500, a.y = 300;
    a.dar_anillo();
    auto* anillo = p.w().get<game::bloque_colision_powerup1>(a.obcp);
    ASSERT_NE(anillo, nullptr);
    const auto toca = [&](double bx, double by) {
        return p.w().place_meeting(b, bx, by, game::bloque_colision_powerup1::kind_info.id);
    };
    EXPECT_TRUE(toca(500, 300)) << "the ring's middle: a rival can't sit safe inside it";
    EXPECT_TRUE(toca(580, 300)) << "on the fireball at angle 0";
    EXPECT_TRUE(toca(500, 300 - 130)) << "inside, near the top";
    EXPECT_FALSE(toca(500 + 140, 300)) << "beside the ring";
    EXPECT_FALSE(toca(500, 300 + 330)) << "well below the ring";
}

} // namespace
