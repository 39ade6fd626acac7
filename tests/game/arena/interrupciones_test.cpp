// The nine versus interruptions: how each ends and hands the match back, the giant object's
// looks, the coin rush's prize, the reels' stop and payout, the laser's harmless warm-up and
// speed schedule, the quiz's question and verdict, the tug's pulls, the rocket's turn, the
// fireworks' cap, the curse's pass and strike, and what the LAN client runs.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/maths.hpp"
#include "game/arena/efectos.hpp"
#include "game/arena/interrupciones.hpp"
#include "tests/game/fight/match_fixture.hpp"

namespace {

using tbtest::Partida;

/// A battle past its countdown with every controller timer stopped and `warning` 2, as when an
/// interruption has just been created.
struct Interrupcion {
    // The mode string picks the kind of battle, and `ajustes` is handed to Partida to change the
    // globals. The LAN tests use it to set servidor_cliente_online and so run as the client.
    explicit Interrupcion(std::string modo = "2J-Combate-Offline",
                          const std::function<void(game::Global&)>& ajustes = {})
        : p(std::move(modo), ajustes) {
        // sonidos() looks names up in this same bank, so a sound has to be registered here before
        // a test can count it.
        for (std::string_view s : {"sfx_right_answer", "sfx_wrong_answer", "sfx_ruleta",
                                   "sfx_laser1", "sfx_laser2", "sfx_tiktok", "sfx_curse2",
                                   "sfx_chicken_cry_gigantic", "sfx_ascensorito_gigantesito"})
            p.sonidos.add(std::string(s), 30);
        // The countdown is played out first and the timers are stopped after it, so nothing armed
        // along the way survives. A test that wants one timer sets it to 1 afterwards, which makes
        // it fire on the next step.
        p.hasta_go();
        for (int t = 0; t < 11; ++t)
            c().alarm[t] = -1;
        // Nothing here creates an interruption; the test does that. The tests then take the fall
        // of `warning` from 2 to 0 as the sign that the match was handed back.
        c().warning = 2;
    }
    game::CTRL_nivel& c() const { return p.ctrl(); }
    tb::World& w() const { return p.w(); }
    /// Keeps a combatant still at a place (its own steering would move it otherwise).
    static void sujetar(game::player_model* q, double x, double y) {
        // This holds for one step at most, so a test that needs a combatant in place calls it
        // again before each step. The speeds are cleared too, or the step would carry the body
        // away from the point just set.
        q->x = x;
        q->y = y;
        q->hspeed = q->vspeed = 0;
    }
    int sonidos(std::string_view nombre) const {
        // The log goes back to the start of the battle, so a test that counts the sounds of one
        // moment clears it first.
        int n = 0;
        for (const auto& e : p.h.audio.log)
            n += e.sound == p.sonidos.find(nombre);
        return n;
    }
    Partida p;
};

// ---- the end and the resume --------------------------------------------------------------------

TEST(Interrupciones, EachEndsOnItsFrameAndHandsTheMatchBack) {
    struct Fila {
        int k;
        int fin; // the frame its resume runs, counted from its creation; 0: only bounded
        std::function<void(Interrupcion&)> preparar;
    };
    // Nobody collects coins in this test. Removing them stands in for that, so the rush can finish
    // inside the bound.
    const auto sin_monedas = [](Interrupcion& s) { s.w().destroy_all<game::coin>(); };
    // Row 6 breaks player 1 at once, so the tug is decided straight away and resumes 6 frames
    // later instead of waiting for pulls.
    const std::vector<Fila> filas{
        {1, 467, {}}, {2, 0, sin_monedas},
        {3, 0, {}},   {4, 1230, {}},
        {5, 730, {}}, {6, 6, [](Interrupcion& s) { s.p.p1()->despedazarse = 1; }},
        {7, 901, {}}, {8, 0, {}},
        {9, 921, {}},
    };
    for (const Fila& f : filas) {
        SCOPED_TRACE(f.k);
        Interrupcion s;
        if (f.k == 3) {
            // The reels come from the controller's own timer, not from crear_interrupcion. This
            // step is not counted in `frames`, which does no harm because row 3 has no exact
            // length to compare.
            s.c().alarm[game::CTRL_nivel::timer_cajas_premio] = 1;
            s.p.h.step();
            // Both reels slowed right down: they stop at once and pay out 120 frames later.
            s.w().each<game::interrupcion3>([](game::interrupcion3& r) { r.vel = 1; });
        } else {
            game::crear_interrupcion(s.w(), f.k);
        }
        // Rows written with {} hold an empty std::function, and calling one would throw.
        if (f.preparar) f.preparar(s);
        int frames = 0;
        // The limit turns an interruption that fails to resume into a failed check below instead
        // of an endless loop.
        while (s.c().warning != 0 && frames < 3000) {
            s.p.h.step();
            ++frames;
        }
        if (f.fin != 0) {
            EXPECT_EQ(frames, f.fin);
        }
        EXPECT_LT(frames, 3000);
        EXPECT_EQ(s.c().warning, 0);
        // The loop stops on the very frame `warning` falls, so these two are read before they
        // count down. They were -1 at the start, hence the 1 can only come from the resume.
        EXPECT_EQ(s.c().alarm[0], 1);
        EXPECT_EQ(s.c().alarm[1], 1);
        // The delay is checked as a range of 240 values, 600 to 839 here and 1800 to 2039 for the
        // next WARNING, because the resume does not give one fixed number.
        EXPECT_GE(s.c().alarm[2], 600);
        EXPECT_LT(s.c().alarm[2], 840);
        EXPECT_GE(s.c().alarm[8], 1800);
        EXPECT_LT(s.c().alarm[8], 2040);
        EXPECT_EQ(s.c().se_va_a_haber_una_interrupcion1, 0);
        EXPECT_EQ(s.c().warning_rectangle, tb::no_surface);
        s.p.h.step(60); // the laser's companions and the fireworks go on their next frames
        EXPECT_FALSE(game::hay_interrupcion(s.w()));
        EXPECT_FALSE(s.w().any<game::interrupcion4c>());
        EXPECT_FALSE(s.w().any<game::interrupcion6b>());
    }
}

// In the campaign a level flag starts the interruption, with no WARNING before it, so its end must
// leave the versus timers alone.
TEST(Interrupciones, TheCampaignCrossAndQuizStartAtGoAndEndWithoutResuming) {
    for (int k : {4, 5}) {
        SCOPED_TRACE(k);
        // The conditional yields a reference to one of the two flags, and the 1 is stored in that
        // one: the cross for 4, the quiz for 5.
        Partida p("Aventura", [&](game::Global& g) {
            (k == 4 ? g.aventura_XdeFuego : g.aventura_spawn_pizarra_matematica) = 1;
        });
        p.hasta_go();
        EXPECT_TRUE(game::hay_interrupcion(p.w()));
        game::CTRL_nivel& c = p.ctrl();
        for (int t = 0; t < 11; ++t)
            c.alarm[t] = -1;
        // 1300 frames is longer than either lasts in a battle, 1230 for the cross and 730 for the
        // quiz. With the timers at -1, any other value afterwards would have been set by the
        // ending.
        p.h.step(1300);
        EXPECT_FALSE(game::hay_interrupcion(p.w()));
        EXPECT_EQ(c.alarm[8], -1) << "no WARNING follows in the campaign";
        EXPECT_EQ(c.alarm[0], -1);
    }
}

// ---- 1 and 2 -----------------------------------------------------------------------------------

TEST(Interrupciones, TheGiantObjectTakesTheStagesLookColumnAndCry) {
    for (int skin = 0; skin < 8; ++skin) {
        SCOPED_TRACE(skin);
        Interrupcion s;
        // The stage has to be set before the spawn: the sprite, speed and scale are checked
        // straight after it, with no step in between.
        s.p.g().escenario_skin = skin;
        const game::AspectoGigante& a = game::aspecto_gigante(skin);
        auto* g = s.w().spawn<game::interrupcion1>(0, 0);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->sprite_index, s.p.h.game->sprite(a.sprite));
        EXPECT_EQ(g->image_speed, a.image_speed);
        EXPECT_EQ(g->image_xscale, 6);
        EXPECT_TRUE(g->x == 160 || g->x == 340 || g->x == 520 || g->x == 740) << g->x;
        EXPECT_TRUE(g->is_a(game::objeto_mortal::kind_info.id));
        s.p.h.step(30);
        // The angle is compared with the stage's own `gira`, so this covers both the objects that
        // spin and those that must stay upright.
        EXPECT_EQ(g->image_angle != 0, a.gira);
        EXPECT_EQ(g->grito, 1) << "past y -400 after 26 frames";
    }
    // Stages 4 and 6 share one cry although the loop treats them as separate looks.
    EXPECT_EQ(game::aspecto_gigante(4).grito, game::aspecto_gigante(6).grito);
    EXPECT_EQ(game::aspecto_gigante(7).sprite, "spr_ascensor_gigantesquisimo");
    EXPECT_EQ(game::aspecto_gigante(99).sprite, "spr_gallina_deco")
        << "a bad stage takes the farm's";
}

