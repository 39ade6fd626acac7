// The shell's drawing routines (the WARNING banner, the inverting disc) on the SDL renderer:
// pixels read back from the banner surface and from the application surface.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/audio.hpp"
#include "engine/draw/asset_tables.hpp"
#include "game/shell/game.hpp"
#include "game/shell/widgets_draw.hpp"
#include "platform/sdl/sdl_canvas.hpp"
#include "platform/sdl/sdl_window.hpp"
#include "tests/platform/offscreen.hpp"

namespace {

// The banner is 280 narrower than the screen, so this width gives 792 pixels, and the tests'
// corner coordinates (791) depend on it.
constexpr int screen_w = 1072, screen_h = 400;

/// A game over an offscreen SDL canvas with the game's sprite manifest and fonts (no sprite
/// pictures: these routines draw none).
class ShellPixels : public ::testing::Test {
  protected:
    // Each step needs the one before: the canvas is built on the window's renderer and the loaded
    // tables, and the game on the canvas. A failed assertion ends the setup, and gtest then skips
    // the test body but still runs TearDown. The frame is begun and cleared here so every test
    // starts on a black screen.
    void SetUp() override {
        ASSERT_TRUE(tbtest::open_offscreen(session, window, "test", screen_w, screen_h));
        const std::filesystem::path assets = TUMBOLT_ASSET_DIR;
        ASSERT_FALSE(tb::load_sprite_manifest(assets, sprites));
        ASSERT_FALSE(tb::load_font_table(assets, fonts));
        canvas = std::make_unique<tbsdl::SdlCanvas>(window->renderer(), sprites, fonts, screen_w,
                                                    screen_h);
        window->attach_canvas(canvas.get());
        auto e = canvas->load_fonts(assets / "fonts");
        ASSERT_FALSE(e) << *e;
        game = std::make_unique<game::Game>(*canvas, audio, game::Paths{}, game::Services{});
        canvas->begin_frame();
        canvas->draw_clear(tb::c_black);
    }
    // Releases in reverse order of creation, because the game refers to the canvas and the canvas
    // to the window's renderer. Resetting an empty pointer does nothing, so this also works after
    // a setup that stopped halfway.
    void TearDown() override {
        game.reset();
        canvas.reset();
        window.reset();
        session.reset();
    }

    struct Px {
        int r, g, b, a;
    };
    // Pixels are stored row by row, four bytes each: in a 792-wide image, (2, 1) starts at (1 *
    // 792 + 2) * 4 = 3176. The coordinates must lie inside the image, as nothing here checks them.
    static Px at(const tb::Image& img, int x, int y) {
        const std::size_t i = (static_cast<std::size_t>(y) * img.width + x) * 4;
        return {img.rgba[i], img.rgba[i + 1], img.rgba[i + 2], img.rgba[i + 3]};
    }
    // Compares colour only. Where opacity matters, the caller has to test the alpha as well.
    static bool near(Px p, tb::Color c, int tol = 2) {
        return std::abs(p.r - tb::color_get_red(c)) <= tol &&
               std::abs(p.g - tb::color_get_green(c)) <= tol &&
               std::abs(p.b - tb::color_get_blue(c)) <= tol;
    }
    static std::string str(Px p) {
        return std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b) + "/" +
               std::to_string(p.a);
    }

    /// The word as the banner places it, drawn normally in white on a clear surface of the
    /// banner's size: its alpha is each pixel's glyph coverage.
    tb::Image word_coverage(int w, int h) {
        const tb::SurfaceId m = canvas->surface_create(w, h);
        canvas->surface_set_target(m);
        // Starting from zero alpha means that whatever alpha is read back came from the glyphs
        // alone.
        canvas->draw_clear_alpha(tb::c_black, 0);
        canvas->draw_set_font(fonts.find("fnt_ready_go"));
        canvas->draw_set_halign(tb::HAlign::Center);
        canvas->draw_set_valign(tb::VAlign::Top);
        // The centre, the top line at 32 and the font have to match the banner's own placement; a
        // shift of even one pixel would make expect_banner compare strokes with band.
        canvas->draw_text_color(w / 2.0, 32, "WARNING", tb::c_white, 1);
        // Puts the horizontal alignment back to left so that centring does not carry over into
        // later drawing on the shared canvas.
        canvas->draw_set_halign(tb::HAlign::Left);
        // The pixels are copied out while the surface still exists; only then is the target reset
        // and the surface freed.
        tb::Image img = canvas->image_from_surface(m);
        canvas->surface_reset_target();
        canvas->surface_free(m);
        return img;
    }

