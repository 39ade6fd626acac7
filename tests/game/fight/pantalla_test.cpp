// The match controller's per-frame work: camera, clocks, HUD, goal and lives checks, the
// WARNING banner, and the pause.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/arena/campana.hpp"
#include "game/fight/partida.hpp"
#include "game/fight/pausa.hpp"
#include "tests/game/fight/match_fixture.hpp"

namespace {

using tbtest::Partida;

// The clock tests compare drawn strings such as "Time: 0:10:00", so they ask for the texts.
tbtest::GameOptions con_textos() {
    tbtest::GameOptions o;
    o.texts = true;
    return o;
}

// Looks for one recorded text equal to the whole string, so a partial match does not count.
// Callers clear the canvas before the step they examine, or a text from an earlier frame could
// satisfy the search.
bool dibujado(const Partida& p, const std::string& texto) {
    const auto t = p.h.canvas.texts();
    return std::find(t.begin(), t.end(), texto) != t.end();
}

/// Pictures of a sprite drawn since the canvas was last cleared, by frame, right of `x`.
int imagenes(const Partida& p, std::string_view sprite, int sub, double desde_x) {
    // The position test below is strict, so passing -1 as the limit also counts pictures drawn at
    // x = 0.
    const tb::SpriteId id = p.h.sprites.find(sprite);
    int n = 0;
    for (const auto& c : p.h.canvas.all<tb::cmd::Image>())
        if (c.image.kind == tb::ImageRef::Kind::Sprite && c.image.id == id &&
            c.image.subimg == sub && c.x > desde_x)
            ++n;
    return n;
}

// ---- camera ----

TEST(Camara, ANarrowViewFollowsTheSidesAndAWideOneNeverScrolls) {
    {
        Partida p("2J-Combate-Offline", [](game::Global& g) { g.game_width = 900; });
        p.hasta_go();
        const auto vista_x = [&] { return p.w().views[0].x; };
        struct Caso {
            double x1, x2, vista;
        };
        // The view is centred on the midpoint of the two figures and kept inside the room. With a
        // width of 900, 600 and 400 give 500 - 450 = 50. For 100 and 300 the result would be -250,
        // so it stops at 0; for 1000 and 900 it would be 500, so it stops at 172, which is 1072 -
        // 900.
        for (const Caso& c : {Caso{600, 400, 50}, Caso{100, 300, 0}, Caso{1000, 900, 172}}) {
            p.p1()->x = c.x1;
            p.p2()->x = c.x2;
            p.h.step();
            EXPECT_DOUBLE_EQ(vista_x(), c.vista) << c.x1 << " " << c.x2;
        }
        // A broken combatant's ghost stands in for it.
        p.p1()->instance_destroy();
        // The ghost has to exist before it can be placed, hence a step between breaking player 1
        // and looking for its ghost. The midpoint of 700 and 500 is 600, and 600 - 450 gives the
        // 150 expected below; the tolerance allows for movement during the step.
        p.h.step();
        auto* fantasma = p.w().first<game::player1_regreso>();
        ASSERT_NE(fantasma, nullptr);
        fantasma->x = 700;
        p.p2()->x = 500;
        p.h.step();
        EXPECT_NEAR(vista_x(), 150, 8) << "the midpoint of the ghost and player 2";
    }
    {
        Partida p("2J-Combate-Offline");
        p.hasta_go();
        // The position is compared with its own earlier value, so the test does not depend on
        // where a wide view rests. The figures are then moved far to the right, where the narrow
        // view above would have scrolled to its limit.
        const double antes = p.w().views[0].x;
        p.p1()->x = 1000;
        p.p2()->x = 900;
        p.h.step(3);
        EXPECT_EQ(p.w().views[0].x, antes);
    }
}

// ---- clocks ----

TEST(Relojes, TheTimeTrialClockCountsUpInTheClockForm) {
    // The last field turns sixtieths of a second into twenty-fourths, rounded down: 59 * 24 / 60
    // is 23.6, shown as 23, and 60 gives 24. Despite its name, milisegundos therefore counts
    // frames, not thousandths.
    EXPECT_EQ(game::texto_reloj(0, 9, 59), "0:09:23");
    EXPECT_EQ(game::texto_reloj(1, 0, 0), "1:00:00");
    EXPECT_EQ(game::texto_reloj(0, 9, 60), "0:09:24");
    Partida p("1J-Contrareloj", {}, con_textos());
    p.hasta_go();
    auto& c = p.ctrl();
    EXPECT_EQ(c.milisegundos, 1) << "the first running frame showed 0:00:00";
    c.segundos = 9;
    // The clock is drawn before it advances. The first step shows 9 seconds and 59 frames, then
    // carries over, so 0:10:00 appears only on the second step.
    c.milisegundos = 59;
    p.h.canvas.clear();
    p.h.step();
    EXPECT_TRUE(dibujado(p, "Time: 0:09:23"));
    p.h.canvas.clear();
    p.h.step();
    EXPECT_TRUE(dibujado(p, "Time: 0:10:00"));
    c.minutos = 0;
    c.segundos = 59;
    c.milisegundos = 59;
    // The first step carries 59 seconds and 59 frames into a full minute, and the second counts
    // one frame of the new minute, which leaves milisegundos at 1.
    p.h.step(2);
    EXPECT_EQ(c.minutos, 1);
    EXPECT_EQ(c.segundos, 0);
    EXPECT_EQ(c.milisegundos, 1);
}

TEST(Relojes, ATenSecondLevelShowsItsTimeAndEndsOnFrame601ThenStandsStill) {
    Partida p(
        "Aventura", [](game::Global& g) { g.aventura_tiempo = 10; }, con_textos());
    p.h.canvas.clear();
    p.hasta_go(); // the first frame of the running match has been drawn
    EXPECT_TRUE(dibujado(p, "Time: 0:10:00"));
    p.h.canvas.clear();
    p.h.step();
    // Counting down from 10 seconds borrows a whole second, so the second frame reads 9 seconds
    // and 60 frames. That is why the field shows 24 here, a value the upward clock passes over
    // when it carries.
    EXPECT_TRUE(dibujado(p, "Time: 0:09:24"));
    // The frame drawn inside hasta_go was the first and the step above the second, so 598 more
    // reach frame 600 with the match still open.
    p.h.step(598);
    EXPECT_FALSE(game::fin_existe(p.w())) << "frame 600";
    p.h.step();
    EXPECT_TRUE(game::fin_existe(p.w())) << "frame 601";
    EXPECT_EQ(p.ctrl().segundos + p.ctrl().milisegundos, 0);

    // With the end made the time-trial clock stands still too.
    Partida t("1J-Contrareloj");
    t.hasta_go();
    // The end object is made by hand, so the check concerns only its presence: the clock must stop
    // whatever brought the end about.
    t.w().create<game::fin_del_juego>(0, 0);
    const int ms = t.ctrl().milisegundos;
    t.h.step(5);
    EXPECT_EQ(t.ctrl().milisegundos, ms);
}

// ---- goals and lives ----

TEST(Objetivos, ThePhoneNumberEndsOnAWrongDigitOrTheWholeNumber) {
    struct Caso {
        const char* tecleado;
        bool fin;
        int gana;
    };
    // The typed digits are compared with the model 305123 as a prefix. "3" and "30" agree so far
    // and the match goes on; "31" differs at the second digit and loses at once; only the full
    // number wins.
    for (const Caso& k : {Caso{"3", false, 0}, Caso{"30", false, 0}, Caso{"31", true, 0},
                          Caso{"305123", true, 1}}) {
        SCOPED_TRACE(k.tecleado);
        Partida p("Aventura", [](game::Global& g) { g.aventura_tel_number = 1; });
        p.hasta_go();
        // Both strings are written after the countdown, so the next step judges exactly this pair.
        p.ctrl().modelo_telefono = "305123";
        p.ctrl().numero_telefono = k.tecleado;
        p.h.step();
        // This has to be an assertion that stops the test, because the lookup below is
        // dereferenced and would be null if no end had been made.
        ASSERT_EQ(game::fin_existe(p.w()), k.fin);
        if (k.fin) {
            EXPECT_EQ(p.w().first<game::fin_del_juego>()->aventura_win, k.gana);
        }
    }
}

TEST(Objetivos, LapsEndBeyondSevenEitherWayAndBricksAndBooksWin) {
    struct Caso {
        const char* que;
        int modo, nloops, nlaaps;
        bool fin;
    };
    // The level's mode chooses which counter is judged: 1 reads nloops and 2 reads nlaaps. The
    // sign does not matter but the limit is strict, so -8 and 8 end the match and 7 does not. In
    // the last case nloops is 9, yet mode 2 ignores it.
    for (const Caso& k : {Caso{"vertical -8", 1, -8, 0, true}, Caso{"vertical 7", 1, 7, 0, false},
                          Caso{"horizontal 8", 2, 0, 8, true},
                          Caso{"vertical count in a horizontal level", 2, 9, 0, false}}) {
        SCOPED_TRACE(k.que);
        Partida p("Aventura", [&](game::Global& g) { g.aventura_contar_loops = k.modo; });
        p.hasta_go();
        p.ctrl().nloops = k.nloops;
        p.ctrl().nlaaps = k.nlaaps;
        p.h.canvas.clear();
        p.h.step();
        EXPECT_EQ(game::fin_existe(p.w()), k.fin);
        if (k.fin) {
            EXPECT_EQ(p.w().first<game::fin_del_juego>()->aventura_win, 1);
        }
    }
    for (int libros = 0; libros < 2; ++libros) {
        SCOPED_TRACE(libros ? "books" : "bricks");
        Partida p("Aventura", [&](game::Global& g) {
            // Exactly one of the two goals is on in each pass: libros = 0 asks for bricks and
            // libros = 1 for books.
            g.aventura_ladrillos = 1 - libros;
            g.aventura_estanteria = libros;
        });
        p.hasta_go();
        // A step with the objects still in place shows that the goal is not already met, so the
        // end seen later must come from removing them.
        p.h.step();
        EXPECT_FALSE(game::fin_existe(p.w()));
        if (libros)
            p.w().destroy_all<game::objeto_libro1>();
        else
            p.w().destroy_all<game::objeto_bloque_ladrillos>();
        p.h.step();
        ASSERT_TRUE(game::fin_existe(p.w()));
        EXPECT_EQ(p.w().first<game::fin_del_juego>()->aventura_win, 1) << "the special-win flag";
        EXPECT_EQ(p.g().aventura_flag_victoria_excepcional, 0) << "the end clears it";
    }
}

TEST(Objetivos, TheLivesCheckEndsTheMatchExceptOnTheLanClient) {
    // With servidor_cliente_online at 1 the machine is the client: it neither makes the end nor
    // raises the flag for it, even though its own count has reached -1. With 0 both happen in the
    // same step.
    for (int cliente = 0; cliente < 2; ++cliente) {
        Partida p("2J-Combate-Online",
                  [&](game::Global& g) { g.servidor_cliente_online = cliente; });
        p.hasta_go();
        p.ctrl().vidas1 = -1;
        p.h.step();
        EXPECT_EQ(game::fin_existe(p.w()), cliente == 0);
        EXPECT_EQ(p.ctrl().se_va_a_haber_una_finalizacion1, cliente == 0 ? 1 : 0);
    }
    Partida p("Aventura");
    p.hasta_go();
    EXPECT_EQ(p.ctrl().vidas1, 0);
    p.ctrl().vidas1 = -1; // the only life broke
    p.h.step();
    EXPECT_TRUE(game::fin_existe(p.w()));
}

// ---- HUD ----

TEST(Hud, HeartsShowLivesBonusLivesInYellowAndTheExtraHardCpu) {
    {
        Partida p("Aventura", [](game::Global& g) {
            g.aventura_boss = 1;
            g.aventura_vidasP1 = 5;
            g.aventura_vidasP2 = 2;
            g.bonus_vidas_extra_credits = 1;
        });
        p.hasta_go();
        p.h.canvas.clear();
        p.h.step();
        // Half of the 1072-pixel room. Player 1's hearts are counted to the right of it and the
        // boss's to the left.
        const double mitad = 536;
        // The 9 hearts are the 5 spare lives, the one in play and 3 bonus ones. The bonus hearts
        // use the yellow sprite, so both sprites must be added to get the total.
        EXPECT_EQ(
            imagenes(p, "spr_corazon", 1, mitad) + imagenes(p, "spr_yellow_corazon", 1, mitad), 9);
        EXPECT_EQ(imagenes(p, "spr_yellow_corazon", 1, mitad), 3);
        EXPECT_EQ(imagenes(p, "spr_yellow_corazon", 0, mitad), 3) << "the three leftmost";
        // The helper has only a left limit, so the left half is found by subtraction: all the
        // hearts minus those beyond the middle. The boss has 2 spare lives, which with the one in
        // play makes 3.
        EXPECT_EQ(imagenes(p, "spr_corazon", 1, -1) - imagenes(p, "spr_corazon", 1, mitad), 3)
            << "the boss's three hits at the top left";
    }
    {
        Partida p("2J-Combate-CPU", [](game::Global& g) { g.hard_extra_mode = 1; });
        p.hasta_go();
        p.h.canvas.clear();
        p.h.step();
        // The two sub-images are counted apart because they are not drawn equally often here: 8 of
        // image 1 but only 3 of image 0.
        EXPECT_EQ(imagenes(p, "spr_corazon", 1, 536), 8);
        EXPECT_EQ(imagenes(p, "spr_corazon", 0, 536), 3);
    }
    {
        Partida p("Aventura"); // one player, one life: no hearts at all
        p.hasta_go();
        p.h.canvas.clear();
        p.h.step();
        EXPECT_EQ(imagenes(p, "spr_corazon", 1, -1), 0);
    }
}

// ---- WARNING banner ----

TEST(Banner, TheAlertPulsesTheInterruptionEndsTheBannerAndALostSurfaceIsRebuilt) {
    Partida p("2J-Combate-Offline");
    p.hasta_go();
    auto& c = p.ctrl();
    // An alarm set to 1 fires in the next step, so the banner starts at once and its frames can be
    // counted from a known point.
    c.alarm[game::CTRL_nivel::timer_warning] = 1;
    p.h.step(); // WARNING frame 1
    ASSERT_EQ(c.warning, 1);
    // The log is emptied after the first frame, so any alert found later was played between frame
    // 2 and the frame being checked.
    p.h.audio.log.clear();
    p.h.step(89);
    EXPECT_FALSE(p.sono("sfx_alert")) << "frame 90";
    p.h.step();
    EXPECT_TRUE(p.sono("sfx_alert")) << "frame 91";

    // Lost surface: rebuilt, and its middle is missing for that frame only.
    const auto superficies = [&] {
        int n = 0;
        for (const auto& k : p.h.canvas.all<tb::cmd::Image>())
            if (k.image.kind == tb::ImageRef::Kind::Surface) ++n;
        return n;
    };
    // Freeing the surface from outside imitates a graphics system that drops it. The controller
    // must notice, make another and keep its handle in warning_rectangle; the frame that rebuilds
    // it draws no surface, and the next one draws it again.
    p.h.canvas.surface_free(c.warning_rectangle);
    p.h.canvas.clear();
    p.h.step();
    EXPECT_EQ(superficies(), 0);
    EXPECT_TRUE(p.h.canvas.surface_exists(c.warning_rectangle));
    p.h.canvas.clear();
    p.h.step();
    EXPECT_EQ(superficies(), 1);

    // State 2 runs the banner until it passes 180 once more, then 3.
    ASSERT_TRUE(p.h.run_until(400, [&] { return c.warning == 2; }));
    // Each wait has a frame limit and reports whether its condition was met, so a banner stuck in
    // one state fails the test instead of running on for ever.
    ASSERT_TRUE(p.h.run_until(100, [&] { return c.warning == 3; }));
    // A later WARNING starts past 180, so its alert sounds on its first frame.
    c.reanudar_partida();
    p.h.step();
    c.alarm[game::CTRL_nivel::timer_warning] = 1;
    // Only one frame follows this clearing, so the alert must belong to the new banner's first
    // frame, whereas the first banner reached its alert on frame 91.
    p.h.audio.log.clear();
    p.h.step();
    ASSERT_EQ(c.warning, 1);
    EXPECT_TRUE(p.sono("sfx_alert"));
}

// ---- pause ----

struct ConPausa : Partida {
    explicit ConPausa(std::string modo) : Partida(std::move(modo)) {
        // Leaving through the pause menu enters one of these two rooms, so they must be known to
        // the game before a test clicks the exit.
        h.stand_in_rooms({"rm_menu_aventura2", "rm_titlescreen"});
    }
    // A short press: the key goes down on the next frame and up on the one after, and the two
    // steps play both. It replaces any script still running, including a key being held.
    void pulsar(std::string_view tecla) {
        mantener(tecla, 1, 2);
        h.step(2);
    }
    [[nodiscard]] bool en_pausa() const { return w().any<game::pausa>(); }
};

TEST(Pausa, EverythingStandsStillTheMusicPlaysOnAndContinueResumesExactly) {
    ConPausa p("1J-Contrareloj");
    p.hasta_go();
    p.h.step(30);
    auto& c = p.ctrl();
    const tb::SoundId musica = p.sonidos.find("snd_aventura");
    ASSERT_TRUE(p.h.audio.is_playing(musica));
    game::player1* j = p.p1(); // suspended objects leave the queries
    ASSERT_NE(j, nullptr);
    p.pulsar("M");
    ASSERT_TRUE(p.en_pausa());
    const int ms = c.milisegundos, timer = c.alarm[game::CTRL_nivel::timer_pinchos];
    const double x = j->x;
    // The speed is set while the match is paused. The figure must ignore it for 200 frames and
    // then move by it once play resumes, which shows that its state was kept and not reset.
    j->hspeed = 3;
    p.h.step(200);
    EXPECT_EQ(c.milisegundos, ms);
    EXPECT_EQ(c.alarm[game::CTRL_nivel::timer_pinchos], timer);
    EXPECT_EQ(j->x, x);
    EXPECT_TRUE(p.h.audio.is_playing(musica)) << "the music plays on";
    p.h.click(536, 400); // Continue
    EXPECT_FALSE(p.en_pausa());
    // The click may itself run frames, so the clock is read again after it. From then on one step
    // must add exactly one frame.
    const int tras = c.milisegundos;
    p.h.step();
    EXPECT_EQ(c.milisegundos, tras + 1);
    EXPECT_GT(j->x, x);
}

TEST(Pausa, AHeldKeyReopensItItWorksAfterTheEndAndNeverInALanBattle) {
    {
        ConPausa p("2J-Combate-Offline");
        p.hasta_go();
        p.w().create<game::fin_del_juego>(0, 0);
        // Only the press is scripted, with no release, so Escape is still down when the menu
        // closes and the next frame opens the pause again.
        p.h.script(std::to_string(p.h.frame() + 1) + " key down Escape\n");
        p.h.step(2);
        ASSERT_TRUE(p.en_pausa()) << "after the end too";
        p.h.click(536, 400);
        p.h.step();
        EXPECT_TRUE(p.en_pausa()) << "Escape still held";
    }
    {
        ConPausa p("2J-Combate-Online");
        p.hasta_go();
        // Both keys are tried, since each of them opens the pause in the offline tests.
        p.pulsar("Escape");
        p.pulsar("M");
        EXPECT_FALSE(p.en_pausa());
    }
    {
        // Android's Back comes down and up within one frame: only its release is seen.
        ConPausa p("2J-Combate-CPU");
        p.hasta_go();
        // Press and release share one frame number, so by the time that frame is examined the key
        // is no longer held. A test for a held key would miss it.
        const std::string f = std::to_string(p.h.frame() + 1);
        p.h.script(f + " key down Backspace\n" + f + " key up Backspace\n");
        p.h.step(2);
        EXPECT_TRUE(p.en_pausa());
    }
}

TEST(Pausa, ExitLeavesByModeSilencedAndJudgesNothing) {
    for (const char* modo : {"Aventura", "2J-Combate-CPU"}) {
        SCOPED_TRACE(modo);
        ConPausa p(modo);
        p.hasta_go();
        p.pulsar("Backspace");
        ASSERT_TRUE(p.en_pausa());
        // The death count is taken before the exit and must be the same afterwards: walking out of
        // a match counts neither as a death nor as an end.
        const int muertes = p.g().contador_muertes;
        p.h.click(536, 500);
        EXPECT_EQ(p.h.room(),
                  std::string(modo) == "Aventura" ? "rm_menu_aventura2" : "rm_titlescreen");
        EXPECT_EQ(p.g().contador_muertes, muertes);
        EXPECT_EQ(p.g().fin_de_juego, 0);
        // Both songs are checked whatever the mode, so the test does not rely on which of them the
        // match was playing.
        for (const char* musica : {"snd_aventura", "snd_combate"})
            EXPECT_FALSE(p.h.audio.is_playing(p.sonidos.find(musica))) << musica;
    }
}

} // namespace