TEST(Interrupciones, TheCoinRushGivesTheRingToTheRicherOnlyAndKeepsOneRingBody) {
    // `powerup1` is what player 1 already holds: 0 nothing, 1 the ring, 2 the confusion. The 5 to
    // 2 row makes the prize replace another power, and the 6 to 0 row gives a ring to someone who
    // already wears one.
    struct Caso {
        int a1, a2, powerup1;
        int ganador; // 0 nobody, 1 player 1, 2 player 2
    };
    for (const Caso& k : {Caso{3, 3, 0, 0}, Caso{5, 2, 2, 1}, Caso{1, 4, 0, 2}, Caso{6, 0, 1, 1}}) {
        SCOPED_TRACE(std::to_string(k.a1) + " vs " + std::to_string(k.a2));
        Interrupcion s;
        auto* r = s.w().spawn<game::interrupcion2>(0, 0);
        const int monedas = s.w().count<game::coin>();
        EXPECT_TRUE(monedas == 13 || monedas == 15 || monedas == 18 || monedas == 20) << monedas;
        // With the coins gone the rush can end. The savings are written after this, so the totals
        // compared are exactly those of the row.
        s.w().destroy_all<game::coin>();
        auto* p1 = s.p.p1();
        if (k.powerup1 == 1) p1->dar_anillo();
        if (k.powerup1 == 2) p1->dar_confusion();
        p1->ahorros = k.a1;
        s.p.p2()->ahorros = k.a2;
        // Cleared here so that the counts below take in the verdict's sounds and nothing from the
        // countdown or the setup.
        s.p.h.audio.log.clear();
        ASSERT_TRUE(s.p.h.run_until(500, [&] { return s.c().warning == 0; }));
        (void)r;
        const int ganados = s.w().count<game::bloque_colision_powerup1>();
        if (k.ganador == 0) {
            EXPECT_EQ(ganados, 0);
            EXPECT_EQ(s.sonidos("sfx_right_answer"), 2) << "a tie shows two circles";
        } else {
            // The cast gives both arms of the conditional the same pointer type.
            game::player_model* g =
                k.ganador == 1 ? static_cast<game::player_model*>(s.p.p1()) : s.p.p2();
            EXPECT_EQ(g->powerup, 1);
            EXPECT_GE(g->tiempo_powerup, 599) << "restarted at 600, counting down since";
            // In the last row player 1 had a ring body before winning. A count of 2 would mean
            // that the old body was left behind beside the new one.
            EXPECT_EQ(ganados, 1) << "one ring body, whatever it held";
            EXPECT_EQ(s.sonidos("sfx_right_answer"), 1);
            EXPECT_EQ(s.sonidos("sfx_wrong_answer"), 1);
        }
    }
}

