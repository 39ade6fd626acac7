// The character list's rules: layouts, paging, pick turns, Back and picks after deletions.
#include <fstream>

#include <gtest/gtest.h>

#include "game/characters/lista_modelo.hpp"
#include "game/shell/global.hpp"
#include "tests/support/game_harness.hpp"

namespace {

using game::Global;

TEST(ListaLayout, SlotsPerPageByPlatformAndWidth) {
    struct Caso {
        bool android;
        int width;
        int por_pagina, por_fila, ancho, escala;
    };
    // The widths lie on both sides of each breakpoint: 1072 and 992 on desktop, 1072 alone on
    // Android. Grid widths follow the 104 pixel column step less a margin of 7, times the scale:
    // 10 * 104 - 7 = 1033, and (5 * 104 - 7) * 2 = 1026.
    const Caso casos[] = {
        {false, 1100, 20, 10, 1033, 1}, {false, 1072, 20, 10, 1033, 1},
        {false, 1071, 18, 9, 929, 1},   {false, 992, 18, 9, 929, 1},
        {false, 991, 16, 8, 825, 1},    {false, 900, 16, 8, 825, 1},
        {true, 1072, 5, 5, 1026, 2},    {true, 1200, 5, 5, 1026, 2},
        {true, 1071, 4, 4, 818, 2},     {true, 900, 4, 4, 818, 2},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << (c.android ? "android " : "desktop ") << c.width);
        const game::DisposicionLista d = game::disposicion_lista(c.android, c.width);
        EXPECT_EQ(d.por_pagina, c.por_pagina);
        EXPECT_EQ(d.por_fila, c.por_fila);
        EXPECT_EQ(d.ancho, c.ancho);
        EXPECT_EQ(d.escala, c.escala);
        // Integer division: (1072 - 1033) / 2 is 19, not 19.5. The slot boxes start from this
        // whole number.
        EXPECT_EQ(d.margen, (c.width - c.ancho) / 2);
        // The last slot of the page ends inside the grid width.
        const game::CajaSlot last = game::caja_slot(d, d.por_pagina - 1);
        EXPECT_LE(last.x2, d.margen + d.ancho + 1);
    }
}

TEST(ListaLayout, SlotBoxesAndStrictHits) {
    const game::DisposicionLista d = game::disposicion_lista(false, 1072);
    // With ten slots to a row, 11 is row 1, column 1, so it lies one step of 104 right and one of
    // 218 down from the first slot at (19, 84). Its box of 96 x 208 leaves gaps of 8 and 10.
    const game::CajaSlot s11 = game::caja_slot(d, 11); // second row, second column
    EXPECT_DOUBLE_EQ(s11.x1, 19 + 104);
    EXPECT_DOUBLE_EQ(s11.y1, 84 + 218);
    EXPECT_DOUBLE_EQ(s11.x2 - s11.x1, 96);
    EXPECT_DOUBLE_EQ(s11.y2 - s11.y1, 208);
    EXPECT_TRUE(s11.contiene(s11.x1 + 1, s11.y1 + 1));
    // Edges do not count as hits, on the left or on the right.
    EXPECT_FALSE(s11.contiene(s11.x1, s11.y1 + 1));
    EXPECT_FALSE(s11.contiene(s11.x2, s11.y1 + 1));
    const game::DisposicionLista a = game::disposicion_lista(true, 900);
    // At scale 2 both step and box double: the left margin is (900 - 818) / 2 = 41, and slot 3
    // starts 3 * 104 * 2 = 624 further on.
    EXPECT_DOUBLE_EQ(game::caja_slot(a, 3).x1, 41 + 104 * 3 * 2);
    EXPECT_DOUBLE_EQ(game::caja_slot(a, 3).y2, 84 + 416);
}

