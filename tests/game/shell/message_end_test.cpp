/*
 * Checks what action codes do when a dialog ends. A test opens a dialog in a chosen room, hands it
 * to message_end with a code, and reads the effect from the game's globals, the pending room,
 * counting hooks or files in the work folder. The code only asks for a room change, which happens
 * in a later step, so the pending room shows it straight after the call. Globals, hooks and the
 * before callback belong to the fixture and outlast a single run, so tests that run several codes
 * reset or reuse them on purpose.
 */
#include <functional>

#include "engine/io/files.hpp"
#include "game/shell/dialogs/message_end.hpp"
#include "game/shell/dialogs/seams.hpp"
#include "game/shell/save_file.hpp"
#include "tests/game/shell/dialog_fixture.hpp"

namespace dlgtest {
namespace {

using game::Global;

class ActionCodes : public Fixture {
  protected:
    /// Runs `code` with an open dialog as the current object, from room `room`.
    void run(int code, const char* room = "rm_test") {
        // The room comes first, so that what before creates is in the room the code runs in, and
        // already there when the dialog opens.
        enter(room);
        if (before) before();
        // Dialog 231 serves for every code run here, because message_end takes the code as its own
        // argument.
        game::boton_base* d = open(231);
        ASSERT_TRUE(d);
        g.world.resume_all(); // as the end sequence does before the code runs
        game::message_end(*d, code);
    }
    [[nodiscard]] std::string pending() const {
        const tb::RoomDef* r = g.world.room_def(g.world.pending_room());
        return r ? r->name : "";
    }
    // Empty unless a test sets it; from then on it is called in every run until replaced.
    std::function<void()> before;
};

TEST_F(ActionCodes, LocalEffectsOfEachCode) {
    struct Case {
        int code;
        const char* room;
        std::function<void(Global&)> setup;
        const char* goes_to; // "" no room change; "=" the current room restarted
        std::function<void(const Global&)> check;
    };
    // Where a code clears a global, the set-up first gives it another value, so the check can't
    // pass on the defaults alone. Codes with several rows take different paths by room or by
    // globals.
    const Case cases[] = {
        {0, "rm_test", [](Global&) {}, "", [](const Global&) {}},
        {5, "rm_character_list", [](Global& g) { g.archivo_editor = ".\\Players\\7"; },
         "rm_character_editor",
         [](const Global& g) {
             // Codes 5 and 7 note the room they were run in; code 3 in the editor goes back to it.
             EXPECT_EQ(g.previous_room_character_list, "rm_character_list");
             EXPECT_EQ(g.archivo_editor, "");
         }},
        {6, "rm_character_list",
         [](Global& g) {
             g.galeria_default_page = 4;
             g.galeria_default_search = "x";
         },
         "rm_galeria_online_view",
         [](const Global& g) {
             EXPECT_EQ(g.galeria_default_page, 0);
             EXPECT_EQ(g.gallery_back_button, "rm_character_list");
             EXPECT_EQ(g.galeria_default_search, "");
         }},
        {7, "rm_character_list", [](Global& g) { g.turno_elegir_editando = 1; },
         "rm_character_editor",
         [](const Global& g) {
             EXPECT_EQ(g.turno_elegir_editando, 0);
             EXPECT_EQ(g.previous_room_character_list, "rm_character_list");
         }},
        {10, "rm_test", [](Global&) {}, "rm_character_list",
         [](const Global& g) { EXPECT_EQ(g.modo_juego_nombre, "2J-Contrareloj"); }},
        {12, "rm_test", [](Global& g) { g.aventura_nivel_elegido = 7; }, "rm_gastar_bonus_vidas",
         [](const Global&) {}},
        {12, "rm_test", [](Global& g) { g.aventura_nivel_elegido = 5; }, "rm_play",
         [](const Global&) {}},
        {12, "rm_test",
         [](Global& g) {
             // Code 12 goes by the level: 7 leads to rm_gastar_bonus_vidas, 5 straight to rm_play,
             // and 3 to an intro. The intro number is the world less one, so world 4 asks the hook
             // for 3; the row for code 38 reaches the same room with no level set.
             g.aventura_nivel_elegido = 3;
             g.aventura_mundo_elegido = 4;
         },
         "rm_intro_3", [](const Global&) {}},
        {3, "rm_test", [](Global&) {}, "", [](const Global&) {}}, // no editor: nothing
        {4, "rm_test", [](Global&) {}, "", [](const Global&) {}},
        {17, "rm_test", [](Global& g) { g.archivo_player1 = "5"; }, "",
         [](const Global& g) { EXPECT_EQ(g.archivo_player1, "5"); }},
        {15, "rm_test", [](Global&) {}, "", [](const Global&) {}}, // prev_room 0: stays
        {16, "rm_test", [](Global&) {}, "rm_galeria_online_view", [](const Global&) {}},
        {18, "rm_test", [](Global&) {}, "rm_multijugador_online_espera", [](const Global&) {}},
        {21, "rm_test", [](Global&) {}, "rm_galeria_online_view", [](const Global&) {}},
        {19, "rm_test", [](Global& g) { g.galeria_default_page = 3; }, "=",
         [](const Global& g) { EXPECT_EQ(g.galeria_default_page, 0); }},
        {20, "rm_test",
         [](Global& g) {
             // With no player_select in the room the player's file stays "5". With one, code 20
             // copies archivo_editor_reduced over it, as a test below shows.
             g.archivo_player1 = "5";
             g.archivo_editor_reduced = "9";
         },
         "rm_galeria_online_upload", [](const Global& g) { EXPECT_EQ(g.archivo_player1, "5"); }},
        {24, "rm_test", [](Global&) {}, "rm_configuracion", [](const Global&) {}},
        {25, "rm_test", [](Global&) {}, "", [](const Global&) {}},
        {25, "rm_menu", [](Global&) {}, "=", [](const Global&) {}},
        {26, "rm_test", [](Global&) {}, "rm_menu", [](const Global&) {}},
        {27, "rm_test", [](Global&) {}, "rm_configuracion", [](const Global&) {}},
        {29, "rm_test",
         [](Global& g) {
             g.cuenta_nombre = "ana";
             g.cuenta_password = "pw";
             g.cuenta_conectada = 1;
         },
         "",
         [](const Global& g) {
             EXPECT_EQ(g.cuenta_nombre, "");
             EXPECT_EQ(g.cuenta_password, "");
             EXPECT_EQ(g.cuenta_conectada, 0);
         }},
        {30, "rm_test", [](Global&) {}, "=", [](const Global&) {}},
        {31, "rm_test",
         [](Global& g) {
             g.registro_temp_user = "bo";
             g.registro_temp_pass = "secret";
             g.registro_temp_mail = "m";
         },
         "rm_load_data",
         [](const Global& g) {
             EXPECT_EQ(g.cuenta_nombre, "bo");
             EXPECT_EQ(g.cuenta_password, "secret");
             // Joined, so that one comparison fails if any of the three is left filled.
             EXPECT_EQ(g.registro_temp_user + g.registro_temp_pass + g.registro_temp_mail, "");
         }},
        {32, "rm_load_data", [](Global&) {}, "rm_titlescreen", [](const Global&) {}},
        {32, "rm_galeria_online_view", [](Global&) {}, "rm_menu", [](const Global&) {}},
        {33, "rm_test", [](Global&) {}, "rm_character_list", [](const Global&) {}},
        {34, "rm_test",
         [](Global& g) {
             // A search "x" with order 3 goes back to empty and 0. The next row sets only an order
             // of 2, and that is kept.
             g.galeria_default_search = "x";
             g.galeria_default_order = 3;
         },
         "=",
         [](const Global& g) {
             EXPECT_EQ(g.galeria_default_search, "");
             EXPECT_EQ(g.galeria_default_order, 0);
         }},
        {34, "rm_test", [](Global& g) { g.galeria_default_order = 2; }, "=",
         [](const Global& g) { EXPECT_EQ(g.galeria_default_order, 2); }},
        {36, "rm_test", [](Global&) {}, "=", [](const Global&) {}},
        {37, "rm_test", [](Global&) {}, "rm_menu", [](const Global&) {}},
        {38, "rm_test", [](Global& g) { g.aventura_mundo_elegido = 4; }, "rm_intro_3",
         [](const Global&) {}},
        {39, "rm_test", [](Global&) {}, "", [](const Global&) {}},
        {-1, "rm_test", [](Global&) {}, "", [](const Global&) {}},
    };
    g.hooks.get_intro = [](int k) { return "rm_intro_" + std::to_string(k); };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " in " << c.room);
        // Every row starts from a fresh Global; the hook set above isn't part of it and stays.
        g.global = Global{};
        c.setup(g.global);
        run(c.code, c.room);
        const std::string want = std::string(c.goes_to) == "=" ? c.room : c.goes_to;
        EXPECT_EQ(pending(), want);
        c.check(g.global);
        step(); // lets the room change happen before the next case
    }
}