    std::unique_ptr<tbsdl::SdlSession> session;
    std::unique_ptr<tbsdl::SdlWindow> window;
    tb::SpriteTable sprites;
    tb::FontTable fonts;
    tb::NullAudio audio;
    std::unique_ptr<tbsdl::SdlCanvas> canvas;
    std::unique_ptr<game::Game> game;
};

/// Checks a built banner pixel by pixel against the word's coverage: transparent where the
/// strokes are, the opaque band colour where no glyph touches, partly clear at the glyphs'
/// smoothed edges. Returns the number of full-stroke pixels.
int expect_banner(const tb::Image& banner, const tb::Image& word) {
    EXPECT_EQ(banner.width, word.width);
    EXPECT_EQ(banner.height, word.height);
    // The loop uses one pair of coordinates for both pictures, so with different sizes it could
    // read past the end of the word.
    if (banner.width != word.width || banner.height != word.height) return 0;
    // Failures are counted and only the first of each kind is described, since a 792 by 160 banner
    // has 126720 pixels and an expectation on each would flood the log.
    int strokes = 0, bad_stroke = 0, bad_band = 0, bad_edge = 0;
    std::string first_stroke, first_band, first_edge;
    // The bounds start inside out, so the first stroke pixel sets all four. With no stroke at all
    // they stay that way, and the checks on the word's place fail along with the count.
    int min_x = banner.width, max_x = -1, min_y = banner.height, max_y = -1;
    for (int y = 0; y < banner.height; ++y)
        for (int x = 0; x < banner.width; ++x) {
            const auto b = [&] {
                const std::size_t i = (static_cast<std::size_t>(y) * banner.width + x) * 4;
                return std::array<int, 4>{banner.rgba[i], banner.rgba[i + 1], banner.rgba[i + 2],
                                          banner.rgba[i + 3]};
            }();
            // The alpha of the white word, from 0 for no glyph to 255 for a full stroke, decides
            // which of the three rules the banner pixel must meet.
            const int cover = word.rgba[(static_cast<std::size_t>(y) * word.width + x) * 4 + 3];
            const auto note = [&](int& n, std::string& first) {
                if (n++ == 0)
                    first = "at " + std::to_string(x) + "," + std::to_string(y) + " coverage " +
                            std::to_string(cover) + " banner " + std::to_string(b[0]) + "," +
                            std::to_string(b[1]) + "," + std::to_string(b[2]) + "/" +
                            std::to_string(b[3]);
            };
            if (cover == 255) {
                ++strokes;
                if (b[3] != 0) note(bad_stroke, first_stroke);
                min_x = std::min(min_x, x), max_x = std::max(max_x, x);
                min_y = std::min(min_y, y), max_y = std::max(max_y, y);
            } else if (cover == 0) {
                // The band must be fully opaque, and its colour may be off by one in a channel to
                // allow for rounding.
                if (b[3] != 255 || std::abs(b[0] - 168) > 1 || std::abs(b[1] - 41) > 1 ||
                    std::abs(b[2] - 20) > 1)
                    note(bad_band, first_band);
            } else if (std::abs(b[3] - (255 - cover)) > 3) {
                // The banner's alpha is the inverse of the coverage: at coverage 100 it should be
                // 155, and 152 to 158 is accepted.
                note(bad_edge, first_edge);
            }
        }
    EXPECT_EQ(bad_stroke, 0) << "stroke pixels left opaque; first " << first_stroke;
    EXPECT_EQ(bad_band, 0) << "band pixels not the opaque band colour; first " << first_band;
    EXPECT_EQ(bad_edge, 0) << "edge pixels not cleared by their coverage; first " << first_edge;
    // The word itself: large, centred on the band, starting at or below its top line.
    EXPECT_GT(strokes, 3000);
    // On a 792-wide banner the middle of the strokes must fall within 4 pixels of 396.
    EXPECT_NEAR((min_x + max_x) / 2.0, banner.width / 2.0, 4);
    EXPECT_GE(min_y, 32);
    EXPECT_LT(max_y, banner.height);
    return strokes;
}