TEST(Interrupciones, ALanCoinRushMakesTenCoinsWhateverTheCapLetsThrough) {
    tb::Random r(1, 1);
    // The number asked for is fixed at 10 in this mode, while the offline rush above may make 13,
    // 15, 18 or 20.
    EXPECT_EQ(game::monedas_de_la_fiebre("2J-Combate-Online", r), 10);
    Interrupcion s("2J-Combate-Online");
    s.w().create<game::interrupcion2>(0, 0);
    // Only bounds can be checked, because the limit on LAN objects may refuse some of the ten.
    EXPECT_GT(s.w().count<game::coin>(), 0);
    EXPECT_LE(s.w().count<game::coin>(), 10);
}

// ---- 3: reels ----------------------------------------------------------------------------------

TEST(Interrupciones, AReelStopsOnlyOnceItsPictureIsNearlyCentred) {
    struct Caso {
        double vel;
        int i;
        int frames; // frames of scrolling until it stops
    };
    // At speed 1 the start decides the wait: from -10 it takes 7 frames and from -4 only 1, so six
    // units nearer means six frames fewer. The -1 marks the reel that must not stop.
    for (const Caso& k : {Caso{1.1, 50, 1}, Caso{1, -10, 7}, Caso{1.2, 0, -1}, Caso{1, -4, 1}}) {
        SCOPED_TRACE(std::to_string(k.vel) + " at " + std::to_string(k.i));
        Interrupcion s;
        auto* r = s.w().spawn<game::interrupcion3>(268, 100);
        r->vel = k.vel;
        r->i = k.i;
        int n = 0;
        // avanzar() is called directly and the world is not stepped, so the payout timer is not
        // counted down and still reads its full 120 below. The limit of 20 ends the case that
        // keeps spinning.
        while (r->vel != 0 && n < 20) {
            r->avanzar();
            ++n;
        }
        if (k.frames < 0) {
            EXPECT_NE(r->vel, 0) << "1.2 never stops without slowing";
        } else {
            EXPECT_EQ(n, k.frames);
            // A stopped reel is snapped to 0, so its picture ends exactly centred even though it
            // stopped a little short or past.
            EXPECT_EQ(r->i, 0);
            EXPECT_EQ(r->alarm[game::interrupcion3::timer_pago], 120);
        }
    }
}

TEST(Interrupciones, OnlyTheFirstTouchClaimsAReelAndOneClaimantGetsOneRing) {
    Interrupcion s;
    auto* a = s.w().spawn<game::interrupcion3>(268, 100);
    auto* b = s.w().spawn<game::interrupcion3>(804, 100);
    auto* p1 = s.p.p1();
    auto* p2 = s.p.p2();
    // The knock is twice the toucher's speed, reversed: 3 gives -6. Player 2 comes at -5, so a
    // second claim would change `decax` visibly.
    p1->hspeed = 3;
    a->on_collision(*p1);
    const double knock = a->decax;
    p2->hspeed = -5;
    a->on_collision(*p2);
    EXPECT_EQ(a->amigo, p1->id());
    EXPECT_EQ(a->decax, knock);
    EXPECT_EQ(knock, -6);
    // Player 1 now owns both reels, and both will show the ring. Two payouts to one claimant must
    // still leave a single ring body.
    b->on_collision(*p1);
    for (auto* r : {a, b}) {
        // The reels are forced to a stopped state with picture 1 and a payout due on the next
        // step, which skips the scrolling.
        r->k = 1;
        r->vel = 0;
        r->alarm[game::interrupcion3::timer_pago] = 1;
    }
    s.p.h.step(3);
    EXPECT_EQ(p1->powerup, 1);
    EXPECT_EQ(s.w().count<game::bloque_colision_powerup1>(), 1);
    EXPECT_EQ(s.c().warning, 0) << "the second reel to pay out resumes";
}

TEST(Interrupciones, SpikeBallReelsShowerTwentyOrSevenInALanBattle) {
    for (const char* modo : {"2J-Combate-Offline", "2J-Combate-Online"}) {
        Interrupcion s(modo);
        auto* r = s.w().spawn<game::interrupcion3>(268, 100);
        // Picture 0 is the one that pays out in spike balls. The reel has no claimant here, and
        // the shower falls all the same.
        r->k = 0;
        r->vel = 0;
        r->alarm[game::interrupcion3::timer_pago] = 1;
        s.p.h.step();
        // The LAN battle gets the smaller shower, 7 instead of 20, because each ball also counts
        // against the limit on shared objects.
        EXPECT_EQ(s.w().count<game::objeto_bola_pinchos>(), game::bolas_del_premio(modo));
    }
    EXPECT_EQ(game::bolas_del_premio("2J-Combate-Online"), 7);
}

// ---- 4: laser ----------------------------------------------------------------------------------