TEST(ListaPaging, AtEachBreakpoint) {
    // total, per page: slots on pages 0..2 and whether ">" shows there.
    struct Caso {
        int total, por_pagina;
        int slots[3];
        bool siguiente[3];
    };
    // A page holds what is left after the earlier pages, between 0 and a full page. With 37 at 18
    // per page, page 1 is full and still has a next page because one character remains. Exactly 20
    // of 20 has none, and a page past the end counts 0 slots.
    const Caso casos[] = {
        {21, 20, {20, 1, 0}, {true, false, false}}, {20, 20, {20, 0, 0}, {false, false, false}},
        {37, 18, {18, 18, 1}, {true, true, false}}, {17, 16, {16, 1, 0}, {true, false, false}},
        {0, 16, {0, 0, 0}, {false, false, false}},  {11, 5, {5, 5, 1}, {true, true, false}},
        {9, 4, {4, 4, 1}, {true, true, false}},     {4, 4, {4, 0, 0}, {false, false, false}},
    };
    for (const Caso& c : casos) {
        for (int p = 0; p < 3; ++p) {
            SCOPED_TRACE(testing::Message() << c.total << " per " << c.por_pagina << " page " << p);
            EXPECT_EQ(game::slots_en_pagina(c.total, p, c.por_pagina), c.slots[p]);
            EXPECT_EQ(game::hay_pagina_siguiente(c.total, p, c.por_pagina), c.siguiente[p]);
        }
    }
}

TEST(ListaPicks, PicksPerMode) {
    // The last argument is the number of players. A known mode overrides it in both directions:
    // these two ask for two picks with one player, and those below ask for one pick with two.
    EXPECT_EQ(game::picks_por_modo("2J-Combate-Offline", false, 1), 2);
    EXPECT_EQ(game::picks_por_modo("2J-Combate-CPU", false, 1), 2);
    for (const char* m : {"1J-Contrareloj", "2J-Contrareloj", "Aventura", "2J-Combate-Online"})
        EXPECT_EQ(game::picks_por_modo(m, false, 2), 1) << m;
    EXPECT_EQ(game::picks_por_modo("2J-Combate-CPU", true, 2), 1); // the upload picker
    // A mode name that is not known falls back to the number of players.
    EXPECT_EQ(game::picks_por_modo("???", false, 2), 2);
    EXPECT_EQ(game::picks_por_modo("???", false, 1), 1);
}

TEST(ListaPicks, TwoPlayersAndTheCpuTakeTurnsThenBackStepsOneAtATime) {
    for (const char* modo : {"2J-Combate-Offline", "2J-Combate-CPU"}) {
        SCOPED_TRACE(modo);
        Global g;
        g.modo_juego_nombre = modo;
        g.modo_1_or_2_players = 2;
        // The arguments are the slot within the page, the page and the folder id. The turn counter
        // tells which player's fields receive them and then moves on.
        game::elegir_slot(g, 3, 1, "99990");
        EXPECT_EQ(g.turno_elegir_personaje, 1);
        EXPECT_EQ(g.p1x, 3);
        EXPECT_EQ(g.p1y, 1);
        EXPECT_EQ(g.archivo_player1, "99990");
        game::elegir_slot(g, 3, 1, "99990"); // the same character for both sides
        EXPECT_EQ(g.turno_elegir_personaje, 2);
        EXPECT_EQ(g.archivo_player2, "99990");
        EXPECT_EQ(g.p2x, 3);
        // Turn 2 means all picks are made, so a further click must not overwrite either player.
        game::elegir_slot(g, 0, 0, "99998"); // all picked: nothing
        EXPECT_EQ(g.archivo_player1, "99990");
        EXPECT_EQ(g.archivo_player2, "99990");
        EXPECT_EQ(game::destino_tras_elegir(g), "rm_select_level");

        // False means a pick was taken back and the list stays open; true, returned once no picks
        // are left, means leaving the list.
        EXPECT_FALSE(game::back_lista(g));
        EXPECT_EQ(g.turno_elegir_personaje, 1);
        EXPECT_EQ(g.p2x, -1);
        EXPECT_EQ(g.p1x, 3);
        EXPECT_FALSE(game::back_lista(g));
        EXPECT_EQ(g.turno_elegir_personaje, 0);
        EXPECT_EQ(g.p1x, -1);
        EXPECT_EQ(g.archivo_player1, "99990"); // ids stay until the next pick
        EXPECT_TRUE(game::back_lista(g));
    }
}

