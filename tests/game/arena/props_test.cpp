// The props' life cycle as the match runs it: placement, the drift rules, the bounce rule, the
// walls, the spike ball's chase and escapes, the bomb's fuse and blast, the small effects and
// the impact sounds.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/maths.hpp"
#include "game/arena/decorados.hpp"
#include "game/arena/efectos.hpp"
#include "game/arena/paredes.hpp"
#include "game/arena/sonidos_rebotador.hpp"
#include "tests/game/fight/match_fixture.hpp"

namespace {

using tbtest::Partida;
// The room's size in px. Props enter 40 px outside it, at y = -40 or y = 643, and its middle is at
// x = 536.
constexpr double W = 1072, H = 603;

// Exact comparison works because these four values have no rounding in binary. 0 is not among
// them, so an axis standing still fails.
bool velocidad_de_salida(double v) {
    return v == -1 || v == -0.5 || v == 0.5 || v == 1;
}

// Stops the controller's timers only: props already in the room stay, and the timers of the props
// themselves go on.
void sin_temporizadores(Partida& p) {
    p.ctrl().alarm.fill(-1); // nothing else spawns
}

// ---- placement ---------------------------------------------------------------------------------

TEST(Props, PlacedTheNextFrameJustAboveOrBelowAtARandomXWithAnEntrySpeedDuringTheCountdown) {
    Partida p("2J-Combate-Offline");
    sin_temporizadores(p);
    int arriba = 0;
    for (int i = 0; i < 12; ++i) {
        // Far outside the room and with jugar at 0, the prop counts as not yet placed and its own
        // update looks for a spot.
        auto* r = p.w().spawn<game::objeto_rebotador>(-1000, -1000);
        // A spot overlapping a side wall is refused, and the next frame draws another.
        ASSERT_TRUE(p.h.run_until(10, [&] { return r->jugar == 1; }));
        EXPECT_TRUE(velocidad_de_salida(r->hspeed) && velocidad_de_salida(r->vspeed));
        // The prop moves in the frame that places it, so one step is taken back: placed at -40
        // with a speed of 0.5 it is seen at -39.5, and -39.5 - 0.5 gives -40 again.
        const double y0 = r->y - r->vspeed, x0 = r->x - r->hspeed; // where it was placed
        EXPECT_TRUE(y0 == -40 || y0 == H + 40) << y0;
        EXPECT_GE(x0, 0);
        EXPECT_LT(x0, W);
        arriba += y0 < 0;
        r->instance_destroy(); // no bounce off the next one
    }
    EXPECT_GT(p.ctrl().ready, 0) << "still counting down";
    EXPECT_GT(arriba, 0);
    // If both edges are equally likely, 12 props in a row on one edge come up 2 times in 4096.
    EXPECT_LT(arriba, 12) << "both edges are used";
}

TEST(Props, ASpikeBallIsPlacedOnItsFirstUpdateWaitsOnTheSecondAndMovesOnTheThird) {
    Partida p("2J-Combate-Offline");
    p.hasta_go();
    sin_temporizadores(p);
    auto* b = p.w().spawn<game::objeto_bola_pinchos>(-1000, -1000);
    p.h.step();
    // 0.5 is the state between placed and in play: the ball has its spot but does not move yet.
    EXPECT_EQ(b->jugar, 0.5);
    const double x1 = b->x, y1 = b->y;
    p.h.step();
    EXPECT_EQ(b->jugar, 1);
    EXPECT_EQ(b->x, x1);
    EXPECT_EQ(b->y, y1);
    p.h.step();
    EXPECT_TRUE(b->x != x1 || b->y != y1);

    // Made during the countdown it waits for Go.
    Partida c("2J-Combate-Offline");
    auto* d = c.w().spawn<game::objeto_bola_pinchos>(-1000, -1000);
    // Three frames would be enough to get moving after Go, so a ball that did not wait would show
    // it here.
    c.h.step(3);
    const double yd = d->y;
    ASSERT_TRUE(c.h.run_until(300, [&] { return c.ctrl().ready <= 0; }));
    // Still on its spot in the frame that ends the countdown; the three frames below then take it
    // through its last state and its first move.
    EXPECT_EQ(d->y, yd);
    c.h.step(3);
    EXPECT_EQ(d->jugar, 1);
    EXPECT_NE(d->y, yd);
}

TEST(Props, InABossArenaABombMadeAtTheOriginShowsUpInsideWithARingAndAFullRoomDoesNotHang) {
    Partida p("Aventura", [](game::Global& g) { g.aventura_boss = 1; });
    // The ring is made of particles, so a higher count after the frame is the sign of it.
    const auto antes = p.h.game->particles.count();
    auto* b = p.w().spawn<game::objeto_bomba>(0, 0);
    p.h.step();
    EXPECT_EQ(b->jugar, 1);
    // One step back again, to the place of entry. Here it lies inside the room, not 40 px outside
    // as in the other modes.
    const double y0 = b->y - b->vspeed;
    EXPECT_GE(y0, 0);
    EXPECT_LT(y0, H);
    EXPECT_GT(p.h.game->particles.count(), antes) << "the purple ring";

    // A room with no free spot: the search gives up for the frame and tries the next.
    auto* tapa = p.w().spawn<game::borde_pantalla_solido>(-300, -300);
    // Stretched to 20 times its size, the solid covers the room, so every spot drawn is refused.
    tapa->image_xscale = 20;
    tapa->image_yscale = 20;
    auto* c = p.w().spawn<game::objeto_bomba>(0, 0);
    p.h.step(3);
    // Still waiting at its origin after three frames. That step() returned at all shows that the
    // search within a frame has an end.
    EXPECT_EQ(c->jugar, 0);
    EXPECT_EQ(c->x, 0);
}

// ---- in play -----------------------------------------------------------------------------------

TEST(Props, AKickOfEightSlowsToOneInExactlySeventyFramesAndStaysWithinTheCap) {
    Partida p("2J-Combate-Offline");
    sin_temporizadores(p);
    auto* r = p.w().spawn<game::objeto_rebotador>(300, 100);
    // Already in play, so the prop keeps this place and speed instead of being placed at an edge.
    r->jugar = 1;
    r->hspeed = 8;
    r->vspeed = 0;
    // The drift takes 0.1 a frame from the kick: 8 - 6.9 = 1.1 after 69 frames and 8 - 7 = 1 after
    // 70. The small margins allow for the rounding of that many subtractions.
    p.h.step(69);
    EXPECT_GT(r->hspeed, 1 + 1e-6);
    p.h.step();
    EXPECT_NEAR(r->hspeed, 1, 1e-9);
    p.h.step(10);
    EXPECT_NEAR(r->hspeed, 1, 1e-9) << "then it drifts on";
    EXPECT_TRUE(velocidad_de_salida(r->vspeed)) << "an axis at 0 moves again";

    // The cap holds for the length of the speed, not for each axis: 20 and -20 together are about
    // 28.3 and come down to 8, where a cap by axis would leave about 11.3.
    r->hspeed = 20;
    r->vspeed = -20;
    p.h.step();
    EXPECT_NEAR(r->speed(), 8, 1e-9);
}

TEST(Props, HeldAboveTheRoomForMoreThan420FramesItIsPlacedAfresh) {
    Partida p("2J-Combate-Offline");
    sin_temporizadores(p);
    auto* r = p.w().spawn<game::objeto_rebotador>(300, -10);
    r->jugar = 1;
    for (int i = 0; i < 420; ++i) {
        // Put back before each frame, because the prop's own speed would carry it away from above
        // the room and end the wait.
        r->y = -10;
        p.h.step();
    }
    // 420 frames are not yet enough; the 421st, below, sends the prop back to wait for a place.
    EXPECT_EQ(r->jugar, 1);
    r->y = -10;
    p.h.step();
    EXPECT_EQ(r->jugar, 0);
    // The count of frames held starts again from 0, or the newly placed prop could be taken out at
    // once.
    EXPECT_EQ(r->parao, 0);
    p.h.step();
    EXPECT_EQ(r->jugar, 1);
    const double y0 = r->y - r->vspeed;
    EXPECT_TRUE(y0 == -40 || y0 == H + 40);
}

TEST(Props, TheBounceRuleTestsTheOwnXAgainstTheOthersHalfWidthStrictly) {
    Partida p("2J-Combate-Offline");
    auto* b = p.w().spawn<game::objeto_rebotador>(500, 300);
    // The rule reads the other's width from its sprite, so the look is fixed here to make the
    // limits known.
    b->sprite_index = p.h.game->sprite("spr_objeto_rebotador"); // the football: 48 px wide
    struct Caso {
        double ax;
        bool vertical;
    };
    // Half of 48 is 24. From b at 500, 510 and 477 are 10 and 23 px away and turn vertically; 524
    // and 476 are exactly 24 away and already turn horizontally.
    for (const Caso c :
         {Caso{510, true}, Caso{477, true}, Caso{524, false}, Caso{476, false}, Caso{540, false}}) {
        SCOPED_TRACE(c.ax);
        auto* a = p.w().spawn<game::objeto_rebotador>(c.ax, 320);
        a->hspeed = 1, a->vspeed = 1;
        // The rule changes the speed of its first argument, and no frame runs, so nothing else can
        // have turned the prop.
        game::regla_rebote(*a, *b);
        EXPECT_EQ(a->vspeed, c.vertical ? -1 : 1);
        EXPECT_EQ(a->hspeed, c.vertical ? 1 : -1);
        a->instance_destroy();
    }
    // Each side from its own position: the narrow glass inside the ball's width turns
    // vertically, the ball outside the glass's width horizontally.
    auto* v = p.w().spawn<game::objeto_rebotador>(520, 300);
    v->sprite_index = p.h.game->sprite("spr_vasoZumoRebotadorBoss8"); // 32 px wide
    b->hspeed = b->vspeed = v->hspeed = v->vspeed = 1;
    game::regla_rebote(*v, *b);
    game::regla_rebote(*b, *v);
    EXPECT_EQ(v->vspeed, -1);
    EXPECT_EQ(b->hspeed, -1);
}

// Props made overlapping, stepped 300 frames: each pair bounces on its first frame of contact and
// then comes apart, rather than reversing the same axis on every frame and staying together.
TEST(Props, OverlappingPropsComeApart) {
    struct Prop {
        double x, y, vx, vy;
    };
    struct Caso {
        const char* nombre;
        std::vector<Prop> props;
    };
    const Caso casos[] = {
        {"overlapping head-on", {{500, 300, 2, 0.5}, {530, 300, -2, 0.5}}},
        {"one catching another", {{480, 300, 3, 0.5}, {510, 300, 1, 0.5}}},
        {"overlapping at rest", {{500, 300, 0.5, 0.5}, {512, 306, 0.5, 0.5}}},
        {"three in a row", {{470, 300, 1, 0.5}, {500, 302, 0.5, 0.5}, {530, 304, -1, 0.5}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Partida p("2J-Combate-Offline");
        p.hasta_go();
        sin_temporizadores(p);
        // The match may have placed props of its own before Go; they would disturb the pairs and
        // the count.
        p.w().each<game::objeto_rebotador>([](game::objeto_rebotador& r) { r.instance_destroy(); });
        // The combatants wait in the left corners, out of the way of the props in the middle.
        p.p1()->x = 80, p.p1()->y = 80;
        p.p2()->x = 80, p.p2()->y = 520;
        std::vector<game::objeto_rebotador*> props;
        for (const Prop& d : c.props) {
            auto* r = p.w().spawn<game::objeto_rebotador>(d.x, d.y);
            r->jugar = 1, r->hspeed = d.vx, r->vspeed = d.vy;
            props.push_back(r);
        }
        // Asks for each prop at its own position whether another prop overlaps it; one overlapping
        // pair is enough.
        const auto juntos_ahora = [&] {
            for (const auto* r : props)
                if (p.w().instance_place(*r, r->x, r->y, game::objeto_rebotador::kind_info.id))
                    return true;
            return false;
        };
        int juntos = 0; // frames with some pair overlapping, out of 300
        for (int f = 0; f < 300; ++f) {
            p.h.step();
            if (juntos_ahora()) ++juntos;
        }
        // Less than a fifth of the time: room for the first contact and for meeting again after a
        // wall, but not for a pair that stays locked.
        EXPECT_LT(juntos, 60);
    }
}

// ---- walls -------------------------------------------------------------------------------------

TEST(Props, OnALapLevelCombatantsWrapWhilePropsAndSpikeBallsTurnBackEvenFromInsideTheWall) {
    Partida p("Aventura", [](game::Global& g) { g.aventura_contar_loops = 2; });
    // A lap level has its own kind of side wall in place of the plain one, which lets combatants
    // through and turns props back.
    ASSERT_EQ(p.w().count<game::borde_pantalla_solidoBE>(), 2);
    EXPECT_EQ(p.w().count<game::borde_pantalla_solido>(), 0);
    p.hasta_go();
    sin_temporizadores(p);
    auto* r = p.w().spawn<game::objeto_rebotador>(30, 200);
    r->jugar = 1, r->hspeed = -1, r->vspeed = 0.5;
    auto* dentro = p.w().spawn<game::objeto_rebotador>(-6, 450);
    dentro->jugar = 1, dentro->hspeed = -1, dentro->vspeed = 0.5; // 6 px into the wall
    auto* b = p.w().spawn<game::objeto_bola_pinchos>(1050, 100);
    b->jugar = 1, b->hspeed = 2, b->vspeed = 0.5;
    game::player1& j = *p.p1();
    j.x = -10, j.y = 320, j.hspeed = -6, j.vspeed = 0; // already past the edge
    // Remembered once seen, since the combatant may move back over the middle before the 40 frames
    // are over.
    bool envuelto = false;
    for (int i = 0; i < 40; ++i) {
        p.h.step();
        // He starts at x = -10 moving left, so being right of 536 this soon can only come from
        // wrapping.
        envuelto = envuelto || (p.p1() && p.p1()->x > W / 2);
    }
    EXPECT_TRUE(envuelto) << "the combatant passes the lap wall and wraps";
    EXPECT_GT(r->hspeed, 0);
    EXPECT_GT(r->x, 0) << "the prop turned back at the wall";
    EXPECT_GT(dentro->hspeed, 0);
    EXPECT_GT(dentro->x, 0) << "the prop inside the wall got out";
    ASSERT_TRUE(p.w().exists(b->id()));
    // It started toward the right wall at 2 a frame from x = 1050, so a negative speed means it
    // turned there.
    EXPECT_LT(b->hspeed, 0);
    EXPECT_LT(b->x, W) << "the spike ball turned back";
}

TEST(Props, APropMadeInsideASideWallGetsOut) {
    Partida p("2J-Combate-Offline");
    p.hasta_go();
    sin_temporizadores(p);
    // Round props, 10 px into each wall, each moving into it or out of it.
    struct Caso {
        double x, vx;
    };
    // 10 px inside means x = 10 on the left and x = 1062 on the right. Both directions matter: a
    // prop already on its way out must not be turned back into the wall.
    for (const Caso c : {Caso{10, -1}, Caso{10, 1}, Caso{W - 10, 1}, Caso{W - 10, -1}}) {
        SCOPED_TRACE(std::to_string(c.x) + (c.vx < 0 ? ", moving left" : ", moving right"));
        auto* r = p.w().spawn<game::objeto_rebotador>(c.x, 300);
        r->jugar = 1, r->hspeed = c.vx, r->vspeed = 0.5;
        // Makes sure the prop really starts in the wall, or the checks below would pass without
        // testing anything.
        ASSERT_TRUE(p.w().place_meeting(*r, r->x, r->y, game::borde_pantalla_solido::kind_info.id));
        for (int i = 0; i < 30; ++i)
            p.h.step();
        EXPECT_FALSE(
            p.w().place_meeting(*r, r->x, r->y, game::borde_pantalla_solido::kind_info.id));
        EXPECT_GT(r->x, 20);
        EXPECT_LT(r->x, W - 20);
        // The result depends on the wall and not on the starting direction: 1 from x = 10, -1 from
        // x = 1062, at the speed it had.
        EXPECT_EQ(r->hspeed, c.x < W / 2 ? 1 : -1) << "it turned toward the room";
        // Removed so that the next case, at the same height, cannot bounce off it.
        r->instance_destroy();
    }
}

// ---- spike ball --------------------------------------------------------------------------------

TEST(Props, ASpikeBallLivesSixHundredFramesOnlyWhereTheLevelDoesNotCountThem) {
    struct Caso {
        const char* modo;
        int pinchos;
        bool expira;
    };
    // The life timer runs where nobody counts spike balls. The time trial and an adventure level
    // with a target of 3 leave it off, so a ball is not lost to time there.
    for (const Caso c : {Caso{"2J-Combate-CPU", 0, true}, Caso{"2J-Contrareloj", 0, false},
                         Caso{"Aventura", 0, true}, Caso{"Aventura", 3, false}}) {
        SCOPED_TRACE(testing::Message() << c.modo << " " << c.pinchos);
        Partida p(c.modo, [&](game::Global& g) { g.aventura_ITpinchos = c.pinchos; });
        // No frame is run: the timer is already set when the ball has been made.
        auto* b = p.w().spawn<game::objeto_bola_pinchos>(-7000, -7000);
        EXPECT_EQ(b->alarm[game::objeto_bola_pinchos::timer_vida], c.expira ? 600 : -1);
    }
}

TEST(Props, TheChaseStaysWithinEightAndAProtectLevelChasesTheProp) {
    Partida p("2J-Combate-Offline"); // the countdown: the combatants do not break yet
    auto* b = p.w().spawn<game::objeto_bola_pinchos>(100, 100);
    // Starts at the cap, so any pull along its path would take it over 8 if the speed were not
    // cut.
    b->jugar = 1, b->hspeed = 8, b->vspeed = 0;
    for (int i = 0; i < 200; ++i) {
        p.h.step();
        ASSERT_LE(b->speed(), 8 + 1e-9) << "frame " << i;
    }
    // Still fast after 200 frames, so the chase is really pulling and the cap is not met just by
    // slowing down.
    EXPECT_GT(b->speed(), 7);

    Partida q("Aventura", [](game::Global& g) { g.aventura_proteger = 1; });
    auto* prop = q.w().spawn<game::objeto_rebotador>(900, 500);
    prop->jugar = 1;
    auto* c = q.w().spawn<game::objeto_bola_pinchos>(200, 100);
    c->jugar = 1;
    q.h.step();
    // The level may hold other props, so the target is looked up as the nearest one rather than
    // taken to be the one made above.
    const auto* objetivo = q.w().nearest<game::objeto_rebotador>(c->x, c->y);
    ASSERT_NE(objetivo, nullptr);
    EXPECT_NEAR(c->gravity_direction, tb::point_direction(c->x, c->y, objetivo->x, objetivo->y),
                1e-6);
    const auto* j = q.p1();
    // The player lies in a clearly different direction, so the check above cannot pass by chance
    // while the ball chases him.
    EXPECT_GT(std::fabs(c->gravity_direction - tb::point_direction(c->x, c->y, j->x, j->y)), 1);
}

TEST(Props, AStuckSpikeBallIsPushedOutAndTwoLockedTogetherArePushedApart) {
    Partida p("2J-Combate-Offline");
    p.hasta_go();
    sin_temporizadores(p);
    // Overlapping the left wall by 2 px, it is put back every frame and so stands still.
    auto* b = p.w().spawn<game::objeto_bola_pinchos>(20, 300);
    b->jugar = 1, b->hspeed = -1, b->vspeed = 0;
    ASSERT_FALSE(p.w().place_free(*b, b->x, b->y));
    // The number of the first frame with the ball free, or -1 until then; the loop gives up after
    // 60.
    int libre_en = -1;
    for (int i = 1; i <= 60 && libre_en < 0; ++i) {
        p.h.step();
        if (p.w().place_free(*b, b->x, b->y)) libre_en = i;
    }
    EXPECT_GT(libre_en, 30) << "only once still for more than 30 frames";
    EXPECT_LE(libre_en, 40);
    // Taken away so that it cannot chase its way into the two balls of the next part.
    b->instance_destroy();

    // Two balls on one spot with one speed stay locked until the 21st frame of contact.
    auto* u = p.w().spawn<game::objeto_bola_pinchos>(500, 150);
    auto* v = p.w().spawn<game::objeto_bola_pinchos>(500, 150);
    // Same place, same speed and no pull to start with: nothing in their motion parts them, only
    // the push for long contact.
    for (auto* k : {u, v})
        k->jugar = 1, k->hspeed = 1, k->vspeed = 1, k->gravity = 0;
    const auto juntas = [&] {
        return p.w().place_meeting(*u, u->x, u->y, game::objeto_bola_pinchos::kind_info.id);
    };
    p.h.step(20);
    EXPECT_TRUE(juntas());
    // 22 frames in all, one more than the push needs, so the balls have also had time to move
    // apart.
    p.h.step(2);
    EXPECT_FALSE(juntas());
}

TEST(Props, AfterTheEndASpikeBallAndAPropStandStill) {
    Partida p("2J-Combate-Offline");
    p.hasta_go();
    sin_temporizadores(p);
    // Creating this object is what ends the match; props and spike balls stand still while it
    // exists.
    p.w().create<game::fin_del_juego>(0, 0);
    auto* b = p.w().spawn<game::objeto_bola_pinchos>(500, 150);
    b->jugar = 1, b->hspeed = 2, b->vspeed = -1;
    // In play, contact of more than 20 frames pushes two balls apart. This one checks that the
    // push also stops after the end.
    auto* otra = p.w().spawn<game::objeto_bola_pinchos>(510, 150); // left touching it
    otra->jugar = 1;
    auto* r = p.w().spawn<game::objeto_rebotador>(300, 450);
    r->jugar = 1, r->hspeed = 3;
    p.h.step();
    // Taken after one frame, so whatever the frame of the end still does is not counted as
    // movement.
    const double bx = b->x, by = b->y, rx = r->x, ry = r->y;
    for (int i = 0; i < 300; ++i) {
        p.h.step();
        ASSERT_EQ(b->x, bx) << i;
        ASSERT_EQ(b->y, by) << i;
        ASSERT_EQ(r->x, rx) << i;
        ASSERT_EQ(r->y, ry) << i;
    }
}

// ---- bomb --------------------------------------------------------------------------------------

TEST(Props, ABombPulsesFromFrame721BetweenOneAndOneAndAHalf) {
    Partida p("2J-Combate-Offline");
    sin_temporizadores(p);
    const tb::Handle h = p.w().create<game::objeto_bomba>(-1000, -1000); // drawn in this frame
    auto* b = p.w().get<game::objeto_bomba>(h);
    const auto escala_en = [&](int dibujo) {
        // time counts down from 900, so 900 - time is the number of drawings done and the
        // difference is what remains. The calls must ask for rising numbers, since frames cannot
        // be taken back.
        p.h.step(dibujo - (900 - b->time));
        return b->scale;
    };
    EXPECT_EQ(escala_en(720), 1);
    // The scale moves 0.05 a frame: 1 + 10 * 0.05 = 1.5 at 730, back to 1 at 740 and up again to
    // 1.5 at 750, a pulse of 20 frames.
    EXPECT_DOUBLE_EQ(escala_en(721), 1.05);
    EXPECT_DOUBLE_EQ(escala_en(730), 1.5);
    EXPECT_DOUBLE_EQ(escala_en(740), 1);
    EXPECT_DOUBLE_EQ(escala_en(750), 1.5);
}

TEST(Props, ABombGoesOffOnlyWhileNoWarningRunsAndTheMatchGoesOn) {
    for (const int warning : {0, 1, 2})
        for (const bool fin : {false, true}) {
            SCOPED_TRACE(testing::Message() << "warning " << warning << (fin ? " ended" : ""));
            Partida p("2J-Combate-Offline");
            sin_temporizadores(p);
            auto* b = p.w().spawn<game::objeto_bomba>(500, 300);
            p.h.step();
            if (fin) p.w().create<game::fin_del_juego>(0, 0);
            // Set after the frame has run, just before the bomb goes, because it is read at the
            // moment of its removal.
            p.ctrl().warning = warning;
            // Emptied so that an explosion found in the log can only come from the removal below.
            p.h.audio.log.clear();
            const auto antes = p.h.game->particles.count();
            // The blast belongs to the bomb's removal and not to its fuse, so removing it by hand
            // is enough to set it off.
            if (p.w().exists(b->id())) b->instance_destroy();
            // True in one of the six cases: no warning and the match still running.
            const bool estalla = warning == 0 && !fin;
            EXPECT_EQ(p.w().any<game::efecto_bomba_onda_expansiva>(), estalla);
            EXPECT_EQ(p.sono("sfx_explosion"), estalla);
            EXPECT_EQ(p.h.game->particles.count() > antes, estalla);
        }
}

TEST(Props, TheBlastKillsACombatantRemovesASpikeBallSetsOffTheNextBombAndLastsElevenFrames) {
    Partida p("2J-Combate-Offline");
    p.hasta_go();
    sin_temporizadores(p);
    game::player1& j = *p.p1();
    j.x = 300, j.y = 300, j.hspeed = j.vspeed = 0;
    auto* a = p.w().spawn<game::objeto_bomba>(300, 300);
    auto* c = p.w().spawn<game::objeto_bomba>(300, 300);
    // In play already, so both bombs stay on the combatant instead of being placed at an edge.
    a->jugar = c->jugar = 1;
    const tb::Handle hc = c->id();
    auto* bola = p.w().spawn<game::objeto_bola_pinchos>(330, 300);
    bola->jugar = 1;
    const tb::Handle hb = bola->id();
    a->time = 0; // goes off in this frame's drawing
    p.h.step();
    ASSERT_TRUE(p.w().any<game::efecto_bomba_onda_expansiva>());
    // The first blast is made while drawing, after this frame's collisions, so it touches its
    // neighbours only in the next one.
    EXPECT_TRUE(p.w().exists(hc)) << "the second bomb goes off one frame later";
    p.h.step();
    EXPECT_FALSE(p.w().exists(hc));
    EXPECT_FALSE(p.w().exists(hb));
    EXPECT_EQ(p.p1()->despedazarse, 1) << "the combatant breaks apart";
    // The first blast, made a frame before the second, goes after its 11th update.
    p.h.step(9);
    // The first blast has had 1 + 9 = 10 updates and the second 9, so both still stand. The next
    // two frames bring each to its 11th in turn.
    EXPECT_EQ(p.w().count<game::efecto_bomba_onda_expansiva>(), 2);
    p.h.step();
    EXPECT_EQ(p.w().count<game::efecto_bomba_onda_expansiva>(), 1);
    p.h.step();
    EXPECT_FALSE(p.w().any<game::efecto_bomba_onda_expansiva>());
}

TEST(Props, TheBlastStopsShortOfARingOwnerWhoseRingBurntTheBomb) {
    Partida p("2J-Combate-Offline");
    p.hasta_go();
    sin_temporizadores(p);
    game::player1& j = *p.p1();
    j.x = 500, j.y = 300, j.hspeed = j.vspeed = 0;
    // The bomb burns where it meets the fireball at the ring's side: 80 + 18 + 19 px out.
    auto* onda = p.w().spawn<game::efecto_bomba_onda_expansiva>(500 + 80 + 19, 300);
    // The size is kept twice, in tenths and as the image scale, so both are set to agree: 43
    // tenths and 4.3.
    onda->escala_decimas = 43;
    onda->image_xscale = onda->image_yscale = 4.3;
    // No frame is run, so this is a test of the two shapes alone, with neither the blast growing
    // nor the combatant moving.
    EXPECT_FALSE(p.w().place_meeting(j, j.x, j.y, game::efecto_bomba_onda_expansiva::kind_info.id));
}

// ---- effects -----------------------------------------------------------------------------------

TEST(Props, EffectsRemoveThemselvesOnTime) {
    Partida p("2J-Combate-Offline");
    sin_temporizadores(p);
    const tb::Handle s1 = p.w().create<game::gotas_sudor>(200, 300);
    const tb::Handle s2 = p.w().create<game::gotas_sudor>(200, 300);
    EXPECT_TRUE(p.w().exists(s1));
    // The second set removes itself as it is made, because the first is still there.
    EXPECT_FALSE(p.w().exists(s2)) << "one set of drops at a time";

    const tb::Handle f = p.w().create<game::flash>(0, 0);
    const tb::Handle a = p.w().create<game::efecto_caja_madera_astillas>(400, 300);
    p.h.step(9);
    EXPECT_TRUE(p.w().exists(f)) << "drawn in its creation frame and 9 more";
    p.h.step();
    EXPECT_FALSE(p.w().exists(f));
    p.h.step(20);
    // Emitting until its 30-frame timer: 3 a frame, all still flying.
    const auto* astillas = p.w().get<game::efecto_caja_madera_astillas>(a);
    // 30 frames have passed since its creation: 9, 1 and 20.
    EXPECT_EQ(astillas->emitiendo, 0);
    // 87 is 29 frames of 3 splinters, which leaves one frame's worth of room at the ends of the
    // emission.
    EXPECT_GE(astillas->particulas().size(), 87u);
    // 30 + 59 = 89 frames, the last one in which the effect exists.
    p.h.step(59);
    EXPECT_TRUE(p.w().exists(a));
    p.h.step();
    EXPECT_FALSE(p.w().exists(a)) << "90 frames after its creation";
    EXPECT_FALSE(p.w().exists(s1));
}

TEST(Props, AFlashCoversTheWholeRoom) {
    Partida p("2J-Combate-Offline");
    p.w().create<game::flash>(0, 0);
    // Drops what was drawn before, so the rectangle has to come from the next frame.
    p.h.canvas.clear();
    p.h.step();
    bool cubre = false;
    for (const auto& r : p.h.canvas.all<tb::cmd::Rect>())
        cubre = cubre || (r.x1 == 0 && r.y1 == 0 && r.x2 == W && r.y2 == H && !r.outline);
    EXPECT_TRUE(cubre);
}

// ---- sounds and backdrops ----------------------------------------------------------------------

TEST(Props, ImpactSoundsFollowTheLook) {
    Partida p("2J-Combate-Offline");
    // A sound has to be known before it can be played and found in the log, so every name in the
    // table is registered.
    for (const auto& s : game::sonidos_por_aspecto)
        for (const auto n : s.sonidos)
            p.sonidos.add(std::string(n), 10);
    struct Caso {
        const char* look;
        const char* sonido; // nullptr: none
    };
    // The last case is a look without sounds: the call must then play nothing rather than fail.
    for (const Caso c :
         {Caso{"spr_objeto_rebotador", "sfx_ball_kick"},
          Caso{"spr_cubo_de_agua", "sfx_golpear_metal_cubo"}, Caso{"spr_coin", nullptr}}) {
        SCOPED_TRACE(c.look);
        p.h.audio.log.clear();
        game::sonidos_rebotador(*p.h.game, p.h.game->sprite(c.look));
        // One sound for an impact, even for a look that has several to choose from.
        EXPECT_EQ(p.h.audio.log.size(), c.sonido ? 1u : 0u);
        if (c.sonido) {
            EXPECT_TRUE(p.sono(c.sonido));
        }
    }
    EXPECT_EQ(game::sonidos_de("spr_gallina_deco").size(), 5u);
    // The same data pointer means that both looks share one list, not two lists with equal names.
    EXPECT_EQ(game::sonidos_de("spr_rubi_deco").data(),
              game::sonidos_de("spr_diamante_deco").data());
}

TEST(Props, TheBackdropFollowsTheStage) {
    for (const int stage : {0, 2, 5, 6, 9}) {
        SCOPED_TRACE(stage);
        // The stage is chosen in the globals before the match is built, since the layers are
        // already checked without running a frame.
        Partida p("2J-Combate-Offline", [&](game::Global& g) { g.escenario_skin = stage; });
        const game::DecoradoEscenario& d = game::decorado_de(stage);
        ASSERT_GE(p.w().backgrounds.size(), 3u);
        EXPECT_EQ(p.w().backgrounds[0].sprite, p.h.game->sprite(d.capa0));
        EXPECT_EQ(p.w().backgrounds[2].sprite, p.h.game->sprite(d.capa2));
        // For the middle layer it is only checked that the stage has one; which stages share it is
        // checked on the table below.
        EXPECT_NE(p.w().backgrounds[1].sprite, tb::no_sprite);
    }
    EXPECT_EQ(game::decorado_de(0).capa1, game::decorado_de(2).capa1);
    EXPECT_EQ(game::decorado_de(1).capa1, game::decorado_de(7).capa1);
    EXPECT_NE(game::decorado_de(5).capa1, game::decorado_de(6).capa1);
    // Stage 9 has no back layer of its own name and uses that of stage 0.
    EXPECT_EQ(game::decorado_de(9).capa0, "bg_escenario0");
}

} // namespace