TEST(Interrupciones, TheLaserIsHarmlessForItsFirst138FramesAndDeadlyFromThe139th) {
    Interrupcion s;
    auto* l = s.w().spawn<game::interrupcion4>(0, 0);
    auto* p1 = s.p.p1();
    // The middle of the 1072 by 603 room, where the beams cross. A player held here would be hit
    // as soon as the cross became live.
    const double cx = 536, cy = 301.5;
    for (int f = 1; f <= 138; ++f) {
        Interrupcion::sujetar(p1, cx, cy);
        s.p.h.step();
        ASSERT_EQ(p1->despedazarse, 0) << f;
        // During the warm-up the cross is parked at `laser_espera`, away from the player, so there
        // is nothing in the room to collide with.
        ASSERT_EQ(l->x, game::laser_espera) << f;
    }
    Interrupcion::sujetar(p1, cx, cy);
    s.p.h.step();
    EXPECT_EQ(l->app2, 1);
    // On frame 139 both parts of the cross must arrive together. The hit is read one step later,
    // with the player held in place again.
    EXPECT_EQ(l->x, cx);
    EXPECT_EQ(s.w().first<game::interrupcion4b>()->x, cx);
    Interrupcion::sujetar(p1, cx, cy);
    s.p.h.step();
    EXPECT_EQ(p1->despedazarse, 1);
    // The safe spots sit between the beams, 200 px out.
    s.w().each<game::interrupcion4c>([&](game::interrupcion4c& q) {
        EXPECT_NEAR(std::hypot(q.x - cx, q.y - cy), 200, 1e-6);
        // `dir` is the spot's offset from the cross's angle. Checking their sum shows that the
        // spots turn with the beams and do not stay where they were made.
        const double d = tb::point_direction(cx, cy, q.x, q.y);
        EXPECT_NEAR(std::fabs(tb::angle_difference(d, l->angulo + q.dir)), 0, 1e-6);
    });
}

TEST(Interrupciones, TheLaserSpeedStaysWithinItsRangeAndReversesOnlyAtItsSlowest) {
    Interrupcion s;
    auto* l = s.w().spawn<game::interrupcion4>(0, 0);
    l->alarm[game::interrupcion4::timer_fin] = -1; // a long run of the schedule alone
    int sentido = l->rot_direction, vueltas = 0;
    for (int f = 0; f < 20000; ++f) {
        s.p.h.step();
        ASSERT_GE(l->rot_speed, 0.5);
        ASSERT_LE(l->rot_speed, 2);
        if (l->rot_direction != sentido) {
            // The speed is read on the same frame the direction flips, so a reversal at any speed
            // above the minimum fails at once.
            ASSERT_EQ(l->rot_speed, 0.5) << f;
            sentido = l->rot_direction;
            ++vueltas;
        }
    }
    // Without at least one reversal the check inside the loop would never have run and the test
    // would prove nothing.
    EXPECT_GT(vueltas, 0);
}

TEST(Interrupciones, RotationsTravelModThreeSixty) {
    Interrupcion s;
    auto* l = s.w().spawn<game::interrupcion4>(0, 0);
    l->angulo = -5;
    // -5 + 360 = 355, so a cross that has turned below zero still sends a value from 0 to 359.
    EXPECT_EQ(l->extra_a_enviar(), 355);
    l->aplicar_extra(355);
    EXPECT_EQ(l->angulo, 355);
}

// ---- 5: quiz -----------------------------------------------------------------------------------

TEST(Interrupciones, TheClashRepairLeavesTheRightResultInOneCircle) {
    // `hazar` is the right circle, counted from 1, and `real` its result. A wrong circle equal to
    // `real` goes up by one: with 7 in circle 3, {7, 3, 7, 7} becomes {8, 3, 7, 8}. The two 8s may
    // stay, as both are wrong.
    struct Caso {
        std::array<int, 4> sol;
        int hazar, real;
        std::array<int, 4> reparado;
    };
    for (const Caso& k : {
             Caso{{7, 7, 3, 4}, 1, 7, {7, 8, 3, 4}},
             Caso{{7, 3, 7, 7}, 3, 7, {8, 3, 7, 8}},
             Caso{{2, 2, 9, 5}, 3, 9, {2, 2, 9, 5}}, // two wrong circles may match
             Caso{{1, 2, 3, 100}, 4, 100, {1, 2, 3, 100}},
         }) {
        std::array<int, 4> s = k.sol;
        // The repair works in place, so it is given a copy and the row stays as written.
        game::reparar_choques(s, k.hazar, k.real);
        EXPECT_EQ(s, k.reparado);
    }
}

TEST(Interrupciones, ASmallQuestionIsHeldBackOutsideLanBattlesOnly) {
    // The fields are the right circle, the operation and the two operands. Operation 0 is a sum
    // and 1 a subtraction, so `resta` reads 12 - 4.
    const game::Pregunta suma{1, 0, 3, 4}, resta{1, 1, 12, 4};
    EXPECT_TRUE(game::pregunta_oculta(suma, "2J-Combate-Offline"));
    EXPECT_TRUE(game::pregunta_oculta(suma, "Aventura"));
    EXPECT_FALSE(game::pregunta_oculta(suma, "2J-Combate-Online"));
    // The subtraction is shown even outside a LAN battle, so the mode alone does not hide a
    // question.
    EXPECT_FALSE(game::pregunta_oculta(resta, "2J-Combate-CPU"));
    EXPECT_EQ(game::texto_pregunta(resta), "12 - 4\n= ???");
}

