// Bosses 1-3 and their arena: the shared boss (name, hits, flash), the barriers, and each
// boss's cycle, hit and puzzle steps on the recording canvas.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "game/arena/boss1.hpp"
#include "game/arena/boss2.hpp"
#include "game/arena/boss3.hpp"
#include "game/arena/paredes.hpp"
#include "tests/game/fight/match_fixture.hpp"

namespace {

using tbtest::Partida;

// Jefe adds these names to the fixture's sounds, and veces() later turns a name back into an id
// through the same table. A boss sound that a test counts or checks therefore has to be listed
// here first.
constexpr std::string_view sonidos_boss[] = {
    "sfx_boss_hurt", "sfx_barrera_golpe", "sfx_moscas", "sfx_fart1",
    "sfx_stomach",   "sfx_diarrea",       "sfx_cadena", "sfx_electrocutado_shock",
    "sfx_hiss",      "snd_boss"};

tbtest::GameOptions con_textos() {
    tbtest::GameOptions o;
    o.texts = true;
    return o;
}

/// A boss level of boss `n` with its level record's lives, every boss sound known.
struct Jefe : Partida {
    // The base class gets the lambda that fills the globals, so boss, lives and language are set
    // as the match is built. The sounds are added afterwards in the body. The boss and the world
    // take n itself, while the stage skin counts from zero: boss 3 uses skin 2.
    explicit Jefe(int n, int idioma = 0)
        : Partida(
              "Aventura",
              [&](game::Global& g) {
                  g.aventura_boss = n;
                  g.aventura_vidasP1 = 5;
                  // The last life is number 0, so 2 stands for three hits: 2 to 1, 1 to 0, and the
                  // third below zero. Tests that want the boss one hit from defeat set vidas2 to
                  // 0.
                  g.aventura_vidasP2 = 2;
                  g.escenario_skin = n - 1;
                  g.aventura_mundo_elegido = n;
                  g.aventura_nivel_elegido = 7;
                  g.idioma = idioma;
              },
              con_textos()) {
        for (std::string_view s : sonidos_boss)
            sonidos.add(std::string(s), 30);
    }
    // Goes through the whole audio log, not just the last frame, so sounds from hits several steps
    // apart add up. A test can compare the total with the number of events it caused.
    int veces(std::string_view nombre) const {
        const tb::SoundId id = sonidos.find(nombre);
        int n = 0;
        for (const auto& p : h.audio.log)
            n += p.sound == id ? 1 : 0;
        return n;
    }
};

TEST(Jefes, NameInBothLanguagesAndTheThirdHitWinsThoughPlayerOneIsOut) {
    // Each line builds its own match and reads the name without a single step, so the name must be
    // set while the match is created. It is stored as the second player's name, since the boss
    // fills that place.
    EXPECT_EQ(Jefe(1, 0).ctrl().name2, "Granjero 2.0");
    EXPECT_EQ(Jefe(1, 1).ctrl().name2, "Farmer 2.0");
    EXPECT_EQ(Jefe(2, 1).ctrl().name2, "Bathman 2.0");
    EXPECT_EQ(Jefe(3, 0).ctrl().name2, "Montañero 2.0");

    Jefe p(1);
    p.hasta_go();
    EXPECT_EQ(p.ctrl().vidas2, 2);
    EXPECT_EQ(p.ctrl().maxvidas2, 2) << "three hearts for the boss";
    auto* jefe = p.w().first<game::boss1>();
    // The hits land on consecutive frames, well inside the 30-frame flash, and all three must
    // still count. Calling golpe directly takes the flash out of the question of whether a hit is
    // accepted.
    for (int golpe = 0; golpe < 3; ++golpe) {
        // Both sides drop below zero lives before the same step is judged. The win expected below
        // fixes the rule for that tie: beating the boss counts even when player 1 is out too.
        if (golpe == 2) p.ctrl().vidas1 = -1; // player 1 out in the same frame
        jefe->golpe(nullptr);
        p.h.step();
    }
    p.h.step(2);
    auto* fin = p.w().first<game::fin_del_juego>();
    ASSERT_NE(fin, nullptr);
    EXPECT_EQ(p.g().aventura_nivel_superado[0][7], 1) << "the level counts as won";
    EXPECT_EQ(p.g().contador_muertes, 10);
    EXPECT_EQ(p.veces("sfx_boss_hurt"), 3);
}

TEST(Jefes, HurtFlashLastsExactlyThirtyFrames) {
    Jefe p(3);
    p.hasta_go();
    auto* jefe = p.w().first<game::boss3>();
    jefe->golpe(nullptr);
    EXPECT_EQ(jefe->hurt, 1);
    // Checks both sides of the limit: the flash must still be on after 29 frames and off after the
    // 30th, so a change of one frame either way fails.
    p.h.step(29);
    EXPECT_EQ(jefe->hurt, 1);
    p.h.step();
    EXPECT_EQ(jefe->hurt, 0);
}

TEST(Jefes, SwayTurnsOncePastFive) {
    Jefe p(1);
    auto* jefe = p.w().first<game::boss1>();
    // Both extremes start at zero, the rest position, and are widened after each step. The peaks
    // of 5.5 and -5.5 show that the sway goes beyond 5 before it turns and is not clamped at the
    // limit.
    double lo = 0, hi = 0;
    for (int i = 0; i < 200; ++i) {
        p.h.step();
        lo = std::min(lo, jefe->mov_brazos);
        hi = std::max(hi, jefe->mov_brazos);
    }
    EXPECT_DOUBLE_EQ(hi, 5.5);
    EXPECT_DOUBLE_EQ(lo, -5.5);
}

TEST(Jefes, BarriersStopAtTheirEdgesWithOneSoundEachAndTheCameraComesBack) {
    Jefe p(1);
    // The shake is read from the x of view 0, so the test supplies one view of 1072 by 603 at the
    // origin. That also makes 0 the position the camera has to come back to.
    p.w().views.assign(1, tb::View{true, 0, 0, 1072, 603});
    auto* arriba = p.w().first<game::barrera_bosses>();
    double min_vista = 0;
    int llegada = -1;
    for (int f = 1; f <= 300; ++f) {
        p.h.step();
        // The camera is back at 0 when the loop ends, so the final state could not show that it
        // shook. Keeping the lowest x over the frames catches the swing to -10.
        min_vista = std::min(min_vista, p.w().views[0].x);
        if (llegada < 0 && arriba->moviendo == 0) llegada = f;
    }
    auto* abajo = p.w().first<game::barrera_bosses2>();
    ASSERT_NE(abajo, nullptr);
    EXPECT_EQ(arriba->x, 0);
    // The second barrier rests at 1072 - 32 = 1040 and the first at 0, so they stop at opposite
    // ends of the view.
    EXPECT_EQ(abajo->x, 1072 - 32);
    EXPECT_EQ(abajo->moviendo, 0);
    // Two sounds for two barriers over 300 frames. A barrier that repeated its sound while resting
    // at the edge would push the count past 2.
    EXPECT_EQ(p.veces("sfx_barrera_golpe"), 2);
    EXPECT_EQ(min_vista, -10) << "the shake starts 10 px to the left";
    EXPECT_EQ(p.w().views[0].x, 0) << "the camera ends where it started";
    EXPECT_EQ(arriba->temblor, 0);
}

TEST(Jefes, AfterTheEndNewProjectilesVanishWhileTheBossAndItsTimersRun) {
    Jefe p(2);
    p.hasta_go();
    // Creating the end object by hand puts the match in its finished state without playing it out.
    // The checks below follow with no step between, so the new projectiles must be gone as soon as
    // create returns.
    p.w().create<game::fin_del_juego>(0, 0);
    EXPECT_FALSE(p.w().exists(p.w().create<game::boss1b>(100, 100)));
    EXPECT_FALSE(p.w().exists(p.w().create<game::boss1c>(0, 0)));
    EXPECT_FALSE(p.w().exists(p.w().create<game::boss2b>(100, 100)));
    auto* jefe = p.w().first<game::boss2>();
    ASSERT_NE(jefe, nullptr);
    // ipinchos counts the flies sent out, as the tape and flies test shows when it reads 8 after
    // the eighth. A higher count 200 frames later proves that the boss's alarms outlive the end of
    // the match.
    const int antes = jefe->ipinchos;
    p.h.step(200);
    EXPECT_GT(jefe->ipinchos, antes) << "its timers keep running";
}

TEST(Jefes, GhostStopsOnEachBodyAndTheShield) {
    for (int n : {1, 2, 3}) {
        Jefe p(n);
        p.hasta_go();
        // For boss 3 the obstacle is a shield placed at a known spot; for the other two it is the
        // boss itself. Both are kept as handles, so the last check can ask whether the obstacle
        // survived the ghost.
        tb::Handle cuerpo =
            n == 3 ? p.w().create<game::boss3b>(536, 150) : p.w().first<game::boss_base>()->id();
        auto* f = p.w().spawn<game::player1_regreso>(536, 330);
        // Unhindered, 6 px a frame for 40 frames would carry the ghost from 330 up to 90. It must
        // still be below 150 + 64 = 214, so passing through the body would show clearly.
        f->vspeed = -6;
        p.h.step(40);
        EXPECT_GT(f->y, 150 + 64) << "boss " << n;
        EXPECT_TRUE(p.w().exists(cuerpo));
    }
}

// ---- boss 1 ------------------------------------------------------------------------------------

TEST(Jefe1, BallsFromFrame61NineInnerFortyDegreesApart) {
    Jefe p(1);
    // This test counts from the first frame of the match, without running to the go signal first.
    // 60 steps give no ball and the 61st gives one, which pins the start to the exact frame.
    p.h.step(60);
    EXPECT_EQ(p.w().count<game::boss1_bola>(), 0);
    p.h.step();
    EXPECT_EQ(p.w().count<game::boss1_bola>(), 1);
    p.h.step(80); // frame 141
    ASSERT_EQ(p.w().count<game::boss1b>(), 9);
    EXPECT_EQ(p.w().count<game::boss1b2>(), 0);
    std::vector<double> angulos;
    p.w().each<game::boss1b>([&](game::boss1b& b) { angulos.push_back(b.angle); });
    // Adding 360 before the remainder keeps the difference positive when the angle wraps: from 0
    // to 320 it gives 0 - 320 + 360 = 40. The loop depends on the balls being visited in the order
    // they were created.
    for (std::size_t i = 1; i < angulos.size(); ++i)
        EXPECT_DOUBLE_EQ(std::fmod(angulos[i - 1] - angulos[i] + 360, 360), 40);
}

TEST(Jefe1, WithOneHitLeftFifteenBallsAndTheFirstFlingTakesAnOuterOne) {
    Jefe p(1);
    // Set before the first step, so the ring is built from the start for a boss with one hit left:
    // the usual nine inner balls and six outer ones, fifteen in all.
    p.ctrl().vidas2 = 0;
    p.h.step(250);
    EXPECT_EQ(p.w().count<game::boss1b>(), 9);
    EXPECT_EQ(p.w().count<game::boss1b2>(), 6);
    auto* jefe = p.w().first<game::boss1>();
    // An alarm of -1 is off and an alarm of 1 goes off in the next step. Silencing the tridents
    // and arming the fling makes the following step throw one ball at a known moment.
    jefe->alarm[game::boss1::timer_tridentes] = -1;
    jefe->alarm[game::boss1::timer_lanzar] = 1;
    p.h.step();
    int lanzadas = 0, exteriores = 0;
    p.w().each<game::boss1_bola>([&](game::boss1_bola& b) {
        // A ball with girar at 0 has left the ring. Visiting the shared base type covers inner and
        // outer balls alike, and is_a then tells which of the flung ones are outer.
        lanzadas += b.girar == 0 ? 1 : 0;
        exteriores += b.girar == 0 && b.is_a(game::boss1b2::kind_info.id) ? 1 : 0;
    });
    EXPECT_EQ(lanzadas, 1);
    EXPECT_EQ(exteriores, 1) << "outer balls go first";
}

TEST(Jefe1, FirstTridentAt301HangsAt65OverThePlayer) {
    Jefe p(1);
    p.h.step(300);
    EXPECT_EQ(p.w().count<game::boss1c>(), 0);
    p.h.step();
    auto* t = p.w().first<game::boss1c>();
    ASSERT_NE(t, nullptr);
    p.p1()->x = 300;
    // With player 1 pinned and stopped at x 300, the trident has a steady target while it comes
    // down to its hanging height.
    p.p1()->hspeed = p.p1()->vspeed = 0;
    p.h.step(20);
    EXPECT_EQ(t->y, 65);
    EXPECT_EQ(t->x, p.p1()->xprevious) << "where player 1 stood at the trident's step";
    EXPECT_EQ(t->seguir, 1);
    // 20 + 30 = 50 frames since the trident was first seen, a little past the 45 it hangs for, so
    // it must have stopped following and begun to fall.
    p.h.step(30);
    EXPECT_EQ(t->seguir, 0) << "it drops after 45 frames";
    EXPECT_GT(t->y, 65);
}

TEST(Jefe1, WithNoTargetNothingFliesAndTheFlingReArms) {
    Jefe p(1);
    p.h.step(150);
    // The player goes first and the ghost second, so a ghost left behind by the player's
    // destruction is removed as well. After that neither possible target remains.
    p.p1()->instance_destroy();
    p.w().destroy_all<game::player1_regreso>();
    auto* jefe = p.w().first<game::boss1>();
    jefe->alarm[game::boss1::timer_tridentes] = -1;
    jefe->alarm[game::boss1::timer_lanzar] = 1;
    p.h.step();
    // With nobody to aim at, the fling tries again 60 frames later. If it were not armed again,
    // the ring would stay unused once a target came back.
    EXPECT_EQ(jefe->alarm[game::boss1::timer_lanzar], 60);
    bool alguna = false;
    p.w().each<game::boss1_bola>([&](game::boss1_bola& b) { alguna |= b.girar == 0; });
    EXPECT_FALSE(alguna);
}

TEST(Jefe1, BlastHurtsOnceArmsNoCycleAndTheNextCycleComesAfterTheBomb) {
    Jefe p(1);
    p.hasta_go();
    auto* jefe = p.w().first<game::boss1>();
    // Remembers the cycle alarm so the test can show that a hit on boss 1 leaves it alone. Boss 2
    // and boss 3 do arm their next cycle from a hit, as their own tests check.
    const int ciclo = jefe->alarm[game::boss_base::timer_ciclo];
    p.w().create<game::efecto_bomba_onda_expansiva>(jefe->x, jefe->y);
    p.h.step();
    EXPECT_EQ(p.ctrl().vidas2, 1);
    EXPECT_EQ(jefe->hurt, 1);
    EXPECT_EQ(jefe->alarm[game::boss_base::timer_ciclo], ciclo) << "boss 1 arms nothing";
    EXPECT_EQ(p.w().count<game::efecto_bomba_onda_expansiva>(), 0);

    // The waiting alarm checks for a bomb each time it goes off. With one in the room it sets
    // itself to 60 again; once the bombs are gone, the next check arms the cycle alarm with 60
    // instead.
    jefe->alarm[game::boss1::timer_esperar_bomba] = 1;
    p.w().create<game::objeto_bomba>(0, 0);
    p.h.step();
    EXPECT_EQ(jefe->alarm[game::boss1::timer_esperar_bomba], 60) << "waits while a bomb is in";
    p.w().destroy_all<game::objeto_bomba>();
    p.h.step(60);
    EXPECT_EQ(jefe->alarm[game::boss_base::timer_ciclo], 60);
}

// ---- boss 2 ------------------------------------------------------------------------------------

TEST(Jefe2, TapeFliesShotsAndTheBuzz) {
    Jefe p(2);
    p.h.step(180);
    EXPECT_FALSE(p.w().any<game::boss2g>());
    // Player 1 is moved away just before the tape appears, so the position expected afterwards can
    // only come from the tape's arrival: the middle of the room, 150 px above the bottom edge.
    p.p1()->x = 100;
    p.p1()->y = 100;
    p.h.step(); // R + 180, R = 1
    auto* cinta = p.w().first<game::boss2g>();
    ASSERT_NE(cinta, nullptr);
    EXPECT_TRUE(p.w().exists(cinta->barrera));
    EXPECT_EQ(p.p1()->x, 536);
    EXPECT_EQ(p.p1()->y, 603 - 150);
    // The first fly comes at R + 300 and the rest 40 frames apart, so the eighth is at 300 + 7 *
    // 40 = 580. With the 181 frames already run, this step ends on that frame.
    p.h.step(120 + 7 * 40); // the eighth fly at R + 580
    EXPECT_EQ(p.w().first<game::boss2>()->ipinchos, 8);
    EXPECT_TRUE(p.h.audio.is_playing(p.sonidos.find("sfx_moscas")));
    p.h.step(40);
    EXPECT_FALSE(p.h.audio.is_playing(p.sonidos.find("sfx_moscas"))) << "off 40 after the last";
}

TEST(Jefe2, FourteenShotsOrFortyTwoWithOneHitLeft) {
    for (const auto& [vidas, disparos] : {std::pair{2, 14}, std::pair{0, 42}}) {
        Jefe p(2);
        // Plenty of lives keep player 1 in the match, so that the shots cannot end it before the
        // volley is complete.
        p.ctrl().vidas1 = 99;
        p.ctrl().vidas2 = vidas;
        auto* jefe = p.w().first<game::boss2>();
        p.h.step(2);
        jefe->alarm[game::boss2::timer_moscas] = -1;
        jefe->alarm[game::boss2::timer_cinta] = -1;
        jefe->alarm[game::boss2::timer_disparos] = 1;
        // Shots may disappear while others are still coming, and their slots may be used again.
        // Storing slot and generation together counts each shot once, however many are alive at a
        // time.
        std::set<std::pair<std::uint32_t, std::uint32_t>> vistos;
        // The flood alarm being armed marks the end of the volley. The limit of 1000 frames stops
        // the loop if that never happens.
        for (int f = 0; f < 1000 && jefe->alarm[game::boss2::timer_riada] < 0; ++f) {
            p.h.step();
            p.w().each<game::boss2b>([&](game::boss2b& b) {
                vistos.insert({b.id().slot, b.id().gen});
            });
        }
        EXPECT_EQ(static_cast<int>(vistos.size()), disparos);
        // The sound count is 14 in both cases. At 42 shots that makes three per round, 14 * 3, of
        // which one is heard and two are silent side shots.
        EXPECT_EQ(p.veces("sfx_fart1"), 14) << "side shots make no sound";
    }
}

TEST(Jefe2, FloodDirtiesAndTakesTheTapeSwarmHitFlushesThirtyOneLater) {
    Jefe p(2);
    p.ctrl().vidas1 = 99;
    auto* jefe = p.w().first<game::boss2>();
    // The tape arrives on frame 181, so after 200 frames it is there for the flood to remove.
    p.h.step(200);
    ASSERT_TRUE(p.w().any<game::boss2g>());
    jefe->alarm[game::boss2::timer_moscas] = -1;
    jefe->alarm[game::boss2::timer_riada] = 1;
    p.h.step();
    ASSERT_TRUE(p.w().any<game::boss2c>());
    EXPECT_TRUE(p.sono("sfx_diarrea"));
    ASSERT_TRUE(p.h.run_until(300, [&] { return jefe->sucio == 1; }));
    EXPECT_FALSE(p.w().any<game::boss2g>()) << "the flood washes the tape away";
    EXPECT_EQ(p.w().count<game::borde_pantalla_solido2>(), 2) << "and its bar";

    // A swarm on the boss: the hit, the flush 31 frames later, the next cycle 180 after it.
    jefe->alarm[game::boss2::timer_enjambre] = -1;
    p.w().create<game::boss2e>(jefe->x, jefe->y);
    p.h.step();
    EXPECT_EQ(p.ctrl().vidas2, 1);
    EXPECT_FALSE(p.w().any<game::boss2e>());
    // The hit came in the step before, so these 30 frames must pass without a flush and the next
    // one brings it, 31 after the hit.
    p.h.step(30);
    EXPECT_FALSE(p.w().any<game::boss2f>());
    p.h.step();
    EXPECT_TRUE(p.w().any<game::boss2f>()) << "the flush 31 frames after the hit";
    EXPECT_EQ(jefe->alarm[game::boss_base::timer_ciclo], 180);
    ASSERT_TRUE(p.h.run_until(200, [&] { return jefe->sucio == 0; })) << "the flush cleans";
}

TEST(Jefe2, NoHitFlushesSixHundredAfterTheSwarm) {
    Jefe p(2);
    auto* jefe = p.w().first<game::boss2>();
    p.h.step(2);
    // Turns off the boss's twelve alarms so that the swarm armed next is the sole attack running.
    // The flush can then come from nothing but the swarm's own time running out.
    for (int t = 0; t < 12; ++t)
        jefe->alarm[t] = -1;
    jefe->alarm[game::boss2::timer_enjambre] = 1;
    p.h.step();
    ASSERT_TRUE(p.w().any<game::boss2e>());
    p.w().first<game::boss2e>()->y = 2000; // far away: no hit
    p.w().first<game::boss2e>()->x = 2000;
    p.h.step(599);
    EXPECT_FALSE(p.w().any<game::boss2f>());
    p.h.step();
    EXPECT_TRUE(p.w().any<game::boss2f>());
    EXPECT_FALSE(p.w().any<game::boss2e>());
    EXPECT_FALSE(p.h.audio.is_playing(p.sonidos.find("sfx_moscas")));
}

// ---- boss 3 ------------------------------------------------------------------------------------

TEST(Jefe3, RockSpotsFollowTheOffsets) {
    Jefe p(3);
    p.ctrl().vidas1 = 99;
    std::vector<double> ds;
    auto* jefe = p.w().first<game::boss3>();
    for (int f = 0; f < 1000; ++f) {
        const int antes = jefe->itridentes;
        p.h.step();
        // A change in the wave counter marks the frame a wave was created. The offset has to be
        // read in that same frame, while its first rock still has x exactly -64. If no rock
        // matched, the recorded value would stay at 1e9 and the comparison would fail.
        if (jefe->itridentes != antes) {
            // The new wave has not moved yet: its first rock stands at (-64, d).
            double d = 1e9;
            p.w().each<game::boss3c>([&](game::boss3c& r) {
                if (r.x == -64) d = std::min(d, r.y);
            });
            ds.push_back(d);
        }
    }
    // Each offset is the last plus 120, wrapped at 300: 0, 120, 240, then 360 becomes 60, then
    // 180, then 300 becomes 0. The sixth wave is there to show the sequence starting over.
    const std::vector<double> esperado{0, 120, 240, 60, 180, 0};
    EXPECT_EQ(ds, esperado);
}

TEST(Jefe3, BlastOnTheShieldRemovesBothAndAStandingShieldMeansANewCycle) {
    Jefe p(3);
    p.h.step(62);
    auto* escudo = p.w().first<game::boss3b>();
    ASSERT_NE(escudo, nullptr);
    // The blast is placed 60 px to the side of the shield's centre, so touching the shield is
    // enough and an exact hit is not required.
    p.w().create<game::efecto_bomba_onda_expansiva>(escudo->x + 60, escudo->y);
    p.h.step();
    EXPECT_FALSE(p.w().any<game::boss3b>());
    EXPECT_FALSE(p.w().any<game::efecto_bomba_onda_expansiva>());

    Jefe q(3);
    q.h.step(62);
    auto* jefe = q.w().first<game::boss3>();
    jefe->alarm[game::boss3::timer_olas] = -1;
    jefe->alarm[game::boss3::timer_esperar_bomba] = 1;
    q.h.step();
    EXPECT_EQ(jefe->alarm[game::boss_base::timer_ciclo], 60) << "bomb gone, shield up";
    q.p1()->x = 200;
    q.p1()->y = 300;
    // Runs past the 60-frame cycle alarm and the 60 frames after which a cycle brings its shield.
    // With one still standing, that cycle must neither add a second nor carry player 1 from where
    // the test put him.
    q.h.step(61 + 60);
    EXPECT_EQ(q.w().count<game::boss3b>(), 1) << "no second shield";
    EXPECT_EQ(q.p1()->x, 200) << "player 1 not moved";
}

TEST(Jefe3, BucketAboveThreePutsTheFireOutAndTheBulbComes241Later) {
    // The two speeds sit on either side of the limit. Exactly 3 must do nothing and 3.1 must put
    // the fire out, so the comparison is strictly greater than 3.
    for (double v : {3.0, 3.1}) {
        Jefe p(3);
        p.hasta_go();
        auto* jefe = p.w().first<game::boss3>();
        for (int t = 0; t < 12; ++t)
            jefe->alarm[t] = -1;
        jefe->alarm[game::boss3::timer_cubo] = 1;
        p.h.step();
        auto* cubo = p.w().first<game::objeto_cubo_agua>();
        ASSERT_NE(cubo, nullptr);
        p.h.step(); // placed
        // After its first step the bucket is put 90 px below the boss and sent straight up, so 20
        // frames at about 3 px cover some 60 px and bring it into contact.
        cubo->x = jefe->x;
        cubo->y = jefe->y + 90;
        cubo->hspeed = 0;
        cubo->vspeed = -v;
        p.h.step(20);
        if (v == 3.0) {
            EXPECT_EQ(jefe->fuego_on, 1) << "3 px a frame does nothing";
            continue;
        }
        EXPECT_EQ(jefe->fuego_on, 0);
        EXPECT_FALSE(p.w().any<game::objeto_cubo_agua>());
        EXPECT_TRUE(p.w().any<game::efecto_gota>());
        // The splash happens on some frame within the 20 just run, so the time left is read from
        // the alarm instead of being assumed. Stepping exactly that many frames lands on the
        // moment the bulb alarm is set to 1.
        const int quedan = jefe->alarm[game::boss3::timer_fin_cubo];
        EXPECT_GT(quedan, 200);
        p.h.step(quedan);
        EXPECT_EQ(jefe->alarm[game::boss3::timer_bombilla], 1);
        p.h.step();
        bool bombilla = false;
        p.w().each<game::objeto_rebotador>([&](game::objeto_rebotador& r) {
            bombilla |= r.sprite_index == p.h.game->sprite("spr_bombilla_lluvia_deco");
        });
        EXPECT_TRUE(bombilla);
    }
}

TEST(Jefe3, BulbHitsOnlyAWetBossThenGlowAndANewShieldNextCycle) {
    Jefe p(3);
    p.hasta_go();
    auto* jefe = p.w().first<game::boss3>();
    // The old shield is cleared away, so the shield found at the end of the test must be a new
    // one.
    p.w().destroy_all<game::boss3b>();
    for (int t = 0; t < 12; ++t)
        jefe->alarm[t] = -1;
    auto bombilla = [&] {
        auto* r = p.w().spawn<game::objeto_rebotador>(jefe->x, jefe->y);
        r->sprite_index = p.h.game->sprite("spr_bombilla_lluvia_deco");
        r->jugar = 1;
        return r->id();
    };
    // The dry bulb touches a boss that is still burning. It is neither used up nor able to hurt,
    // which is why its handle can still be resolved afterwards to remove it before the wet case.
    const tb::Handle seca = bombilla();
    p.h.step();
    EXPECT_EQ(p.ctrl().vidas2, 2) << "a lit boss takes no hit";
    p.w().get(seca)->instance_destroy();
    jefe->fuego_on = 0;
    // Arms the bulb's time-out by hand so the test can see that a hit cancels it. Left running, it
    // would go off in the middle of the next cycle.
    jefe->alarm[game::boss3::timer_fin_bombilla] = 300;
    (void)bombilla();
    p.h.step();
    EXPECT_EQ(p.ctrl().vidas2, 1);
    EXPECT_TRUE(p.sono("sfx_electrocutado_shock"));
    EXPECT_EQ(jefe->electrocutado, 1);
    EXPECT_EQ(jefe->alarm[game::boss3::timer_fin_bombilla], -1) << "no time-out left behind";
    EXPECT_EQ(jefe->alarm[game::boss_base::timer_ciclo], 90);
    p.h.step(90);
    EXPECT_EQ(jefe->electrocutado, 0);
    EXPECT_EQ(jefe->fuego_on, 1);
    p.h.step(60);
    EXPECT_TRUE(p.w().any<game::boss3b>()) << "a new shield 60 into the next cycle";
}

TEST(Jefe3, RocksGoOncePastTheEdge) {
    Jefe p(3);
    auto* a = p.w().spawn<game::boss3c>(1072 + 60, 100);
    auto* b = p.w().spawn<game::boss3c2>(-60, 100);
    auto* c = p.w().spawn<game::boss3c>(300, 603 + 60);
    // Handles are taken before stepping because the rocks free themselves, and a pointer kept
    // across that would dangle. All three start 60 px outside an edge, survive or fall there by
    // their own motion, and are gone after four frames.
    const tb::Handle ha = a->id(), hb = b->id(), hc = c->id();
    p.h.step(2);
    EXPECT_TRUE(p.w().exists(ha));
    EXPECT_TRUE(p.w().exists(hb));
    p.h.step(2);
    EXPECT_FALSE(p.w().exists(ha));
    EXPECT_FALSE(p.w().exists(hb));
    EXPECT_FALSE(p.w().exists(hc));
}

} // namespace
