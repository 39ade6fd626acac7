// The widget gallery room runs every page at the three review widths with the real art table,
// and every picture and font it asks for is in the tables.
#include "game/shell/widget_gallery.hpp"
#include "tests/game/shell/widgets_fixture.hpp"

namespace {

using namespace widgets_test;

class Gallery : public WidgetFixture {};

TEST_F(Gallery, EveryPageAtEveryWidthFindsItsArt) {
    for (int width : {900, 1072, 1280}) {
        SCOPED_TRACE(width);
        canvas.set_screen_size(width, 603);
        make_game(tb::io::Platform::Desktop);
        // One click, pressed in frame 3 and let go in frame 4, then two separate Right presses,
        // which must leave pagina at 2. The world is given the script's address, so it has to stay
        // alive through the steps below.
        tb::ScriptedInput script = *tb::ScriptedInput::parse(
            "2 pointer 100 130\n3 button down left\n4 button up left\n"
            "5 key down Right\n6 key up Right\n8 key down Right\n9 key up Right\n");
        game->world.set_input_source(&script);
        game->world.enter_room(game::add_widget_gallery_room(game->world));
        for (int f = 0; f < 12; ++f)
            game->world.step_frame();
        auto* g = game->world.first<game::widget_gallery>();
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->pagina, 2);
        EXPECT_EQ(g->clicked, 1) << "the live XL button fired once";
        EXPECT_EQ(g->last_clicked, "draw_botonXL");
        EXPECT_EQ(game->world.room_width, width);
    }
    // front() is evaluated only when the check fails, so an empty list is not asked for its first
    // name.
    EXPECT_TRUE(sprites.missing().empty()) << sprites.missing().front();
    for (const char* f : {"fnt_buttons", "fnt_buttonsL", "fnt_buttonsSXL", "fnt_buttonsXL",
                          "fnt_ready_go", "fnt_title_menus"})
        EXPECT_NE(fonts.find(f), tb::no_font) << f;
}

TEST(GalleryArt, EveryManifestSpriteOfTheWidgetsHasItsFrames) {
    // The widgets' own block of the manifest.
    const std::string manifest = read_asset("sprites/manifest");
    const auto from = manifest.find("# ---- shell widgets");
    const auto to = manifest.find("# ---- end of shell widgets");
    ASSERT_NE(from, std::string::npos);
    ASSERT_NE(to, std::string::npos);
    tb::SpriteTable t;
    ASSERT_FALSE(t.parse(manifest.substr(from, to - from)).has_value());
    // Without a lower bound an empty table would pass, as the loop below would check nothing.
    ASSERT_GE(t.size(), 25U);
    for (tb::SpriteId id = 0; id < static_cast<tb::SpriteId>(t.size()); ++id) {
        const tb::SpriteInfo* s = t.get(id);
        if (!s) continue;
        for (int f = 0; f < s->frames; ++f) {
            // A single-frame sprite uses its bare name; one with 3 frames needs name_0.svg to
            // name_2.svg.
            const std::string file =
                s->frames == 1 ? s->name + ".svg" : s->name + "_" + std::to_string(f) + ".svg";
            // read_asset gives an empty string for a file it cannot open, so the first check also
            // catches a picture that is not there. Each frame's viewBox must repeat the manifest's
            // size: 40 by 20 needs viewBox="0 0 40 20".
            const std::string svg = read_asset("sprites/" + file);
            EXPECT_FALSE(svg.empty()) << file;
            EXPECT_NE(svg.find("viewBox=\"0 0 " + std::to_string(s->width) + " " +
                               std::to_string(s->height) + "\""),
                      std::string::npos)
                << file;
        }
    }
}

} // namespace