TEST(Interrupciones, TheVerdictFallsOnFrame600AndSparesWhoeverIsWithin100Px) {
    Interrupcion s;
    auto* q = s.w().spawn<game::interrupcion5>(0, 0);
    const auto [cx, cy] = game::centro_circulo(q->hazar, 1072, 603);
    // Measuring toward the middle keeps both players inside the room whichever circle is the right
    // one.
    const double hacia = cx < 536 ? 1 : -1; // toward the room's middle
    for (int f = 1; f <= 600; ++f) {
        // Player 1 stands exactly on the limit and player 2 half a pixel beyond it, so the pair
        // shows that 100 itself is still spared.
        Interrupcion::sujetar(s.p.p1(), cx + hacia * 100, cy);
        Interrupcion::sujetar(s.p.p2(), cx + hacia * 100.5, cy);
        s.p.h.step();
        if (f == 1) {
            // The clock is in seconds at 60 frames each: 600 frames are 10 seconds, and just after
            // the first frame it still rounds up to 10.
            EXPECT_EQ(std::ceil(q->time), 10);
        }
        if (f < 600) {
            ASSERT_EQ(q->kill, 0) << f;
        }
    }
    EXPECT_EQ(q->kill, 1);
    EXPECT_TRUE(s.w().any<game::flash>());
    EXPECT_EQ(s.p.p1()->despedazarse, 0);
    EXPECT_EQ(s.p.p2()->despedazarse, 1);
    // `hazar` counts from 1 and `vis` from 0. The sum below then proves that the three wrong
    // circles were hidden.
    EXPECT_EQ(q->vis[static_cast<std::size_t>(q->hazar - 1)], 1);
    EXPECT_EQ(q->vis[0] + q->vis[1] + q->vis[2] + q->vis[3], 1);
}

TEST(Interrupciones, ALanClientRebuildsItsQuestionFromGoodExtrasOnly) {
    Interrupcion s("2J-Combate-Online", [](game::Global& g) { g.servidor_cliente_online = 1; });
    auto* q = s.w().spawn<game::interrupcion5>(0, 0);
    struct Caso {
        game::Pregunta enviada;
        std::string texto;
        int resultado;
    };
    // Each question goes through the packing and back, and the client must work out the result by
    // itself: 17 - 5 puts 12 in circle 2, as the result is not sent.
    for (const Caso& k :
         {Caso{{2, 1, 17, 5}, "17 - 5\n= ???", 12}, Caso{{4, 1, 19, 9}, "19 - 9\n= ???", 10},
          Caso{{1, 2, 10, 10}, "10 x 10\n= ???", 100}}) {
        q->aplicar_extra(game::empaquetar_pregunta(k.enviada));
        EXPECT_EQ(q->texto, k.texto);
        EXPECT_EQ(q->sol_real, k.resultado);
        EXPECT_EQ(q->sol[static_cast<std::size_t>(k.enviada.hazar - 1)], k.resultado);
        EXPECT_EQ(q->hazar, k.enviada.hazar);
    }
    // This valid question also sets the state that the bad values below must leave untouched.
    q->aplicar_extra(3525); // 3 x 1024 + 1 x 256 + 12 x 16 + 5: 12 - 5 in circle 3
    EXPECT_EQ(q->texto, "12 - 5\n= ???");
    EXPECT_EQ(q->hazar, 3);
    // By the same sum, 100 is below 1024 and so names circle 0, the second names operation 3 when
    // the known ones are 0 to 2, the third has 15 and 0 as operands, and the last names circle 5
    // of four.
    for (std::uint16_t mala : {std::uint16_t{100}, std::uint16_t{3 * 1024 + 3 * 256},
                               std::uint16_t{1024 + 15 * 16}, std::uint16_t{5 * 1024}}) {
        q->aplicar_extra(mala);
        EXPECT_EQ(q->texto, "12 - 5\n= ???") << mala << " is ignored";
    }
}

// ---- 6: tug of war -----------------------------------------------------------------------------

TEST(Interrupciones, ThePullRuleMovesTheRopeTowardThePullerWhoIsNotBehind) {
    struct Caso {
        int n1, n2;        // counts before this check (player 2's, player 1's)
        bool tira2, tira1; // who pulls now
        int cambio;
    };
    // Player 2's pulls count as negative and player 1's as positive. At 4 to 4 a pull by player 2
    // gives -10, while at 16 to 10 it gives -15.
    for (const Caso& k : {
             Caso{3, 4, true, false, 0},   // behind: counts but moves nothing
             Caso{4, 4, true, false, -10}, // level
             Caso{4, 4, false, true, 10}, Caso{16, 10, true, false, -15}, // a count above 15
             Caso{5, 5, true, true, 0}, // equal double pulls cancel
         }) {
        // The weights depend on the counts alone. Who is pulling now is applied afterwards, which
        // is why two level pulls add up to 0.
        const game::Pesos w = game::pesos_tirones(k.n1, k.n2);
        EXPECT_EQ(game::cambio_tirones(k.tira2, k.tira1, w.beneficia1, w.beneficia2), k.cambio)
            << k.n1 << " vs " << k.n2;
    }
    EXPECT_EQ(game::cambio_tirones(true, false, 0, 0), 0) << "the first frame's weights are 0";
}

TEST(Interrupciones, AHeldKeyNeverPullsAndEachReleaseArmsOnePull) {
    Interrupcion s;
    auto* t = s.w().spawn<game::interrupcion6>(0, 0);
    auto* p1 = s.p.p1();
    s.p.mantener("Right", 1, 40);
    s.p.h.step(39);
    // `nclicks2` and `rel2` belong to player 1, who stands on the right, and the ones numbered 1
    // to player 2.
    EXPECT_EQ(t->nclicks2, 0);
    // Released: armed, and taken at the first check that finds it pushed past its anchor.
    for (int f = 0; f < 6; ++f) {
        s.p.h.step();
        // The anchor is three quarters of the room, 804, moved by the rope's `ventaja`. The place
        // is written after each step, so the next check finds the player 5 px past it whatever the
        // steering did.
        p1->x = 3 * 1072 / 4.0 + t->ventaja + 5;
    }
    EXPECT_EQ(t->nclicks2, 1) << "one release, one pull";
    EXPECT_TRUE(s.w().any<game::gotas_sudor>()) << "the puller sweats";
    // The pull uses up the arming, so the remaining frames past the anchor add nothing until
    // another release.
    EXPECT_EQ(t->rel2, 0);
}