TEST_F(ActionCodes, ChallengeRunCopiesTheRowByState) {
    struct Case {
        const char* estado;
        const char* sub;
        double record;
        const char* rival;
    };
    // The id is copied in all three states. State "1" also takes the record 1234 and the rival's
    // name, "0" leaves them at 0 and empty, and "7", which is neither, keeps the mode that was
    // there.
    for (const Case c :
         {Case{"0", "2P_contrareloj_tuturno", 0, ""},
          Case{"1", "2P_contrareloj_suturno", 1234, "eva"}, Case{"7", "previous", 0, ""}}) {
        SCOPED_TRACE(c.estado);
        // Goes without run because the challenge data has to be put on the dialog, made by number
        // 216, after it is opened and before it ends.
        enter("rm_test");
        g.global = Global{};
        g.global.sub_modo_juego = "previous";
        auto* d = g.world.get<game::dialogo_catalogo>(game::crear_por_numero(g, 216, 0, 0));
        d->reto = {1234, "c42", "eva", c.estado};
        game::message_end(*d, 10);
        EXPECT_EQ(g.global.id_reto_elegido, "c42");
        EXPECT_EQ(g.global.sub_modo_juego, c.sub);
        EXPECT_EQ(g.global.reto_puntos_J1_comparar, c.record);
        EXPECT_EQ(g.global.reto_nombre_Jotro, c.rival);
        EXPECT_EQ(pending(), "rm_character_list");
    }
}

