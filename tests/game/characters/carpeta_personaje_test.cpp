#include <gtest/gtest.h>

#include "engine/io/files.hpp"
#include "game/characters/carpeta_personaje.hpp"
#include "game/characters/lista_modelo.hpp"
#include "tests/game/characters/character_fixture.hpp"

namespace {

using chartest::CharacterTest;
using game::colores_personaje;
namespace fs = std::filesystem;

// All seven values differ, so two swapped fields would show up in a comparison, and all lie below
// 16777216, so the 24-bit limit leaves them unchanged.
const colores_personaje ann{11000319, 10146815, 255, 3093475, 3817193, 65280, 1644825};

// The exact text a save of ann must produce: magic line, blank line, name, seven colours, blank
// line, end line. The colours stand in the same order as the fields of ann, so the two must be
// edited together.
constexpr const char* ann_data_txt =
    "#TUMBOLT CHARACTER#\n\n#NAME=Ann "
    "100%\n#FACE=11000319\n#BODY=10146815\n#ARMS=255\n#BOTTOM=3093475\n"
    "#LEGS=3817193\n#HANDS=65280\n#SHOES=1644825\n\n#END#\n";

// Round trip: the written bytes are compared with the expected text first, then the folder is
// loaded, so a mistake made alike in writing and reading can't cancel out.
TEST_F(CharacterTest, ASavedCharacterWritesTheTwelveLinesAndReadsBackWhole) {
    tb::Image doodle = chartest::picture(128, 256);
    chartest::set_pixel(doodle, 64, 128, 200);
    const auto id = game::save_character(*g, "Ann 100%", ann, doodle, "");
    ASSERT_EQ(id, "99998");
    EXPECT_EQ(read(players() / "99998" / "data.txt"), ann_data_txt);
    // The temporary name used while writing must not stay beside the finished file.
    EXPECT_FALSE(fs::exists(players() / "99998" / "data.txt.tmp"));

    const game::ficha_personaje f = game::load_character(*g, game::ruta_players(*id));
    EXPECT_TRUE(f.datos_validos);
    EXPECT_EQ(f.nombre, "Ann 100%");
    EXPECT_EQ(f.colores, ann);
    ASSERT_TRUE(f.garabato_leido);
    EXPECT_EQ(chartest::pixel(f.garabato_pixeles, 64, 128), 200);
    // The record draws its own sprite, made from the picture with its origin at the corner.
    const tb::SpriteInfo* s = sprites.get(f.garabato.sprite);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(f.garabato.sprite, f.garabato_propio.id());
    EXPECT_EQ(s->width, 128);
    EXPECT_EQ(s->height, 256);
    EXPECT_EQ(s->xorigin, 0);
    EXPECT_EQ(s->yorigin, 0);
}

// Counts live runtime sprites around the lifetime of two records: one with its own doodle, one
// that falls back to the shared placeholder.
TEST_F(CharacterTest, TheRecordReleasesItsDoodleSpriteButNeverThePlaceholder) {
    ASSERT_TRUE(game::save_character(*g, "A", ann, chartest::picture(128, 256), "").has_value());
    // Taken after the save, so the difference measured below comes from loading alone.
    const std::size_t before = canvas.live_runtime_sprites();
    {
        const game::ficha_personaje f = game::load_character(*g, "99998");
        EXPECT_EQ(canvas.live_runtime_sprites(), before + 1);
        const game::ficha_personaje sin = game::load_character(*g, "12345");
        EXPECT_EQ(sin.garabato.sprite, sprites.find("spr_garabato_vacio"));
        // If the placeholder were absent from the table, the comparison above could pass with both
        // sides equal to no_sprite; this rules that out.
        EXPECT_NE(sin.garabato.sprite, tb::no_sprite);
    }
    // Both records died at the closing brace. The count must fall by exactly the one sprite that
    // was created.
    EXPECT_EQ(canvas.live_runtime_sprites(), before);
    EXPECT_NE(sprites.find("spr_garabato_vacio"), tb::no_sprite);
}

// One input text with the expected outcome. Only the first two colours are listed: face is the
// field the cases damage, and body shows whether its neighbour survives.
struct DataCase {
    const char* what;
    std::string text;
    bool valid;
    std::string name;
    tb::Color face, body;
};

std::string file(const std::string& name_line, const std::string& face_line,
                 const std::string& tail = "\n#END#\n", const std::string& body_line = "#BODY=7") {
    return "#TUMBOLT CHARACTER#\n\n" + name_line + "\n" + face_line + "\n" + body_line +
           "\n#ARMS=1\n#BOTTOM=1\n#LEGS=1\n#HANDS=1\n#SHOES=1\n" + tail;
}

// Two levels of damage are told apart: a broken frame (magic line, blank lines, end line) rejects
// the whole file, while a bad value only changes its own field.
TEST(LeerDataTxt, MalformedAndOddFilesGiveTheDefaultsOrTheirValues) {
    // The magic line has 19 characters and its break is the 20th, so substr(20) keeps the blank
    // second line and substr(21) starts at the name line. Field prefixes are skipped by length,
    // not compared: "#NOMBRE=Ann" loses six characters, the length of "#NAME=", and gives "E=Ann".
    // A colour must be a number as a whole, so "12px" gives 0 and not 12; numbers out of range go
    // to the nearest limit, 0 or 16777215.
    const std::vector<DataCase> cases = {
        {"empty file", "", false, "-----", 0, 0},
        {"wrong first line", "#TUMBOLT CHARACTER\n" + file("#NAME=Ann", "#FACE=5").substr(20),
         false, "-----", 0, 0},
        {"first line in other case", "#tumbolt character#\n\n#NAME=Ann\n", false, "-----", 0, 0},
        {"only the magic line", "#TUMBOLT CHARACTER#\n", false, "-----", 0, 0},
        {"missing end lines", file("#NAME=Ann", "#FACE=5", ""), false, "-----", 0, 0},
        {"line 11 not empty", file("#NAME=Ann", "#FACE=5", "x\n#END#\n"), false, "-----", 0, 0},
        {"line 2 not empty", "#TUMBOLT CHARACTER#\nx\n" + file("#NAME=Ann", "#FACE=5").substr(21),
         false, "-----", 0, 0},
        {"a colour that is no number", file("#NAME=Ann", "#FACE=red"), true, "Ann", 0, 7},
        {"a colour with trailing text", file("#NAME=Ann", "#FACE=12px"), true, "Ann", 0, 7},
        {"an empty colour", file("#NAME=Ann", "#FACE="), true, "Ann", 0, 7},
        {"a colour above 24 bits", file("#NAME=Ann", "#FACE=99999999999999999999999"), true, "Ann",
         16777215, 7},
        {"a negative colour", file("#NAME=Ann", "#FACE=-5"), true, "Ann", 0, 7},
        {"another prefix of the same length", file("#NOMBRE=Ann", "#FACE=5"), true, "E=Ann", 5, 7},
        {"equals signs and spaces in the name", file("#NAME=A = B", "#FACE=5"), true, "A = B", 5,
         7},
        {"a name line shorter than its prefix", file("#NA", "#FACE=5"), true, "", 5, 7},
        {"control characters in a hand-made file", file("#NAME=A\tB\x01", "#FACE=5"), true, "AB", 5,
         7},
        {"CR LF line breaks",
         "#TUMBOLT CHARACTER#\r\n\r\n#NAME=Ann\r\n#FACE=5\r\n#BODY=7\r\n#ARMS=1\r\n#BOTTOM=1\r\n"
         "#LEGS=1\r\n#HANDS=1\r\n#SHOES=1\r\n\r\n#END#\r\n",
         true, "Ann", 5, 7},
        {"no break after the end line", file("#NAME=Ann", "#FACE=5", "\n#END#"), true, "Ann", 5, 7},
        {"lines after the end line", file("#NAME=Ann", "#FACE=5", "\n#END#\nmore\nlines\n"), true,
         "Ann", 5, 7},
    };
    for (const DataCase& c : cases) {
        SCOPED_TRACE(c.what);
        const game::datos_personaje d = game::leer_data_txt(c.text);
        EXPECT_EQ(d.validos, c.valid);
        EXPECT_EQ(d.nombre, c.name);
        EXPECT_EQ(d.colores.color_cabeza, c.face);
        EXPECT_EQ(d.colores.color_camiseta, c.body);
        // For a rejected file the whole colour set is compared, which also covers the five colours
        // the table doesn't list.
        if (!c.valid) {
            EXPECT_EQ(d.colores, colores_personaje{});
        }
    }
}

// Seven different values tie each line of the file to its position in the colour struct; a swap of
// legs and hands would give 6, 5 instead of 5, 6.
TEST(LeerDataTxt, TheColoursComeInFileOrderWithHandsAfterLegs) {
    const auto d = game::leer_data_txt("#TUMBOLT "
                                       "CHARACTER#\n\n#NAME=x\n#FACE=1\n#BODY=2\n#ARMS=3\n#BOTTOM="
                                       "4\n#LEGS=5\n#HANDS=6\n#SHOES=7\n\n#END#\n");
    EXPECT_EQ(d.colores, (colores_personaje{1, 2, 3, 4, 5, 6, 7}));
}

// A line break kept in the name would push every later line down and make the file unreadable, so
// it is removed on saving. The characters % # = have a place in the format but are harmless inside
// a name.
TEST_F(CharacterTest, ANameLosesLineBreaksAndControlCharactersButKeepsTheRest) {
    const auto id =
        game::save_character(*g, "Ann\nBob\r\t%#=", ann, chartest::picture(128, 256), "");
    ASSERT_TRUE(id.has_value());
    const std::string text = read(players() / *id / "data.txt");
    // One break per line of the format; a break surviving from the name would make this 13.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 12);
    EXPECT_EQ(game::load_character(*g, *id).nombre, "AnnBob%#=");
}

// The limit applies on writing too, not just on parsing: 0xFFFFFFFF is 4294967295 and must reach
// the file as 16777215.
TEST_F(CharacterTest, ColoursAreClampedTo24BitsWhenWritten) {
    colores_personaje c = ann;
    c.color_cabeza = 0xFFFFFFFFU;
    const auto id = game::save_character(*g, "x", c, chartest::picture(128, 256), "");
    ASSERT_TRUE(id.has_value());
    EXPECT_NE(read(players() / *id / "data.txt").find("#FACE=16777215\n"), std::string::npos);
}

// The doodle layer has a fixed size of 128 by 256, enforced both when saving a picture and when
// loading one.
TEST_F(CharacterTest, ADoodleOfAnotherSizeIsCroppedOrPaddedFromTheTopLeft) {
    tb::Image big = chartest::picture(200, 300);
    // The last column and row that survive the crop, so an off-by-one in either direction loses
    // this pixel.
    chartest::set_pixel(big, 127, 255, 9);
    chartest::set_pixel(big, 150, 10, 8); // outside the layer: dropped
    const auto id = game::save_character(*g, "x", ann, big, "");
    ASSERT_TRUE(id.has_value());
    const auto written = png.decode_png(*tb::io::read_binary_file(players() / *id / "surface.png"));
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(written->width, 128);
    EXPECT_EQ(written->height, 256);
    EXPECT_EQ(chartest::pixel(*written, 127, 255), 9);

    // A small picture put in the folder by hand loads as a full layer, padded with clear pixels.
    tb::Image small = chartest::picture(10, 20);
    chartest::set_pixel(small, 3, 4, 77);
    // Written straight to disk, because a save would already have padded the picture and the
    // loader's own padding would go untested.
    ASSERT_TRUE(tb::io::write_file_atomic(players() / *id / "surface.png",
                                          chartest::FakePng::bytes(small)));
    const game::ficha_personaje f = game::load_character(*g, *id);
    ASSERT_TRUE(f.garabato_leido);
    EXPECT_EQ(f.garabato_pixeles.width, 128);
    EXPECT_EQ(f.garabato_pixeles.height, 256);
    EXPECT_EQ(chartest::pixel(f.garabato_pixeles, 3, 4), 77);
    // The alpha byte of pixel (100, 200), well outside the 10 by 20 picture: row 200 times 128
    // plus column 100, times four channels, plus 3.
    EXPECT_EQ(f.garabato_pixeles.rgba[(200 * 128 + 100) * 4 + 3], 0);
}

// Bad picture bytes must cost only the doodle: data.txt is untouched throughout, so the name still
// loads.
TEST_F(CharacterTest, ABrokenOrHostileSurfaceGivesThePlaceholderAndKeepsTheData) {
    ASSERT_TRUE(game::save_character(*g, "Ann", ann, chartest::picture(128, 256), "").has_value());
    const fs::path surface = players() / "99998" / "surface.png";
    tb::Image huge_header = chartest::picture(1, 1);
    std::vector<std::uint8_t> huge = chartest::FakePng::bytes(huge_header);
    // Offset 16 is the most significant byte of the big-endian width, after the 8-byte signature
    // and the chunk's length and type. The width 1 becomes 0x7f000001.
    huge[16] = 0x7f; // width 2 billion in the header
    const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> cases = {
        {"not a PNG", {'h', 'e', 'l', 'l', 'o'}},
        {"empty", {}},
        {"a header claiming a huge picture", huge},
        {"a PNG header with broken data",
         std::vector<std::uint8_t>(huge.begin(), huge.begin() + 30)},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(tb::io::write_file_atomic(surface, bytes));
        const game::ficha_personaje f = game::load_character(*g, "99998");
        EXPECT_FALSE(f.garabato_leido);
        EXPECT_EQ(f.garabato.sprite, sprites.find("spr_garabato_vacio"));
        EXPECT_EQ(f.nombre, "Ann");
        EXPECT_EQ(tb::io::read_binary_file(surface), bytes); // the file is left as it was
    }
}

// The two files are read independently, so losing one doesn't discard the other.
TEST_F(CharacterTest, MissingFilesGiveTheDefaultsOrThePlaceholder) {
    ASSERT_TRUE(game::save_character(*g, "Ann", ann, chartest::picture(128, 256), "").has_value());
    fs::remove(players() / "99998" / "data.txt");
    game::ficha_personaje f = game::load_character(*g, ".\\Players\\99998");
    EXPECT_FALSE(f.datos_validos);
    EXPECT_EQ(f.nombre, "-----");
    EXPECT_EQ(f.colores, colores_personaje{});
    // The doodle still loads although data.txt is gone.
    EXPECT_TRUE(f.garabato_leido);

    fs::remove(players() / "99998" / "surface.png");
    f = game::load_character(*g, ".\\Players\\99998");
    EXPECT_FALSE(f.garabato_leido);
    EXPECT_EQ(f.garabato.sprite, sprites.find("spr_garabato_vacio"));
}

// New ids are searched downwards from 99998, and the first one free is taken. After 99997 is
// deleted, it is given out again even though the lower 99996 is in use.
TEST_F(CharacterTest, NewIdsCountDownAndReuseTheHighestFreeOne) {
    const tb::Image d = chartest::picture(128, 256);
    fs::create_directories(players() / "abc"); // not a number: plays no part
    EXPECT_EQ(game::save_character(*g, "a", ann, d, ""), "99998");
    EXPECT_EQ(game::save_character(*g, "b", ann, d, ""), "99997");
    EXPECT_EQ(game::save_character(*g, "c", ann, d, ""), "99996");
    ASSERT_TRUE(game::borrar_carpeta_personaje(*g, "99997"));
    EXPECT_FALSE(fs::exists(players() / "99997"));
    EXPECT_EQ(game::save_character(*g, "d", ann, d, ""), "99997");
    // A stray file holding an id keeps that id from being given out.
    write(players() / "99995", "not a folder");
    // 99998 to 99996 are folders and 99995 is blocked by the file, which leaves 99994.
    EXPECT_EQ(game::save_character(*g, "e", ann, d, ""), "99994");
    EXPECT_EQ(game::load_character(*g, "99997").nombre, "d");
}

// Naming an existing folder keeps its id, even when the folder holds just one of the two files.
// The result is the bare id, not the path passed in.
TEST_F(CharacterTest, SavingOverAFolderRewritesItAndReturnsItsId) {
    fs::create_directories(players() / "321");
    write(players() / "321" / "data.txt", "old");
    EXPECT_EQ(game::save_character(*g, "New", ann, chartest::picture(128, 256), ".\\Players\\321"),
              "321");
    EXPECT_EQ(game::load_character(*g, ".\\Players\\321").nombre, "New");
    EXPECT_TRUE(fs::exists(players() / "321" / "surface.png"));
    // Overwriting must not use up a new id as well.
    EXPECT_FALSE(fs::exists(players() / "99998"));
}

// Every failure returns nullopt, and the checks after it look at the disk for leftovers.
TEST_F(CharacterTest, AFailedSaveIsReportedAndLeavesNothingHalfMade) {
    const tb::Image d = chartest::picture(128, 256);
    // A folder that is not there, or a path that is no id, is not written.
    for (const char* target :
         {".\\Players\\555", ".\\Players\\..\\..\\x", "..\\x", ".\\Temp0", "/etc"}) {
        // The first target is a well-formed path whose folder doesn't exist; the others aren't
        // Players ids. Temp0 can be loaded from but is refused as a place to save.
        SCOPED_TRACE(target);
        EXPECT_EQ(game::save_character(*g, "x", ann, d, target), std::nullopt);
    }
    EXPECT_FALSE(fs::exists(players() / "555"));
    EXPECT_FALSE(fs::exists(work / "Temp0"));

    // A picture that cannot be encoded: no folder is left holding the id.
    png.fail_encoding = true;
    EXPECT_EQ(game::save_character(*g, "x", ann, d, ""), std::nullopt);
    EXPECT_FALSE(fs::exists(players() / "99998"));
    png.fail_encoding = false;

    // An existing folder whose save fails keeps its old files whole.
    ASSERT_EQ(game::save_character(*g, "Old", ann, d, ""), "99998");
    // The save just above received 99998, which also shows that the earlier failure didn't keep
    // the id occupied.
    png.fail_encoding = true;
    EXPECT_EQ(game::save_character(*g, "New", ann, d, ".\\Players\\99998"), std::nullopt);
    EXPECT_EQ(game::load_character(*g, "99998").nombre, "Old");
    png.fail_encoding = false;

    // Players cannot be made.
    fs::remove_all(players());
    // A regular file now has the name Players, so the folder can't be created there.
    write(players(), "a file in the way");
    EXPECT_EQ(game::save_character(*g, "x", ann, d, ""), std::nullopt);
}

// Injects a fault at each stage of a save and checks that the old character survives complete,
// with no mixture of old and new.
TEST_F(CharacterTest, ASaveIsAllOrNothingWhateverFailsBetweenTheTwoFiles) {
    // Both doodles start as the same blank picture and differ only at (5, 5), 7 against 200, so
    // that one pixel tells which was kept.
    tb::Image old_doodle = chartest::picture(128, 256), new_doodle = old_doodle;
    chartest::set_pixel(old_doodle, 5, 5, 7);
    chartest::set_pixel(new_doodle, 5, 5, 200);
    ASSERT_EQ(game::save_character(*g, "Old", ann, old_doodle, ""), "99998");
    struct Fault {
        const char* what;
        tb::io::FileFaults faults;
    };
    // Writes are counted within a save: data.txt is the first, surface.png the second. The rename
    // comes last, once both files are complete.
    const Fault cases[] = {
        {"data.txt cannot be written", {.fail_write_number = 1}},
        {"surface.png cannot be written (a full disk after data.txt)", {.fail_write_number = 2}},
        {"the written pair cannot take the folder's place", {.fail_rename = true}},
    };
    for (const Fault& c : cases) {
        SCOPED_TRACE(c.what);
        // Each fault is tried on an overwrite and on a new character, which would have received
        // 99997.
        for (const char* target : {".\\Players\\99998", ""}) {
            // Each save gets its own copy of the faults. The seam ends with the loop body, so the
            // load below runs without them.
            tb::io::FileFaults faults = c.faults;
            tb::io::ScopedFileFaults seam(faults);
            EXPECT_EQ(game::save_character(*g, "New", colores_personaje{}, new_doodle, target),
                      std::nullopt);
        }
        const game::ficha_personaje f = game::load_character(*g, "99998");
        EXPECT_EQ(f.nombre, "Old");
        EXPECT_EQ(f.colores, ann);
        EXPECT_EQ(chartest::pixel(f.garabato_pixeles, 5, 5), 7);
        // Neither the new folder nor any staging copy is left.
        EXPECT_EQ(tb::io::list_folder(players()), std::vector<std::string>{"99998"});
    }
    // With no faults the same overwrite succeeds, so the refusals above came from the injected
    // faults and not from the arguments.
    ASSERT_EQ(game::save_character(*g, "New", ann, new_doodle, ".\\Players\\99998"), "99998");
    const game::ficha_personaje f = game::load_character(*g, "99998");
    EXPECT_EQ(f.nombre, "New");
    EXPECT_EQ(chartest::pixel(f.garabato_pixeles, 5, 5), 200);
    EXPECT_EQ(tb::io::list_folder(players() / "99998"),
              (std::vector<std::string>{"data.txt", "surface.png"}));
}

// An interrupted save can leave its staging folder, the id followed by ".new". Listing skips it,
// and the next save to that id removes it.
TEST_F(CharacterTest, AStagingCopyAKillLeftBehindIsClearedAndNeverListed) {
    ASSERT_EQ(game::save_character(*g, "Old", ann, chartest::picture(128, 256), ""), "99998");
    write(players() / "99998.new" / "data.txt", "half");
    EXPECT_EQ(game::listar_personajes(players()), std::vector<std::string>{"99998"});
    ASSERT_EQ(game::save_character(*g, "New", ann, chartest::picture(128, 256), "99998"), "99998");
    EXPECT_EQ(tb::io::list_folder(players()), std::vector<std::string>{"99998"});
}

// Loading accepts two kinds of reference, a Players id or a Temp folder, with either slash.
// Anything else gives the default record instead of an error.
TEST_F(CharacterTest, TheRivalsFolderReadsLikeAnyOtherAndOtherTextNamesNoFolder) {
    fs::create_directories(work / "Temp0");
    write(work / "Temp0" / "data.txt", ann_data_txt);
    EXPECT_EQ(game::load_character(*g, ".\\Temp0").nombre, "Ann 100%");
    EXPECT_EQ(game::load_character(*g, "./Temp0").colores, ann);

    // A folder outside Players reached through ".." is never read.
    write(work / "secret" / "data.txt", ann_data_txt);
    for (const char* ref :
         {".\\Players\\..\\secret", "..\\secret", ".\\secret", "", ".\\Players\\", "Temp2"}) {
        // The secret folder holds a valid file, so if any of these references reached it, the name
        // would be "Ann 100%" and not the default.
        SCOPED_TRACE(ref);
        const game::ficha_personaje f = game::load_character(*g, ref);
        EXPECT_EQ(f.nombre, "-----");
        EXPECT_FALSE(f.datos_validos);
    }
}

// Judges the reference text alone: no folder is created under /w, yet good references still give a
// path.
TEST(CarpetaPersonaje, OnlyDecimalIdsAndTheTwoTempFoldersNameAFolder) {
    const fs::path w = "/w";
    EXPECT_EQ(game::carpeta_personaje(w, ".\\Players\\99998"), w / "Players" / "99998");
    EXPECT_EQ(game::carpeta_personaje(w, "./Players/7"), w / "Players" / "7");
    EXPECT_EQ(game::carpeta_personaje(w, "42"), w / "Players" / "42");
    EXPECT_EQ(game::carpeta_personaje(w, ".\\Temp1"), w / "Temp1");
    // Near misses of valid references: a letter or sign in the id, a step up after a valid id, no
    // id at all, a longer Temp name and a trailing space.
    for (const char* bad :
         {".\\Players\\12a", ".\\Players\\-1", ".\\Players\\1\\..", "Players", ".\\Temp01", "1 "})
        EXPECT_EQ(game::carpeta_personaje(w, bad), std::nullopt) << bad;
    // The reverse direction: an id becomes the backslash form that the loader and save accept.
    EXPECT_EQ(game::ruta_players("99998"), ".\\Players\\99998");
}

// Deletion is recursive, so the id is checked strictly before anything is removed.
TEST_F(CharacterTest, DeletingTakesOnlyADecimalIdAndRemovesTheWholeFolder) {
    ASSERT_TRUE(game::save_character(*g, "x", ann, chartest::picture(128, 256), "").has_value());
    EXPECT_FALSE(game::borrar_carpeta_personaje(*g, "..\\Players"));
    // Joined to the Players path, an empty id would name Players itself and take every character
    // with it.
    EXPECT_FALSE(game::borrar_carpeta_personaje(*g, ""));
    EXPECT_FALSE(game::borrar_carpeta_personaje(*g, "12345")); // not there
    EXPECT_TRUE(fs::exists(players() / "99998"));
    EXPECT_TRUE(game::borrar_carpeta_personaje(*g, "99998"));
    EXPECT_FALSE(fs::exists(players() / "99998"));
    EXPECT_TRUE(fs::exists(players()));
}

} // namespace