TEST_F(ShellPixels, BannerLettersAreCutOutOfAnOpaqueBand) {
    // Starts without a surface, so surface_warning has to create one and hand its id back through
    // this variable.
    tb::SurfaceId s = tb::no_surface;
    game::surface_warning(*game, *canvas, s);
    ASSERT_TRUE(canvas->surface_exists(s));
    const tb::Image banner = canvas->image_from_surface(s);
    ASSERT_EQ(banner.width, screen_w - 280);
    ASSERT_EQ(banner.height, 160);
    expect_banner(banner, word_coverage(banner.width, banner.height));
    // The band's corners, far from the word.
    for (auto [x, y] : {std::pair{0, 0}, {791, 0}, {0, 159}, {791, 159}})
        EXPECT_TRUE(near(at(banner, x, y), game::warning_band) && at(banner, x, y).a == 255)
            << x << "," << y << ": " << str(at(banner, x, y));
}

TEST_F(ShellPixels, BannerShowsTheScreenThroughItsLetters) {
    tb::SurfaceId s = tb::no_surface;
    game::surface_warning(*game, *canvas, s);
    const tb::Image banner = canvas->image_from_surface(s);
    ASSERT_FALSE(banner.empty());

    const tb::Color behind = tb::make_color_rgb(0, 160, 255);
    // The left edge at 140 is half of the 280 pixels by which the banner is narrower than the
    // screen, so it sits centred.
    const int bx = 140, by = 100;
    canvas->draw_clear(behind);
    canvas->draw_surface(s, bx, by);
    const tb::Image screen = canvas->screen_image();
    ASSERT_EQ(screen.width, screen_w);

    int through = 0, wrong = 0;
    std::string first;
    for (int y = 0; y < banner.height; ++y)
        for (int x = 0; x < banner.width; ++x) {
            const Px b = at(banner, x, y), p = at(screen, bx + x, by + y);
            // Stays true for partly clear pixels: they blend band and background, and only the
            // fully clear and fully opaque ones have a known colour to compare with.
            bool ok = true;
            if (b.a == 0) {
                ++through;
                ok = near(p, behind);
            } else if (b.a == 255) {
                ok = near(p, game::warning_band);
            }
            if (!ok && wrong++ == 0)
                first = std::to_string(x) + "," + std::to_string(y) + " banner " + str(b) +
                        " screen " + str(p);
        }
    // Without this floor, a banner with no holes at all would pass, as no pixel would be wrong.
    EXPECT_GT(through, 3000);
    EXPECT_EQ(wrong, 0) << "first " << first;
    // Just outside the banner the screen is as it was.
    for (auto [x, y] : {std::pair{bx - 1, by + 80},
                        {bx + banner.width, by + 80},
                        {bx + 10, by - 1},
                        {bx + 10, by + banner.height}})
        EXPECT_TRUE(near(at(screen, x, y), behind))
            << x << "," << y << ": " << str(at(screen, x, y));
}

