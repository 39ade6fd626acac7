/*
 * Draws through the SDL canvas and checks the outcome by reading pixels or whole images back. Most
 * tests use the frame the fixture has already begun and cleared to black, so an untouched pixel
 * reads as black. Others draw into a surface, or build a second canvas on the same renderer to try
 * tables of their own. Colour, opacity, blend mode, font and target stay set from one call to the
 * next, so a test sets what it depends on and puts back what would spoil a later step. Exact
 * comparisons are kept for flat areas, and tolerances allow for rounding, gradients and soft
 * edges.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/platform/gfx_fixture.hpp"

namespace {

using tb::make_color_rgb;
using tbtest::Gfx;

TEST_F(Gfx, RendersWithOpenGl) {
    EXPECT_TRUE(window->accelerated()) << window->renderer_name();
}

// One blend check: dst is painted opaque, src goes over it with the mode and opacity given, and
// the last three numbers are the expected channels.
struct BlendCase {
    const char* name;
    tb::BlendMode mode;
    tb::Color dst, src;
    double alpha;
    int r, g, b;
};

// Worked values: normal at half opacity gives 255 x 0.5, so about 128 red and 127 blue. Add sums
// the channels and stops at 255. Subtract scales the destination by what the source leaves: 50 x
// (1 - 128/255) is about 25. Invert with white gives 255 - 200 = 55, and with black leaves the
// destination as it was.
TEST_F(Gfx, BlendModesOnKnownColours) {
    const BlendCase cases[] = {
        {"normal half", tb::BlendMode::Normal, make_color_rgb(0, 0, 255), make_color_rgb(255, 0, 0),
         0.5, 128, 0, 127},
        {"normal opaque", tb::BlendMode::Normal, make_color_rgb(0, 0, 255),
         make_color_rgb(10, 20, 30), 1, 10, 20, 30},
        {"additive", tb::BlendMode::Add, make_color_rgb(100, 50, 0), make_color_rgb(50, 100, 200),
         1, 150, 150, 200},
        {"additive saturates", tb::BlendMode::Add, make_color_rgb(200, 200, 200),
         make_color_rgb(100, 100, 100), 1, 255, 255, 255},
        {"subtract", tb::BlendMode::Subtract, make_color_rgb(200, 100, 50),
         make_color_rgb(255, 0, 128), 1, 0, 100, 25},
        {"invert", tb::BlendMode::Invert, make_color_rgb(200, 100, 50), tb::c_white, 1, 55, 155,
         205},
        {"invert black keeps", tb::BlendMode::Invert, make_color_rgb(200, 100, 50), tb::c_black, 1,
         200, 100, 50},
    };
    int x = 0;
    for (const auto& c : cases) {
        // The previous case may have left a lower opacity; the base square must be opaque or the
        // black below would show in the result.
        canvas->draw_set_alpha(1);
        canvas->draw_set_color(c.dst);
        canvas->draw_rectangle(x, 0, x + 10, 10, false);
        canvas->gpu_set_blendmode(c.mode);
        canvas->draw_set_alpha(c.alpha);
        canvas->draw_set_color(c.src);
        canvas->draw_rectangle(x, 0, x + 10, 10, false);
        // Back to normal before the next round, whose base square would otherwise be painted with
        // this case's mode.
        canvas->gpu_set_blendmode(tb::BlendMode::Normal);
        const tb::Color got = canvas->draw_getpixel(x + 5, 5);
        EXPECT_TRUE(near(got, c.r, c.g, c.b)) << c.name << ": got " << rgb(got);
        // The squares are 10 wide, so a step of 12 leaves a gap and no case touches its neighbour.
        x += 12;
    }
}

// Text drawn in subtract mode takes away the surface's opacity as well as its colour, which leaves
// letter-shaped holes. The surface starts fully opaque, so a lower alpha can come only from the
// text.
TEST_F(Gfx, SubtractClearsAlphaWhereTheGlyphsAre) {
    const tb::SurfaceId s = canvas->surface_create(120, 50);
    canvas->surface_set_target(s);
    canvas->draw_clear_alpha(make_color_rgb(30, 60, 90), 1);
    canvas->gpu_set_blendmode(tb::BlendMode::Subtract);
    canvas->draw_set_font(fonts.find("fnt_big"));
    canvas->draw_text(0, 0, "I");
    canvas->gpu_set_blendmode(tb::BlendMode::Normal);
    const tb::Image img = canvas->image_from_surface(s);
    canvas->surface_reset_target();
    // The last index below is worked out for rows of 120 pixels, so a wrong width has to stop the
    // test here.
    ASSERT_EQ(img.width, 120);
    int clear = 0, opaque = 0;
    // Starts at byte 3 and steps by 4 to visit just the alpha bytes. Soft glyph edges lie between
    // 0 and 255 and count on neither side.
    for (std::size_t i = 3; i < img.rgba.size(); i += 4) {
        if (img.rgba[i] == 0) ++clear;
        if (img.rgba[i] == 255) ++opaque;
    }
    EXPECT_GT(clear, 40) << "the glyph area is cut out";
    EXPECT_GT(opaque, 120 * 50 / 2) << "the rest stays";
    // Far right of the surface has no text: untouched.
    EXPECT_EQ(img.rgba[(25 * 120 + 110) * 4 + 3], 255);
}

TEST_F(Gfx, GradientRectangleEndsInItsTwoColoursAndStopsBeforeItsEnd) {
    canvas->draw_rectangle_color(10, 10, 20, 110, make_color_rgb(255, 0, 0),
                                 make_color_rgb(0, 0, 255), false);
    // The colour moves about 2.55 per row over 100 rows, so the first and last rows may be
    // slightly off the pure colours; the tolerance of 4 covers that.
    EXPECT_TRUE(near(canvas->draw_getpixel(15, 10), 255, 0, 0, 4))
        << rgb(canvas->draw_getpixel(15, 10));
    EXPECT_TRUE(near(canvas->draw_getpixel(15, 109), 0, 0, 255, 4))
        << rgb(canvas->draw_getpixel(15, 109));
    // Row 60 is halfway between 10 and 110, where red and blue are mixed in equal parts.
    EXPECT_TRUE(near(canvas->draw_getpixel(15, 60), 128, 0, 128, 6));
    // End-exclusive: column 20 and row 110 are not covered.
    EXPECT_EQ(canvas->draw_getpixel(20, 50), tb::c_black);
    EXPECT_EQ(canvas->draw_getpixel(15, 110), tb::c_black);
    EXPECT_NE(canvas->draw_getpixel(19, 50), tb::c_black);
}

TEST_F(Gfx, OutlinedRectangleLeavesItsInsideAlone) {
    canvas->draw_set_color(tb::c_white);
    canvas->draw_rectangle(10, 10, 30, 30, true);
    EXPECT_EQ(canvas->draw_getpixel(10, 20), tb::c_white);
    // The right and bottom edges lie on 29, not 30: the outline stops before its end coordinates
    // too.
    EXPECT_EQ(canvas->draw_getpixel(29, 20), tb::c_white);
    EXPECT_EQ(canvas->draw_getpixel(20, 29), tb::c_white);
    EXPECT_EQ(canvas->draw_getpixel(20, 20), tb::c_black);
}

TEST_F(Gfx, PartOfASpriteDrawsOnlyThatRegionAtThePoint) {
    const tb::SpriteId halves = sprites.find("spr_fixture_halves");
    // The arguments after the frame are left, top, width and height inside the picture, then the
    // point to draw at. A region 32 wide placed at 50 covers columns 50 to 81.
    canvas->draw_sprite_part(halves, 0, 32, 0, 32, 32, 50, 50); // the blue right half
    EXPECT_TRUE(near(canvas->draw_getpixel(55, 55), 0, 0, 255))
        << rgb(canvas->draw_getpixel(55, 55));
    EXPECT_TRUE(near(canvas->draw_getpixel(81, 81), 0, 0, 255));
    EXPECT_EQ(canvas->draw_getpixel(83, 55), tb::c_black);
    EXPECT_EQ(canvas->draw_getpixel(48, 55), tb::c_black);
}

TEST_F(Gfx, SpriteScaleMirrorsRotatesAndTints) {
    const tb::SpriteId halves = sprites.find("spr_fixture_halves");
    // Mirrored: the red half now lies right of the origin's x - 32.. x.
    canvas->draw_sprite_ext(halves, 0, 100, 0, -1, 1, 0, tb::c_white, 1);
    // With a horizontal scale of -1 the picture runs leftwards from x = 100, so column 90 shows a
    // point about 10 pixels into the source, in the red half, and column 50 one about 50 pixels
    // in, in the blue half.
    EXPECT_TRUE(near(canvas->draw_getpixel(90, 10), 255, 0, 0))
        << rgb(canvas->draw_getpixel(90, 10));
    EXPECT_TRUE(near(canvas->draw_getpixel(50, 10), 0, 0, 255));
    // Turned 90 degrees counterclockwise about the top-left origin: the frame goes up.
    canvas->draw_clear(tb::c_black);
    // After the turn the source's x runs up the screen and its y runs right. Source point (10, 10)
    // lands at (20 + 10, 100 - 10) = (30, 90), and (50, 10) at (30, 50).
    canvas->draw_sprite_ext(halves, 0, 20, 100, 1, 1, 90, tb::c_white, 1);
    EXPECT_TRUE(near(canvas->draw_getpixel(30, 90), 255, 0, 0))
        << rgb(canvas->draw_getpixel(30, 90));
    EXPECT_TRUE(near(canvas->draw_getpixel(30, 50), 0, 0, 255))
        << rgb(canvas->draw_getpixel(30, 50));
    // Tint and opacity: white frame 1 tinted, at half opacity over black.
    canvas->draw_clear(tb::c_black);
    canvas->draw_sprite_ext(sprites.find("spr_fixture_frames"), 1, 50, 50, 1, 1, 0,
                            make_color_rgb(0, 200, 100), 0.5);
    // White times the tint is the tint itself, and half of (0, 200, 100) over black is (0, 100,
    // 50).
    EXPECT_TRUE(near(canvas->draw_getpixel(50, 50), 0, 100, 50))
        << rgb(canvas->draw_getpixel(50, 50));
}

TEST_F(Gfx, TheSnapshotSeesTheFrameDrawnSoFar) {
    canvas->draw_set_color(make_color_rgb(10, 200, 30));
    canvas->draw_rectangle(0, 0, 40, 40, false);
    EXPECT_TRUE(near(canvas->draw_getpixel(5, 5), 10, 200, 30));
    // Taken in the middle of a frame, so it must include drawing that has not been presented yet.
    const tb::SpriteId snap = canvas->sprite_create_from_screen(0, 0, 60, 60, 0, 0);
    canvas->draw_set_color(tb::c_white);
    canvas->draw_rectangle(0, 0, 60, 60, false); // after the snapshot: not in it
    const tb::Image img = canvas->image_from_sprite(snap, 0);
    ASSERT_EQ(img.width, 60);
    auto px = [&](int x, int y) {
        const auto* p = &img.rgba[(y * 60 + x) * 4];
        return make_color_rgb(p[0], p[1], p[2]);
    };
    EXPECT_TRUE(near(px(5, 5), 10, 200, 30)) << rgb(px(5, 5));
    // Beyond the 40-pixel square the snapshot holds the cleared background; the white rectangle
    // drawn later would show here if the snapshot were taken late.
    EXPECT_EQ(px(50, 50), tb::c_black);
    // Drawing the snapshot back puts the old frame on screen again.
    canvas->draw_sprite(snap, 0, 0, 0);
    EXPECT_TRUE(near(canvas->draw_getpixel(5, 5), 10, 200, 30));
    canvas->sprite_delete(snap);
    // The snapshot is registered in the fixture's own sprite table, so deleting it has to remove
    // that entry as well.
    EXPECT_EQ(sprites.get(snap), nullptr);
}

TEST_F(Gfx, SurfacesDrawIntoAndAreLostOnATargetReset) {
    const tb::SurfaceId s = canvas->surface_create(30, 20);
    ASSERT_TRUE(canvas->surface_exists(s));
    EXPECT_EQ(canvas->surface_get_width(s), 30);
    canvas->surface_set_target(s);
    canvas->draw_clear_alpha(make_color_rgb(0, 0, 255), 1);
    // While a surface is the target, pixel reads come from it and use its coordinates, not the
    // screen's.
    EXPECT_TRUE(near(canvas->draw_getpixel(3, 3), 0, 0, 255));
    canvas->surface_reset_target();
    canvas->draw_surface(s, 100, 100);
    EXPECT_TRUE(near(canvas->draw_getpixel(110, 110), 0, 0, 255));
    // The surface is 30 wide and drawn at 100, so it ends at column 129.
    EXPECT_EQ(canvas->draw_getpixel(131, 110), tb::c_black);

    // SDL sends this event when the contents of render targets are lost. The canvas then drops its
    // surfaces: old ids stop existing and callers have to create new ones.
    SDL_Event reset{};
    reset.type = SDL_RENDER_TARGETS_RESET;
    canvas->handle_event(reset);
    EXPECT_FALSE(canvas->surface_exists(s));
    canvas->draw_surface(s, 0, 0); // drawing a lost surface is harmless
    const tb::SurfaceId again = canvas->surface_create(30, 20);
    EXPECT_TRUE(canvas->surface_exists(again));
}

// The round trip has to be byte for byte. The half-transparent white pixel shows that the image is
// copied in and not blended, since blending would change its colour or alpha.
TEST_F(Gfx, ImagesGoIntoSurfacesAndSpritesAndBack) {
    tb::Image img;
    img.width = 4;
    img.height = 2;
    img.rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128,
                1,   2, 3, 255, 4, 5,   6, 255, 7, 8, 9,   255, 0,   0,   0,   0};
    const tb::SurfaceId s = canvas->surface_create(4, 2);
    canvas->surface_from_image(s, img);
    const tb::Image back = canvas->image_from_surface(s);
    // Eight pixels of four bytes, compared whole, so swapped channels or flipped rows would also
    // fail.
    EXPECT_EQ(back.rgba, img.rgba);
    const tb::SpriteId spr = canvas->sprite_create_from_image(img, 1, 1);
    EXPECT_EQ(canvas->sprite_get_width(spr), 4);
    EXPECT_EQ(canvas->sprite_get_xoffset(spr), 1);
    EXPECT_EQ(canvas->image_from_sprite(spr, 0).rgba, img.rgba);
}

TEST_F(Gfx, ViewsMapTheRoomIntoThePort) {
    // The first four numbers are the part of the room shown, the last four the port on screen. 50
    // room units fill 100 pixels, a scale of 2.
    tb::ViewTransform v{100, 100, 50, 50, 0, 0, 100, 100}; // room (100..150) shown twice as big
    canvas->set_view(v);
    canvas->draw_set_color(tb::c_white);
    canvas->draw_rectangle(110, 110, 120, 120, false);
    // Room 110 to 120 maps to (110 - 100) x 2 = 20 up to 40 on screen, so 25 and 39 are inside and
    // 41 is outside. Pixel reads use screen positions, not room ones.
    EXPECT_EQ(canvas->draw_getpixel(25, 25), tb::c_white);
    EXPECT_EQ(canvas->draw_getpixel(39, 39), tb::c_white);
    EXPECT_EQ(canvas->draw_getpixel(41, 41), tb::c_black);
    EXPECT_EQ(canvas->draw_getpixel(150, 120), tb::c_black) << "outside the port stays clipped";
}

TEST_F(Gfx, CirclesAndRoundedRectanglesRunFromCentreToEdgeColour) {
    canvas->draw_circle_color(50, 50, 30, tb::c_white, make_color_rgb(0, 0, 255), false);
    EXPECT_TRUE(near(canvas->draw_getpixel(50, 50), 255, 255, 255, 12));
    // 28 of 30 pixels from the centre, the white share left is about 255 x 2/30 = 17, within the
    // wide tolerance.
    EXPECT_TRUE(near(canvas->draw_getpixel(50, 78), 0, 0, 255, 30));
    EXPECT_EQ(canvas->draw_getpixel(50, 85), tb::c_black);
    canvas->draw_roundrect_color_ext(100, 10, 190, 90, 20, 20, make_color_rgb(255, 0, 0),
                                     make_color_rgb(0, 255, 0), false);
    // The first colour belongs to the middle of the box: (100 + 190) / 2 = 145 and (10 + 90) / 2 =
    // 50.
    EXPECT_TRUE(near(canvas->draw_getpixel(145, 50), 255, 0, 0, 12));
    EXPECT_EQ(canvas->draw_getpixel(100, 10), tb::c_black) << "the corner is cut round";
    EXPECT_NE(canvas->draw_getpixel(145, 11), tb::c_black);
}

TEST_F(Gfx, ThickLinesCoverTheirWidthAtAnAngle) {
    canvas->draw_set_color(tb::c_white);
    canvas->draw_line_width(20, 20, 120, 120, 10);
    EXPECT_EQ(canvas->draw_getpixel(70, 70), tb::c_white);
    EXPECT_EQ(canvas->draw_getpixel(73, 67), tb::c_white); // 4 px off the axis, inside the width
    // This point is 20 / 1.414, about 14 pixels, off the axis; half of the width is only 5.
    EXPECT_EQ(canvas->draw_getpixel(80, 60), tb::c_black);
}

// A bare '#' in a text breaks the line. The width is that of the widest line and the height grows
// by one line for each break, even when the lines are a single letter.
TEST_F(Gfx, MultiLineTextMeasuresItsWidestLineAndEveryLine) {
    canvas->draw_set_font(fonts.find("fnt_test"));
    const double w1 = canvas->string_width("Hola");
    const double h1 = canvas->string_height("Hola");
    EXPECT_GT(w1, 20);
    EXPECT_GT(h1, 15);
    EXPECT_DOUBLE_EQ(canvas->string_width("Hola#Hi"), w1);
    EXPECT_DOUBLE_EQ(canvas->string_height("Hola#Hi"), 2 * h1);
    EXPECT_DOUBLE_EQ(canvas->string_height("a#b#c"), 3 * h1);
    EXPECT_GT(canvas->string_width("¡Añoranza!"), canvas->string_width("Anoranza"));
}

TEST_F(Gfx, TextIsDrawnAlignedInItsColourAndCached) {
    canvas->draw_set_font(fonts.find("fnt_big"));
    canvas->draw_set_halign(tb::HAlign::Right);
    canvas->draw_set_valign(tb::VAlign::Bottom);
    // A full block is used because it fills its cell, which gives a flat area to sample.
    canvas->draw_text_color(100, 100, "█", make_color_rgb(255, 0, 0), 1);
    // Right/bottom alignment: the glyph lies up and left of the point.
    EXPECT_TRUE(near(canvas->draw_getpixel(90, 80), 255, 0, 0, 20))
        << rgb(canvas->draw_getpixel(90, 80));
    EXPECT_EQ(canvas->draw_getpixel(105, 80), tb::c_black);
    const int renders = canvas->text_renders();
    // Place, colour and opacity all differ from the first draw, so the cached picture must not
    // depend on any of them.
    canvas->draw_text_color(150, 140, "█", make_color_rgb(0, 255, 0), 0.5);
    EXPECT_EQ(canvas->text_renders(), renders) << "the same text again comes from the cache";
}

TEST_F(Gfx, SvgSpritesLoadAtTheirManifestSizeWithTheirShape) {
    const tb::SpriteId disc = sprites.find("spr_fixture_disc");
    const tb::SpriteInfo* info = sprites.get(disc);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->shape.type, tb::Shape::Type::Circle);
    EXPECT_DOUBLE_EQ(info->shape.circles[0].r, 12);
    // The circle's centre is stored relative to the sprite's origin, so a disc centred on that
    // origin has 0 here and not 20.
    EXPECT_DOUBLE_EQ(info->shape.circles[0].cx, 0); // relative to the origin (20, 15)
    const tb::Image img = canvas->image_from_sprite(disc, 0);
    ASSERT_EQ(img.width, 40);
    ASSERT_EQ(img.height, 30);
    // Index of the pixel at column 20, row 15 in rows of 40; + 1 is its green byte and + 3 its
    // alpha. The corner is 25 pixels from the centre, well outside the radius of 12.
    EXPECT_EQ(img.rgba[(15 * 40 + 20) * 4 + 1], 255); // green in the middle
    EXPECT_EQ(img.rgba[(15 * 40 + 20) * 4 + 3], 255);
    EXPECT_EQ(img.rgba[3], 0); // clear in the corner
    EXPECT_EQ(canvas->sprite_get_number(sprites.find("spr_fixture_frames")), 2);
    EXPECT_EQ(canvas->image_from_sprite(sprites.find("spr_fixture_frames"), 1).rgba[0], 255);
}

TEST_F(Gfx, AMissingPictureStopsTheLoadAndABrokenOneIsReportedNamingTheFile) {
    // The fixture's canvas reads this same table, so the new entry takes part in the next load,
    // which fails because its picture is not there.
    ASSERT_FALSE(sprites.parse("spr_fixture_missing 1 10 10 0 0\n"));
    auto e = canvas->load_sprite_pictures(tbtest::fixture_dir / "sprites");
    ASSERT_TRUE(e);
    EXPECT_NE(e->find("spr_fixture_missing.svg"), std::string::npos) << *e;

    // A file that is not SVG is only read when first used: it is reported then, by name, and
    // draws nothing.
    tb::SpriteTable other;
    ASSERT_FALSE(other.parse("spr_broken 1 10 10 0 0\n"));
    tbsdl::SdlCanvas c2(window->renderer(), other, fonts, 50, 50);
    // Succeeds although the content is bad: the load needs the file to exist but does not read it
    // as a picture.
    ASSERT_FALSE(c2.load_sprite_pictures(tbtest::fixture_dir / "broken"));
    std::string logged;
    SDL_LogOutputFunction before = nullptr;
    void* before_data = nullptr;
    // SDL has a single log output for the whole process, so the earlier one is kept and put back
    // afterwards. The callback writes into a local string: while it is installed, use EXPECT and
    // not ASSERT, because an early return would leave SDL holding a pointer to a dead object.
    SDL_LogGetOutputFunction(&before, &before_data);
    SDL_LogSetOutputFunction(
        [](void* into, int, SDL_LogPriority, const char* message) {
            *static_cast<std::string*>(into) += message;
        },
        &logged);
    EXPECT_TRUE(c2.image_from_sprite(other.find("spr_broken"), 0).empty());
    SDL_LogSetOutputFunction(before, before_data);
    EXPECT_NE(logged.find("spr_broken.svg"), std::string::npos) << logged;
    EXPECT_NE(logged.find("not an SVG file"), std::string::npos) << logged;

    tb::FontTable bad_fonts;
    ASSERT_FALSE(bad_fonts.parse("fnt_none 12 NoSuchFont-Regular.ttf\n"));
    tbsdl::SdlCanvas c3(window->renderer(), other, bad_fonts, 50, 50);
    // A font file that does not exist already fails at the load, unlike one that exists but cannot
    // be opened.
    auto f = c3.load_fonts(tbtest::fixture_dir);
    ASSERT_TRUE(f);
    EXPECT_NE(f->find("NoSuchFont-Regular.ttf"), std::string::npos) << *f;

    // A font file that does not open is only opened when a text first uses it: reported then,
    // once, by font and file; its texts measure by the fixed metric and draw nothing.
    tb::FontTable broken_fonts;
    ASSERT_FALSE(broken_fonts.parse("fnt_broken 12 Broken-Font.ttf\n"));
    tbsdl::SdlCanvas c4(window->renderer(), other, broken_fonts, 50, 50);
    ASSERT_FALSE(c4.load_fonts(tbtest::fixture_dir / "broken"));
    // Removes the sprite messages, so that the counts below concern the font alone.
    logged.clear();
    SDL_LogSetOutputFunction(
        [](void* into, int, SDL_LogPriority, const char* message) {
            *static_cast<std::string*>(into) += message;
            *static_cast<std::string*>(into) += '\n';
        },
        &logged);
    const tb::FontId broken = broken_fonts.find("fnt_broken");
    // The qualified call skips the SDL override and gets the base class's fixed metric, the value
    // a font that cannot be opened must fall back to.
    EXPECT_EQ(c4.measure(broken, "abc"), c4.tb::Canvas::measure(broken, "abc"));
    c4.begin_frame();
    c4.draw_clear_alpha(tb::c_black, 1);
    c4.draw_set_color(tb::c_white);
    c4.draw_set_font(broken);
    c4.draw_text(5, 5, "abc");
    c4.end_frame();
    const tb::Image shot = c4.screen_image();
    SDL_LogSetOutputFunction(before, before_data);
    EXPECT_NE(logged.find("fnt_broken: broken font file"), std::string::npos) << logged;
    EXPECT_NE(logged.find("Broken-Font.ttf"), std::string::npos) << logged;
    // The first and last positions agree only when the name occurs once, so measuring and then
    // drawing gave a single report. The check above has already shown that it occurs at all.
    EXPECT_EQ(logged.find("fnt_broken"), logged.rfind("fnt_broken")) << logged; // once
    // An empty picture would let the loop below pass without looking at a pixel.
    ASSERT_FALSE(shot.empty());
    for (std::size_t i = 0; i < shot.rgba.size(); i += 4)
        ASSERT_EQ(shot.rgba[i] + shot.rgba[i + 1] + shot.rgba[i + 2], 0) << "pixel " << i / 4;
}

TEST_F(Gfx, APictureIsRasterisedTheFirstTimeItIsUsedNotAtTheLoad) {
    // A scratch sheet: the disc twice, and a file that says it is SVG but draws nothing.
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(testing::TempDir()) / "lazy_sheet";
    // An earlier run that stopped halfway may have left its files here.
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy_file(tbtest::fixture_dir / "sprites" / "spr_fixture_disc.svg", dir / "spr_a.svg");
    fs::copy_file(tbtest::fixture_dir / "sprites" / "spr_fixture_disc.svg", dir / "spr_b.svg");
    { std::ofstream(dir / "spr_blank.svg") << "<svg></svg>"; }
    // The sizes and origins repeat those of the fixture's disc, so the same pixel index finds its
    // middle.
    tb::SpriteTable sheet;
    ASSERT_FALSE(sheet.parse("spr_a 1 40 30 20 15\nspr_b 1 40 30 20 15\nspr_blank 1 10 10 0 0\n"));
    tbsdl::SdlCanvas c(window->renderer(), sheet, fonts, 50, 50);
    // The three files must still exist at this point, as the load checks for them; deleting two
    // comes later on purpose.
    ASSERT_FALSE(c.load_sprite_pictures(dir));
    // Drawn once, a picture stays; one whose file went after the load was never rasterised.
    EXPECT_FALSE(c.image_from_sprite(sheet.find("spr_a"), 0).empty());
    fs::remove(dir / "spr_a.svg");
    fs::remove(dir / "spr_b.svg");
    // The file is gone by now, so this green middle can only come from the picture kept since its
    // first use.
    EXPECT_EQ(c.image_from_sprite(sheet.find("spr_a"), 0).rgba[(15 * 40 + 20) * 4 + 1], 255);
    // This one was not used before its file was deleted, so there is nothing to rasterise. A
    // picture here would mean the load had read it early.
    EXPECT_TRUE(c.image_from_sprite(sheet.find("spr_b"), 0).empty());
    // A picture that cannot be rasterised draws nothing, every time, and breaks nothing else.
    c.begin_frame();
    // Drawn twice because the second use meets a picture that has already failed, a different path
    // from the first attempt.
    c.draw_sprite(sheet.find("spr_blank"), 0, 5, 5);
    c.draw_sprite(sheet.find("spr_blank"), 0, 5, 5);
    c.end_frame();
    EXPECT_TRUE(c.image_from_sprite(sheet.find("spr_blank"), 0).empty());
    fs::remove_all(dir);
}

TEST_F(Gfx, TheGameSizeResizesWindowAndApplicationSurfaceTogether) {
    // The window resizes the canvas attached to it in SetUp, so this single call must change both;
    // the canvas is not told separately.
    window->set_game_size(320, 180);
    EXPECT_EQ(canvas->screen_width(), 320);
    EXPECT_EQ(canvas->screen_height(), 180);
    EXPECT_EQ(window->window_width(), 320);
    EXPECT_EQ(canvas->screen_image().width, 320);
    window->override_display_size(2400, 1080);
    EXPECT_EQ(window->display_width(), 2400);
    window->set_cursor(tbsdl::Cursor::Crosshair); // no system cursors offscreen: harmless
    EXPECT_EQ(window->cursor(), tbsdl::Cursor::Crosshair);
}

} // namespace

namespace {

// A run-time sprite scaled up: smooth filtering blends neighbouring pixels, crisp filtering
// keeps each one a solid block.
TEST_F(Gfx, ACrispSpriteScalesByTheNearestPixel) {
    // One black and one white pixel. At 40 times the size, black covers columns 0 to 39 and white
    // 40 to 79.
    tb::Image img;
    img.width = 2;
    img.height = 1;
    img.rgba = {0, 0, 0, 255, 255, 255, 255, 255};
    const tb::SpriteId spr = canvas->sprite_create_from_image(img, 0, 0);
    EXPECT_TRUE(canvas->sprite_smooth(spr));
    canvas->draw_sprite_ext(spr, 0, 0, 0, 40, 40, 0, tb::c_white, 1);
    // Column 36 belongs to the black pixel but lies close to the border, where smooth filtering
    // already mixes in a good share of white.
    const tb::Color smooth = canvas->draw_getpixel(36, 10);
    EXPECT_FALSE(near(smooth, 0, 0, 0, 8)) << "blended: " << rgb(smooth);

    canvas->sprite_set_smooth(spr, false);
    EXPECT_FALSE(canvas->sprite_smooth(spr));
    canvas->draw_sprite_ext(spr, 0, 0, 0, 40, 40, 0, tb::c_white, 1);
    // The tolerance is 0: without blending, the colours on both sides of the border have to be
    // exact. The opaque redraw fully covers the smooth one.
    EXPECT_TRUE(near(canvas->draw_getpixel(36, 10), 0, 0, 0, 0))
        << rgb(canvas->draw_getpixel(36, 10));
    EXPECT_TRUE(near(canvas->draw_getpixel(44, 10), 255, 255, 255, 0));
    canvas->sprite_delete(spr);
}

} // namespace

namespace {

// A letter the font lacks (Comic Neue has no Greek and no snowman) is drawn from DejaVu Sans
// at the same size and weight (bold, as the Comic Neue face is), exactly as DejaVu draws it,
// not as the font's empty box; a '#' written as "\#" is a letter, not a line break.
TEST_F(Gfx, LettersAFontLacksComeFromDejaVu) {
    ASSERT_FALSE(fonts.parse("fnt_test 20 DejaVuSans.ttf\nfnt_big 40 DejaVuSans.ttf\n"
                             "fnt_comic 20 ComicNeue-Bold.otf\n"
                             "fnt_dejavu_bold 20 DejaVuSans.ttf bold\n"));
    // The fixture loaded its fonts before these entries existed, so the files have to be loaded
    // again for the new list.
    ASSERT_FALSE(canvas->load_fonts(tbtest::fixture_dir));
    const tb::FontId comic = fonts.find("fnt_comic"), dejavu = fonts.find("fnt_dejavu_bold");
    ASSERT_NE(comic, tb::no_font);
    // Draws a text on its own transparent surface and returns the pixels, so that two fonts can be
    // compared byte for byte. The target is reset before the surface is read and freed.
    const auto drawn = [&](tb::FontId f, const char* text) {
        const tb::SurfaceId s = canvas->surface_create(60, 40);
        canvas->surface_set_target(s);
        canvas->draw_clear_alpha(tb::c_black, 0);
        canvas->draw_set_font(f);
        canvas->draw_text_color(2, 2, text, tb::c_white, 1);
        canvas->surface_reset_target();
        tb::Image img = canvas->image_from_surface(s);
        canvas->surface_free(s);
        return img;
    };
    for (const char* missing : {"\xce\xa9", "\xe2\x98\x83"}) { // Ω, ☃
        SCOPED_TRACE(missing);
        canvas->draw_set_font(dejavu);
        const double w = canvas->string_width(missing);
        canvas->draw_set_font(comic);
        // Equal widths show that measuring uses the substitute font too; otherwise alignment and
        // drawing would disagree.
        EXPECT_DOUBLE_EQ(canvas->string_width(missing), w);
        EXPECT_EQ(drawn(comic, missing).rgba, drawn(dejavu, missing).rgba);
    }
    // Letters of both fonts in one line: wider than either part alone.
    canvas->draw_set_font(comic);
    EXPECT_GT(canvas->string_width("Ana \xce\xa9"), canvas->string_width("Ana "));
    // In the C++ literal this is a backslash and a '#'. The height stays at one line, while the
    // extra width shows that the sign is really laid out.
    EXPECT_DOUBLE_EQ(canvas->string_height("A\\#B"), canvas->string_height("AB"));
    EXPECT_GT(canvas->string_width("A\\#B"), canvas->string_width("AB"));
}

} // namespace
