// The level controller: the mode table, the countdown, the campaign content, the spawn
// timers and the interruption cycle, and a scripted battle's state trail.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "game/arena/boss1.hpp"
#include "game/arena/campana.hpp"
#include "game/arena/interrupciones.hpp"
#include "game/arena/paredes.hpp"
#include "game/fight/seams.hpp"
#include "tests/game/fight/match_fixture.hpp"

namespace {

using tbtest::Partida;

// One row of the mode table: the role in a LAN match (0 or 1), whether there is a second
// combatant, where player 1 starts, the lives, and which timers must be armed at Go. Timer 3 comes
// last, after timer 8.
struct FilaModo {
    const char* modo;
    int cliente;
    bool dos;
    double p1x, p1y;
    int vidas1, vidas2;
    bool t0, t1, t2, t8, t3;
};

// Checks the state right after the match is built, then the timers once Go is reached. In a LAN
// battle the client has none of the listed timers running, the host has all but timers 0 and 3,
// and the time trials have just timer 3.
TEST(Controlador, EachModeSetsItsCombatantsLivesAndTimersAtGo) {
    // clang-format off
    const FilaModo filas[] = {
        {"2J-Combate-Offline", 0, true,  720, 320, 7, 7, true,  true,  true,  true,  false},
        {"2J-Combate-CPU",     0, true,  720, 320, 7, 7, true,  true,  true,  true,  false},
        {"2J-Combate-Online",  0, true,  720, 320, 7, 7, false, true,  true,  true,  false},
        {"2J-Combate-Online",  1, true,  720, 320, 7, 7, false, false, false, false, false},
        {"1J-Contrareloj",     0, false, 536, 320, 0, 0, false, false, false, false, true},
        {"2J-Contrareloj",     0, false, 536, 320, 0, 0, false, false, false, false, true},
    };
    // clang-format on
    for (const FilaModo& f : filas) {
        SCOPED_TRACE(testing::Message() << f.modo << " role " << f.cliente);
        // The globals are filled in here, before the match exists, because the controller takes
        // its mode, role and names from them.
        Partida p(f.modo, [&](game::Global& g) {
            g.servidor_cliente_online = f.cliente;
            g.cuenta_nombre = "yo";
            g.online_nombre_rival = "Client";
        });
        game::CTRL_nivel& c = p.ctrl();
        ASSERT_NE(p.p1(), nullptr);
        EXPECT_EQ(p.p1()->x, f.p1x);
        EXPECT_EQ(p.p1()->y, f.p1y);
        EXPECT_EQ(p.p2() != nullptr, f.dos);
        if (f.dos) {
            // Player 2 mirrors player 1 across the arena: 1072 - 720 = 352.
            EXPECT_EQ(p.p2()->x, 1072 - 720);
        }
        EXPECT_EQ(c.vidas1, f.vidas1);
        EXPECT_EQ(c.vidas2, f.vidas2);
        EXPECT_EQ(c.maxvidas1, f.vidas1);
        EXPECT_EQ(p.w().count<game::borde_pantalla_solido>(), 2);
        EXPECT_EQ(p.w().any<game::online_play_controller>(),
                  std::string_view(f.modo) == "2J-Combate-Online");
        p.hasta_go();
        // The delays are random, so each is checked against a range that excludes its upper end. A
        // stopped timer holds -1 and falls outside all of them, which lets one comparison cover
        // both armed and stopped.
        const auto en = [](int t, int lo, int hi) { return t >= lo && t < hi; };
        EXPECT_EQ(en(c.alarm[0], 299, 539), f.t0);
        EXPECT_EQ(en(c.alarm[1], 299, 539), f.t1);
        EXPECT_EQ(en(c.alarm[2], 599, 839), f.t2);
        EXPECT_EQ(en(c.alarm[8], 1799, 2039), f.t8);
        // Timer 3 has no random part: at Go it is one frame from firing.
        EXPECT_EQ(c.alarm[3] == 1, f.t3);
        if (std::string_view(f.modo) == "2J-Combate-Online") {
            // The host's name goes first on both machines, so the client puts its rival in `name1`
            // and itself in `name2`.
            EXPECT_EQ(c.name1, f.cliente ? "Client" : "yo");
            EXPECT_EQ(c.name2, f.cliente ? "yo" : "Client");
            EXPECT_EQ(c.recordar_ctrls_P1, 1) << "no hints in a LAN battle";
        } else {
            // Outside a LAN battle the name comes from the character's own file, not from the
            // account.
            EXPECT_EQ(c.name1, p.p1()->archivo->nombre);
        }
    }
}

// The extra hard mode lowers the starting lives but not the maximum, so the two have to be kept
// apart.
TEST(Controlador, ExtraHardCpuBattleStartsWithTwoOfSevenLives) {
    Partida p("2J-Combate-CPU", [](game::Global& g) { g.hard_extra_mode = 1; });
    EXPECT_EQ(p.ctrl().vidas1, 2);
    EXPECT_EQ(p.ctrl().maxvidas1, 7);
}

TEST(Controlador, CountsDownThreeTwoOneGoWithItsSounds) {
    // The stage select leaves the battle theme (0) as the match music.
    Partida p("2J-Combate-Offline", [](game::Global& g) { g.cancion_sonando_actual = 0; });
    // Absolute frames at which `ready` changes: the first at 60, then one each 45 frames. It
    // starts at 4 and passes through 3, 2, 1 and 0 to reach -1 at frame 240.
    const int ticks[] = {60, 105, 150, 195, 240};
    int ready = 4;
    for (int t : ticks) {
        // Stops on the first frame where the value differs, so the frame number read next is that
        // of the change itself.
        ASSERT_TRUE(p.h.run_until(300, [&] { return p.ctrl().ready != ready; }));
        EXPECT_EQ(static_cast<int>(p.h.frame()), t) << "ready " << ready - 1;
        ready = p.ctrl().ready;
    }
    EXPECT_EQ(ready, -1);
    EXPECT_TRUE(p.sono("sfx_race1"));
    EXPECT_TRUE(p.sono("sfx_race2"));
    EXPECT_TRUE(p.sono("snd_combate")) << "the battle theme at Go";
}

TEST(Controlador, CampaignContentPhoneKeysBossAndFamilyCounts) {
    {
        Partida p("Aventura", [](game::Global& g) { g.aventura_tel_number = 1; });
        EXPECT_EQ(p.w().count<game::objeto_bloque_numeros>(), 10);
        bool ocho = false;
        // The keys are searched by their character because the order in which the world visits
        // them is not part of the check.
        p.w().each<game::objeto_bloque_numeros>([&](game::objeto_bloque_numeros& k) {
            if (k.caracter == "8") ocho = k.x == 916 && k.y == 312;
        });
        EXPECT_TRUE(ocho) << "the digit 8 stands at (916, 312)";
        EXPECT_EQ(p.ctrl().modelo_telefono.size(), 6U);
    }
    {
        Partida p("Aventura", [](game::Global& g) {
            g.aventura_boss = 1;
            g.aventura_vidasP1 = 5;
            g.aventura_vidasP2 = 2;
        });
        const auto* jefe = p.w().first<game::boss1>();
        ASSERT_NE(jefe, nullptr);
        EXPECT_EQ(jefe->x, 536);
        EXPECT_EQ(jefe->y, 150);
        EXPECT_EQ(p.p1()->x, 536);
        EXPECT_EQ(p.p1()->y, 453);
        EXPECT_TRUE(p.w().any<game::barrera_bosses>());
        EXPECT_EQ(p.w().count<game::borde_pantalla_solido2>(), 1);
        // The bottom barrier must not be there on frame 59 and must be there on frame 60. Its
        // arrival also brings the second solid border.
        p.h.step(59);
        EXPECT_FALSE(p.w().any<game::barrera_bosses2>());
        p.h.step();
        EXPECT_TRUE(p.w().any<game::barrera_bosses2>()) << "the bottom barrier 60 frames on";
        EXPECT_EQ(p.w().count<game::borde_pantalla_solido2>(), 2);
    }
    struct Familia {
        const char* que;
        int futbol, incendio, rebotadores, cuenta;
    };
    // The two families start with different shares of their total. Football begins complete, with
    // 4 of 4. Fire begins with half, 6 / 2 = 3, and has room to grow.
    for (const Familia& f : {Familia{"football", 1, 0, 4, 4}, Familia{"fire", 0, 1, 6, 3}}) {
        SCOPED_TRACE(f.que);
        Partida p("Aventura", [&](game::Global& g) {
            g.aventura_futbol = f.futbol;
            g.aventura_incendio = f.incendio;
            g.aventura_ITrebotadores = f.rebotadores;
            // The goals still to reach, as the level table derives them.
            g.aventura_goles_entrados = f.rebotadores - 1;
            g.aventura_cosas_quemandose = f.rebotadores / 2.0;
        });
        EXPECT_EQ(p.w().count<game::objeto_rebotador>(), f.cuenta) << "the goal counts too";
        p.hasta_go();
        p.h.step(2);
        // Two frames after Go timer 0 has added at most one. Fire goes from 3 to min(4, 6) = 4,
        // while football stays at min(5, 4) = 4 because the family is already full.
        EXPECT_EQ(p.w().count<game::objeto_rebotador>(), std::min(f.cuenta + 1, f.rebotadores))
            << "timer 0 tops the family up one at a time";
    }
}

// A WARNING must not kill the timer: if it failed to arm itself again while making nothing, no
// more bombs or spiked balls would come after the match resumes.
TEST(Controlador, TimerOneMakesNothingDuringAWarningButReArms) {
    Partida p("2J-Combate-Offline");
    p.hasta_go();
    game::CTRL_nivel& c = p.ctrl();
    c.warning = 1;
    // The total count of instances is compared, so a new object of whatever type would be noticed.
    const int antes = p.w().instance_count();
    // A timer set to 1 fires on the next step, which spares the test the random wait.
    c.alarm[game::CTRL_nivel::timer_azar] = 1;
    p.h.step();
    EXPECT_EQ(p.w().instance_count(), antes);
    EXPECT_GE(c.alarm[1], 239);
    EXPECT_LT(c.alarm[1], 600);
    c.warning = 0;
    c.alarm[game::CTRL_nivel::timer_azar] = 1;
    p.h.step();
    // The timer picks one of the two at random, so the sum is checked and not either count.
    EXPECT_EQ(p.w().count<game::objeto_bomba>() + p.w().count<game::objeto_bola_pinchos>(), 1);
}

// Follows one full cycle through `warning`: 0 in play, 1 while the WARNING is shown, 2 during the
// interruption, and 0 again after the resume.
TEST(Controlador, TheWarningClearsLooseContentLastsThreeHundredFramesAndTheResumeReArms) {
    Partida p("2J-Combate-Offline");
    p.hasta_go();
    game::CTRL_nivel& c = p.ctrl();
    // Timers 0 to 7 are stopped so that nothing else appears during the 300 frames and upsets the
    // counts. The WARNING timer is number 8 and is started by hand below.
    for (int t = 0; t < 8; ++t)
        c.alarm[t] = -1;
    // These are placed far outside the arena so that the combatants cannot touch them before the
    // WARNING does its clearing.
    p.w().create<game::objeto_rebotador>(-1000, -1000);
    p.w().create<game::objeto_bomba>(-1000, -1000);
    p.w().create<game::objeto_caja_madera>(-1000, -1000);
    p.w().create<game::objeto_bola_pinchos>(-1000, -1000);
    p.w().create<game::item_powerup1>(100, 100);
    p.w().create<game::item_powerup2>(200, 100);
    c.alarm[game::CTRL_nivel::timer_warning] = 1;
    p.h.step();
    EXPECT_EQ(c.warning, 1);
    EXPECT_EQ(c.se_va_a_haber_una_interrupcion1, 1);
    // The bomb and the crate are counted as `objeto_rebotador` too. There were three before the
    // WARNING, and the plain one is gone.
    EXPECT_EQ(p.w().count<game::objeto_rebotador>(), 2) << "the bomb and the crate stay";
    EXPECT_EQ(p.w().count<game::objeto_bomba>(), 1);
    EXPECT_EQ(p.w().count<game::objeto_bola_pinchos>(), 0);
    EXPECT_EQ(p.w().count<game::item_powerup>(), 0);
    // The WARNING is still on after 299 more frames, and the next one ends it.
    p.h.step(299);
    EXPECT_EQ(c.warning, 1);
    p.h.step();
    EXPECT_EQ(c.warning, 2);
    EXPECT_GE(c.ultima_interrupcion, 1);
    EXPECT_LE(c.ultima_interrupcion, 9);
    // The interruption is drawn from 1 to 9, and number 3 begins through its own timer and not as
    // an object. Either sign is accepted, so the test holds for whichever is drawn.
    EXPECT_TRUE(p.w().any<game::interrupcion_base>() ||
                c.alarm[game::CTRL_nivel::timer_cajas_premio] == 1);
    c.reanudar_partida();
    EXPECT_EQ(c.warning, 0);
    EXPECT_EQ(c.se_va_a_haber_una_interrupcion1, 0);
    EXPECT_GE(c.alarm[8], 1800);
    EXPECT_LT(c.alarm[8], 2040);
    // Timers 0 and 1 are set to fire on the very next frame, so content returns at once, while the
    // next WARNING waits at least 1800 frames.
    EXPECT_EQ(c.alarm[0], 1);
    EXPECT_EQ(c.alarm[1], 1);
}

// An interruption that never resumed would leave `warning` at 2 and the match without its normal
// content, so each of the nine is run to its end.
TEST(Controlador, EveryStandInInterruptionEndsByResumingTheMatch) {
    for (int k = 1; k <= 9; ++k) {
        SCOPED_TRACE(k);
        Partida p("2J-Combate-Offline");
        p.hasta_go();
        game::CTRL_nivel& c = p.ctrl();
        // Set by hand to the state that the end of a WARNING leaves, since the interruption is
        // started here without one.
        c.warning = 2;
        if (k == 3)
            c.alarm[game::CTRL_nivel::timer_cajas_premio] = 1;
        else
            game::crear_interrupcion(p.w(), k);
        // Two spare frames cover the one in which it starts and the one in which it resumes the
        // match.
        p.h.step(game::duracion_interrupcion + 2);
        EXPECT_EQ(c.warning, 0);
        EXPECT_FALSE(p.w().any<game::interrupcion_base>());
        // Number 3 is asked for by its own type as well, so that it cannot be left behind
        // unnoticed.
        EXPECT_FALSE(p.w().any<game::interrupcion3>());
    }
}

// When its interruption timer fires, the client enters state 2 like the host but creates nothing.
// Picking one here could give the two machines different interruptions.
TEST(Controlador, TheLanClientPicksNoInterruption) {
    Partida p("2J-Combate-Online", [](game::Global& g) { g.servidor_cliente_online = 1; });
    p.hasta_go();
    game::CTRL_nivel& c = p.ctrl();
    c.alarm[game::CTRL_nivel::timer_interrupcion] = 1;
    p.h.step(3);
    EXPECT_EQ(c.warning, 2);
    EXPECT_FALSE(p.w().any<game::interrupcion_base>());
    EXPECT_FALSE(p.w().any<game::interrupcion3>());
    c.reanudar_partida();
    EXPECT_EQ(c.alarm[8], -1) << "the client starts no WARNING of its own";
}

TEST(Controlador, ABadChallengeTimeCountsAsZero) {
    // A negative time and a NaN must both give zero. The third is a good value, to show that valid
    // times still get through.
    for (const double t : {-5.0, std::nan(""), 7384.0}) {
        Partida p("2J-Contrareloj", [&](game::Global& g) {
            g.sub_modo_juego = "2P_contrareloj_suturno";
            g.reto_puntos_J1_comparar = t;
        });
        const game::CTRL_nivel& c = p.ctrl();
        // NaN is not equal to anything, so it takes the zero branch here along with -5.
        const int esperado = t == 7384.0 ? 7384 : 0;
        // Puts the three parts together again with weights 3600, 60 and 1. For example, 7384 = 2 *
        // 3600 + 3 * 60 + 4.
        EXPECT_EQ(c.mins_p2 * 3600 + c.segs_p2 * 60 + c.mili_p2, esperado);
    }
}

// A scripted battle, run twice from one seed, leaves one state-hash trail.
std::vector<std::uint64_t> rastro() {
    // Each call builds its own match, so nothing is shared between the two runs except what the
    // process itself might keep.
    Partida p("2J-Combate-Offline");
    // The first key goes down at frame 250, after the countdown has ended at 240, so all the input
    // falls within play.
    p.h.script("250 key down Right\n300 key down W\n330 key up Right\n420 key up W\n"
               "500 key down Left\n560 key up Left\n");
    std::vector<std::uint64_t> r;
    // A hash is kept for each frame and not just the last, so two runs that part and meet again
    // still differ. The length leaves time for the WARNING timer to run out, at most 2039 frames
    // after Go, if the match lasts that long.
    for (int i = 0; i < 2400; ++i) {
        p.h.step();
        r.push_back(p.w().state_hash());
    }
    return r;
}

TEST(Controlador, AScriptedBattleGivesOneStateTrailPerSeed) {
    EXPECT_EQ(rastro(), rastro());
}

} // namespace
