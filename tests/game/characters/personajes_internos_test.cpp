/*
 * Checks the built-in characters in two stages: first the colour tables in memory, then the
 * folders written from them on a first run. The expected looks are kept here as tables whose order
 * matters, because the index of a default is also its doodle number and decides its folder id, and
 * the index of a stage look is the number passed to load_internal_character. The first-run tests
 * work through a marker file, which is written before the characters and keeps them from being
 * written again.
 */
#include <gtest/gtest.h>

#include "game/characters/personajes_internos.hpp"
#include "tests/game/characters/character_fixture.hpp"

namespace {

using chartest::CharacterTest;
namespace fs = std::filesystem;

// Each colour as the integer and as (red, green, blue), both as the characters were defined:
// the two forms must agree, and the tables must hold them.
struct Rgb {
    // Red is the lowest byte, then green, then blue: skin is 255 + 217 x 256 + 167 x 65536 =
    // 11000319.
    tb::Color value;
    int r, g, b;
};
using Look = std::array<Rgb, 7>; // head, T-shirt, sleeves, trousers, legs, hands, shoes

// Shared by head and hands of all four defaults, so an edit here changes the expectation for each
// of them.
constexpr Rgb skin{11000319, 255, 217, 167};
// The order is part of the expectation: entry i must use doodle i, and the first run gives entry 0
// the highest folder id.
const std::array<std::pair<const char*, Look>, 4> defaults{{
    {"Dimitri",
     {skin,
      {10146815, 255, 211, 154},
      {10146815, 255, 211, 154},
      {3093475, 227, 51, 47},
      {3817193, 233, 62, 58},
      skin,
      {1644825, 25, 25, 25}}},
    {"Hatman",
     {skin,
      {10329599, 255, 157, 157},
      {10329599, 255, 157, 157},
      {12546359, 55, 113, 191},
      {12546103, 55, 112, 191},
      skin,
      {1644825, 25, 25, 25}}},
    {"Pepa",
     {skin,
      {13022575, 111, 181, 198},
      {13022575, 111, 181, 198},
      {10393995, 139, 153, 158},
      {10393995, 139, 153, 158},
      skin,
      {1387598, 78, 44, 21}}},
    {"Forta",
     {skin,
      {4286350, 142, 103, 65},
      {4286350, 142, 103, 65},
      {13871979, 107, 171, 211},
      {13871979, 107, 171, 211},
      skin,
      {1387598, 78, 44, 21}}},
}};

// Fills legs with the trousers colour, as the stage looks use one colour for both. Six arguments
// thus become the seven entries of a Look.
Look same(Rgb head, Rgb shirt, Rgb sleeves, Rgb trousers, Rgb hands, Rgb shoes) {
    return {head, shirt, sleeves, trousers, trousers, hands, shoes};
}
// Indexed by stage number from 0, so moving an entry would compare a stage with another one's
// colours.
const std::array<Look, 8> stage{{
    same({8104671, 223, 170, 123}, {4074445, 205, 43, 62}, {4074445, 205, 43, 62},
         {11305018, 58, 128, 172}, {8104671, 223, 170, 123}, {1983330, 98, 67, 30}),
    same({9230591, 255, 216, 140}, {15132390, 230, 230, 230}, {9230591, 255, 216, 140},
         {9230591, 255, 216, 140}, {9230591, 255, 216, 140}, {3947580, 60, 60, 60}),
    same({10149375, 255, 221, 154}, {1720682, 106, 65, 26}, {1720682, 106, 65, 26},
         {8480298, 42, 102, 129}, {10149375, 255, 221, 154}, {2631720, 40, 40, 40}),
    same({8965887, 255, 206, 136}, {10330879, 255, 162, 157}, {10330879, 255, 162, 157},
         {4086909, 125, 92, 62}, {8965887, 255, 206, 136}, {2631720, 40, 40, 40}),
    same({9031423, 255, 206, 137}, {2565928, 40, 39, 39}, {2565928, 40, 39, 39},
         {2565928, 40, 39, 39}, {9031423, 255, 206, 137}, {1315860, 20, 20, 20}),
    same({8249343, 255, 223, 125}, {2837224, 232, 74, 43}, {2837224, 232, 74, 43},
         {2837224, 232, 74, 43}, {2566184, 40, 40, 39}, {463660, 44, 19, 7}),
    same({10605311, 255, 210, 161}, {15263976, 232, 232, 232}, {15263976, 232, 232, 232},
         {2504001, 65, 53, 38}, {10605311, 255, 210, 161}, {1784855, 23, 60, 27}),
    same({10605311, 255, 210, 161}, {6317157, 101, 100, 96}, {6317157, 101, 100, 96},
         {12424794, 90, 150, 189}, {10605311, 255, 210, 161}, {1315860, 20, 20, 20}),
}};

// Lists the fields in the order of Look; the two must change together, since the comparison goes
// by index.
std::array<tb::Color, 7> as_array(const game::colores_personaje& c) {
    return {c.color_cabeza,  c.color_camiseta, c.color_mangas, c.color_pantalones,
            c.color_piernas, c.color_manos,    c.color_zapatos};
}

void expect_look(const game::colores_personaje& got, const Look& want) {
    const auto g = as_array(got);
    for (std::size_t i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        // Tests the expected table itself: a mistyped integer or channel fails here, apart from
        // any fault in the game's own table on the next line.
        EXPECT_EQ(tb::make_color_rgb(want[i].r, want[i].g, want[i].b), want[i].value);
        EXPECT_EQ(g[i], want[i].value);
    }
}

TEST(BuiltInCharacters, EveryColourIsExactlyAsDefined) {
    for (std::size_t i = 0; i < defaults.size(); ++i) {
        SCOPED_TRACE(defaults[i].first);
        EXPECT_STREQ(game::personajes_default[i].nombre, defaults[i].first);
        EXPECT_EQ(game::personajes_default[i].garabato, static_cast<int>(i));
        expect_look(game::personajes_default[i].colores, defaults[i].second);
    }
    for (std::size_t i = 0; i < stage.size(); ++i) {
        SCOPED_TRACE("stage " + std::to_string(i));
        expect_look(game::personajes_escenario[i], stage[i]);
    }
}

TEST(BuiltInCharacters, AStageGivesItsColoursAndItsDoodleAndOtherNumbersChangeNothing) {
    tb::SpriteTable t;
    ASSERT_EQ(
        t.parse(*tb::io::read_text_file(fs::path(TUMBOLT_ASSET_DIR) / "sprites" / "manifest")),
        std::nullopt);
    game::aspecto_personaje a;
    // Numbers count from 0, so part 5 is 4. The number also selects the subimage of the shared
    // doodle sprite, which is looked up by name in the real manifest.
    ASSERT_TRUE(game::load_internal_character(4, t, a)); // part 5's duel: the businessman
    expect_look(a.colores, stage[4]);
    EXPECT_EQ(a.garabato, (game::Garabato{t.find("spr_garabato_escenario"), 4}));
    EXPECT_NE(a.garabato.sprite, tb::no_sprite);

    // One below the range, the first past the eight stages, and one far beyond. Each is refused,
    // and the look loaded before for stage 4 has to stay as it was.
    for (int bad : {-1, 8, 100}) {
        EXPECT_FALSE(game::load_internal_character(bad, t, a));
        expect_look(a.colores, stage[4]);
        EXPECT_EQ(a.garabato.subimg, 4);
    }
}

TEST_F(CharacterTest, TheFirstRunWritesTheMarkerAndTheFourCharactersOnce) {
    EXPECT_TRUE(game::cargar_personajes_default(*g));
    EXPECT_EQ(read(work / "memorin.txt"), "MEMORIN");
    // Ids are handed out downwards from 99998 in table order, so ids[i] belongs to defaults[i].
    const std::array<const char*, 4> ids{"99998", "99997", "99996", "99995"};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(ids[i]);
        const game::ficha_personaje f = game::load_character(*g, ids[i]);
        EXPECT_TRUE(f.datos_validos);
        EXPECT_TRUE(f.garabato_leido);
        EXPECT_EQ(f.nombre, defaults[i].first);
        expect_look(f.colores, defaults[i].second);
    }

