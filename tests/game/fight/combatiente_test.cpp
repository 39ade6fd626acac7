// The combatant: steering and drag, the cap, the bump between the two, kicks, the wrap and
// the side exit, and what its touches do.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/maths.hpp"
#include "tests/game/fight/match_fixture.hpp"

namespace {

using tbtest::Partida;

// One frame of play with keys held, from a known horizontal speed.
struct Teclas {
    // The speed set just before the frame and the one expected after it are both `hspeed` in
    // pixels per frame, positive to the right.
    const char* nombre;
    bool right, left;
    double antes, despues;
};

// The cases fix two amounts: a held key adds 1.5 per frame and the drag takes 0.25. From 3, Right
// gives 4.5 with no drag, Left gives 3 - 1.5 - 0.25 = 1.25, and no key gives 2.75. With both keys
// held the speed is left alone, and 0.5 is the floor at which the drag stops.
TEST(Combatiente, KeysOnOneAxisAddSpeedAndTheDragSparesHeldDirections) {
    const Teclas casos[] = {
        {"none: drag", false, false, 3, 2.75},
        {"right: no drag that way", true, false, 3, 4.5},
        {"both: nothing at all", true, true, 3, 3},
        {"left: the right drag still applies", false, true, 3, 1.25},
        {"none, at the drift already", false, false, 0.5, 0.5},
    };
    for (const Teclas& c : casos) {
        SCOPED_TRACE(c.nombre);
        Partida p("2J-Combate-Offline");
        p.hasta_go();
        std::string guion;
        // Script lines carry absolute frame numbers, so the keys go down on the next frame, the
        // one that the single step below plays.
        const auto f = std::to_string(p.h.frame() + 1);
        if (c.right) guion += f + " key down Right\n";
        if (c.left) guion += f + " key down Left\n";
        p.h.script(guion);
        // The speeds are set after the wait for Go, since the frames of the countdown would have
        // changed them.
        p.p1()->hspeed = c.antes;
        p.p1()->vspeed = 1;
        p.h.step();
        EXPECT_DOUBLE_EQ(p.p1()->hspeed, c.despues);
        // Holding both keys counts as using the controls even though the speed does not change.
        EXPECT_EQ(p.ctrl().recordar_ctrls_P1, (c.right || c.left) ? 1 : 0);
    }
}

TEST(Combatiente, DragSettlesAtHalfAPixelAndAStillAxisIsNudgedOnlyWhileTheMatchRuns) {
    Partida p("2J-Combate-Offline");
    // Ten frames end well inside the countdown, whose first tick comes at frame 60.
    p.h.step(10);
    EXPECT_EQ(p.p1()->hspeed, 0) << "no nudge during the countdown";
    EXPECT_EQ(p.p1()->x, 720);
    p.hasta_go();
    p.p1()->hspeed = 6;
    // At 0.25 per frame, falling from 6 to 0.5 takes 22 frames. The other 18 show that the speed
    // then stays at 0.5 and does not go on to 0.
    p.h.step(40);
    EXPECT_DOUBLE_EQ(p.p1()->hspeed, 0.5);
    p.p1()->vspeed = 0;
    p.h.step();
    // The absolute value is compared because the test leaves the direction of the nudge open.
    EXPECT_DOUBLE_EQ(std::fabs(p.p1()->vspeed), 0.5) << "a still axis is nudged to 0.5";
}

// The kick and the cap happen at different moments: the collision handler leaves the full rebound
// in `hspeed`, and the cap comes with the next step. The limit is 8 on desktop and 24 on Android,
// so the same rebound of 28 is cut to different speeds.
TEST(Combatiente, AKickThrowsBackAtFourTimesAndTheNextStepCapsIt) {
    for (const bool android : {false, true}) {
        SCOPED_TRACE(android ? "android" : "desktop");
        tbtest::GameOptions o;
        if (android) o.platform = tb::io::Platform::Android;
        Partida p("2J-Combate-Offline", {}, o);
        p.hasta_go();
        game::player1& p1 = *p.p1();
        auto* prop = p.w().spawn<game::objeto_rebotador>(p1.x + 30, p1.y);
        prop->jugar = 1;
        prop->hspeed = -1;
        prop->vspeed = 0.5;
        p1.hspeed = 7;
        p1.vspeed = 0.5;
        // The handler is called directly so that the raw result can be read before a step caps it.
        // The combatant goes from 7 to -4 * 7 = -28 and the prop leaves with 2 * 7 = 14. The
        // vertical speed follows the same rule, from 0.5 to -2.
        p1.on_collision(*prop);
        EXPECT_DOUBLE_EQ(p1.hspeed, -28);
        EXPECT_DOUBLE_EQ(prop->hspeed, 14);
        EXPECT_DOUBLE_EQ(p1.vspeed, -2);
        // The prop still overlaps the combatant here. Left in place, it could be kicked again
        // during the step and spoil the reading of the cap.
        prop->instance_destroy();
        p.h.step();
        EXPECT_LE(std::fabs(p1.hspeed), android ? 24 : 8);
        EXPECT_GE(std::fabs(p1.hspeed), android ? 23.5 : 7.5); // then the drag of one frame
    }
}

// One handler call sets the speeds of both combatants. They come in at 2 and -3 and leave at -6
// and 6, so a second call from the other side must not undo or double that. `colisionando` is the
// lock that prevents it.
TEST(Combatiente, TheFirstBumpHandlerDecidesAndAZeroAxisStaysZero) {
    Partida p("2J-Combate-Offline");
    p.hasta_go();
    game::player1& a = *p.p1();
    game::player2& b = *p.p2();
    a.hspeed = 2, a.vspeed = 0;
    b.hspeed = -3, b.vspeed = 1;
    a.on_collision(b);
    EXPECT_DOUBLE_EQ(a.hspeed, -6);
    EXPECT_DOUBLE_EQ(b.hspeed, 6);
    EXPECT_EQ(a.vspeed, 0) << "own vertical speed 0: its sign is 0";
    // The rival came in with a vertical speed of 1 and loses it too, because the caller's handler
    // writes this axis for both.
    EXPECT_EQ(b.vspeed, 0);
    EXPECT_EQ(p.g().colisionando, 1);
    b.on_collision(a); // same frame, lock taken: no change
    EXPECT_DOUBLE_EQ(a.hspeed, -6);
    EXPECT_DOUBLE_EQ(b.hspeed, 6);
    // The lock is the match's: it opens two frames on even if its taker is gone.
    a.instance_destroy();
    p.h.step();
    // The taker no longer exists, so this countdown cannot depend on its step. One frame later the
    // lock is still closed, and on the second it opens.
    EXPECT_EQ(p.g().colisionando, 1);
    p.h.step();
    EXPECT_EQ(p.g().colisionando, 0);
}

// This is the way out when two combatants stay overlapped without moving. `t_parche_colision` goes
// up once per handler call, and the call after the thirtieth pushes the caller straight away from
// its rival. With a at x 500 and b at x 540 on one height, that direction is 180 degrees.
TEST(Combatiente, ThirtyOneFramesStuckTogetherThrowsItApartAtEight) {
    Partida p("2J-Combate-Offline");
    p.hasta_go();
    game::player1& a = *p.p1();
    game::player2& b = *p.p2();
    a.x = 500, a.y = 300, b.x = 540, b.y = 300;
    for (int i = 0; i < 30; ++i) {
        // The speed is cleared before each call so that an ordinary bump has nothing to reverse.
        // No frame is stepped, so the loop counts calls and not time.
        a.hspeed = a.vspeed = 0;
        a.on_collision(b);
    }
    EXPECT_EQ(a.t_parche_colision, 30);
    // Still at rest after thirty calls: the throw has not come one call early.
    EXPECT_EQ(a.speed(), 0);
    a.on_collision(b);
    EXPECT_NEAR(a.speed(), 8, 1e-9);
    EXPECT_NEAR(a.direction(), tb::point_direction(b.x, b.y, a.x, a.y), 1e-6) << "away from b";
}

// Leaving by the side has two outcomes. In a plain battle the combatant is put back at the top
// centre, while in an adventure level that counts laps it comes in again from the opposite side.
// The lap counter goes down by one in both.
TEST(Combatiente, SideExitPutsItAtTheTopCentreAfterTheLapCountAndLapLevelsWrap) {
    {
        Partida p("2J-Combate-Offline");
        p.hasta_go();
        game::player1& a = *p.p1();
        // The arena is 1072 wide, so this is 30 pixels past the right edge. The centre it returns
        // to is 1072 / 2 = 536.
        a.x = 1072 + 30, a.y = 200, a.hspeed = a.vspeed = 0;
        p.h.step();
        EXPECT_EQ(p.ctrl().nlaaps, -1);
        EXPECT_EQ(a.x, 536);
        EXPECT_EQ(a.y, 0);
        // The same check for the bottom edge: 70 pixels below 603 brings it back above the top at
        // -66, and `nloops` changes instead of `nlaaps`.
        a.x = 300, a.y = 603 + 70, a.hspeed = a.vspeed = 0;
        p.h.step();
        EXPECT_EQ(p.ctrl().nloops, -1);
        EXPECT_EQ(a.y, -66);
    }
    Partida p("Aventura", [](game::Global& g) {
        // A nonzero `aventura_contar_loops` makes this a lap level. The exit is the same as in the
        // battle above, so the different landing place comes from the mode alone.
        g.aventura_contar_loops = 2;
        g.aventura_vidasP1 = 3;
    });
    p.hasta_go();
    game::player1& a = *p.p1();
    a.x = 1072 + 30, a.y = 200, a.hspeed = a.vspeed = 0;
    p.h.step();
    EXPECT_EQ(p.ctrl().nlaaps, -1);
    EXPECT_EQ(a.x, -22) << "wraps sideways through the lap wall";
}

TEST(Combatiente, CrateCracksOnFastHitsAndBreaksOnTheFifth) {
    Partida p("2J-Combate-Offline");
    p.hasta_go();
    game::player1& a = *p.p1();
    auto* caja = p.w().spawn<game::objeto_caja_madera>(a.x + 40, a.y);
    // The handle is kept because the fifth hit destroys the crate. Asking the world whether the
    // handle exists is valid after that, while reading through the pointer is not.
    const tb::Handle h = caja->id();
    a.hspeed = 0.5, a.vspeed = 0.5; // slow: kicked, not cracked
    a.on_collision(*caja);
    EXPECT_EQ(caja->image_index, 0);
    // `image_index` doubles as the damage count: hits one to four show frames 1 to 4, and the
    // fifth removes the crate.
    for (int golpe = 1; golpe <= 5; ++golpe) {
        ASSERT_TRUE(p.w().exists(h)) << "hit " << golpe;
        // Each hit throws the combatant back, so its speed is set again to make the next one fast
        // enough to crack the wood.
        a.hspeed = 3, a.vspeed = 0.5;
        a.on_collision(*caja);
        if (golpe < 5) {
            EXPECT_EQ(caja->image_index, golpe);
        }
    }
    EXPECT_FALSE(p.w().exists(h));
    EXPECT_EQ(p.w().count<game::item_powerup>(), 1) << "it leaves one crystal";
}

TEST(Combatiente, DeadlyTouchesRingsAndTheEndOfTheMatch) {
    Partida p("2J-Combate-Offline");
    p.hasta_go();
    game::player1& a = *p.p1();
    game::player2& b = *p.p2();
    auto* bola = p.w().spawn<game::objeto_bola_pinchos>(a.x, a.y);
    // Two touches follow with three coins saved. Three flying coins, not six, show that the second
    // touch finds the combatant already breaking and does nothing.
    a.ahorros = 3;
    a.on_collision(*bola);
    a.on_collision(*bola);
    EXPECT_EQ(a.despedazarse, 1);
    EXPECT_EQ(p.w().count<game::moneda_que_se_va>(), 3) << "the coins fly once";

    // One's own ring never harms; after the end only a rival's ring kills.
    b.dar_anillo();
    // `obcp` holds the handle of the ring's body, a separate instance in the world. It is this
    // body that the combatants touch.
    auto* anillo = p.w().get<game::bloque_colision_powerup1>(b.obcp);
    ASSERT_NE(anillo, nullptr);
    b.on_collision(*anillo);
    EXPECT_EQ(b.despedazarse, 0);
    p.w().create<game::fin_del_juego>(0, 0);
    b.on_collision(*bola);
    EXPECT_EQ(b.despedazarse, 0) << "a deadly touch does nothing once the match is over";
    // The spiked ball left this flag at 1. It is cleared so that the last check proves the rival's
    // ring set it again.
    a.despedazarse = 0;
    a.on_collision(*anillo);
    EXPECT_EQ(a.despedazarse, 1);
}

TEST(Combatiente, ConfusionReplacesTheRingAndARingCrystalRenewsIt) {
    Partida p("2J-Combate-Offline");
    p.hasta_go();
    game::player1& a = *p.p1();
    game::player2& b = *p.p2();
    a.dar_anillo();
    a.tiempo_powerup = 100;
    auto* fuego = p.w().spawn<game::item_powerup1>(a.x, a.y);
    a.on_collision(*fuego);
    // The timer is set back to its full 600 and not added to, which would give 700.
    EXPECT_EQ(a.tiempo_powerup, 600);
    EXPECT_EQ(p.w().count<game::bloque_colision_powerup1>(), 1) << "still one ring";
    auto* confusion = p.w().spawn<game::item_powerup2>(b.x, b.y);
    // The confusion falls on the rival of the one who picks it up, so b takes the crystal and a
    // changes to power-up 2.
    b.on_collision(*confusion);
    EXPECT_EQ(a.powerup, 2);
    // The ring's body is looked for after a step, since the change of power-up alone is not
    // expected to remove it at once.
    p.h.step();
    EXPECT_EQ(p.w().count<game::bloque_colision_powerup1>(), 0) << "the ring's body goes";
    // A picker holding a power-up wastes a confusion crystal.
    auto* otra = p.w().spawn<game::item_powerup2>(a.x, a.y);
    // a still carries the confusion, which counts as holding a power-up, so b must stay without
    // one.
    a.on_collision(*otra);
    EXPECT_EQ(b.powerup, 0);
}

// Lives go from 7 down to -1, and the side is out below zero, not at zero. That makes eight
// breaks: the one that leaves 0 lives still gives a ghost that can come back, and the eighth does
// not.
TEST(Combatiente, SevenLivesMeanEightBreaksAndTheLastGhostIsParked) {
    Partida p("2J-Combate-Offline");
    p.hasta_go();
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(p.p1(), nullptr);
        p.p1()->despedazarse = 1;
        // The break plays out over some frames before the ghost appears, so the test waits up to
        // 30 for it.
        ASSERT_TRUE(p.h.run_until(30, [&] { return p.w().any<game::player1_regreso>(); }));
        EXPECT_EQ(p.ctrl().vidas1, 6 - i);
        // The ghost is revived by a direct call, without waiting for it or pressing its key. The
        // last one is left alone so that it can be parked.
        if (i < 7) p.w().first<game::player1_regreso>()->revivir();
    }
    p.h.step();
    const auto* fantasma = p.w().first<game::player1_regreso>();
    EXPECT_EQ(fantasma->x, game::aparcado_x);
    EXPECT_EQ(fantasma->y, game::aparcado_y);
}

} // namespace