TEST(ListaPicks, OnePickModesGoStraightToAllPickedAndOnward) {
    struct Caso {
        const char* modo;
        const char* destino;
    };
    for (const Caso c :
         {Caso{"1J-Contrareloj", "rm_select_level"}, Caso{"2J-Contrareloj", "rm_select_level"},
          Caso{"Aventura", "rm_menu_aventura"},
          Caso{"2J-Combate-Online", "rm_multijugador_online_espera"}}) {
        SCOPED_TRACE(c.modo);
        Global g;
        g.modo_juego_nombre = c.modo;
        g.modo_1_or_2_players = 1;
        game::elegir_slot(g, 0, 0, "99997");
        // The counter jumps from 0 straight to 2, because 2 stands for "all picked" however many
        // picks the mode needs. Back then returns to 0 in one step.
        EXPECT_EQ(g.turno_elegir_personaje, 2);
        EXPECT_EQ(game::destino_tras_elegir(g), c.destino);
        // These two modes keep the chosen id in a field of their own as well, which is checked
        // only for the mode that fills it.
        if (std::string(c.modo) == "Aventura") {
            EXPECT_EQ(g.aventura_personaje_elegido, "99997");
        }
        if (std::string(c.modo) == "2J-Combate-Online") {
            EXPECT_EQ(g.online_waiting_personaje_elegido, "99997");
        }
        EXPECT_FALSE(game::back_lista(g));
        EXPECT_EQ(g.turno_elegir_personaje, 0);
        EXPECT_EQ(g.p1x, -1);
    }
}

TEST(ListaPicks, DeletingACharacterLeavesNoMarkOnAnother) {
    Global g;
    g.modo_1_or_2_players = 2;
    std::vector<std::string> ids = {"10", "11", "12", "13"};
    game::elegir_slot(g, 2, 0, "12");
    game::elegir_slot(g, 3, 0, "13");
    // "11" is deleted: the picks follow their folders one slot to the left.
    ids = {"10", "12", "13"};
    // Picks are found again by their folder id, not by their old slot: "12" moves from index 2 to
    // 1 and "13" from 3 to 2. The last argument is the number of slots per page.
    game::ajustar_picks(g, ids, 20);
    EXPECT_EQ(g.turno_elegir_personaje, 2);
    EXPECT_EQ(g.p1x, 1);
    EXPECT_EQ(g.p2x, 2);
    // Player 2's folder is deleted: that pick is taken back, player 1's stays.
    ids = {"10", "12"};
    // "13" is no longer in the list, so the turn steps back to 1 and player 2 can choose again.
    game::ajustar_picks(g, ids, 20);
    EXPECT_EQ(g.turno_elegir_personaje, 1);
    EXPECT_EQ(g.p2x, -1);
    EXPECT_EQ(g.p2y, -1);
    EXPECT_EQ(g.p1x, 1);
    // Player 1's folder is deleted: back to the first pick, no marks at all.
    ids = {"10"};
    game::ajustar_picks(g, ids, 20);
    EXPECT_EQ(g.turno_elegir_personaje, 0);
    EXPECT_EQ(g.p1x, -1);
    EXPECT_EQ(g.p1y, -1);
}

TEST(ListaPicks, MarksMoveToTheirFolderPage) {
    Global g;
    g.modo_1_or_2_players = 1;
    std::vector<std::string> ids;
    for (int i = 0; i < 25; ++i)
        ids.push_back(std::to_string(100 + i));
    // At 20 per page, slot 4 of page 1 is index 1 * 20 + 4 = 24, the folder "124". At 16 per page
    // the same index splits into 1 * 16 + 8.
    game::elegir_slot(g, 4, 1, "124");
    game::ajustar_picks(g, ids, 16); // a narrower screen: index 24 is slot 8 of page 1
    EXPECT_EQ(g.p1x, 8);
    EXPECT_EQ(g.p1y, 1);
}