TEST(Interrupciones, OnAndroidATouchReleasedOnEachHalfArmsThatSidesPull) {
    // Partida is used directly because the Interrupcion fixture has no way to choose a platform.
    tbtest::GameOptions o;
    o.platform = tb::io::Platform::Android;
    Partida p("2J-Combate-Offline", {}, o);
    p.hasta_go();
    auto* t = p.w().spawn<game::interrupcion6>(0, 0);
    t->turno = 3; // waiting: the arming alone is seen
    // Without this the timer would take `turno` out of its waiting state, and a pull could use up
    // the arming before it is read.
    t->alarm[game::interrupcion6::timer_volver] = -1;
    // Script entries use absolute frame numbers, so they are worked out from the current frame,
    // which is already past the countdown.
    const int f = static_cast<int>(p.h.frame());
    const std::string d = std::to_string(f + 1), u = std::to_string(f + 2);
    // An `up` carries no position, so the side has to come from the touch itself: 900 is right of
    // the middle at 536 and 100 is left of it. The second touch goes down on the frame the first
    // is lifted.
    p.h.script(d + " touch 0 down 900 300\n" + u + " touch 0 up\n" + u + " touch 1 down 100 300\n" +
               std::to_string(f + 3) + " touch 1 up\n");
    // Two steps reach the first release while the second finger is still down, so a touch that is
    // merely held must not have armed player 2.
    p.h.step(2);
    EXPECT_EQ(t->rel2, 1) << "the right half arms player 1";
    EXPECT_EQ(t->rel1, 0);
    p.h.step();
    EXPECT_EQ(t->rel1, 1) << "the second touch, on the left half, arms player 2";
}

TEST(Interrupciones, AGhostComesBackCagedWithItsLivesWhenTheTugStarts) {
    Interrupcion s;
    // Destroying the player makes the ghost appear during the next step. The lives are read after
    // that, so they already include whatever this death cost.
    s.p.p2()->instance_destroy();
    s.p.h.step();
    ASSERT_TRUE(s.w().any<game::player2_regreso>());
    const int vidas = s.c().vidas2;
    // The tug needs two bodies to pull, so creating it must replace the ghost with a real player 2
    // at once, before any step, at a quarter of the room: 1072 / 4 = 268.
    s.w().create<game::interrupcion6>(0, 0);
    ASSERT_NE(s.p.p2(), nullptr);
    EXPECT_FALSE(s.w().any<game::player2_regreso>());
    EXPECT_EQ(s.c().vidas2, vidas);
    EXPECT_EQ(s.p.p2()->x, 1072 / 4.0);
    EXPECT_EQ(s.w().count<game::interrupcion6b>(), 8);
}

// ---- 7, 8, 9 -----------------------------------------------------------------------------------

TEST(Interrupciones, TheRocketTurnsTheLongWayAndReAimsWhileBothAreGhosts) {
    double a = 10;
    // Going down through 0 would take only 20 degrees. The turn goes up instead, in steps of 5, so
    // 10 becomes 15.
    a = game::interrupcion7::girar_hacia(a, 350);
    EXPECT_EQ(a, 15) << "up, through 180, never across 0";
    // Near the aim it swings within 5 degrees of it.
    EXPECT_EQ(game::interrupcion7::girar_hacia(352, 350), 352);
    // The step is not cut short at the aim: 348 goes to 353, past 350.
    EXPECT_EQ(game::interrupcion7::girar_hacia(348, 350), 353);

    Interrupcion s;
    auto* r = s.w().spawn<game::interrupcion7>(0, 0);
    ASSERT_NE(r, nullptr);
    // 96 px outside the room, above it or below it: 603 + 96 = 699. From above it starts at speed
    // 1 and from below at 0.5.
    EXPECT_TRUE(r->y == -96 || r->y == 699);
    EXPECT_NEAR(std::hypot(r->hspeed, r->vspeed), r->y < 0 ? 1 : 0.5, 1e-9);
    // With both players gone there is nobody to aim at. The aiming timer must go on running, and
    // the other one must stay unarmed.
    s.p.p1()->instance_destroy();
    s.p.p2()->instance_destroy();
    s.p.h.step(60);
    EXPECT_EQ(r->alarm[game::interrupcion7::timer_apuntar], 10);
    EXPECT_EQ(r->alarm[game::interrupcion7::timer_prueba], -1);
}

TEST(Interrupciones, AtMostSixFireworksAndNoneAfter600Frames) {
    Interrupcion s;
    s.w().create<game::interrupcion8>(0, 0);
    int maximo = 0;
    for (int f = 1; f <= 700; ++f) {
        // Fireworks also burn out, so the count may fall at any time. A rise across one step is
        // what betrays a launch.
        const int antes = s.w().count<game::interrupcion8b>();
        s.p.h.step();
        const int ahora = s.w().count<game::interrupcion8b>();
        maximo = std::max(maximo, ahora);
        if (f < 10 || f > 600) {
            ASSERT_LE(ahora, antes) << "a launch on frame " << f;
        }
    }
    EXPECT_LE(maximo, game::max_fuegos);
    // The upper limit alone would also pass if nothing were ever launched.
    EXPECT_GT(maximo, 1);
}

