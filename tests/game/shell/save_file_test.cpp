// partida.sav: the 242 lines and their number forms, the round trip, short and garbled files,
// the password rule, and writes that fail or are cut short.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/io/files.hpp"
#include "game/shell/save_file.hpp"
#include "tests/support/game_harness.hpp"

namespace {

using tbtest::GameHarness;

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    // Two line breaks in a row yield an empty string, so blank lines keep their place and later
    // indexes stay right.
    for (std::size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
        out.push_back(text.substr(start, nl - start));
    // start ends one past the last line break. For "a\nb" it is 2 against a size of 3: the check
    // fails and "b" is missing from the result.
    EXPECT_EQ(start, text.size()) << "the last line ends with a line break";
    return out;
}

std::string saved_text(const GameHarness& h) {
    // A read that gives no value becomes empty text here, so a test that must tell the two apart
    // calls read_text_file itself.
    return tb::io::read_text_file(h.save_path()).value_or("");
}

// Every saved global away from its default.
game::Global everything_set(double sensitivity) {
    game::Global g;
    g.idioma = 1;
    g.aventura_personaje_elegido = "17";
    g.cuenta_nombre = "pepe";
    g.cuenta_password = "s3creto";
    g.cancion_por_defecto = 3;
    g.easter_egg_OV = 1;
    g.galeria_first_time = 1;
    g.first_time_playing_tmb = 1;
    // Part index 0 gets 0, 1, 0, 1 and so on, index 1 gets 1, 0, 1, 0, so values read back one
    // level or one part off do not compare equal.
    for (int p = 0; p < game::part_slots; ++p) {
        for (int l = 0; l < game::levels_per_part; ++l)
            g.aventura_nivel_superado[p][l] = (p + l) % 2;
        g.first_time_mundo_aventura[p] = p % 3 == 0 ? 1 : 0;
    }
    g.easter_egg_hard_mode_cpu = 1;
    g.volumen_encendido = 0;
    g.second_time_sudden_movs = 1;
    // The highest amount that survives a round trip, since reading clamps to 999.
    g.dinero = 999;
    // Indexes 5 and 7 have lines in the file. Index 0 has none, so setting it here would make the
    // array comparison in expect_saved_equal fail after a load.
    g.comprado_mundo_aventura[5] = 1;
    g.comprado_mundo_aventura[7] = 1;
    g.fecha_abierto_cofre = 31;
    g.sensibilidad_dedo_tactil = sensitivity;
    return g;
}

// EXPECT rather than ASSERT, so one run reports every field that differs. A newly saved global has
// to be added both here and in everything_set, or the round trip proves nothing about it.
void expect_saved_equal(const game::Global& a, const game::Global& b, const std::string& what) {
    EXPECT_EQ(a.idioma, b.idioma) << what;
    EXPECT_EQ(a.aventura_personaje_elegido, b.aventura_personaje_elegido) << what;
    EXPECT_EQ(a.cuenta_nombre, b.cuenta_nombre) << what;
    EXPECT_EQ(a.cuenta_password, b.cuenta_password) << what;
    EXPECT_EQ(a.cancion_por_defecto, b.cancion_por_defecto) << what;
    EXPECT_EQ(a.easter_egg_OV, b.easter_egg_OV) << what;
    EXPECT_EQ(a.galeria_first_time, b.galeria_first_time) << what;
    EXPECT_EQ(a.first_time_playing_tmb, b.first_time_playing_tmb) << what;
    EXPECT_EQ(a.aventura_nivel_superado, b.aventura_nivel_superado) << what;
    EXPECT_EQ(a.first_time_mundo_aventura, b.first_time_mundo_aventura) << what;
    EXPECT_EQ(a.easter_egg_hard_mode_cpu, b.easter_egg_hard_mode_cpu) << what;
    EXPECT_EQ(a.volumen_encendido, b.volumen_encendido) << what;
    EXPECT_EQ(a.second_time_sudden_movs, b.second_time_sudden_movs) << what;
    EXPECT_EQ(a.dinero, b.dinero) << what;
    EXPECT_EQ(a.comprado_mundo_aventura, b.comprado_mundo_aventura) << what;
    EXPECT_EQ(a.fecha_abierto_cofre, b.fecha_abierto_cofre) << what;
    // The value passes through decimal text, so a difference of a few units in the last place is
    // tolerated.
    EXPECT_DOUBLE_EQ(a.sensibilidad_dedo_tactil, b.sensibilidad_dedo_tactil) << what;
}

TEST(SaveFile, RoundTripOfEverySavedGlobal) {
    // Fractions and whole numbers are written in different forms ("1.50" but "4"), so both kinds
    // make the trip.
    for (double sensitivity : {1.50, 0.37, 4.0, 2.0}) {
        GameHarness writer;
        tb::io::MemoryCredentialStore& store = writer.credentials;
        writer.global() = everything_set(sensitivity);
        // The pass with 2.0 carries -1 as the date and the other three carry day 31, so both forms
        // are covered.
        writer.global().fecha_abierto_cofre = sensitivity == 2.0 ? -1 : 31;
        ASSERT_TRUE(game::guardar_partida(*writer.game));

        // A second harness, so a value still sitting in the writer's globals cannot hide a field
        // that was not read.
        GameHarness reader;
        ASSERT_TRUE(tb::io::write_file_atomic(reader.save_path(), saved_text(writer)));
        // The file alone would give the reader an empty password. The dereference needs an entry
        // in the writer's store, which is there because everything_set supplies a non-empty
        // password.
        ASSERT_TRUE(
            reader.credentials.store(game::password_entry, *store.load(game::password_entry)));
        game::cargar_partida(*reader.game);
        expect_saved_equal(reader.global(), writer.global(),
                           "sensitivity " + std::to_string(sensitivity));
    }
}

TEST(SaveFile, LinesAndNumberForms) {
    GameHarness h;
    game::Global g = everything_set(1.5);
    g.fecha_abierto_cofre = -1;
    // Clears the alternating pattern so that the cells set below are the only ones that read 1.
    g.aventura_nivel_superado = {};
    g.first_time_mundo_aventura = {};
    g.aventura_nivel_superado[0][0] = 1; // part 1, level 1
    g.first_time_mundo_aventura[0] = 1;  // part 1 entered
    g.aventura_nivel_superado[7][7] = 1; // part 8, level 8
    g.first_time_mundo_aventura[7] = 1;
    g.comprado_mundo_aventura[0] = 1; // not a part that is sold: not stored
    const auto lines = lines_of(game::texto_partida(g));
    // Must stop the test on failure, because the table below indexes lines up to 242 without a
    // check.
    ASSERT_EQ(lines.size(), 242u);
    struct Case {
        int line;
        const char* text;
    };
    const Case cases[] = {
        {1, "1"},   {2, "17"},    {3, "pepe"}, {4, ""},    {5, "3"},   {8, "1"},    {9, "1"},
        {10, "0"},  {17, "1"},    {79, "1"},   {80, "1"},  {81, "0"},  {233, "0"},  {234, "1"},
        {235, "0"}, {237, "999"}, {238, "1"},  {239, "0"}, {240, "1"}, {241, "-1"}, {242, "1.50"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lines[c.line - 1], c.text) << "line " << c.line;
    // A fraction gets two decimals and a whole number none: 0.37 gives "0.37", 3 gives "3".
    g.sensibilidad_dedo_tactil = 0.37;
    EXPECT_EQ(lines_of(game::texto_partida(g))[241], "0.37");
    g.sensibilidad_dedo_tactil = 3;
    EXPECT_EQ(lines_of(game::texto_partida(g))[241], "3");
}

TEST(SaveFile, TextValuesNeverBreakTheLines) {
    game::Global g;
    // Line breaks are dropped, not replaced. Written as they stand, they would split the name over
    // several lines and push every later value off its line.
    g.cuenta_nombre = "pe\npe\r";
    g.aventura_personaje_elegido = "1\n2";
    const auto lines = lines_of(game::texto_partida(g));
    ASSERT_EQ(lines.size(), 242u);
    EXPECT_EQ(lines[1], "12");
    EXPECT_EQ(lines[2], "pepe");
}

// The lines of a file with the given lines replaced (1-based), from the defaults.
std::string file_with(std::initializer_list<std::pair<int, std::string>> changes,
                      int keep_lines = 242) {
    // The numbers in changes must lie within 1 to 242, as they index this vector directly.
    auto lines = lines_of(game::texto_partida(game::Global{}));
    for (const auto& [n, text] : changes)
        lines[n - 1] = text;
    std::string out;
    // The cut comes after the replacements, so a change beyond keep_lines has no effect.
    for (int i = 0; i < keep_lines; ++i)
        out += lines[i] + "\n";
    return out;
}

TEST(SaveFile, ShortAndGarbledFilesReadAsTheRulesSay) {
    struct Case {
        const char* name;
        std::string text;
        std::function<void(const game::Global&)> check;
    };
    const Case cases[] = {
        {"file stops after line 10", file_with({{1, "1"}, {8, "1"}}, 10),
         [](const game::Global& g) {
             EXPECT_EQ(g.idioma, 1);
             EXPECT_EQ(g.first_time_playing_tmb, 1);
             EXPECT_EQ(g.comprado_mundo_aventura[5], 0);
             EXPECT_EQ(g.fecha_abierto_cofre, 0); // a missing line reads 0: no day matches
             // Missing is not the same as default: a missing line reads 0, while an out-of-range
             // value on this line gives the default 1.
             EXPECT_EQ(g.volumen_encendido, 0);
             EXPECT_EQ(g.sensibilidad_dedo_tactil, 2); // 0 becomes 2
         }},
        {"empty file", "",
         [](const game::Global& g) {
             EXPECT_EQ(g.cuenta_nombre, "");
             EXPECT_EQ(g.sensibilidad_dedo_tactil, 2);
         }},
        {"last line without its line break",
         file_with({{242, "1.25"}}).substr(0, file_with({{242, "1.25"}}).size() - 1),
         [](const game::Global& g) { EXPECT_EQ(g.sensibilidad_dedo_tactil, 1.25); }},
        {"numeric lines that hold no number", file_with({{1, "abc"}, {237, "12coins"}, {241, ""}}),
         [](const game::Global& g) {
             // The line must be a number as a whole: "12coins" gives 0 coins, not 12. An empty
             // date line likewise gives 0 and not the default -1.
             EXPECT_EQ(g.idioma, 0);
             EXPECT_EQ(g.dinero, 0);
             EXPECT_EQ(g.fecha_abierto_cofre, 0);
         }},
        {"sensitivity 0 and 0.00", file_with({{242, "0.00"}}),
         [](const game::Global& g) { EXPECT_EQ(g.sensibilidad_dedo_tactil, 2); }},
        {"values out of range read as their defaults",
         file_with({{1, "2"}, {5, "1"}, {6, "7"}, {235, "-3"}, {241, "40"}, {242, "9.5"}}),
         [](const game::Global& g) {
             // Unlike lines without a number, numbers outside the accepted values fall back to the
             // field's own default: -3 gives volume 1, day 40 gives -1, sensitivity 9.5 gives 2.
             EXPECT_EQ(g.idioma, 0);
             // 1 is refused here although the round trip keeps 3, so the accepted songs are not
             // simply everything from 0 up.
             EXPECT_EQ(g.cancion_por_defecto, 0);
             EXPECT_EQ(g.easter_egg_OV, 0);
             EXPECT_EQ(g.volumen_encendido, 1);
             EXPECT_EQ(g.fecha_abierto_cofre, -1);
             EXPECT_EQ(g.sensibilidad_dedo_tactil, 2);
         }},
        {"the chest's full date", file_with({{241, "20261227"}}),
         [](const game::Global& g) { EXPECT_EQ(g.fecha_abierto_cofre, 20261227); }},
        {"an older file's day of the month", file_with({{241, "27"}}),
         [](const game::Global& g) { EXPECT_EQ(g.fecha_abierto_cofre, 27); }},
        {"a number that is no date", file_with({{241, "20261399"}}),
         [](const game::Global& g) { EXPECT_EQ(g.fecha_abierto_cofre, -1); }},
        {"coins beyond 999 are clamped", file_with({{237, "5000"}}),
         [](const game::Global& g) { EXPECT_EQ(g.dinero, 999); }},
        {"a CR LF file",
         [] {
             // Each "\n" becomes "\r\n". If the reader kept the carriage return, the name would
             // come back as "pepe\r".
             std::string s = file_with({{1, "1"}, {3, "pepe"}, {242, "0.37"}});
             std::string crlf;
             for (char c : s)
                 crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
             return crlf;
         }(),
         [](const game::Global& g) {
             EXPECT_EQ(g.idioma, 1);
             EXPECT_EQ(g.cuenta_nombre, "pepe");
             EXPECT_EQ(g.sensibilidad_dedo_tactil, 0.37);
         }},
        {"binary noise", std::string("\0\xff\n\n\x01", 5),
         [](const game::Global& g) { EXPECT_EQ(g.idioma, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game::Global g;
        // nullopt stands for a credential store with no password entry.
        game::leer_partida(g, c.text, std::nullopt);
        c.check(g);
    }
}

TEST(SaveFile, TextLinesThatAreNoCleanTextReadAsTheirDefaults) {
    struct Case {
        const char* name;
        std::string account, character;
        const char* want_account;
        const char* want_character;
    };
    // The name literals are split after \xb1 because the "a" that follows is a hex digit and would
    // be taken into the escape. \xff cannot occur in UTF-8, and \xe2\x82 is a three-byte character
    // missing its last byte. The two fields are judged apart: a bad character leaves the account
    // "ana" in place.
    const Case cases[] = {
        {"clean lines stay",
         "I\xc3\xb1"
         "aki",
         "99998",
         "I\xc3\xb1"
         "aki",
         "99998"},
        {"broken UTF-8", "pe\xffpe", "9\xe2\x82", "", ""},
        {"control characters", "pe\x01pe", "99\x7f", "", ""},
        {"a campaign character that names no folder id", "ana", "..\\secret", "ana", ""},
        {"a campaign character with letters", "ana", "12a", "ana", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game::Global g;
        game::leer_partida(g, file_with({{2, c.character}, {3, c.account}}), std::nullopt);
        EXPECT_EQ(g.cuenta_nombre, c.want_account);
        EXPECT_EQ(g.aventura_personaje_elegido, c.want_character);
    }
}

TEST(SaveFile, AValidSaveWithAJunkTailOfAnySizeLoadsItsLines) {
    game::Global saved = everything_set(1.5);
    saved.cuenta_password = ""; // it lives in the credential store, not the file
    // 5000 bytes and 200 MiB. The text and the 0xEE bytes come to roughly 4,500, so both sizes
    // make the file grow rather than cut it.
    for (const std::uintmax_t tail : {std::uintmax_t{5000}, std::uintmax_t{200} << 20}) {
        SCOPED_TRACE(tail);
        GameHarness h;
        {
            // The inner block closes the stream, so its bytes are in the file before resize_file
            // changes the length.
            std::ofstream f(h.save_path(), std::ios::binary);
            f << game::texto_partida(saved) << std::string(4000, '\xee');
        }
        // The rest of the tail: zero bytes, as a file grown without being written holds.
        std::filesystem::resize_file(h.save_path(), tail);
        game::cargar_partida(*h.game);
        expect_saved_equal(h.global(), saved, "after a junk tail");
        // Valid lines at the start are enough for the file to count as a save, so it is not set
        // aside.
        EXPECT_FALSE(std::filesystem::exists(h.work_folder() / "partida.sav.bad"));
    }
}

TEST(SaveFile, AFileThatIsNoSaveIsKeptAsBadBeforeTheDefaultsAreWritten) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
    };
    const Case cases[] = {
        {"binary junk",
         [](const std::filesystem::path& p) {
             // The explicit length 10 keeps the zero bytes; without it the string would end at the
             // first one.
             std::ofstream(p, std::ios::binary) << std::string("\x89PNG\0\0\x01\n1\n", 10);
         }},
        {"a text that is no save",
         [](const std::filesystem::path& p) { std::ofstream(p) << "hello\n"; }},
        {"a folder in its place",
         [](const std::filesystem::path& p) { std::filesystem::create_directories(p / "inside"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameHarness h;
        c.make(h.save_path());
        const auto bad = h.work_folder() / "partida.sav.bad";
        std::filesystem::create_directory(bad); // an older copy kept the same way is replaced
        // Has no value when a folder stands at the save path.
        const auto before = tb::io::read_text_file(h.save_path());
        game::cargar_partida(*h.game);
        EXPECT_EQ(h.global().idioma, 0);
        EXPECT_EQ(h.global().first_time_playing_tmb, 0);
        ASSERT_TRUE(game::guardar_partida(*h.game));
        EXPECT_EQ(lines_of(saved_text(h)).size(), 242u); // the defaults
        ASSERT_TRUE(std::filesystem::exists(bad));
        EXPECT_EQ(tb::io::read_text_file(bad), before); // what was there, kept whole
        // For the folder case the comparison above only matches one missing value with another, so
        // the subfolder shows that the contents moved along.
        if (!before) {
            EXPECT_TRUE(std::filesystem::exists(bad / "inside"));
        }
    }
}

TEST(SaveFile, PasswordInAnOlderFileMovesIntoTheCredentialStore) {
    GameHarness h;
    ASSERT_TRUE(tb::io::write_file_atomic(h.save_path(),
                                          file_with({{3, "pepe"}, {4, "s3creto"}, {8, "1"}})));
    game::cargar_partida(*h.game);
    EXPECT_EQ(h.global().cuenta_password, "s3creto");
    ASSERT_TRUE(game::guardar_partida(*h.game)); // what the next room set-up does
    EXPECT_EQ(lines_of(saved_text(h))[3], "");
    EXPECT_EQ(saved_text(h).find("s3creto"), std::string::npos);
    EXPECT_EQ(h.credentials.load(game::password_entry), "s3creto");

    // The next run finds it in the store.
    game::Global next;
    game::leer_partida(next, saved_text(h), h.credentials.load(game::password_entry));
    EXPECT_EQ(next.cuenta_nombre, "pepe");
    EXPECT_EQ(next.cuenta_password, "s3creto");
}

TEST(SaveFile, LogoutLeavesNoNameNoPasswordAndNoEntry) {
    GameHarness h;
    h.global().cuenta_nombre = "pepe";
    h.global().cuenta_password = "s3creto";
    ASSERT_TRUE(game::guardar_partida(*h.game));
    // Shows that the entry existed, so its absence at the end means the second save removed it.
    ASSERT_TRUE(h.credentials.load(game::password_entry).has_value());
    // Log out: name and password cleared, then the next room set-up writes.
    h.global().cuenta_nombre.clear();
    h.global().cuenta_password.clear();
    h.global().cuenta_conectada = 0;
    // Saving with an empty password deletes the entry instead of storing an empty one.
    ASSERT_TRUE(game::guardar_partida(*h.game));
    const auto lines = lines_of(saved_text(h));
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3], "");
    EXPECT_FALSE(h.credentials.load(game::password_entry).has_value());
}

TEST(SaveFile, InterruptedWriteLeavesThePreviousFileWhole) {
    GameHarness h;
    h.global().dinero = 321;
    ASSERT_TRUE(game::guardar_partida(*h.game));
    const std::string before = saved_text(h);
    // A write killed after the temporary file and before the rename leaves a partial .tmp.
    ASSERT_TRUE(tb::io::write_file_atomic(h.work_folder() / "x", "0\n1\n"));
    // Holds just two lines. Loading must ignore it and read the whole file beside it, which still
    // says 321.
    std::filesystem::rename(h.work_folder() / "x", h.work_folder() / "partida.sav.tmp");
    game::cargar_partida(*h.game);
    EXPECT_EQ(h.global().dinero, 321);
    EXPECT_EQ(saved_text(h), before);
    // The next write goes through and leaves no temporary file behind.
    h.global().dinero = 322;
    ASSERT_TRUE(game::guardar_partida(*h.game));
    EXPECT_EQ(lines_of(saved_text(h))[236], "322");
    EXPECT_FALSE(std::filesystem::exists(h.work_folder() / "partida.sav.tmp"));
}

TEST(SaveFile, FailedWriteLosesNothingOnDisk) {
    GameHarness h;
    h.global().dinero = 77;
    ASSERT_TRUE(game::guardar_partida(*h.game));
    const std::string before = saved_text(h);
    // The temporary file cannot be made: a folder stands in its place.
    std::filesystem::create_directory(h.work_folder() / "partida.sav.tmp");
    // The amount has to change: a save whose text already matches the file is not written again,
    // so with 77 the blocked temporary path would not come into play.
    h.global().dinero = 78;
    EXPECT_FALSE(game::guardar_partida(*h.game));
    EXPECT_EQ(saved_text(h), before);
}

} // namespace
