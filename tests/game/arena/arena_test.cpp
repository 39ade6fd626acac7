// The arena stand-ins: how props place themselves and drift, the spike ball's wait and life,
// the bomb's fuse and blast, crates during a WARNING, coins, and the fire ring's sound.
#include <gtest/gtest.h>

#include <cmath>

#include "game/arena/efectos.hpp"
#include "game/arena/interrupciones.hpp"
#include "game/arena/paredes.hpp"
#include "tests/game/fight/match_fixture.hpp"

namespace {

using tbtest::Partida;

TEST(Arena, ARebounderPlacesItselfJustOutsideTopOrBottomAndDriftsDuringTheCountdown) {
    Partida p("2J-Combate-Offline");
    // The position given here doesn't last: the first update puts the object 40 above the top or
    // 40 below the bottom, which is y 643 in a room 603 high.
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
    // From 8 down to 1 at 0.1 a frame takes 70 frames, so the speed is checked just as it gets
    // there.
    p.h.step(70);
    EXPECT_NEAR(r->hspeed, 1, 1e-9);
}

TEST(Arena, ASpikeBallWaitsForGoAndLivesSixHundredFramesOnlyInBattles) {
    Partida p("2J-Combate-Offline");
    auto* b = p.w().spawn<game::objeto_bola_pinchos>(-1000, -1000);
    const tb::Handle h = b->id();
    p.h.step(2);
    // jugar is 0.5 while the ball waits for Go, after it has found its place; the unchanged y
    // below shows that it doesn't drift in this state.
    EXPECT_EQ(b->jugar, 0.5);
    const double y0 = b->y;
    p.h.step(50);
    EXPECT_EQ(b->y, y0) << "it stays put until Go";
    // 2 + 50 frames have run, so this leaves the ball in frame 599 of its life. From here on the
    // handle is asked, since b can't be used once the ball is gone.
    p.h.step(600 - 52 - 1);
    ASSERT_TRUE(p.w().exists(h));
    p.h.step();
    EXPECT_FALSE(p.w().exists(h)) << "gone 600 frames after its creation";

    Partida t("1J-Contrareloj");
    const tb::Handle ht = t.w().create<game::objeto_bola_pinchos>(-1000, -1000);
    // 700 frames are well past the 600 that end a ball in a battle.
    t.h.step(700);
    EXPECT_TRUE(t.w().exists(ht)) << "time trials keep their spike balls";
}

TEST(Arena, ABombBlowsUpOnIts901stDrawnFrameWithADeadlyBlastUnlessAWarningRuns) {
    for (const int warning : {0, 1}) {
        SCOPED_TRACE(warning);
        Partida p("2J-Combate-Offline");
        p.ctrl().warning = warning;
        // -1 switches a timer off, so nothing the controller times can get in the way during the
        // 900 frames.
        p.ctrl().alarm.fill(-1);
        const tb::Handle h = p.w().create<game::objeto_bomba>(-1000, -1000);
        p.h.step(900);
        ASSERT_TRUE(p.w().exists(h));
        // The fuse reads 0 while the bomb is still there; the bomb goes in the frame after, the
        // 901st.
        EXPECT_EQ(p.w().get<game::objeto_bomba>(h)->time, 0);
        p.h.step();
        EXPECT_FALSE(p.w().exists(h));
        EXPECT_EQ(p.w().any<game::efecto_bomba_onda_expansiva>(), warning == 0);
        EXPECT_EQ(p.sono("sfx_explosion"), warning == 0);
        // With a warning there was no blast to begin with, so this wait only matters for the case
        // without one.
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
    for (const Caso& c :
         {Caso{"battle", "2J-Combate-Offline", 0, 0, 1},
          Caso{"warning", "2J-Combate-Offline", 0, 1, 0},
          Caso{"LAN client", "2J-Combate-Online", 1, 0, 0},
          // The role flag outlives a LAN session; offline it means nothing.
          Caso{"offline after a LAN-client session", "2J-Combate-Offline", 1, 0, 1}}) {
        SCOPED_TRACE(c.que);
        // The role is set in the setup callback, so it is in place before the crate is made.
        Partida p(c.modo, [&](game::Global& g) { g.servidor_cliente_online = c.cliente; });
        p.ctrl().warning = c.warning;
        auto* caja = p.w().spawn<game::objeto_caja_madera>(500, 300);
        caja->hspeed = 2;
        caja->instance_destroy();
        // No step runs after instance_destroy, so the item has to be made while the crate is being
        // destroyed.
        EXPECT_EQ(p.w().count<game::item_powerup>(), c.items);
        if (c.items == 1) {
            EXPECT_EQ(p.w().first<game::item_powerup>()->hspeed, 2) << "it takes the crate's speed";
        }
    }
}

TEST(Arena, ACoinWaitsForTheMatchThenDriftsAndIsTakenOnce) {
    Partida p("2J-Combate-Offline");
    auto* m = p.w().spawn<game::coin>(300, 500);
    // These 20 frames all fall before Go, so the coin must not have started.
    p.h.step(20);
    EXPECT_EQ(m->speed(), 0);
    p.hasta_go();
    p.h.step(2);
    EXPECT_EQ(m->moviendo, 1);
    // Each axis gets a speed of at least 1 and below 2, and the sign check allows only down-right
    // or up-left.
    EXPECT_GE(std::fabs(m->hspeed), 1);
    EXPECT_LT(std::fabs(m->hspeed), 2);
    EXPECT_EQ(m->hspeed > 0, m->vspeed > 0) << "diagonal: both signs alike";
    game::player1& a = *p.p1();
    // The collision is called by hand, so the pickup doesn't depend on where the coin has drifted.
    // The coin is gone when the call returns, which is why it can't be taken twice.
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
    // One frame of ring time is left, so the next step ends the ring and must stop its sound with
    // it.
    p.p1()->tiempo_powerup = 1;
    p.h.step();
    EXPECT_FALSE(p.w().any<game::bloque_colision_powerup1>());
    EXPECT_FALSE(p.h.audio.is_playing(anillo));
    p.p1()->dar_anillo();
    p.h.step();
    ASSERT_TRUE(p.h.audio.is_playing(anillo));
    // This ring still has time left and no step follows, so leaving the room alone has to stop the
    // loop.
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
    // obcp is the player's handle to the ring's body, which is an object of its own in the world.
    auto* anillo = p.w().get<game::bloque_colision_powerup1>(a.obcp);
    ASSERT_NE(anillo, nullptr);
    // Asks whether player 2 would touch the ring's body if it stood at the given point, without
    // moving it there. Player 2's own shape counts in the result, so these are not bare point
    // tests.
    const auto toca = [&](double bx, double by) {
        return p.w().place_meeting(b, bx, by, game::bloque_colision_powerup1::kind_info.id);
    };
    EXPECT_TRUE(toca(500, 300)) << "the ring's middle: a rival can't sit safe inside it";
    EXPECT_TRUE(toca(580, 300)) << "on the fireball at angle 0";
    EXPECT_TRUE(toca(500, 300 - 130)) << "inside, near the top";
    EXPECT_FALSE(toca(500 + 140, 300)) << "beside the ring";
    EXPECT_FALSE(toca(500, 300 + 330)) << "well below the ring";
}

TEST(Arena, TheEndOfTheMatchBreaksACrateWhoseCrystalTheSameClearingRemoves) {
    Partida p("2J-Combate-Offline");
    p.hasta_go();
    p.w().spawn<game::objeto_caja_madera>(500, 300)->jugar = 1;
    // The end of the match clears the props first, so the crate breaks and drops its crystal;
    // then it clears the crystals, so none survives the end.
    p.w().create<game::fin_del_juego>(0, 0);
    // No step runs between creating fin_del_juego and these checks: both clearings happen during
    // its creation.
    EXPECT_FALSE(p.w().any<game::objeto_caja_madera>());
    EXPECT_TRUE(p.w().any<game::efecto_caja_madera_astillas>());
    EXPECT_TRUE(p.sono("sfx_break_wood"));
    EXPECT_FALSE(p.w().any<game::item_powerup>()) << "no crystal survives the end";
    EXPECT_TRUE(p.sono("sfx_crystal"));
}

TEST(Arena, TheRingBurnsHazardsAndCratesAtItsSideButSparesItsOwnerAndHarmlessThings) {
    Partida p("2J-Combate-Offline");
    p.hasta_go();
    p.ctrl().alarm.fill(-1);
    game::player1& a = *p.p1();
    game::player2& b = *p.p2();
    // Both players are brought to rest, as the distances below are measured from player 1. Player
    // 2 stands 500 away so that it plays no part.
    a.x = 400, a.y = 300, a.hspeed = a.vspeed = 0;
    b.x = 900, b.y = 300, b.hspeed = b.vspeed = 0;
    a.dar_anillo();
    // Each just beyond the ring's side, where only the ring reaches.
    const tb::Handle bola = p.w().create<game::objeto_bola_pinchos>(400 - 110, 300);
    const tb::Handle bomba = p.w().create<game::objeto_bomba>(400 + 110, 300);
    const tb::Handle caja = p.w().create<game::objeto_caja_madera>(400, 300 - 175);
    const tb::Handle moneda = p.w().create<game::coin>(400, 300 + 175);
    for (const tb::Handle h : {bola, bomba, caja, moneda}) {
        auto* i = p.w().get(h);
        i->hspeed = i->vspeed = 0;
        // A rebounder placed by hand needs jugar at 1 before its first update. Otherwise that
        // update would place it anew outside the top or bottom, away from the ring.
        if (auto* r = dynamic_cast<game::objeto_rebotador*>(i)) r->jugar = 1;
    }
    p.w().get<game::objeto_bola_pinchos>(bola)->jugar = 1;
    p.h.step(2);
    EXPECT_FALSE(p.w().exists(bola));
    EXPECT_FALSE(p.w().exists(bomba));
    EXPECT_FALSE(p.w().exists(caja));
    EXPECT_TRUE(p.w().any<game::efecto_bomba_onda_expansiva>()) << "the bomb exploded";
    EXPECT_EQ(p.w().count<game::item_powerup>(), 1) << "the crate dropped its crystal";
    EXPECT_TRUE(p.w().exists(moneda)) << "coins are not burnt";
    // The blast lasts 11 frames, so 12 cover its whole life before player 1 is checked.
    p.h.step(12);
    EXPECT_EQ(a.despedazarse, 0) << "the blast at the ring's side stops short of its owner";
}

TEST(Arena, InPowerUpLevelsTheRingRenewsUntilPlayerOneBreaks) {
    Partida p("Aventura", [](game::Global& g) {
        g.aventura_crear_powerup = 1;
        g.aventura_vidasP1 = 3;
    });
    p.hasta_go();
    p.h.step(2);
    game::player1* a = p.p1();
    ASSERT_EQ(a->powerup, 1) << "player 1 starts the match with the ring";
    // Leaves the ring one frame. A time above 590 three frames later can only come from a new
    // ring, and the count of 1 shows that the old body didn't stay beside it.
    a->tiempo_powerup = 1;
    p.h.step(3);
    EXPECT_EQ(a->powerup, 1) << "renewed at once";
    EXPECT_GT(a->tiempo_powerup, 590);
    EXPECT_EQ(p.w().count<game::bloque_colision_powerup1>(), 1);
    a->despedazarse = 1;
    // Once p1() is null, a must not be used any more; the checks after this ask the world.
    ASSERT_TRUE(p.h.run_until(60, [&] { return p.p1() == nullptr; }));
    p.h.step(2);
    EXPECT_FALSE(p.w().any<game::bloque_colision_powerup1>());
    EXPECT_FALSE(p.w().any<game::item_powerup1>()) << "lost for good once player 1 broke";
}

TEST(Arena, ACoinWrapsTopToBottomOnlyAndTurnsBackAtASideWall) {
    Partida p("2J-Combate-Offline");
    p.hasta_go();
    p.ctrl().alarm.fill(-1);
    auto* m = p.w().spawn<game::coin>(500, 2);
    // The coin is set going by hand. At 1.5 a frame from y 2 it leaves the top at once, and 20
    // frames cover only 30, so a y above 500 means that it wrapped.
    m->moviendo = 1, m->hspeed = 1.5, m->vspeed = -1.5;
    p.h.step(20);
    EXPECT_GT(m->y, 500) << "up through the top, in again from the bottom";
    auto* pared = p.w().first<game::borde_pantalla_solido>();
    ASSERT_NE(pared, nullptr);
    // Called by hand as well; the wall turns hspeed round and keeps its size.
    m->on_collision(*pared);
    EXPECT_EQ(m->hspeed, -1.5);
}

TEST(Arena, ACoinOnTheLanClientBringsTheCoinRushOnceButNeverInTheCampaign) {
    Partida c("2J-Combate-Online", [](game::Global& g) { g.servidor_cliente_online = 1; });
    c.w().create<game::coin>(100, 100);
    c.w().create<game::coin>(200, 100);
    // The second coin finds the interruption already there and must not add another.
    EXPECT_EQ(c.w().count<game::interrupcion2>(), 1);
    Partida a("Aventura", [](game::Global& g) {
        g.servidor_cliente_online = 1; // left over from a LAN session
        g.aventura_monedas = 3;
    });
    // These coins come from the level's own setup. The stale client flag is set while they are
    // made, so the campaign has to be told apart from a LAN match by its mode.
    EXPECT_EQ(a.w().count<game::coin>(), 3);
    EXPECT_FALSE(a.w().any<game::interrupcion2>());
}

} // namespace
