// The rebounder's looks and fire, the water bucket's pour with its spill and spark, and the
// goal sensor.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/maths.hpp"
#include "game/arena/boss3.hpp"
#include "game/arena/bosses.hpp"
#include "game/arena/campana.hpp"
#include "game/arena/clases.hpp"
#include "game/arena/efectos.hpp"
#include "game/fight/partida.hpp"
#include "tests/game/fight/match_fixture.hpp"

namespace {

using tbtest::Partida;

// Clears every alarm on the controller but leaves alone whatever it has already made. It is meant
// to be called straight after the match is built, before the first step.
void sin_temporizadores(Partida& p) {
    p.ctrl().alarm.fill(-1); // nothing else spawns
}

// Looks the sprite up through the canvas and gives its name, or an empty string when the index has
// no sprite, so a wrong look shows up as a readable mismatch.
std::string look(const Partida& p, const tb::Instance& i) {
    const tb::SpriteInfo* s = p.h.game->canvas().sprites().get(i.sprite_index);
    return s ? s->name : "";
}

// A fire level with nothing made by the controller: the test makes its own props.
Partida nivel_de_fuego(int escenario) {
    // The burning count starts at 5 although no prop exists yet, so one pour shows as 5 going to 4
    // and the count stays well above zero.
    return Partida("Aventura", [&](game::Global& g) {
        g.aventura_incendio = 1;
        g.aventura_ITrebotadores = 0;
        g.aventura_cosas_quemandose = 5;
        g.escenario_skin = escenario;
    });
}

// A rebounder in play in the middle of the room, and the bucket it brought, beside it.
struct Fuego {
    game::objeto_rebotador* prop;
    game::objeto_cubo_agua* cubo;
};
// Spawns a rebounder, finds the bucket that came with it and sets both in play 40 pixels apart. It
// needs a level where a rebounder brings a bucket, because `c` is used without a check.
Fuego en_juego(Partida& p, double x = 500) {
    auto* r = p.w().spawn<game::objeto_rebotador>(-1000, -1000);
    game::objeto_cubo_agua* c = nullptr;
    p.w().each<game::objeto_cubo_agua>([&](game::objeto_cubo_agua& b) {
        // A new bucket is still parked at x -1000 and out of play. One placed by an earlier call
        // has moved and has `jugar` at 1, so a second call picks up its own bucket.
        if (b.jugar == 0 && b.x == -1000) c = &b;
    });
    r->x = x, r->y = 300, r->jugar = 1;
    c->x = x - 40, c->y = 300, c->jugar = 1;
    return {r, c};
}

TEST(Fuego, EachStageHasItsLookTheAlternativeOneOncePlacedAndFootballLevelsTheBall) {
    // Rows follow `escenario_skin`; column 0 is the usual look and column 1 the alternative. Only
    // rows 5 and 7 differ, so those two stages alone can show that `alt_color` takes effect.
    const char* const esperado[8][2] = {{"spr_gallina_deco", "spr_gallina_deco"},
                                        {"spr_mierda_deco", "spr_mierda_deco"},
                                        {"spr_bombilla_lluvia_deco", "spr_bombilla_lluvia_deco"},
                                        {"spr_rata_deco", "spr_rata_deco"},
                                        {"spr_smartphone_deco3_big", "spr_smartphone_deco3_big"},
                                        {"spr_diamante_deco", "spr_rubi_deco"},
                                        {"spr_maleta_avion_deco", "spr_maleta_avion_deco"},
                                        {"spr_orange_ascensor_deco", "spr_lemon_ascensor_deco"}};
    for (const int futbol : {0, 1})
        for (int escenario = 0; escenario < 8; ++escenario)
            for (const int alt : {0, 1}) {
                SCOPED_TRACE(testing::Message()
                             << "stage " << escenario << " alt " << alt << " football " << futbol);
                Partida p("Aventura", [&](game::Global& g) {
                    g.escenario_skin = escenario;
                    g.aventura_futbol = futbol;
                });
                sin_temporizadores(p);
                auto* r = p.w().spawn<game::objeto_rebotador>(-1000, -1000);
                // Set after the spawn and before any step, so the look read while the prop is
                // still parked must be column 0 even when `alt` is 1.
                r->alt_color = alt;
                const std::string antes = futbol ? "spr_objeto_rebotador" : esperado[escenario][0];
                const std::string despues =
                    futbol ? "spr_objeto_rebotador" : esperado[escenario][alt];
                EXPECT_EQ(look(p, *r), antes) << "until placed";
                ASSERT_TRUE(p.h.run_until(10, [&] { return r->jugar == 1; }));
                EXPECT_EQ(look(p, *r), despues) << "once placed";
            }
}

TEST(Fuego, AFireLevelStartsWithHalfItsPropsBurningAndAsManyBucketsSoNoTopUp) {
    Partida p("Aventura", [](game::Global& g) {
        g.aventura_incendio = 1;
        g.aventura_ITrebotadores = 6;
        g.aventura_cosas_quemandose = 3; // as the level table derives it: half the props burn
    });
    int ardiendo = 0;
    // The kind check limits the tally to plain rebounders, should the loop also hand over objects
    // of a derived kind.
    p.w().each<game::objeto_rebotador>([&](game::objeto_rebotador& r) {
        if (r.kind() == game::objeto_rebotador::kind_info.id && r.fuego_on == 1) ++ardiendo;
    });
    EXPECT_EQ(ardiendo, 3);
    EXPECT_EQ(p.w().count<game::objeto_cubo_agua>(), 3);
    // The alarms are left running here, unlike in the other tests, because the point is that the
    // controller has 200 frames to add props and does not. A finished level would prove nothing,
    // hence the check on the end first.
    p.hasta_go();
    p.h.step(200);
    ASSERT_FALSE(game::fin_existe(p.w())) << "the fires still burn, so the level goes on";
    EXPECT_EQ(p.w().count<game::objeto_rebotador>(), 6) << "the controller adds none";
}

// Runs all 16 mixes of four conditions and calls the collision by hand, without stepping, so the
// values read afterwards come from that one call. Only the mix with all four true pours.
TEST(Fuego, ABucketPoursOnlyWhenFullIntoAnotherBurningLookAtSpeed) {
    for (const bool lleno : {true, false})
        for (const bool otra : {true, false})
            for (const bool rapido : {true, false})
                for (const bool ardiendo : {true, false}) {
                    SCOPED_TRACE(testing::Message()
                                 << "full " << lleno << " other look " << otra << " fast " << rapido
                                 << " burning " << ardiendo);
                    Partida p = nivel_de_fuego(0);
                    sin_temporizadores(p);
                    auto [prop, cubo] = en_juego(p);
                    // Giving the prop the bucket's own sprite is what makes it count as the same
                    // look.
                    if (!otra) prop->sprite_index = cubo->sprite_index;
                    prop->fuego_on = ardiendo ? 1 : 0;
                    if (!lleno) cubo->lleno = 0, cubo->image_index = 1;
                    // The limit lies between 3 and 3.5 and concerns the bucket's own speed. The
                    // prop comes the other way at 1, so the slow case closes at 4 and still must
                    // not pour.
                    cubo->hspeed = rapido ? 3.5 : 3, cubo->vspeed = 0;
                    prop->hspeed = -1, prop->vspeed = 0;
                    const double h0 = cubo->hspeed;
                    cubo->on_collision(*prop);
                    const bool vierte = lleno && otra && rapido && ardiendo;
                    EXPECT_EQ(cubo->lleno, lleno && !vierte ? 1 : 0);
                    EXPECT_EQ(cubo->image_index, lleno && !vierte ? 0 : 1);
                    EXPECT_EQ(prop->fuego_on, ardiendo && !vierte ? 1 : 0);
                    EXPECT_EQ(p.g().aventura_cosas_quemandose, vierte ? 4 : 5);
                    EXPECT_EQ(p.w().any<game::efecto_cubo_derramado>(), vierte);
                    EXPECT_EQ(cubo->hspeed, -h0) << "it bounces whatever happens";
                }
}

TEST(Fuego, ABucketPoursOnceEverAndTheDousedPropsFlamesStopThenTheEmitterGoes) {
    Partida p = nivel_de_fuego(0);
    sin_temporizadores(p);
    auto [prop, cubo] = en_juego(p);
    auto [otro, cubo2] = en_juego(p, 800);
    (void)cubo2;
    p.h.step();
    const std::size_t antes = p.h.game->particles.count();
    p.h.step();
    EXPECT_GT(p.h.game->particles.count(), antes) << "a burning hen flames";

    // Set again before each collision because the bounce turns 5 into -5. With the speed restored,
    // only the empty bucket can explain why the second hen keeps burning.
    cubo->hspeed = 5;
    cubo->on_collision(*prop);
    ASSERT_EQ(prop->fuego_on, 0);
    // The bucket tips towards the prop: with the prop straight to its right the direction is 0, so
    // the angle becomes 90.
    EXPECT_NEAR(cubo->image_angle, tb::point_direction(cubo->x, cubo->y, prop->x, prop->y) + 90,
                1e-9);
    EXPECT_TRUE(p.sono("sfx_derramar_cubo"));
    cubo->hspeed = 5;
    cubo->on_collision(*otro);
    EXPECT_EQ(otro->fuego_on, 1) << "an empty bucket never pours again";
    EXPECT_EQ(p.g().aventura_cosas_quemandose, 4);

    // Only the other hen still flames: the count grows by its 4 a frame at most.
    const std::size_t ahora = p.h.game->particles.count();
    // If the doused hen still flamed, two emitters could add up to 8 here and break the bound of
    // 4. Its emitter must still exist after this frame, since stopping the flames and releasing it
    // are separate steps.
    p.h.step();
    EXPECT_LE(p.h.game->particles.count(), ahora + 4);
    EXPECT_TRUE(prop->emisor_llamas);
    EXPECT_TRUE(p.h.run_until(61, [&] { return !prop->emisor_llamas; }))
        << "the emitter is released 60 frames on";
    EXPECT_FALSE(p.w().any<game::efecto_electrocutado>()) << "a hen never sparks";
    p.h.step(30);
    EXPECT_FALSE(p.w().any<game::efecto_cubo_derramado>()) << "the spill fades away";
}

TEST(Fuego, ADousedBulbGoesOutAndADousedPhoneGoesGreyAndEachSparksOnceForASecond) {
    // Stages 2 and 4 are the bulb and the phone in the table of looks above.
    for (const int escenario : {2, 4}) {
        SCOPED_TRACE(escenario);
        Partida p = nivel_de_fuego(escenario);
        sin_temporizadores(p);
        auto [prop, cubo] = en_juego(p);
        p.h.step(3);
        EXPECT_EQ(p.h.game->particles.count(), 0u) << "lit bulbs and phones burn without flames";
        cubo->hspeed = 5;
        cubo->on_collision(*prop);
        if (escenario == 2) {
            EXPECT_EQ(look(p, *prop), "spr_bombilla_lluvia_deco_off");
        } else {
            EXPECT_EQ(prop->image_blend, tb::make_color_rgb(64, 64, 64));
        }
        // The spark is looked for after a step, not straight after the collision.
        p.h.step();
        EXPECT_EQ(p.w().count<game::efecto_electrocutado>(), 1);
        EXPECT_TRUE(p.sono("sfx_electrocutado_shock"));
        EXPECT_EQ(prop->fuego_datta, 1);
        // The spark is seen after the first step, is still there after 59 in all and is gone after
        // 61, which brackets its life of 60 frames. The further 120 would reveal a repeat.
        p.h.step(58);
        EXPECT_TRUE(p.w().any<game::efecto_electrocutado>());
        p.h.step(2);
        EXPECT_FALSE(p.w().any<game::efecto_electrocutado>()) << "gone after 60 frames";
        p.h.step(120);
        EXPECT_FALSE(p.w().any<game::efecto_electrocutado>()) << "and never again";
    }
}

TEST(Fuego, ABucketPutsOutBossThreesFireAtSpeedWithoutASpill) {
    Partida p("Aventura", [](game::Global& g) { g.aventura_cosas_quemandose = 1; });
    sin_temporizadores(p);
    auto* cubo = p.w().spawn<game::objeto_cubo_agua>(400, 300);
    cubo->jugar = 1;
    auto* jefe = p.w().spawn<game::boss3>(440, 300);
    jefe->fuego_on = 1;
    cubo->hspeed = 3, cubo->vspeed = 0;
    // This slow touch must also leave the bucket full, or the faster one below would have nothing
    // to pour.
    cubo->on_collision(*jefe);
    EXPECT_EQ(jefe->fuego_on, 1) << "at 3 or slower nothing happens";
    cubo->hspeed = 4;
    cubo->on_collision(*jefe);
    EXPECT_EQ(jefe->fuego_on, 0);
    EXPECT_EQ(cubo->lleno, 0);
    // The boss's fire draws on the same count as burning props, so putting it out takes the 1 set
    // above down to 0.
    EXPECT_EQ(p.g().aventura_cosas_quemandose, 0);
    EXPECT_FALSE(p.w().any<game::efecto_cubo_derramado>());
}

TEST(Fuego, AFootballDriftingIntoTheGoalSensorScoresWithAWhiteRingAndGoes) {
    Partida p("Aventura", [](game::Global& g) {
        g.aventura_futbol = 1;
        g.aventura_ITrebotadores = 0;
        // The goal count runs downwards: one goal takes it from 2 to 1.
        g.aventura_goles_entrados = 2;
    });
    sin_temporizadores(p);
    p.w().destroy_all<game::porteria>();
    auto* sensor = p.w().spawn<game::ctrl_porteria>(600, 300);
    // The box covers x 590 to 610 and y 240 to 360. At 1 pixel a frame the ball's centre gets from
    // 540 to about 580 in 40 frames, so the ball's own width has to bridge the rest.
    sensor->set_shape(tb::Shape::box(-10, -60, 10, 60));
    auto* balon = p.w().spawn<game::objeto_rebotador>(540, 300);
    // The handle is kept because the ball is destroyed on scoring, after which `balon` must not be
    // read.
    const tb::Handle h = balon->id();
    balon->jugar = 1, balon->hspeed = 1, balon->vspeed = 0.5;
    // Emptied first so that the front particle read at the end dates from after this point. The
    // count is asserted before that read because `front()` needs at least one element.
    p.h.game->particles.clear();
    ASSERT_TRUE(p.h.run_until(40, [&] { return !p.w().exists(h); }));
    EXPECT_EQ(p.g().aventura_goles_entrados, 1);
    ASSERT_GT(p.h.game->particles.count(), 0u);
    EXPECT_EQ(p.h.game->particles.particles().front().tint, tb::c_white);
}

} // namespace
