/*
 * Gives each test its own 200 x 150 window and a canvas that is already inside a frame cleared to
 * black, so a test can draw and read pixels straight away. SetUp opens the window and fills the
 * sprite and font tables before it builds the canvas, which needs all three, and an ASSERT ends it
 * at the first failure. TearDown releases the SDL objects in the reverse order.
 */
#pragma once
// An offscreen window, renderer and canvas for the renderer's pixel tests, with the test sprite
// sheet loaded and one font.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/draw/asset_tables.hpp"
#include "platform/sdl/sdl_canvas.hpp"
#include "platform/sdl/sdl_window.hpp"
#include "tests/platform/offscreen.hpp"

namespace tbtest {

inline const std::filesystem::path fixture_dir =
    std::filesystem::path(TUMBOLT_SOURCE_DIR) / "tests" / "fixtures" / "sprite_sheet";

class Gfx : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(tbtest::open_offscreen(session, window, "test", 200, 150));
        ASSERT_FALSE(tb::load_sprite_manifest(fixture_dir, sprites));
        ASSERT_FALSE(fonts.parse("fnt_test 20 DejaVuSans.ttf\nfnt_big 40 DejaVuSans.ttf\n"));
        canvas = std::make_unique<tbsdl::SdlCanvas>(window->renderer(), sprites, fonts, 200, 150);
        window->attach_canvas(canvas.get());
        auto e = canvas->load_sprite_pictures(fixture_dir / "sprites");
        ASSERT_FALSE(e) << *e;
        auto f = canvas->load_fonts(fixture_dir);
        ASSERT_FALSE(f) << *f;
        canvas->begin_frame();
        canvas->draw_clear(tb::c_black);
    }
    void TearDown() override {
        // The canvas draws through the window's renderer, so it has to go before the window, and
        // the window before its session.
        canvas.reset();
        window.reset();
        session.reset();
    }

    // Compares channel by channel, limits included: with a tolerance of 2, both 126 and 130 match
    // 128.
    static bool near(tb::Color c, int r, int g, int b, int tol = 2) {
        return std::abs(tb::color_get_red(c) - r) <= tol &&
               std::abs(tb::color_get_green(c) - g) <= tol &&
               std::abs(tb::color_get_blue(c) - b) <= tol;
    }
    static std::string rgb(tb::Color c) {
        return std::to_string(tb::color_get_red(c)) + "," + std::to_string(tb::color_get_green(c)) +
               "," + std::to_string(tb::color_get_blue(c));
    }

    std::unique_ptr<tbsdl::SdlSession> session;
    std::unique_ptr<tbsdl::SdlWindow> window;
    tb::SpriteTable sprites;
    tb::FontTable fonts;
    std::unique_ptr<tbsdl::SdlCanvas> canvas;
};

} // namespace tbtest
