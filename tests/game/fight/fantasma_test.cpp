// The respawn ghosts: the timed revival, red and green spots, the respawn keys by mode, the
// LAN flags, the caps, and the wall and boss steps.
#include <gtest/gtest.h>

#include "game/arena/boss1.hpp"
#include "tests/game/fight/match_fixture.hpp"

namespace {

using tbtest::Partida;

// A ghost of side R made after Go at a clear spot, away from both combatants.
game::player1_regreso* fantasma1(Partida& p, double x = 536, double y = 300) {
    return p.w().spawn<game::player1_regreso>(x, y);
}

TEST(Fantasma, RevivesOnThe306thDrawStepShowingZeroWhileRed) {
    Partida p("2J-Combate-Offline");
    p.hasta_go();
    const tb::Handle libre = fantasma1(p)->id();
    const tb::Handle rojo = fantasma1(p, -100, 300)->id(); // inside the left wall
    p.h.step(305);
    ASSERT_TRUE(p.w().exists(libre));
    EXPECT_EQ(p.w().get<game::player1_regreso>(libre)->sec, 1);
    EXPECT_EQ(p.w().get<game::player1_regreso>(libre)->speed(), 0) << "it starts at rest";
    const int antes = p.w().count<game::player1>();
    p.h.step();
    EXPECT_FALSE(p.w().exists(libre));
    EXPECT_EQ(p.w().count<game::player1>(), antes + 1) << "a fresh combatant where it stood";
    auto* r = p.w().get<game::player1_regreso>(rojo);
    ASSERT_NE(r, nullptr) << "a blocked ghost waits";
    EXPECT_EQ(r->sec, 0);
    EXPECT_EQ(r->image_blend, game::tinte_bloqueado);
    r->x = 300;
    p.h.step();
    EXPECT_FALSE(p.w().exists(rojo)) << "clear at 0: it comes back at once";
}

TEST(Fantasma, EnterRevivesAGreenGhostAndIsDiscardedOnARedOne) {
    Partida p("2J-Combate-Offline");
    p.hasta_go();
    auto* f = fantasma1(p, -100, 300);
    const tb::Handle h = f->id();
    const auto t0 = p.h.frame();
    p.h.script(std::to_string(t0 + 1) + " key down Enter\n" + std::to_string(t0 + 9) +
               " key up Enter\n" + std::to_string(t0 + 11) + " key down Enter\n");
    p.h.step(5);
    ASSERT_TRUE(p.w().exists(h));
    f->x = 300; // clear now, Enter still held: the press was discarded
    p.h.step(4);
    EXPECT_TRUE(p.w().exists(h));
    p.h.step(2); // pressed afresh on green
    EXPECT_FALSE(p.w().exists(h));
    EXPECT_EQ(p.ctrl().recordar_ctrls_P1R, 1);
}

struct EspacioPorModo {
    const char* modo;
    bool revive_por_tecla; // the ghost is gone after a Space press on a clear spot
};

TEST(Fantasma, SpaceRevivesPlayerTwoOnlyInABattleOnOneDevice) {
    const EspacioPorModo casos[] = {
        {"2J-Combate-Offline", true}, {"2J-Combate-CPU", false}, {"Aventura", false}};
    for (const EspacioPorModo& c : casos) {
        SCOPED_TRACE(c.modo);
        Partida p(c.modo, [](game::Global& g) {
            g.aventura_nplayers = 2;
            g.aventura_vidasP1 = g.aventura_vidasP2 = 3;
        });
        p.hasta_go();
        const tb::Handle f = p.w().create<game::player2_regreso>(300, 300);
        // A spike ball near keeps the CPU's ghost from reviving by its own rules.
        auto* b = p.w().spawn<game::objeto_bola_pinchos>(300, 450);
        b->jugar = 1;
        p.mantener("Space", 1, 5);
        p.h.step(3);
        EXPECT_EQ(!p.w().exists(f), c.revive_por_tecla);
    }
}

TEST(Fantasma, LanHostRevivesTheClientsGhostOnItsFlagsEvenOnARedSpot) {
    Partida p("2J-Combate-Online");
    p.hasta_go();
    // The packet handler writes the client's flags; the ghost is blocked (inside a wall).
    auto* a = p.w().spawn<game::player2_regreso>(-100, 300);
    const tb::Handle ha = a->id();
    a->dedo_en_pantalla_wifi = 1; // the client's finger is down ...
    p.h.step();
    EXPECT_EQ(a->press_and_release, 1);
    a->dedo_en_pantalla_wifi = 0; // ... and lifted
    p.h.step();
    EXPECT_FALSE(p.w().exists(ha));
    auto* b = p.w().spawn<game::player2_regreso>(-100, 300);
    const tb::Handle hb = b->id();
    b->bool_enter_online = 1; // the client's Enter
    p.h.step();
    EXPECT_FALSE(p.w().exists(hb));
}

TEST(Fantasma, OnTheLanClientPlayerOnesGhostIgnoresTheKeyboard) {
    Partida p("2J-Combate-Online", [](game::Global& g) { g.servidor_cliente_online = 1; });
    p.hasta_go();
    auto* f = fantasma1(p);
    const tb::Handle h = f->id();
    p.h.script(std::to_string(p.h.frame() + 1) + " key down Enter\n" +
               std::to_string(p.h.frame() + 1) + " key down Right\n");
    p.h.step(10);
    ASSERT_TRUE(p.w().exists(h));
    EXPECT_EQ(f->hspeed, 0);
}

TEST(Fantasma, SteeredItReachesEightADesktopAndSixteenOnAndroid) {
    for (const bool android : {false, true}) {
        SCOPED_TRACE(android ? "android" : "desktop");
        tbtest::GameOptions o;
        if (android) o.platform = tb::io::Platform::Android;
        Partida p("2J-Combate-Offline", {}, o);
        p.hasta_go();
        auto* f = fantasma1(p, 100, 300);
        p.mantener("Down", 1, 40);
        p.h.step(20);
        EXPECT_EQ(f->vspeed, android ? 16 : 8);
    }
}

TEST(Fantasma, StopsAtAWallStepsTowardTheMiddleAndBacksOffABoss) {
    Partida p("2J-Combate-Offline");
    p.hasta_go();
    auto* f = fantasma1(p, 25, 300);
    f->hspeed = -8; // the drag makes it -7.75: into the wall at x < 22
    p.h.step();
    EXPECT_EQ(f->hspeed, 0);
    EXPECT_DOUBLE_EQ(f->x, 33) << "back where it was, then 8 px toward the middle";

    auto* jefe = p.w().spawn<game::boss1>(700, 300); // radius 64: its left edge at 636
    auto* g = fantasma1(p, 700 - 64 - 22 - 1, 300);
    (void)jefe;
    g->hspeed = 4; // 3.75 after the drag: 2.75 px into the body
    p.h.step();
    EXPECT_EQ(g->hspeed, 0);
    EXPECT_EQ(g->vspeed, 0);
    EXPECT_DOUBLE_EQ(g->x, 613.75) << "stepped back px by px until it no longer touches";
}

} // namespace
