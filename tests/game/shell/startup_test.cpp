// Start-up: the first-run and later-run roads, the screen size, the level-record seam, the
// restart after erasing the save, and the text form of a duration.
#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "engine/io/files.hpp"
#include "game/shell/build_settings.hpp"
#include "game/shell/platform_profile.hpp"
#include "game/shell/save_file.hpp"
#include "game/shell/startup.hpp"
#include "game/shell/tiempo.hpp"
#include "tests/support/game_harness.hpp"

namespace {

using tbtest::GameHarness;
using tbtest::GameOptions;

// A file that can't be opened gives an empty list, so check the size before indexing. Line breaks
// are dropped, and a break at the end of the file adds no extra entry.
std::vector<std::string> file_lines(const std::filesystem::path& p) {
    std::vector<std::string> out;
    std::ifstream in(p);
    for (std::string l; std::getline(in, l);)
        out.push_back(l);
    return out;
}

// The assertion inside needs a function that returns void. A failed write leaves only this helper,
// and the test goes on, already marked as failed.
void write_save(const std::filesystem::path& folder, const game::Global& g) {
    ASSERT_TRUE(tb::io::write_file_atomic(folder / "partida.sav", game::texto_partida(g)));
}

// Options for a later run of the same player: the same folder and credential store.
GameOptions same_player(const std::filesystem::path& folder, tb::io::CredentialStore& store) {
    // Only the address of the store goes into the options, so the store must outlive the harness
    // that uses it.
    GameOptions o;
    o.work = folder;
    o.credentials = &store;
    return o;
}

// Starting enters the start-up room, and the first step runs it and moves on. The flag then reads
// 1 although this is a first run, because the language room has already marked the player as
// known.
TEST(Startup, FirstRunGoesToTheLanguageChoiceWithEveryDefault) {
    GameHarness h;
    h.start();
    EXPECT_EQ(h.room(), "rm_inicio"); // left at the end of the first frame
    h.step();
    EXPECT_EQ(h.room(), "rm_intro_idioma");
    const game::Global& g = h.global();
    EXPECT_EQ(g.first_time_playing_tmb, 1);
    EXPECT_EQ(g.version_actual, "1.3");
    EXPECT_EQ(g.idioma, 0);
    EXPECT_EQ(g.dinero, 0);
    EXPECT_EQ(g.fecha_abierto_cofre, -1);
    EXPECT_EQ(g.sensibilidad_dedo_tactil, 2);
    EXPECT_EQ(g.volumen_encendido, 1);
    EXPECT_EQ(g.gallery_back_button, "rm_menu");
    EXPECT_EQ(g.remember_scroll_campaing, 64);
    EXPECT_EQ(g.p1x, -1);
    EXPECT_EQ(g.modo_1_or_2_players, 2);
    EXPECT_EQ(g.aventura_reglas_tiempo, "Malo");
    EXPECT_EQ(g.cancion_sonando_actual, 4);
    EXPECT_EQ(h.audio.master_gain(), 1.0);
    EXPECT_EQ(h.adverts.count("init"), 1);
    EXPECT_TRUE(h.game->texts.loaded(game::idioma_spanish));
    EXPECT_TRUE(h.game->texts.loaded(game::idioma_english));
    EXPECT_EQ(g.intersticial_id, std::string(game::build::interstitial_unit_id));
    EXPECT_EQ(h.adverts.unit, g.intersticial_id); // the service gets the unit
    // The language room's set-up wrote the first-run 1 (line 8).
    const auto lines = file_lines(h.save_path());
    ASSERT_EQ(lines.size(), 242u);
    EXPECT_EQ(lines[7], "1");
}

// A missing file and a saved 0 take the same road to the language room. The flag chooses only the
// road: the money in the save is loaded either way, and the flag ends as 1 in the three cases.
TEST(Startup, SavedFirstRunFlagDecidesTheRoad) {
    struct Case {
        const char* name;
        bool file;
        int first_time;
        const char* room;
    };
    const Case cases[] = {
        {"no file", false, 0, "rm_intro_idioma"},
        {"line 8 reads 0", true, 0, "rm_intro_idioma"},
        {"later run", true, 1, "rm_load_data"},
    };
    for (const Case& c : cases) {
        GameHarness h;
        if (c.file) {
            game::Global saved;
            saved.first_time_playing_tmb = c.first_time;
            saved.idioma = 1;
            saved.dinero = 50;
            write_save(h.work_folder(), saved);
        }
        // The save has to be written before this call, since start-up reads it.
        h.start();
        h.step();
        EXPECT_EQ(h.room(), c.room) << c.name;
        EXPECT_EQ(h.global().first_time_playing_tmb, 1) << c.name;
        if (c.file) {
            EXPECT_EQ(h.global().dinero, 50) << c.name;
        }
    }
}

// The save holds no account name, so the login room has nobody to connect and passes on to the
// title, with the account still marked as not connected.
TEST(Startup, LaterRunWalksFromLoginToTitle) {
    GameHarness h;
    game::Global saved;
    saved.first_time_playing_tmb = 1;
    write_save(h.work_folder(), saved);
    h.start();
    ASSERT_TRUE(h.run_until(10, [&] { return h.room() == "rm_titlescreen"; }));
    EXPECT_EQ(h.global().cuenta_conectada, 0);
}

TEST(Startup, FirstRunLanguagePickReachesTheFileAtTheLoginRoom) {
    GameHarness h;
    h.start();
    h.step(); // now in the language room
    ASSERT_EQ(h.room(), "rm_intro_idioma");
    // Click on the right half: English; a later click on the left is ignored.
    h.script("3 pointer 1000 300\n3 button down left\n4 button up left\n"
             "6 pointer 100 300\n6 button down left\n7 button up left\n");
    // The click on the left half comes at frame 6, after the pick at frame 3. If it counted, the
    // language would end as 0 instead of 1.
    ASSERT_TRUE(h.run_until(30, [&] { return h.room() == "rm_load_data"; }));
    EXPECT_EQ(h.global().idioma, 1);
    // The first line of the save holds the language. It must already be on disk when the login
    // room is reached, not at some later save.
    EXPECT_EQ(file_lines(h.save_path())[0], "1");
    EXPECT_TRUE(h.run_until(5, [&] { return h.room() == "rm_titlescreen"; }));
}

// Entering the language room is enough to write the flag as 1, so leaving without a pick makes the
// next run a later run. The language was never chosen and stays 0, which is Spanish.
TEST(Startup, QuitOnTheFirstLanguageScreenGivesLoginInSpanishNextTime) {
    tbtest::TempFolder folder;
    tb::io::MemoryCredentialStore store;
    {
        // The inner block destroys the first harness before the second opens the same folder, as a
        // real exit would. Folder and credential store are declared outside it and survive.
        GameHarness first(same_player(folder.path, store));
        first.start();
        first.step();
        ASSERT_EQ(first.room(), "rm_intro_idioma");
    } // the player quits here
    GameHarness second(same_player(folder.path, store));
    second.start();
    second.step();
    EXPECT_EQ(second.room(), "rm_load_data");
    EXPECT_EQ(second.global().idioma, 0);
}

TEST(Startup, SoundSettingIsAppliedAsTheMasterGain) {
    GameHarness h;
    game::Global saved;
    saved.first_time_playing_tmb = 1;
    saved.volumen_encendido = 0;
    write_save(h.work_folder(), saved);
    h.start();
    // Checked without a step: the gain has to be set during start-up itself, before the first
    // frame.
    EXPECT_EQ(h.audio.master_gain(), 0.0);
}

// The width is 603 times the display's aspect, rounded, and at least 900. For 1920 by 1200 that is
// 603 x 1.6 = 964.8, so 965; for 1024 by 768 it is 804, which is raised to 900. A display of size
// zero has no aspect and gets the minimum.
TEST(Startup, GameWidthFollowsTheDisplayAspect) {
    struct Case {
        int w, h, width;
    };
    const Case cases[] = {
        {1024, 768, 900},   // 4:3
        {1280, 1024, 900},  // 5:4
        {1920, 1200, 965},  // 16:10 (964.8)
        {1920, 1080, 1072}, // 16:9
        {2560, 1080, 1429}, // 21:9 (1429.3)
        {1080, 1920, 900},  // portrait
        {3, 2, 905},        // 904.5 exactly: a half goes up
        {0, 0, 900},        // a display that reports nothing
    };
    for (const Case& c : cases)
        EXPECT_EQ(game::calcular_game_width(c.w, c.h), c.width) << c.w << "x" << c.h;

    // The same sum is then checked from end to end, from the display size in the options to the
    // game's size and the window's.
    GameOptions o;
    o.display_w = 1920;
    o.display_h = 1200;
    GameHarness h(o);
    h.start();
    h.step(); // the language room's set-up sizes the window
    EXPECT_EQ(h.global().game_width, 965);
    EXPECT_EQ(h.global().game_height, 603);
    EXPECT_EQ(h.display.window_w, 965);
    EXPECT_EQ(h.display.window_h, 603);
}

// The hooks are replaced before the start, because start-up is what calls them. The level hook
// notes the id and still runs the default, so the record is cleared as usual; the character hook
// only counts its calls.
TEST(Startup, LevelRecordIsClearedThroughItsSeam) {
    GameHarness h;
    std::vector<std::string> ids;
    h.game->get_nivel = [&](game::Game& g, std::string_view id) {
        ids.emplace_back(id);
        game::get_nivel_sin_tabla(g, id);
    };
    int characters = 0;
    h.game->cargar_personajes_default = [&](game::Game&) { ++characters; };
    h.start();
    // The whole list is compared, so a second call or another id would fail as well.
    EXPECT_EQ(ids, std::vector<std::string>{"0-0"});
    EXPECT_EQ(characters, 1);

    // The default for an id without a row: everything cleared; "X_X" leaves music and player 2.
    game::Global& g = h.global();
    for (const char* id : {"0-0", "X_X"}) {
        // The record is filled with values that differ from the cleared ones before each call, so
        // a field the default forgets to reset shows up.
        g.aventura_tiempo = 30;
        g.aventura_reglas_tiempo = "Bueno";
        g.aventura_boss = 8;
        g.aventura_proximo_nombre = "Rival";
        g.cancion_sonando_actual = 0;
        g.archivo_player1 = "12";
        g.archivo_player2 = "34";
        game::get_nivel_sin_tabla(*h.game, id);
        EXPECT_EQ(g.aventura_tiempo, 0) << id;
        EXPECT_EQ(g.aventura_reglas_tiempo, "Malo") << id;
        EXPECT_EQ(g.aventura_boss, 0) << id;
        EXPECT_EQ(g.aventura_proximo_nombre, "") << id;
        const bool versus = std::string_view(id) == "X_X";
        // For "0-0" the music returns to 4 and player 2 takes the character of player 1, "12". For
        // "X_X" both keep what was set above, 0 and "34".
        EXPECT_EQ(g.cancion_sonando_actual, versus ? 0 : 4) << id;
        EXPECT_EQ(g.archivo_player2, versus ? "34" : "12") << id;
    }
}

// Erasing must remove the save, the stored password and the state held in memory, and then restart
// as a first run. The character folder is no part of the save and must survive.
TEST(Startup, ErasingTheSaveRestartsOnTheFirstRunRoad) {
    GameHarness h;
    game::Global saved;
    saved.first_time_playing_tmb = 1;
    saved.dinero = 120;
    saved.aventura_nivel_superado[2][4] = 1;
    saved.comprado_mundo_aventura[6] = 1;
    saved.cuenta_nombre = "pepe";
    write_save(h.work_folder(), saved);
    // The password lives in the credential store and not in the save file, so erasing has to clear
    // it separately.
    ASSERT_TRUE(h.credentials.store(game::password_entry, "secreto"));
    const auto character = h.work_folder() / "Players" / "3" / "data.txt";
    ASSERT_TRUE(tb::io::make_folder(character.parent_path()));
    ASSERT_TRUE(tb::io::write_file_atomic(character, "#TUMBOLT CHARACTER#\n"));

    h.start();
    ASSERT_TRUE(h.run_until(10, [&] { return h.room() == "rm_titlescreen"; }));
    // Proves that the save was really loaded; without it the zero checked after the erasure would
    // mean nothing.
    ASSERT_EQ(h.global().dinero, 120);
    h.global().archivo_player1 = "3"; // run-only state from this run

    game::borrar_partida_y_reiniciar(*h.game);
    h.step(); // the start-up room is entered
    h.step(); // and left
    EXPECT_EQ(h.room(), "rm_intro_idioma");
    EXPECT_EQ(h.global().dinero, 0);
    EXPECT_EQ(h.global().aventura_nivel_superado[2][4], 0);
    EXPECT_EQ(h.global().comprado_mundo_aventura[6], 0);
    EXPECT_EQ(h.global().cuenta_nombre, "");
    EXPECT_EQ(h.global().cuenta_password, "");
    EXPECT_EQ(h.global().archivo_player1, "");
    EXPECT_FALSE(h.credentials.load(game::password_entry).has_value());
    EXPECT_TRUE(tb::io::file_exists(character));
}

// Sixty frames make a second and the first field counts minutes without limit: 216000 frames read
// 60:00:00, with no hours field. The last field is not the plain count of leftover frames, as 59
// of them show 23. Negative input reads as zero.
TEST(Tiempo, TextFormOfFrames) {
    struct Case {
        double frames;
        const char* text;
    };
    const Case cases[] = {
        {0, "0:00:00"},       {59, "0:00:23"},      {60, "0:01:00"},
        {3599, "0:59:23"},    {3600, "1:00:00"},    {7322, "2:02:00"},
        {215999, "59:59:23"}, {216000, "60:00:00"}, {-5, "0:00:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(game::normalizar_tiempo(c.frames), c.text) << c.frames;
        // The text version must agree with the numeric one. A stream's default precision keeps six
        // significant digits, which is enough for 216000; a case of a million or more would be
        // written with an exponent.
        std::ostringstream decimal;
        decimal << c.frames;
        EXPECT_EQ(game::normalizar_tiempo(decimal.str()), c.text) << "as text: " << c.frames;
    }
    // Huge durations keep the three fields: beyond the longest shown they read as it.
    for (const char* huge : {"359999999999", "1e60", "1e308"}) {
        EXPECT_EQ(game::normalizar_tiempo(std::string_view(huge)), "99999999:59:23") << huge;
    }
    EXPECT_EQ(game::normalizar_tiempo(1e60), "99999999:59:23");
    EXPECT_EQ(game::normalizar_tiempo(std::numeric_limits<double>::infinity()), "99999999:59:23");
    // The longest time shown is one frame short of 100000000 minutes, that is 359999999999 frames.
    // This value is 59 frames less, so it falls on a whole second and must not be treated as over
    // the limit.
    EXPECT_EQ(game::normalizar_tiempo(359999999940.0), "99999999:59:00");
    EXPECT_EQ(game::normalizar_tiempo(std::string_view("3599\r\n")), "0:59:23"); // a web reply
    EXPECT_EQ(game::normalizar_tiempo(std::string_view("60.0")), "0:01:00");
    // Text that isn't a number, such as an error word in place of a reply, reads as zero and does
    // not throw.
    EXPECT_EQ(game::normalizar_tiempo(std::string_view("IOException")), "0:00:00");
    EXPECT_EQ(game::normalizar_tiempo(std::string_view("")), "0:00:00");
}

// The match is exact. A capital letter with a trailing blank, another word or no variable at all
// gives the desktop.
TEST(PlatformProfile, AndroidOnlyWhenTheEnvironmentSaysSo) {
    struct Case {
        const char* value;
        tb::io::Platform platform;
    };
    const Case cases[] = {{"android", tb::io::Platform::Android},
                          {"desktop", tb::io::Platform::Desktop},
                          {"Android ", tb::io::Platform::Desktop},
                          {nullptr, tb::io::Platform::Desktop}};
    for (const Case& c : cases) {
        // The variable belongs to the whole process, so each case sets it, overwriting the last
        // value, or removes it. It is removed again after the loop so that later tests don't
        // inherit it.
        if (c.value)
            ::setenv("TUMBOLT_PLATFORM", c.value, 1);
        else
            ::unsetenv("TUMBOLT_PLATFORM");
        EXPECT_EQ(game::platform_from_environment(), c.platform) << (c.value ? c.value : "(unset)");
    }
    ::unsetenv("TUMBOLT_PLATFORM");
}

} // namespace

namespace {

// The developer's picture check writes the title's first letter whole as sol.png, and without a
// codec writes nothing.
TEST(PictureCheck, WritesTheFirstImageAsSolPng) {
    for (const bool codec : {true, false}) {
        SCOPED_TRACE(codec ? "with a codec" : "without one");
        GameOptions o;
        o.assets = true;
        o.stand_in_png = codec;
        GameHarness h(o);
        // Creating the object is enough to write the picture; no frame is run.
        h.world().create<game::test>(0, 0);
        const auto file = h.work_folder() / "sol.png";
        ASSERT_EQ(tb::io::file_exists(file), codec);
        if (!codec) continue;
        // The file is read back through the same codec, so the size checked is that of the picture
        // stored on disk.
        const auto bytes = tb::io::read_binary_file(file);
        ASSERT_TRUE(bytes);
        const auto img = h.png.decode_png(*bytes);
        ASSERT_TRUE(img);
        EXPECT_EQ(img->width, 64);
        EXPECT_EQ(img->height, 76);
    }
}

} // namespace