TEST(Interrupciones, TheCursePassesOnlyAfterItsGraceAndNeverBackByItsHolder) {
    Interrupcion s;
    auto* m = s.w().spawn<game::interrupcion9>(0, 0);
    auto* p1 = s.p.p1();
    auto* p2 = s.p.p2();
    // The first touch gives the curse its holder and starts the blinking, during which it cannot
    // change hands.
    m->on_collision(*p1);
    EXPECT_EQ(m->objetivo, p1->id());
    m->on_collision(*p2);
    EXPECT_EQ(m->objetivo, p1->id()) << "blinking: no pass";
    s.p.h.step(60);
    EXPECT_EQ(m->parpadeo, 0);
    m->on_collision(*p1);
    EXPECT_EQ(m->objetivo, p1->id());
    // If the holder's own touch restarted the blinking, the grace would be renewed by mere contact
    // and the pass to player 2 just below would be refused.
    EXPECT_EQ(m->parpadeo, 0) << "its own holder's touch passes nothing";
    m->on_collision(*p2);
    EXPECT_EQ(m->objetivo, p2->id());
}

TEST(Interrupciones, AnUntouchedCurseStrikesNobodyOnFrame901) {
    Interrupcion s;
    auto* m = s.w().spawn<game::interrupcion9>(0, 0);
    // All the players are removed, since a chance touch would give the curse a target.
    s.w().destroy_all<game::player_model>(); // nobody to touch it
    s.p.h.step();
    EXPECT_EQ(std::max(0.0, std::ceil(m->time)), 15);
    // 1 + 899 = 900 frames, which is the full 15 seconds. The clock already shows 0 here, but the
    // strike waits for one more frame.
    s.p.h.step(899);
    EXPECT_EQ(std::max(0.0, std::ceil(m->time)), 0);
    EXPECT_EQ(m->finish, 0);
    s.p.h.step();
    EXPECT_EQ(m->finish, 1);
    // The strike falls on frame 901 and an untouched curse resumes on 921, so 25 frames cover the
    // 20 in between.
    ASSERT_TRUE(s.p.h.run_until(25, [&] { return s.c().warning == 0; }));
}

// ---- the LAN client ----------------------------------------------------------------------------

TEST(Interrupciones, TheLanClientRunsNoHostOnlyStepAndBreaksNobody) {
    Interrupcion s("2J-Combate-Online", [](game::Global& g) { g.servidor_cliente_online = 1; });
    s.w().create<game::interrupcion2>(0, 0);
    EXPECT_EQ(s.w().count<game::coin>(), 0) << "the host's coins arrive by the registry";
    // The rest arrive as the client's copies of the host's objects.
    game::registro_partida(s.w())->creando_copia = true;
    auto* l = s.w().spawn<game::interrupcion4>(0, 0);
    // The client does not turn the cross by itself, so after ten steps with nothing received the
    // angle must be exactly the one it was created with.
    const double a = l->angulo;
    s.p.h.step(10);
    EXPECT_EQ(l->angulo, a) << "the client's cross follows the host's angle only";
    EXPECT_EQ(l->alarm[game::interrupcion4::timer_fin], -1);
    auto* q = s.w().spawn<game::interrupcion5>(0, 0);
    // One frame is left on the clock, so the next step brings the verdict. The client reaches it,
    // but breaking a player is left to the host.
    q->frames_restantes = 1;
    s.p.h.step();
    EXPECT_EQ(q->kill, 1);
    EXPECT_EQ(s.p.p1()->despedazarse + s.p.p2()->despedazarse, 0);
    auto* t = s.w().spawn<game::interrupcion6>(0, 0);
    t->aplicar_extra(game::empaquetar_ventaja(-40));
    EXPECT_EQ(t->ventaja, -40);
    // Half the room is 536, so -40 is accepted and -4000 is not. A refused value leaves the rope
    // where it was.
    t->aplicar_extra(game::empaquetar_ventaja(-4000));
    EXPECT_EQ(t->ventaja, -40) << "past half the room is ignored";
    auto* r = s.w().spawn<game::interrupcion3>(268, 100);
    r->aplicar_extra(2);
    EXPECT_EQ(r->k, 2);
    // The reel's pictures go from 0 to 2, so 3 is refused and the earlier picture stays.
    r->aplicar_extra(3);
    EXPECT_EQ(r->k, 2);
}

TEST(Interrupciones, OnTheLanClientTheFirstCoinToArriveMakesTheRush) {
    Interrupcion s("2J-Combate-Online", [](game::Global& g) { g.servidor_cliente_online = 1; });
    game::registro_partida(s.w())->creando_copia = true;
    // A purse with something in it shows that the start of the rush empties it: the 4 must be 0
    // once the first coin has arrived.
    s.p.p1()->ahorros = 4;
    s.w().create<game::coin>(300, 300);
    EXPECT_EQ(s.w().count<game::interrupcion2>(), 1);
    EXPECT_EQ(s.p.p1()->ahorros, 0);
    // The second coin finds a rush already running and must not start another, which would empty
    // the purses again in mid-collection.
    s.w().create<game::coin>(400, 300);
    EXPECT_EQ(s.w().count<game::interrupcion2>(), 1);
    EXPECT_EQ(s.w().count<game::coin>(), 2) << "the client's rush makes no coins of its own";
}