TEST_F(ActionCodes, EditorCodesActOnTheEditorOnly) {
    // Codes 3 and 17 did nothing in the table above, where the room had no editor; this puts one
    // in for each run.
    before = [&] { g.world.create<CharEditor_CTRL>(0, 0); };
    g.global.previous_room_character_list = "rm_character_list";
    int saved = 0;
    // A pair the hook isn't expected to receive, set again before each code, so 13 and 14 both
    // have to make the call themselves.
    std::pair<int, int> tool{-1, -1};
    g.hooks.save_character = [&] {
        ++saved;
        return std::string("99998");
    };
    g.hooks.editor_herramienta = [&](int a, int b) { tool = {a, b}; };
    run(3);
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(pending(), "rm_character_list");
    run(17);
    // The name the save hook returned becomes the player's file for the upload.
    EXPECT_EQ(g.global.archivo_player1, "99998");
    EXPECT_EQ(pending(), "rm_galeria_online_upload");
    int colores = 0;
    g.hooks.borrar_colores = [&] { ++colores; };
    run(2);
    EXPECT_EQ(colores, 1);
    for (int code : {13, 14}) {
        tool = {-1, -1};
        run(code);
        EXPECT_EQ(tool, std::make_pair(0, 10)) << code;
    }
    before = [&] { g.world.create<player_select>(0, 0); };
    g.global.archivo_editor_reduced = "12";
    run(20);
    EXPECT_EQ(g.global.archivo_player1, "12");
}

TEST_F(ActionCodes, LatchCodesClearTheirScreens) {
    int busqueda = 0, retos = 0;
    g.hooks.buscar_usuarios_clicado_0 = [&] { ++busqueda; };
    g.hooks.lista_retos_clicado_0 = [&] { ++retos; };
    run(9);  // both latches
    run(11); // the rival search's only
    EXPECT_EQ(busqueda, 2);
    EXPECT_EQ(retos, 1);
    EXPECT_EQ(pending(), "");
}

TEST_F(ActionCodes, DeleteCharacterTouchesOnlyItsOwnFolder) {
    const auto players = g.paths.work / "Players";
    const auto own = players / "321";
    std::filesystem::create_directories(own);
    ASSERT_TRUE(tb::io::write_file_atomic(own / "data.txt", "x"));
    ASSERT_TRUE(tb::io::write_file_atomic(own / "surface.png", "x"));
    // This folder lies next to Players, just where "..\keep" read from Players, or
    // ".\Players\..\keep" read from the work folder, would lead.
    const auto outside = g.paths.work / "keep";
    std::filesystem::create_directories(outside);

    // The stored path is relative and uses backslashes, yet has to find the folder made above with
    // the platform's own separators.
    g.global.archivo_editor = ".\\Players\\321";
    g.global.turno_elegir_editando = 1;
    run(8);
    EXPECT_FALSE(std::filesystem::exists(own));
    EXPECT_EQ(g.global.turno_elegir_editando, 0);
    EXPECT_EQ(pending(), "rm_test");

    // A path that is not a character folder deletes nothing.
    for (const char* bad : {"..\\keep", ".\\Players\\..\\keep", "", ".\\Players\\"}) {
        g.global.archivo_editor = bad;
        run(8);
        EXPECT_TRUE(std::filesystem::exists(outside)) << bad;
    }
}