namespace {

// `objeto_pateable` is told apart by its sprite. With one of the four listed it is kicked like a
// prop: 3 becomes -12 and the object gets 6. The fifth object has no sprite and gets a plain
// bounce that keeps the size of the speed.
TEST(Combatiente, TheKickableClassIsKickedOnlyInItsFourLooks) {
    Partida p("2J-Combate-Offline");
    p.hasta_go();
    game::player1& a = *p.p1();
    for (const char* look : {"spr_llave", "spr_queso_deco", "spr_objeto_rebotador",
                             "spr_vasoZumoRebotadorBoss8", ""}) {
        SCOPED_TRACE(look);
        auto* cosa = p.w().spawn<game::objeto_pateable>(a.x + 30, a.y);
        cosa->sprite_index = *look ? p.h.game->sprite(look) : tb::no_sprite;
        // Reset for each look, because the previous touch left the combatant moving backwards.
        a.hspeed = 3, a.vspeed = 1;
        a.on_collision(*cosa);
        if (*look) {
            EXPECT_DOUBLE_EQ(a.hspeed, -12) << "kicked: thrown back at four times";
            EXPECT_DOUBLE_EQ(cosa->hspeed, 6);
        } else {
            EXPECT_DOUBLE_EQ(a.hspeed, -3) << "any other member: both speeds reverse";
            EXPECT_DOUBLE_EQ(a.vspeed, -1);
        }
        cosa->instance_destroy();
    }
}

// Layouts where a kick leaves the combatant and a prop still overlapping: each kick reverses the
// combatant's motion, so kicking again on every frame of the overlap would throw the two back
// into each other and hold them on the spot for ever. They must come apart.
struct Apretado {
    const char* nombre;
    double x, vx;                    // player 1, at y 300, vertical speed 0.5
    const char* tecla;               // held toward the prop, or none
    double prop_x, prop_vx;          // the prop, at y 300, vertical speed 0.5
    // The negative default means no second prop, as the layouts use positions from 0 up.
    double otro_x = -1, otro_vx = 0; // a second prop, if any
};

TEST(Combatiente, AKickedPropAndTheCombatantComeApart) {
    const Apretado casos[] = {
        {"a prop catching it up from behind", 500, 0.5, "", 460, 3},
        {"a prop made on top of it", 500, 0.5, "", 510, 0.5},
        {"pressing a prop against the right wall", 990, 2, "Right", 1050, 1},
        {"squeezed between two props", 500, 0.5, "", 465, 2, 535, -2},
    };
    for (const Apretado& c : casos) {
        SCOPED_TRACE(c.nombre);
        Partida p("2J-Combate-Offline");
        p.hasta_go();
        // Player 2 is moved to a far corner so that a bump with it cannot separate or hold the
        // pair under test.
        p.p2()->x = 150, p.p2()->y = 120;
        game::player1& a = *p.p1();
        a.x = c.x, a.y = 300, a.hspeed = c.vx, a.vspeed = 0.5;
        const auto prop = [&](double x, double vx) {
            auto* r = p.w().spawn<game::objeto_rebotador>(x, 300);
            r->jugar = 1;
            r->hspeed = vx;
            r->vspeed = 0.5;
        };
        prop(c.prop_x, c.prop_vx);
        if (c.otro_x >= 0) prop(c.otro_x, c.otro_vx);
        if (*c.tecla) p.mantener(c.tecla, 1, 600);
        const auto tocando = [&] {
            // The combatant is fetched again on each frame because it may be broken during the
            // run. While there is none, the frame counts as apart.
            const game::player1* q = p.p1();
            return q && p.w().instance_place(*q, q->x, q->y, game::objeto_rebotador::kind_info.id);
        };
        int juntos = 0; // frames overlapping, out of 300
        for (int f = 0; f < 300; ++f) {
            p.h.step();
            if (tocando()) ++juntos;
        }
        // Some overlap is normal while they separate, so up to a fifth of the frames is allowed. A
        // pair held on the spot would come close to 300.
        EXPECT_LT(juntos, 60);
    }
}

} // namespace
