// The campaign level table and get_nivel.
#include <gtest/gtest.h>

#include "game/fight/match_rooms.hpp"
#include "game/fight/niveles.hpp"
#include "tests/support/game_harness.hpp"

namespace {

// Turns the harness's texts option on, because several tests below compare summaries and names
// with whole sentences.
tbtest::GameOptions con_textos() {
    tbtest::GameOptions o;
    o.texts = true;
    return o;
}

TEST(Niveles, IdsWithoutARowLeaveTheDefaultsAndOnlyXXKeepsMusicAndPlayer2) {
    struct Caso {
        const char* id;
        bool x_x;
    };
    // The last id is "1-1" with a trailing space. The real row 1-1 gives 15 coins, as the next
    // test shows, so the 0 expected here proves that ids are matched exactly, without trimming.
    for (const Caso& c : {Caso{"X_X", true}, Caso{"0-0", false}, Caso{"", false},
                          Caso{"1-9", false}, Caso{"1-1 ", false}}) {
        SCOPED_TRACE(c.id);
        tbtest::GameHarness h(con_textos());
        game::Global& g = h.global();
        g.aventura_monedas = 9; // left over from an earlier level
        g.aventura_flag_victoria_excepcional = 1;
        // The starting song 0 differs from the expected 4, and the two player files differ from
        // each other, so a value that was kept can be told from one that was set.
        g.cancion_sonando_actual = 0;
        g.archivo_player1 = "3";
        g.archivo_player2 = "7";
        game::get_nivel(*h.game, c.id);
        EXPECT_EQ(g.aventura_monedas, 0);
        EXPECT_EQ(g.aventura_flag_victoria_excepcional, 0);
        EXPECT_EQ(g.aventura_reglas_tiempo, "Malo");
        EXPECT_EQ(g.aventura_nplayers, 1);
        EXPECT_EQ(g.aventura_resumen, "");
        EXPECT_EQ(g.aventura_goles_entrados, -1);
        EXPECT_EQ(g.cancion_sonando_actual, c.x_x ? 0 : 4);
        // For ids other than X_X, player 2's file ends up equal to player 1's: "7" is overwritten
        // by "3".
        EXPECT_EQ(g.archivo_player2, c.x_x ? "7" : "3");
    }
}

// One harness serves all the calls, so a field that one level sets and the next fails to reset
// shows up as a wrong value.
TEST(Niveles, DerivedCountsAndRows) {
    tbtest::GameHarness h(con_textos());
    game::Global& g = h.global();
    game::get_nivel(*h.game, "1-5");
    EXPECT_EQ(g.aventura_cosas_quemandose, 3);
    EXPECT_EQ(g.aventura_goles_entrados, 5);
    EXPECT_EQ(g.aventura_incendio, 1);
    EXPECT_EQ(g.aventura_tiempo, 25);
    game::get_nivel(*h.game, "1-7");
    EXPECT_EQ(g.aventura_goles_entrados, 3);
    EXPECT_EQ(g.aventura_incendio, 0) << "each call starts from the defaults";
    game::get_nivel(*h.game, "8-1");
    // The count can be fractional, so it must stay a floating-point field; an integer would hold 2
    // here.
    EXPECT_DOUBLE_EQ(g.aventura_cosas_quemandose, 2.5);
    EXPECT_EQ(g.aventura_objetos_inmediatos, 1);
    EXPECT_EQ(g.aventura_ITpinchos, 0) << "no spike ball although they come at once";
    EXPECT_EQ(g.aventura_exprimidor, 1);
    game::get_nivel(*h.game, "1-1");
    EXPECT_EQ(g.aventura_goles_entrados, -1);
    EXPECT_EQ(g.aventura_monedas, 15);
    EXPECT_EQ(g.cancion_sonando_actual, 4);

    // A duel: no clock, player 2 with 2 lives and a name, the boss theme.
    game::get_nivel(*h.game, "8-4");
    EXPECT_EQ(g.aventura_nplayers, 2);
    // Lives are counted as spares: with 0 the figure still plays its one life, and the match is
    // lost at -1.
    EXPECT_EQ(g.aventura_vidasP1, 0);
    EXPECT_EQ(g.aventura_vidasP2, 2);
    EXPECT_EQ(g.aventura_tiempo, 0);
    EXPECT_EQ(g.aventura_ITcajas, 1);
    EXPECT_EQ(g.aventura_ITrandom, 1);
    EXPECT_EQ(g.aventura_proximo_nombre, "Friendly Neighbour");
    EXPECT_EQ(g.cancion_sonando_actual, 2);
    // A boss: one player, no clock.
    game::get_nivel(*h.game, "4-8");
    EXPECT_EQ(g.aventura_boss, 4);
    EXPECT_EQ(g.aventura_nplayers, 1);
    EXPECT_EQ(g.aventura_vidasP1, 4);
    EXPECT_EQ(g.aventura_tiempo, 0);
    EXPECT_EQ(g.cancion_sonando_actual, 2);
    // 6-3 keeps its text (15 seconds) and its 12-second clock.
    game::get_nivel(*h.game, "6-3");
    EXPECT_EQ(g.aventura_tiempo, 12);
    EXPECT_EQ(g.aventura_resumen, "Avoid laser beams#during 15 seconds.");
    EXPECT_EQ(g.aventura_reglas_tiempo, "Bueno");
}

// get_nivel copies the text when it is called. Changing idioma afterwards leaves the stored name
// alone until the level is loaded again.
TEST(Niveles, TextsAreTakenInTheLanguageOfTheCall) {
    tbtest::GameHarness h(con_textos());
    game::Global& g = h.global();
    g.idioma = 1;
    game::get_nivel(*h.game, "1-4");
    EXPECT_EQ(g.aventura_resumen, "Defeat your enemy.");
    EXPECT_EQ(g.aventura_proximo_nombre, "Farmer");
    g.idioma = 0;
    EXPECT_EQ(g.aventura_proximo_nombre, "Farmer") << "the record holds the text itself";
    game::get_nivel(*h.game, "1-4");
    EXPECT_EQ(g.aventura_proximo_nombre, "Granjero");
}

TEST(Niveles, TheTableHasEveryLevelOnceInOrderWithAGoalText) {
    tbtest::GameHarness h(con_textos());
    for (int i = 0; i < game::niveles_total; ++i) {
        const game::FilaNivel& f = game::tabla_niveles[static_cast<std::size_t>(i)];
        // Eight levels make a world. For example, i = 11 gives 11 / 8 + 1 = 2 and 11 % 8 + 1 = 4,
        // so "2-4", a duel, while i = 15 gives "2-8", whose boss number is 2.
        const std::string id = std::to_string(i / 8 + 1) + "-" + std::to_string(i % 8 + 1);
        EXPECT_EQ(f.id, id);
        EXPECT_LT(f.tiempo, 60) << id;
        EXPECT_FALSE(h.game->texts.texto_idioma(1, f.resumen).empty()) << id;
        EXPECT_EQ(f.nplayers == 2, i % 8 == 3) << id << ": level 4 is the duel";
        EXPECT_EQ(f.boss, i % 8 == 7 ? i / 8 + 1 : 0) << id;
    }
}

TEST(Niveles, TheMatchRoomsPlugTheTableIntoTheGame) {
    tbtest::GameHarness h(con_textos());
    game::register_match_rooms(*h.game);
    // The call goes through the game's own get_nivel member, not the free function, so it works
    // only if registering the rooms has connected the two.
    h.game->get_nivel(*h.game, "2-2");
    EXPECT_EQ(h.global().aventura_ITbombas, 5);
    EXPECT_EQ(h.global().aventura_ladrillos, 1);
}

} // namespace
