// Splits, the hexadecimal pair, the WARNING banner and the inverting disc. The two pictures
// are checked here by the commands they issue (blend, colours, places).
#include "game/shell/strings.hpp"
#include "game/shell/widgets_draw.hpp"
#include "tests/game/shell/widgets_fixture.hpp"

namespace {

using namespace widgets_test;
using V = std::vector<std::string>;

// A text with n delimiters gives n + 2 entries: its n + 1 fields and one closing empty entry.
// "a$b$c" has two delimiters and gives four. An empty text still counts as one empty field, so it
// gives two entries, and a text that ends in its delimiter gives an empty last field before the
// closing one.
TEST(Split, FieldsThenOneClosingEmptyEntry) {
    struct Case {
        std::string text;
        char delim;
        V want;
    };
    const std::vector<Case> cases = {
        {"a$b$c", '$', {"a", "b", "c", ""}},
        {"", '#', {"", ""}},
        {"solo", '|', {"solo", ""}},
        {"a;;b;", ';', {"a", "", "b", "", ""}},
        {";", ';', {"", "", ""}},
        {"ñu%año", '%', {"ñu", "año", ""}},
    };
    for (const Case& k : cases) {
        game::SplitArrays s;
        s.string_split(k.text, k.delim);
        EXPECT_EQ(s.split, k.want) << k.text;
    }
}

// The same object is split into twice, and the whole vector is compared, so a "b" or "c" left over
// from the longer text would show.
TEST(Split, ShortSplitAfterLongLeavesNoStaleEntries) {
    game::SplitArrays s;
    s.string_split("a$b$c", '$');
    s.string_split("x", '$');
    EXPECT_EQ(s.split, (V{"x", ""}));
}

TEST(Split, EachArrayIsItsOwn) {
    game::SplitArrays s;
    s.string_split("r1#r2", '#');
    // The source here is an entry of the first array. The second split must fill its own array and
    // leave the first as it was, which the comparisons below check after the three splits are
    // done.
    s.string_split2(s.split[0], '$');
    s.string_split3("k1|k2|k3", '|');
    EXPECT_EQ(s.split, (V{"r1", "r2", ""}));
    EXPECT_EQ(s.split2, (V{"r1", ""}));
    EXPECT_EQ(s.split3, (V{"k1", "k2", "k3", ""}));
}

// Short values are padded to two digits, but larger ones are not cut: 256 gives "100". Negative
// numbers read as zero, and a fraction is dropped before converting, so 16.9 becomes 16, which is
// "10".
TEST(HexPair, AtLeastTwoDigits) {
    const std::vector<std::pair<double, std::string>> cases = {
        {0, "00"},   {-5, "00"},   {10, "0A"},   {15, "0F"},     {16, "10"},
        {255, "FF"}, {256, "100"}, {16.9, "10"}, {65535, "FFFF"}};
    for (const auto& [n, want] : cases)
        EXPECT_EQ(game::dec_to_hex_pair(n), want) << n;
}

class Pictures : public WidgetFixture {};

TEST_F(Pictures, WarningBannerCutsTheWordOutOfTheBand) {
    frame();
    tb::SurfaceId s = tb::no_surface;
    game::surface_warning(*game, canvas, s);
    ASSERT_TRUE(canvas.surface_exists(s));
    EXPECT_EQ(canvas.surface_get_width(s), 792);
    EXPECT_EQ(canvas.surface_get_height(s), 160);

    // Into the surface: an opaque clear in the band colour, then the word in black under the
    // alpha-clearing blend, then normal blending and back to the screen.
    const auto& cmds = canvas.commands;
    // The size is asserted first because the checks index the list. Getting a command by type
    // throws if another kind stands in that place, so the order is tested as well.
    ASSERT_EQ(cmds.size(), 6U);
    EXPECT_EQ(std::get<tb::cmd::SetTarget>(cmds[0]).surface, s);
    const auto clear = std::get<tb::cmd::Clear>(cmds[1]);
    EXPECT_EQ(clear.color, tb::make_color_rgb(168, 41, 20));
    EXPECT_EQ(clear.alpha, 1);
    EXPECT_EQ(std::get<tb::cmd::SetBlend>(cmds[2]).mode, tb::BlendMode::Subtract);
    const auto word = std::get<tb::cmd::Text>(cmds[3]);
    EXPECT_EQ(word.text, "WARNING");
    // Half of the 792 wide surface; with centred alignment the word sits in the middle of the
    // band.
    EXPECT_EQ(word.x, 396);
    EXPECT_EQ(word.y, 32);
    EXPECT_EQ(word.color, tb::c_black);
    EXPECT_EQ(word.alpha, 1);
    EXPECT_EQ(word.halign, tb::HAlign::Center);
    EXPECT_EQ(word.font, fonts.find("fnt_ready_go"));
    EXPECT_EQ(std::get<tb::cmd::SetBlend>(cmds[4]).mode, tb::BlendMode::Normal);
    EXPECT_EQ(std::get<tb::cmd::SetTarget>(cmds[5]).surface, tb::no_surface);
    // Besides the commands, the canvas state must be back as a caller expects it: drawing to the
    // screen, left-aligned text.
    EXPECT_EQ(canvas.current_target(), tb::no_surface);
    EXPECT_EQ(canvas.draw_get_halign(), tb::HAlign::Left);

    // Building again releases the old surface.
    game::surface_warning(*game, canvas, s);
    EXPECT_EQ(canvas.live_surfaces(), 1U);
}

// Readiness is asked before drawing. The call that finds the surface lost builds a new one but
// still answers false, so the banner is missed once, and the next call answers true.
TEST_F(Pictures, LostBannerIsRebuiltAndSkipsOneFrame) {
    tb::SurfaceId s = tb::no_surface;
    game::surface_warning(*game, canvas, s);
    EXPECT_TRUE(game::warning_surface_ready(*game, canvas, s));
    canvas.lose_surface(s);
    EXPECT_FALSE(game::warning_surface_ready(*game, canvas, s));
    EXPECT_TRUE(canvas.surface_exists(s));
    EXPECT_TRUE(game::warning_surface_ready(*game, canvas, s));
}

// The caller's colour is set to red beforehand. The disc command must carry white by itself, and
// afterwards the colour must still be red and the blend normal.
TEST_F(Pictures, InvertingDiscUsesTheInvertBlendInWhite) {
    frame();
    canvas.draw_set_color(tb::c_red);
    game::draw_circle_negative(canvas, 100, 120, 100);
    const auto& cmds = canvas.commands;
    ASSERT_EQ(cmds.size(), 3U);
    EXPECT_EQ(std::get<tb::cmd::SetBlend>(cmds[0]).mode, tb::BlendMode::Invert);
    const auto disc = std::get<tb::cmd::Circle>(cmds[1]);
    EXPECT_EQ(disc.x, 100);
    EXPECT_EQ(disc.y, 120);
    EXPECT_EQ(disc.r, 100);
    EXPECT_EQ(disc.center, tb::c_white);
    EXPECT_EQ(disc.edge, tb::c_white);
    EXPECT_FALSE(disc.outline);
    EXPECT_EQ(std::get<tb::cmd::SetBlend>(cmds[2]).mode, tb::BlendMode::Normal);
    EXPECT_EQ(canvas.blend_mode(), tb::BlendMode::Normal);
    EXPECT_EQ(canvas.draw_get_color(), tb::c_red) << "the caller's colour stays";
}

} // namespace