TEST(Interrupciones, TheLanClientDropsTheWarningWhenTheHostsFlagFalls) {
    Interrupcion s("2J-Combate-Online", [](game::Global& g) { g.servidor_cliente_online = 1; });
    game::CTRL_nivel& c = s.c();
    c.warning = 3;
    // A raised flag changes nothing on the client; the fall to 0 is what ends the warning.
    c.bandera_interrupcion_del_host(1);
    EXPECT_EQ(c.warning, 3);
    c.bandera_interrupcion_del_host(0);
    EXPECT_EQ(c.warning, 0);
    EXPECT_EQ(c.warning_rectangle, tb::no_surface);
    // The same value may come again, so a second 0 must be harmless.
    c.bandera_interrupcion_del_host(0);
    EXPECT_EQ(c.warning, 0);
    EXPECT_EQ(c.alarm[8], -1) << "the client starts no WARNING of its own";
}

TEST(Interrupciones, OneTheRegistryRefusesHandsTheMatchBackAtOnce) {
    for (int k : {1, 4, 5, 6, 7, 9}) {
        SCOPED_TRACE(k);
        Interrupcion s("2J-Combate-Online");
        // The loop goes one past the limit, so the next shared object is certain to be refused.
        // The fillers sit far outside the room, where they touch nobody.
        while (s.w().instance_count() <= game::cap_objetos_lan)
            s.w().create<game::objeto_mortal>(-5000, -5000); // a full room
        // The refused object will never run the ending that normally resumes the match. Unless the
        // creation itself hands it back, `warning` would stay at 2 for good.
        game::crear_interrupcion(s.w(), k);
        EXPECT_FALSE(game::hay_interrupcion(s.w()));
        EXPECT_EQ(s.c().warning, 0);
        EXPECT_GE(s.c().alarm[8], 1800) << "the next WARNING is due";
    }
    Interrupcion s("2J-Combate-Online");
    while (s.w().instance_count() <= game::cap_objetos_lan)
        s.w().create<game::objeto_mortal>(-5000, -5000);
    // The reels are made by this timer and there are two of them, so the case where both are
    // refused is checked apart from the loop.
    s.c().alarm[game::CTRL_nivel::timer_cajas_premio] = 1;
    s.p.h.step();
    EXPECT_FALSE(s.w().any<game::interrupcion3>());
    EXPECT_EQ(s.c().warning, 0) << "neither reel is left";
}

// ---- a battle through all nine -----------------------------------------------------------------

TEST(Interrupciones, ACpuBattleGoesThroughEachOfTheNineAndPlaysOn) {
    // One battle is kept for all nine rounds, so anything an interruption leaves behind would
    // upset the next one.
    Partida p("2J-Combate-CPU");
    p.hasta_go();
    game::CTRL_nivel& c = p.ctrl();
    for (int k = 1; k <= 9; ++k) {
        SCOPED_TRACE(k);
        // This replaces the draw, so the order is fixed and `ultima_interrupcion` can be compared
        // with `k` below.
        c.interrupcion_forzada = k;
        c.alarm[game::CTRL_nivel::timer_warning] = 1; // the WARNING at once
        ASSERT_TRUE(p.h.run_until(400, [&] { return c.warning == 2; }));
        p.h.step(2);
        EXPECT_EQ(c.ultima_interrupcion, k);
        // Nobody plays in this test: collect the coins and slow the reels for them.
        p.w().destroy_all<game::coin>();
        p.w().each<game::interrupcion3>([](game::interrupcion3& r) { r.vel = 1; });
        ASSERT_TRUE(p.h.run_until(2500, [&] {
            // The coins are removed on each check as well, so any that appear later cannot hold up
            // the end of the rush.
            p.w().destroy_all<game::coin>();
            return c.warning == 0;
        }));
        ASSERT_TRUE(p.h.run_until(60, [&] { return !game::hay_interrupcion(p.w()); }));
        // The timer restarts at 1800 or more, but up to 60 frames may have passed while the last
        // pieces left, so the limit is set lower, at 1700.
        EXPECT_GE(c.alarm[game::CTRL_nivel::timer_warning], 1700);
        p.h.step(5);
        EXPECT_GT(p.w().count<game::objeto_rebotador>(), 0) << "the top-ups came back";
    }
}

TEST(Interrupciones, TheCpuReachesTheRightCircleAndASafeSpot) {
    for (int k : {5, 4}) {
        SCOPED_TRACE(k);
        Partida p("2J-Combate-CPU");
        p.hasta_go();
        game::CTRL_nivel& c = p.ctrl();
        c.interrupcion_forzada = k;
        c.alarm[game::CTRL_nivel::timer_warning] = 1;
        ASSERT_TRUE(p.h.run_until(400, [&] { return c.warning == 2; }));
        if (k == 5) {
            auto* q = p.w().first<game::interrupcion5>();
            ASSERT_NE(q, nullptr);
            // The verdict falls on frame 600, so 620 leaves a small margin for the steps spent
            // getting here.
            ASSERT_TRUE(p.h.run_until(620, [&] { return q->kill == 1; }));
            ASSERT_NE(p.p2(), nullptr);
            EXPECT_EQ(p.p2()->despedazarse, 0) << "the CPU stood in the right circle";
        } else {
            // Live from frame 139; 300 frames later the CPU still stands between the beams.
            p.h.step(440);
            ASSERT_NE(p.p2(), nullptr);
            EXPECT_EQ(p.p2()->despedazarse, 0);
            // Surviving is not enough, as the CPU might have been lucky. It must also be within 80
            // px of a spot that keeps turning with the cross, so it has to follow it.
            const auto* sitio = p.w().nearest<game::interrupcion4c>(p.p2()->x, p.p2()->y);
            ASSERT_NE(sitio, nullptr);
            EXPECT_LT(tb::point_distance(sitio->x, sitio->y, p.p2()->x, p.p2()->y), 80);
        }
    }
}

} // namespace