TEST_F(ActionCodes, ADeleteThatFailsSaysSoAndKeepsTheList) {
    const auto own = g.paths.work / "Players" / "321";
    std::filesystem::create_directories(own);
    ASSERT_TRUE(tb::io::write_file_atomic(own / "data.txt", "x"));
    ASSERT_TRUE(tb::io::write_file_atomic(own / "surface.png", "x"));
    g.global.archivo_editor = ".\\Players\\321";
    {
        // The faults object is declared before the scope that uses it, and the block ends both, so
        // removals fail only while the code runs.
        tb::io::FileFaults read_only{.fail_remove = true};
        tb::io::ScopedFileFaults seam(read_only);
        run(8);
    }
    EXPECT_TRUE(std::filesystem::exists(own / "data.txt"));
    EXPECT_EQ(pending(), "") << "the list is not restarted as if the character were gone";
    // A new alert, over the dialog the code ran from (itself the same alert here).
    int alerts = 0;
    for (const tb::Instance* i : g.world.all_instances())
        alerts += i->is_a(game::alert_error_inesperado::kind_info.id) ? 1 : 0;
    EXPECT_EQ(alerts, 2);
}

/// Line n (from 1) of the save file, or "" when there is none.
std::string save_line(const Fixture&, const std::filesystem::path& sav, int n) {
    const auto text = tb::io::read_text_file(sav);
    if (!text) return "";
    std::size_t start = 0;
    for (int i = 1; i < n; ++i) {
        start = text->find('\n', start);
        if (start == std::string::npos) return "";
        ++start;
    }
    // Stops at either character, so CRLF line ends leave no stray '\r'. On a last line with no
    // line end, end is npos and substr takes the rest.
    const std::size_t end = text->find_first_of("\r\n", start);
    return text->substr(start, end - start);
}

TEST_F(ActionCodes, QuitSavesFirst) {
    const auto sav = g.paths.work / "partida.sav";
    g.global.dinero = 77; // changed in this room, after its set-up saved
    run(22);
    EXPECT_TRUE(g.world.quit_requested());
    EXPECT_EQ(save_line(*this, sav, 237), "77");
}

TEST_F(ActionCodes, EraseDeletesSaveAndPasswordThenRestarts) {
    const auto sav = g.paths.work / "partida.sav";
    // Both are put in place first. The password is kept in the credential store and not in this
    // file, so the code has two things to delete.
    ASSERT_TRUE(tb::io::write_file_atomic(sav, "0\n"));
    ASSERT_TRUE(g.services.credentials->store(game::password_entry, "pw"));
    run(28);
    EXPECT_FALSE(std::filesystem::exists(sav));
    EXPECT_FALSE(g.services.credentials->load(game::password_entry).has_value());
    EXPECT_EQ(pending(), "rm_inicio");
}

TEST_F(ActionCodes, BuyingAPartSavesAndNeverGoesBelowZero) {
    const auto sav = g.paths.work / "partida.sav";
    g.global.dinero = 120;
    g.global.temp_alert_pm_cost = 100;
    g.global.temp_alert_pm_i = 7;
    run(35);
    EXPECT_EQ(g.global.dinero, 20);
    EXPECT_EQ(g.global.comprado_mundo_aventura[7], 1);
    EXPECT_EQ(save_line(*this, sav, 237), "20");
    EXPECT_EQ(save_line(*this, sav, 240), "1");
    EXPECT_EQ(pending(), "");
    // With the file gone, its absence at the end shows that neither refused purchase saved.
    std::filesystem::remove(sav);
    g.global.temp_alert_pm_i = 6;
    run(35); // 100 > 20: refused
    EXPECT_EQ(g.global.dinero, 20);
    EXPECT_EQ(g.global.comprado_mundo_aventura[6], 0);
    // At a cost of 0 the money suffices, so the index 99 alone has to stop this one.
    g.global.temp_alert_pm_cost = 0;
    g.global.temp_alert_pm_i = 99; // out of range
    run(35);
    EXPECT_FALSE(std::filesystem::exists(sav));
}

} // namespace
} // namespace dlgtest