TEST(ListaRecord, ReadsMinutesSecondsAndFrameCount) {
    // The last field is not the frame count itself. The cases fit a factor of 0.4 with the
    // fraction dropped: 30 gives 12, 59 gives 23.6 and so 23, and 2 gives 0.8 and so 00.
    EXPECT_EQ(game::texto_record(1, 5, 30), "   01:05:12");
    EXPECT_EQ(game::texto_record(12, 0, 59), "   12:00:23");
    EXPECT_EQ(game::texto_record(0, 0, 0), "   00:00:00");
    // Two digits are a minimum, so minutes from 100 up are written in full.
    EXPECT_EQ(game::texto_record(123, 9, 2), "   123:09:00");
}

TEST(ListaCarpetas, ListsOnlyWholeDecimalFolders) {
    tbtest::TempFolder tmp;
    const auto players = tmp.path / "Players";
    // Leaves out either file on request, to show that a folder needs both before it is listed.
    auto make = [&](const std::string& name, bool data, bool png) {
        std::filesystem::create_directories(players / name);
        if (data) std::ofstream(players / name / "data.txt") << "x";
        if (png) std::ofstream(players / name / "surface.png") << "x";
    };
    make("99998", true, true);
    make("99997", true, true);
    make("120", true, true);
    make("5.bak", true, true);  // a '.' in the name
    make("99996", true, false); // no surface.png
    make("99995", false, true); // no data.txt
    make("abc", true, true);    // not an id
    // The name alone would pass as an id, so this checks that the entry has to be a folder.
    std::ofstream(players / "99994") << "a file, not a folder";
    // The result is sorted: "120" was created third but comes first.
    EXPECT_EQ(game::listar_personajes(players),
              (std::vector<std::string>{"120", "99997", "99998"}));
    // A missing Players folder gives an empty list instead of an error.
    EXPECT_TRUE(game::listar_personajes(tmp.path / "missing").empty());
}

} // namespace

namespace {

// The most whole letters of a name that fit, '#' kept a letter, however long the name.
TEST(ListaNombres, ANameIsCutToTheMostWholeLettersThatFit) {
    tb::SpriteTable sprites;
    tb::FontTable fonts;
    tb::NullCanvas c{sprites, fonts}; // 16 px letters are 8.8 px wide
    struct Caso {
        const char* nombre;
        double ancho;
        const char* prefijo;
        const char* esperado;
    };
    // At 81 pixels, 81 / 8.8 = 9.2, so nine letters fit. An accented letter counts as one although
    // it takes several bytes, and an escaped '#' counts as one although it is written with two
    // characters. A prefix uses up room too: "Nom: " takes five letters and leaves four. If the
    // prefix alone is too wide, nothing of the name remains.
    const Caso casos[] = {
        {"Ana", 81, "", "Ana"},
        {"", 81, "", ""},
        {"Wolfeschlegel", 81, "", "Wolfeschl"},
        {"ÁÉÍÓÚñüçàÿ", 81, "", "ÁÉÍÓÚñüçà"},
        {"A#B#C#D#E#F", 81, "", "A\\#B\\#C\\#D\\#E"},
        {"Wolfeschlegel", 81, "Nom: ", "Wolf"},
        {"Ana", 10, "Nombre: ", ""},
    };
    for (const Caso& k : casos)
        EXPECT_EQ(game::nombre_que_cabe(c, k.nombre, k.ancho, k.prefijo), k.esperado) << k.nombre;
    const std::string enorme(60000, 'x');
    // The same nine letters must come out of 60000, so the limit depends on the width and not on
    // the length of the input.
    EXPECT_EQ(game::nombre_que_cabe(c, enorme, 81), std::string(9, 'x'));
}

} // namespace