    // Not again while the marker exists, even when a default was deleted.
    ASSERT_TRUE(game::borrar_carpeta_personaje(*g, "99997"));
    EXPECT_TRUE(game::cargar_personajes_default(*g));
    // The deleted 99997 has not come back, although the call reports success: finding the marker
    // is a normal outcome, not a failure.
    EXPECT_EQ(tb::io::list_folder(players()),
              (std::vector<std::string>{"99995", "99996", "99998"}));

    // Without the marker: four more copies at the free ids, counting down; the old ones stay.
    fs::remove(work / "memorin.txt");
    EXPECT_TRUE(game::cargar_personajes_default(*g));
    // The search goes down from the top and skips taken ids. 99998 is in use and 99997 was freed
    // by the deletion, so Dimitri lands there; 99996 and 99995 are in use, so the other three get
    // 99994 to 99992.
    EXPECT_EQ(game::load_character(*g, "99997").nombre, "Dimitri");
    EXPECT_EQ(game::load_character(*g, "99994").nombre, "Hatman");
    EXPECT_EQ(game::load_character(*g, "99993").nombre, "Pepa");
    EXPECT_EQ(game::load_character(*g, "99992").nombre, "Forta");
    // Three folders were left after the deletion and four were added.
    EXPECT_EQ(tb::io::list_folder(players()).size(), 7U);
}

TEST_F(CharacterTest, WhenTheMarkerCannotBeWrittenNoCharactersAreEither) {
    // Something that is no file stands where the marker goes: every start would otherwise
    // write four more copies.
    fs::create_directories(work / "memorin.txt" / "x");
    // The folder in the marker's place is not empty, so it cannot simply be replaced by a file.
    // The marker is tried first, and its failure has to end the run before a character is written.
    EXPECT_FALSE(game::cargar_personajes_default(*g));
    EXPECT_FALSE(fs::exists(players()));
}

TEST_F(CharacterTest, AFailedCharacterWriteIsReported) {
    png.fail_encoding = true;
    EXPECT_FALSE(game::cargar_personajes_default(*g));
    // The marker is already on disk when the encoder fails, so the failure shows in the return
    // value alone.
    EXPECT_EQ(read(work / "memorin.txt"), "MEMORIN");
}

} // namespace