TEST_F(ShellPixels, InvertingDiscTurnsEachChannelAndTwiceRestores) {
    // White on the left, black on the right, a coloured stripe across the middle: the disc
    // covers all three.
    canvas->draw_clear(tb::c_white);
    canvas->draw_set_color(tb::c_black);
    // Rectangles are given by two corners, so black covers everything from x = 300 rightwards and
    // the stripe below spans y = 180 to 220. The disc's centre lies on the black and white border,
    // in the middle of the stripe.
    canvas->draw_rectangle(300, 0, screen_w, screen_h, false);
    canvas->draw_set_color(tb::make_color_rgb(200, 100, 50));
    canvas->draw_rectangle(0, 180, screen_w, 220, false);
    const tb::Image before = canvas->screen_image();

    const double cx = 300, cy = 200, r = 100;
    game::draw_circle_negative(*canvas, cx, cy, r);
    const tb::Image after = canvas->screen_image();

    int inside = 0, wrong_in = 0, wrong_out = 0;
    std::string first;
    for (int y = 0; y < screen_h; ++y)
        for (int x = 0; x < screen_w; ++x) {
            // Measures from the pixel's centre, hence the half added to each coordinate.
            const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            const Px b = at(before, x, y), a = at(after, x, y);
            // Pixels within 2 of the rim on either side are not judged, because the edge may fall
            // either way there.
            if (d < r - 2) {
                ++inside;
                // Each channel becomes 255 minus itself, so the stripe's 200, 100, 50 turns into
                // 55, 155, 205, while the alpha must stay as it was.
                const bool ok = std::abs(a.r - (255 - b.r)) <= 1 &&
                                std::abs(a.g - (255 - b.g)) <= 1 &&
                                std::abs(a.b - (255 - b.b)) <= 1 && a.a == b.a;
                if (!ok && wrong_in++ == 0)
                    first = "inside " + std::to_string(x) + "," + std::to_string(y) + " " + str(b) +
                            " -> " + str(a);
            } else if (d > r + 2) {
                // Outside the disc nothing may change, so there is no tolerance here.
                const bool ok = a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
                if (!ok && wrong_out++ == 0)
                    first = "outside " + std::to_string(x) + "," + std::to_string(y) + " " +
                            str(b) + " -> " + str(a);
            }
        }
    // A radius of 98 holds about 30170 pixels, so this confirms that nearly the whole disc was
    // visited.
    EXPECT_GT(inside, 30000);
    EXPECT_EQ(wrong_in, 0) << first;
    EXPECT_EQ(wrong_out, 0) << first;
    // The three known colours by name: white to black, black to white, the stripe to its negative.
    EXPECT_TRUE(near(at(after, 250, 130), tb::c_black)) << str(at(after, 250, 130));
    // Both sample points are 50 across and 70 up from the centre, about 86 away, so they are well
    // inside the disc and clear of the stripe.
    EXPECT_TRUE(near(at(after, 350, 130), tb::c_white)) << str(at(after, 350, 130));
    EXPECT_TRUE(near(at(after, 300, 200), tb::make_color_rgb(55, 155, 205)))
        << str(at(after, 300, 200));

    game::draw_circle_negative(*canvas, cx, cy, r);
    const tb::Image again = canvas->screen_image();
    int changed = 0;
    // Inverting twice gives 255 - (255 - v) = v; a difference of one is allowed for rounding in
    // the two passes.
    for (std::size_t i = 0; i < before.rgba.size(); ++i)
        changed += std::abs(again.rgba[i] - before.rgba[i]) > 1 ? 1 : 0;
    EXPECT_EQ(changed, 0) << "a second disc at the same place brings the screen back";
}

TEST_F(ShellPixels, LostBannerIsRebuiltWithoutDrawingOnTheScreen) {
    tb::SurfaceId s = tb::no_surface;
    game::surface_warning(*game, *canvas, s);
    // With a live surface the check returns true, which sets the baseline for the loss that
    // follows.
    ASSERT_TRUE(game::warning_surface_ready(*game, *canvas, s));

    // The renderer loses its targets (as on a device reset); the owner rebuilds on its next
    // check, and that frame's screen is left alone.
    canvas->lose_all_surfaces();
    ASSERT_FALSE(canvas->surface_exists(s));
    const tb::Color behind = tb::make_color_rgb(0, 160, 255);
    canvas->draw_clear(behind);
    // Taken after the clear and before the rebuild, so any difference later must come from the
    // rebuild itself.
    const tb::Image screen_before = canvas->screen_image();
    // The call that finds the surface gone returns false even though it rebuilds it before
    // returning; the next call, further down, returns true.
    EXPECT_FALSE(game::warning_surface_ready(*game, *canvas, s));
    ASSERT_TRUE(canvas->surface_exists(s));
    // Compared byte for byte: a rebuild that left its drawing on the screen would show up here.
    EXPECT_EQ(canvas->screen_image().rgba, screen_before.rgba);

    const tb::Image banner = canvas->image_from_surface(s);
    ASSERT_EQ(banner.width, screen_w - 280);
    expect_banner(banner, word_coverage(banner.width, banner.height));
    EXPECT_TRUE(game::warning_surface_ready(*game, *canvas, s));

    // And later drawing lands on the screen, not on the rebuilt banner.
    canvas->draw_set_color(tb::c_red);
    // The square covers a corner that exists on both the screen and the banner, so drawing that
    // went to the wrong target would be caught by one of the two checks below.
    canvas->draw_rectangle(0, 0, 10, 10, false);
    EXPECT_TRUE(near(at(canvas->screen_image(), 5, 5), tb::c_red));
    EXPECT_EQ(canvas->image_from_surface(s).rgba, banner.rgba);
}

} // namespace
