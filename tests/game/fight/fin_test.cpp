// The end of a match: the campaign's win table, the one judgement, the result effects, the
// way out, and the time trial's record and challenge posts.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "game/fight/partida.hpp"
#include "game/fight/pausa.hpp"
#include "game/shell/adverts.hpp"
#include "tests/game/fight/match_fixture.hpp"
#include "tests/support/fake_services.hpp"
#include "tests/support/scripted_http.hpp"

namespace {

using tbtest::Partida;

// ---- the campaign's win table ----

TEST(Veredicto, EachRowWinsOnItsRuleAndTheFirstRowThatHoldsDecides) {
    // One row of the check: ajustar changes a neutral level and match state, and fila is the
    // winning row expected from fila_victoria, with 0 meaning that no row holds.
    struct Caso {
        const char* que;
        std::function<void(game::RegistroNivel&, game::DatosVeredicto&)> ajustar;
        int fila;
    };
    // Most rules appear with a winning case and with a near miss that changes one value. Where a
    // case sets vidas1 to -1 and still expects a row, that rule must not look at the player's
    // lives; where it expects 0, the rule needs the player alive.
    const std::vector<Caso> casos = {
        {"nothing holds", [](auto&, auto&) {}, 0},
        {"coins collected", [](auto& n, auto&) { n.aventura_monedas = 15; }, 1},
        {"coins left",
         [](auto& n, auto& d) {
             n.aventura_monedas = 15;
             d.monedas_restantes = 1;
         },
         0},
        {"coins, player out",
         [](auto& n, auto& d) {
             n.aventura_monedas = 15;
             d.vidas1 = -1;
         },
         0},
        {"protect, clock out", [](auto& n, auto&) { n.aventura_proteger = 1; }, 2},
        {"protect, clock running",
         [](auto& n, auto& d) {
             // The protect rule is won when the clock has run out, so 3 frames left on it are
             // enough to hold the win back.
             n.aventura_proteger = 1;
             d.milisegundos = 3;
         },
         0},
        {"duel won",
         [](auto& n, auto& d) {
             n.aventura_nplayers = 2;
             d.vidas2 = -1;
         },
         3},
        {"survived", [](auto& n, auto&) { n.aventura_reglas_tiempo = "Bueno"; }, 4},
        {"survive, out",
         [](auto& n, auto& d) {
             n.aventura_reglas_tiempo = "Bueno";
             d.vidas1 = -1;
         },
         0},
        {"fires out, lives ignored",
         [](auto& n, auto& d) {
             n.aventura_incendio = 1;
             d.vidas1 = -1;
         },
         5},
        {"fires left",
         [](auto& n, auto&) {
             n.aventura_incendio = 1;
             // A fraction is used on purpose: half a fire still counts as burning. If the count
             // were cut to an integer it would become 0 and row 5 would hold.
             n.aventura_cosas_quemandose = 0.5;
         },
         0},
        {"goals scored, lives ignored",
         [](auto& n, auto& d) {
             n.aventura_futbol = 1;
             d.vidas1 = -1;
         },
         6},
        {"bricks",
         [](auto& n, auto&) {
             n.aventura_ladrillos = 1;
             // The brick, book, cage and eye rules share this one flag. The level's own field
             // picks the row, and the flag says that its goal was met.
             n.aventura_flag_victoria_excepcional = 1;
         },
         7},
        {"bricks without the flag", [](auto& n, auto&) { n.aventura_ladrillos = 1; }, 0},
        {"books",
         [](auto& n, auto&) {
             n.aventura_estanteria = 1;
             n.aventura_flag_victoria_excepcional = 1;
         },
         8},
        {"cages",
         [](auto& n, auto&) {
             n.aventura_jaulas = 1;
             n.aventura_flag_victoria_excepcional = 1;
         },
         9},
        {"eye",
         [](auto& n, auto&) {
             n.aventura_ojo = 1;
             n.aventura_flag_victoria_excepcional = 1;
         },
         10},
        {"eye, out",
         [](auto& n, auto& d) {
             n.aventura_ojo = 1;
             // Same flag as in the winning eye case, but here the player is out, which cancels row
             // 10.
             n.aventura_flag_victoria_excepcional = 1;
             d.vidas1 = -1;
         },
         0},
        {"phone, lives ignored",
         [](auto& n, auto& d) {
             n.aventura_tel_number = 1;
             // Both numbers get the same text, since the row holds when the number dialled on the
             // model matches the one asked for.
             d.modelo_telefono = d.numero_telefono = "123456";
             d.vidas1 = -1;
         },
         11},
        {"vertical laps -8",
         [](auto& n, auto& d) {
             n.aventura_contar_loops = 1;
             // The value 1 in aventura_contar_loops reads nloops and 2 reads nlaaps. This case
             // reaches eight laps with a negative count, the next one with a positive count.
             d.nloops = -8;
             d.vidas1 = -1;
         },
         12},
        {"horizontal laps 8",
         [](auto& n, auto& d) {
             n.aventura_contar_loops = 2;
             d.nlaaps = 8;
         },
         13},
        {"boss, own lives ignored",
         [](auto& n, auto& d) {
             n.aventura_boss = 3;
             d.vidas2 = -1;
             // Both sides are out at once, and the boss row still wins because it looks at vidas2
             // alone.
             d.vidas1 = -1;
         },
         14},
        {"separate, sorted",
         [](auto& n, auto& d) {
             n.aventura_separar = 1;
             d.flag_separar = 1;
         },
         15},
        {"separate, unsorted",
         [](auto& n, auto& d) {
             n.aventura_separar = 1;
             d.flag_separar = 0;
         },
         0},
        {"suitcases all burnt", [](auto& n, auto&) { n.aventura_crear_maletas_inflamables = 1; },
         16},
        {"suitcase escaped",
         [](auto& n, auto& d) {
             n.aventura_crear_maletas_inflamables = 1;
             d.flag_fail_maletines_inflamables = 1;
         },
         0},
        {"juicer full",
         [](auto& n, auto& d) {
             n.aventura_exprimidor = 1;
             d.flag_zumo_exprimido_a_tope = 1;
         },
         17},
        // 7-1: a "Bueno" suitcase level won by surviving is row 4, before 16.
        {"7-1 survived",
         [](auto& n, auto&) {
             // Both rules hold here, so the result depends on the order of the table: row 4 is
             // tested first and hides row 16.
             n.aventura_reglas_tiempo = "Bueno";
             n.aventura_crear_maletas_inflamables = 1;
         },
         4},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        game::RegistroNivel n;
        // The fire and goal cases win with these two counts at 0, so they are set here instead of
        // relying on the defaults of the level record.
        n.aventura_cosas_quemandose = 0;
        n.aventura_goles_entrados = 0;
        game::DatosVeredicto d;
        // The verdict data points at n, so what ajustar changes in n afterwards is seen by
        // fila_victoria. Both live for one pass of the loop, so no case leaks into the next.
        d.nivel = &n;
        // Starting with the sorted flag set also shows that it wins nothing by itself: the first
        // case keeps it and still expects 0, because aventura_separar is off.
        d.flag_separar = 1;
        c.ajustar(n, d);
        EXPECT_EQ(game::fila_victoria(d), c.fila);
    }
}

// ---- the judgement ----

TEST(FinDelJuego, OnlyTheFirstJudgesALaterOneRaisesTheCounterAndLeaves) {
    // The first end judges the match and stays. A second one, made by hand, must leave without
    // judging again, yet it still has its side effects on the counter and the warning timer.
    Partida p("Aventura", [](game::Global& g) {
        g.aventura_boss = 2;
        g.aventura_vidasP2 = 2;
        g.bonus_vidas_extra_credits = 1;
        g.aventura_mundo_elegido = 2;
        g.aventura_nivel_elegido = 7;
    });
    p.hasta_go();
    p.ctrl().vidas1 = -1; // the player is out, but the boss too
    p.ctrl().vidas2 = -1;
    p.h.step();
    auto* fin = p.w().first<game::fin_del_juego>();
    ASSERT_NE(fin, nullptr);
    EXPECT_EQ(fin->aventura_win, 1) << "the boss row ignores the player's lives";
    // The win leaves the counter at 10, and the later end raises it from there to 11.
    EXPECT_EQ(p.g().contador_muertes, 10);
    EXPECT_EQ(p.g().bonus_vidas_extra_credits, 0);
    // The world is counted from 1 and the level from 0, so world 2, level 7 is stored at [1][7].
    EXPECT_EQ(p.g().aventura_nivel_superado[1][7], 1);
    EXPECT_FALSE(p.w().any<game::objeto_rebotador>()) << "the arena empties";
    // The handle is kept instead of a pointer because this object is already gone when create
    // returns.
    const tb::Handle otro = p.w().create<game::fin_del_juego>(0, 0);
    EXPECT_FALSE(p.w().exists(otro));
    EXPECT_EQ(p.w().count<game::fin_del_juego>(), 1);
    EXPECT_EQ(p.g().contador_muertes, 11);
    EXPECT_EQ(p.ctrl().alarm[game::CTRL_nivel::timer_warning], -1);
}

TEST(FinDelJuego, BattlesShowTheWinnerGiveOneCoinAndPlayTheirEffects) {
    // The expected flags are those of the device under test: servidor_cliente is 0 for the host
    // and 1 for the client, and the client plays as player 2.
    struct Caso {
        const char* modo;
        int servidor_cliente, vidas1, vidas2;
        bool ganador, moneda, confeti, tristeza;
    };
    // Offline, both players share the device, so a win by player 2 still gets the coin and
    // confetti. Against the CPU or over the LAN, the effects depend on which side this device
    // plays: lives 2/-1 are a win for the host and a loss for the client. With both at -1 there is
    // no winner text, and both roles get the loser's effects.
    const Caso casos[] = {
        {"2J-Combate-Offline", 0, -1, 3, true, true, true, false},
        {"2J-Combate-CPU", 0, 2, -1, true, true, true, false},
        {"2J-Combate-CPU", 0, -1, 2, true, false, false, true},
        {"2J-Combate-Online", 0, 2, -1, true, true, true, false},
        {"2J-Combate-Online", 1, 2, -1, true, false, false, true},
        {"2J-Combate-Online", 0, -1, -1, false, false, false, true},
        {"2J-Combate-Online", 1, -1, -1, false, false, false, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.modo << " role " << c.servidor_cliente << " lives "
                                        << c.vidas1 << "/" << c.vidas2);
        tbtest::GameOptions o;
        o.texts = true;
        Partida p(
            c.modo, [&](game::Global& g) { g.servidor_cliente_online = c.servidor_cliente; }, o);
        for (const char* s : {"snd_victoria", "snd_derrota"})
            p.sonidos.add(s, 30);
        int monedas = 0;
        // The hook replaces the coin routine with a counter, so a call repeated over the 40 frames
        // below would show up as more than one.
        p.h.game->hooks.sumador_monedas_menus = [&](tb::World&) { ++monedas; };
        p.hasta_go();
        p.ctrl().vidas1 = c.vidas1;
        p.ctrl().vidas2 = c.vidas2;
        // The host's lives check makes the end; the client's comes with the host's flag.
        if (c.servidor_cliente == 1) p.w().create<game::fin_del_juego>(0, 0);
        p.h.step();
        ASSERT_TRUE(game::fin_existe(p.w()));
        // Texts drawn before the end are dropped, so the search below sees just what the result
        // screen draws.
        p.h.canvas.clear();
        p.h.step(40);
        const auto t = p.h.canvas.texts();
        // Matching at position 0 is a test for the prefix, since the winner's name follows it.
        const bool ganador = std::any_of(
            t.begin(), t.end(), [](const std::string& s) { return s.rfind("Winner:#", 0) == 0; });
        EXPECT_EQ(ganador, c.ganador);
        EXPECT_EQ(monedas, c.moneda ? 1 : 0) << "one coin, however many frames";
        EXPECT_EQ(p.w().any<game::confeti>(), c.confeti);
        EXPECT_EQ(p.w().any<game::tristeza_perdedor>(), c.tristeza);
        EXPECT_EQ(p.sono("snd_victoria"), c.confeti);
        EXPECT_EQ(p.sono("snd_derrota"), c.tristeza);
        // A battle posts nothing, so there is no reply to wait for and the buttons are released.
        EXPECT_EQ(p.w().first<game::fin_del_juego>()->avanzar, 2);
    }
}

TEST(FinDelJuego, ACampaignLossOffersRestartWhichReloadsTheLevelWithoutTheBonusLives) {
    tbtest::GameOptions o;
    o.texts = true;
    Partida p(
        "Aventura",
        [](game::Global& g) {
            // One second is 60 frames, so the 70 frames allowed below cover the whole clock with a
            // small margin. The 15 coins are never collected, which makes the timeout a loss.
            g.aventura_tiempo = 1;
            g.aventura_monedas = 15;
            g.bonus_vidas_extra_credits = 1;
            g.aventura_mundo_elegido = 1;
            g.aventura_nivel_elegido = 0;
        },
        o);
    p.hasta_go();
    ASSERT_TRUE(p.h.run_until(70, [&] { return game::fin_existe(p.w()); }));
    EXPECT_EQ(p.w().first<game::fin_del_juego>()->aventura_win, 0) << "coins were left";
    p.h.canvas.clear();
    p.h.step();
    const auto t = p.h.canvas.texts();
    EXPECT_NE(std::find(t.begin(), t.end(), "Restart"), t.end());
    p.h.click(536, 440);
    p.h.step();
    EXPECT_EQ(p.h.room(), "rm_play");
    EXPECT_FALSE(game::fin_existe(p.w())) << "the room started again";
    // The test started the level with 1 second, so reading 10 proves that the level data was
    // loaded again and not merely kept through the room restart.
    EXPECT_EQ(p.g().aventura_tiempo, 10) << "1-1 reloaded from the table";
    EXPECT_EQ(p.ctrl().vidas1, 0) << "the bonus lives were spent";
}

// Calls salida_fin directly on a bare Global, without a match, and checks both the room it names
// and what it changes in the state.
TEST(FinDelJuego, ExitLeadsByTheFirstRuleThatHolds) {
    struct Caso {
        const char* que;
        std::function<void(game::Global&)> ajustar;
        int win;
        const char* sala;
    };
    const std::vector<Caso> casos = {
        {"challenge results",
         [](auto& g) {
             // The campaign mode is set as well, so this case shows that the challenge result is
             // tested before the campaign rules.
             g.sub_modo_juego = "12P_contrarreloj_results";
             g.modo_juego_nombre = "Aventura";
         },
         1, "rm_reto_resultado"},
        {"boss 8 won",
         [](auto& g) {
             g.modo_juego_nombre = "Aventura";
             g.aventura_boss = 8;
             g.contador_muertes = 10;
         },
         1, "rm_final_del_juego"},
        {"boss 8 lost",
         [](auto& g) {
             g.modo_juego_nombre = "Aventura";
             g.aventura_boss = 8;
             // A count of 3 becomes 0 on the way to the advert room, while the campaign case below
             // keeps its count of 2 and goes straight to the menu.
             g.contador_muertes = 3;
         },
         0, "rm_menu_aventura_adv"},
        {"campaign",
         [](auto& g) {
             g.modo_juego_nombre = "Aventura";
             g.contador_muertes = 2;
         },
         1, "rm_menu_aventura2"},
        {"challenge run", [](auto& g) { g.modo_juego_nombre = "2J-Contrareloj"; }, 0,
         "rm_lista_retos"},
        {"battle",
         [](auto& g) {
             g.modo_juego_nombre = "2J-Combate-CPU";
             // Even a count of 5 neither leads to the advert room nor is reset after a battle.
             g.contador_muertes = 5;
         },
         0, "rm_menu"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        game::Global g;
        c.ajustar(g);
        // Copied before the call, because salida_fin may write to the counter it is compared with.
        const int muertes = g.contador_muertes;
        EXPECT_EQ(game::salida_fin(g, c.win), c.sala);
        if (std::string_view(c.sala) == "rm_menu_aventura_adv")
            EXPECT_EQ(g.contador_muertes, 0);
        else
            EXPECT_EQ(g.contador_muertes, muertes);
        // The sub-mode is cleared on all the ways out listed above, including the challenge one
        // that was chosen by it.
        EXPECT_EQ(g.sub_modo_juego, "");
    }
}

// ---- time-trial posts ----

struct Contrarreloj {
    // opciones() hands out the addresses of http and caja while p is being built, so both must
    // stay declared above p. The match is then brought to Go, ready for terminar.
    explicit Contrarreloj(std::string modo, std::function<void(game::Global&)> ajustes = {})
        : p(
              std::move(modo),
              [&](game::Global& g) {
                  g.cuenta_conectada = 1;
                  g.cuenta_nombre = "ana";
                  g.cuenta_password = "secreta";
                  g.record_CR_segundos = 5;
                  // The case's own settings run last so that they can override the logged-in
                  // account and the 5 second record, as the logged-out case does.
                  if (ajustes) ajustes(g);
              },
              opciones()) {
        p.sonidos.add("snd_fin_contrarreloj", 30);
        p.h.game->services.base_servicio_1 = "http://127.0.0.1:9";
        p.h.stand_in_rooms({"rm_menu", "rm_lista_retos", "rm_reto_resultado"});
        p.hasta_go();
    }
    tbtest::GameOptions opciones() {
        tbtest::GameOptions o;
        o.texts = true;
        o.http = &http;
        o.message_box = &caja;
        return o;
    }
    /// Ends the run at this time (frames): the frame's clock counts once more before the
    /// lives check makes the end.
    game::fin_del_juego& terminar(int segundos, int frames) {
        p.ctrl().segundos = segundos;
        // For 6 s and 30 frames this stores 29, the step makes it 30, and the total is 6 * 60 + 30
        // = 390. For 0 frames it stores -1, which the step brings up to 0.
        p.ctrl().milisegundos = frames - 1;
        p.ctrl().vidas1 = -1;
        p.h.step();
        return *p.w().first<game::fin_del_juego>();
    }
    // Looks at the texts recorded since the last clear, so the caller must clear the canvas and
    // step once before asking.
    [[nodiscard]] bool salir_visible() const {
        const auto t = p.h.canvas.texts();
        return std::find(t.begin(), t.end(), "Exit") != t.end();
    }
    tbtest::ScriptedHttp http;
    tbtest::RecordingMessageBox caja;
    Partida p;
};

// A longer run is the better one: 390 frames beat the stored 5 seconds, or 300 frames. The post
// leaves at once, but the record and the Exit button both wait for the reply.
TEST(Posts, ANewRecordIsPostedAndSavedOnlyOnSuccess) {
    Contrarreloj t("1J-Contrareloj");
    t.http.reply("/tmb/tmb_record2.php", "Success.", 3);
    auto& fin = t.terminar(6, 30);
    EXPECT_TRUE(t.p.sono("snd_fin_contrarreloj"));
    ASSERT_EQ(t.http.requests().size(), 1U);
    const auto& r = t.http.requests()[0];
    EXPECT_EQ(r.url, "http://127.0.0.1:9/tmb/tmb_record2.php");
    EXPECT_EQ(r.field("name"), "ana");
    EXPECT_EQ(r.field("password"), "secreta");
    EXPECT_EQ(r.field("record"), "390");
    EXPECT_EQ(fin.totalAhora, 390);
    EXPECT_EQ(fin.avanzar, 0);
    EXPECT_EQ(t.p.g().record_CR_segundos, 5) << "pending until the service confirms it";
    t.p.h.canvas.clear();
    t.p.h.step();
    EXPECT_FALSE(t.salir_visible());
    ASSERT_TRUE(t.p.h.run_until(5, [&] { return fin.avanzar == 2; }));
    EXPECT_EQ(fin.record_guardado, 1);
    EXPECT_EQ(t.p.g().record_CR_segundos, 6);
    EXPECT_EQ(t.p.g().record_CR_milisegundos, 30);
    t.p.h.canvas.clear();
    t.p.h.step();
    EXPECT_TRUE(t.salir_visible());
    t.p.h.click(536, 500);
    EXPECT_EQ(t.p.h.room(), "rm_menu");
}

TEST(Posts, RefusalsFailuresTiesAndLoggedOutRunsKeepTheRecordAndStillShowTheButtons) {
    // Each case ends a run against a stored record of 5 seconds; caja is the message the player
    // must see, or nullptr when the failure stays silent.
    struct Caso {
        const char* que;
        bool conectada;
        int segundos;
        const char* respuesta; // nullptr: the request fails
        const char* caja;
    };
    // The record reply has to match exactly: "Success." with a newline after it does not save. The
    // tie and the logged-out run would get a good reply, but they never send the post.
    const Caso casos[] = {
        {"wrong password", true, 9, "Wrong password.", "Contraseña incorrecta."},
        {"wrong user", true, 9, "Wrong username.", "Usuario incorrecto."},
        {"other text", true, 9, "Success.\n", nullptr},
        {"failure", true, 9, nullptr, nullptr},
        {"tie", true, 5, "Success.", nullptr},
        {"logged out", false, 9, "Success.", nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        Contrarreloj t("1J-Contrareloj",
                       [&](game::Global& g) { g.cuenta_conectada = c.conectada; });
        if (c.respuesta)
            t.http.reply("/tmb/tmb_record2.php", c.respuesta, 2);
        else
            t.http.fail("/tmb/tmb_record2.php", 2);
        auto& fin = t.terminar(c.segundos, 0);
        // The comparison is strict, so a run of 5 seconds equals the record and is not posted.
        const bool posted = c.conectada && c.segundos > 5;
        EXPECT_EQ(t.http.requests().size(), posted ? 1U : 0U);
        EXPECT_EQ(fin.avanzar, posted ? 0 : 2) << "nothing to wait for: Exit at once";
        // The replies are due after 2 frames, so 4 steps are enough to show that a refusal or
        // failure also releases the buttons.
        t.p.h.step(4);
        EXPECT_EQ(fin.avanzar, 2);
        EXPECT_EQ(t.p.g().record_CR_segundos, 5);
        EXPECT_EQ(fin.record_guardado, 0);
        if (c.caja) {
            ASSERT_EQ(t.caja.shown.size(), 1U);
            EXPECT_EQ(t.caja.shown[0].text, c.caja);
        } else {
            EXPECT_TRUE(t.caja.shown.empty());
        }
    }
}

// With two posts under way, the first reply takes avanzar to 1 and the second to 2, whichever
// comes first. The delays of 2 and 4 frames are swapped between the passes to prove it.
TEST(Posts, AnAnswerRunWithARecordWaitsForBothRepliesInEitherOrder) {
    for (int orden = 0; orden < 2; ++orden) {
        SCOPED_TRACE(orden ? "challenge first" : "record first");
        Contrarreloj t("2J-Contrareloj", [](game::Global& g) {
            g.sub_modo_juego = "2P_contrareloj_suturno";
            g.id_reto_elegido = "42";
        });
        t.http.reply("/tmb/tmb_record2.php", "Success.", orden ? 4 : 2);
        // Unlike the record reply, this one is accepted with a line ending after the word.
        t.http.reply("/tmb/tmb_reto_suturno.php", "Correcto\r\n", orden ? 2 : 4);
        auto& fin = t.terminar(7, 0);
        ASSERT_EQ(t.http.requests().size(), 2U);
        const auto& reto = t.http.requests()[1];
        // The challenge form has its own field names, user and pass, where the record form uses
        // name and password. The 7 seconds are sent as 420 frames.
        EXPECT_EQ(reto.field("id"), "42");
        EXPECT_EQ(reto.field("record"), "420");
        EXPECT_EQ(reto.field("user"), "ana");
        EXPECT_EQ(reto.field("pass"), "secreta");
        // The score to compare is stored as the run ends, before the service has answered.
        EXPECT_EQ(t.p.g().reto_puntos_J2_comparar, 420);
        t.p.h.step(2);
        EXPECT_EQ(fin.avanzar, 1);
        t.p.h.step(2);
        EXPECT_EQ(fin.avanzar, 2);
        // This sub-mode is what sends Exit to the result room below; leaving then clears it.
        EXPECT_EQ(t.p.g().sub_modo_juego, "12P_contrarreloj_results");
        t.p.h.click(536, 500);
        EXPECT_EQ(t.p.h.room(), "rm_reto_resultado");
        EXPECT_EQ(t.p.g().sub_modo_juego, "");
    }
    // A first run without a record: one post; "Correcto" clears the sub-mode.
    Contrarreloj t("2J-Contrareloj", [](game::Global& g) {
        g.sub_modo_juego = "2P_contrareloj_tuturno";
        g.id_reto_elegido = "7";
    });
    t.http.reply("/tmb/tmb_reto_tuturno.php", "Correcto\n", 2);
    // Two seconds do not beat the 5 second record, so the challenge post is the single request.
    auto& fin = t.terminar(2, 0);
    ASSERT_EQ(t.http.requests().size(), 1U);
    t.p.h.step(3);
    EXPECT_EQ(fin.avanzar, 2);
    EXPECT_EQ(t.p.g().sub_modo_juego, "");
}

} // namespace

namespace {

TEST(FinDelJuego, ButtonsWaitForThePhoneAdvertAndALanBattleOffersPlayAgainOrExit) {
    {
        tbtest::GameOptions o;
        o.texts = true;
        o.platform = tb::io::Platform::Android;
        Partida p("2J-Combate-Offline", {}, o);
        p.hasta_go();
        p.ctrl().vidas1 = -1;
        p.h.step(2);
        ASSERT_TRUE(p.w().any<game::publicidad_intersticial>());
        // Each call draws one fresh frame and looks for Exit in it, so the same check serves while
        // the advert is up and after it has gone.
        const auto salir = [&] {
            p.h.canvas.clear();
            p.h.step();
            const auto t = p.h.canvas.texts();
            return std::find(t.begin(), t.end(), "Exit") != t.end();
        };
        EXPECT_FALSE(salir());
        ASSERT_TRUE(
            p.h.run_until(300, [&] { return !p.w().any<game::publicidad_intersticial>(); }));
        EXPECT_TRUE(salir());
    }
    for (int salir = 0; salir < 2; ++salir) {
        SCOPED_TRACE(salir ? "Exit" : "Play again");
        tbtest::GameOptions o;
        o.texts = true;
        Partida p("2J-Combate-Online", {}, o);
        int cerradas = 0;
        p.h.game->hooks.cerrar_conexion = [&](tb::World&) { ++cerradas; };
        p.hasta_go();
        p.ctrl().vidas2 = -1;
        p.h.step(2);
        EXPECT_FALSE(p.w().any<game::publicidad_intersticial>()) << "no advert after a LAN battle";
        // Exit sits lower than Play again, so the height of the click picks the button.
        p.h.click(536, salir ? 516 : 420);
        EXPECT_EQ(p.h.room(), salir ? "rm_multijugador_online_espera" : "rm_select_level");
        // salir doubles as the expected count: Exit closes the connection exactly once, and Play
        // again not at all.
        EXPECT_EQ(cerradas, salir) << "Play again keeps the link open";
    }
}

TEST(Posts, AReplyThatArrivesDuringThePauseIsDeliveredOnContinue) {
    Contrarreloj t("1J-Contrareloj");
    t.p.h.stand_in_rooms({"rm_titlescreen"});
    t.http.reply("/tmb/tmb_record2.php", "Success.", 3);
    auto& fin = t.terminar(9, 0);
    // The M key opens the pause before the reply's 3 frames are over. The 10 paused frames then go
    // well past that delay, so the reply is held back by the pause and not by its own timing.
    t.p.mantener("M", 1, 2);
    t.p.h.step(2);
    ASSERT_TRUE(t.p.w().any<game::pausa>());
    t.p.h.step(10);
    EXPECT_EQ(fin.avanzar, 0) << "suspended: the reply waits";
    t.p.h.click(536, 400);
    // One step after Continue is enough: the waiting reply is delivered at once and the 9 second
    // record is saved.
    t.p.h.step();
    EXPECT_EQ(fin.avanzar, 2);
    EXPECT_EQ(t.p.g().record_CR_segundos, 9);
}

} // namespace
