// The boss's hurt flash on the SDL renderer: the inverting disc drawn before and after the
// figure leaves the ground under it as it was and shows the figure in negative colours.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/audio.hpp"
#include "engine/draw/asset_tables.hpp"
#include "game/arena/boss1.hpp"
#include "game/shell/game.hpp"
#include "platform/sdl/sdl_canvas.hpp"
#include "platform/sdl/sdl_window.hpp"
#include "tests/platform/offscreen.hpp"

namespace {

constexpr int screen_w = 400, screen_h = 400;
constexpr double bx = 200, by = 200;

TEST(BossPixels, HurtFlashInvertsTheFigureAndLeavesTheGround) {
    std::unique_ptr<tbsdl::SdlSession> session;
    std::unique_ptr<tbsdl::SdlWindow> window;
    ASSERT_TRUE(tbtest::open_offscreen(session, window, "test", screen_w, screen_h));
    const std::filesystem::path assets = TUMBOLT_ASSET_DIR;
    tb::SpriteTable sprites;
    tb::FontTable fonts;
    ASSERT_FALSE(tb::load_sprite_manifest(assets, sprites));
    ASSERT_FALSE(tb::load_font_table(assets, fonts));
    auto canvas =
        std::make_unique<tbsdl::SdlCanvas>(window->renderer(), sprites, fonts, screen_w, screen_h);
    window->attach_canvas(canvas.get());
    auto e = canvas->load_sprite_pictures(assets / "sprites");
    ASSERT_FALSE(e) << *e;
    tb::NullAudio audio;
    auto g = std::make_unique<game::Game>(*canvas, audio, game::Paths{}, game::Services{});
    {
        tb::RoomDef d;
        d.name = "rm_prueba";
        d.width = screen_w;
        d.height = screen_h;
        g->world.add_room(std::move(d));
        g->world.enter_room(g->world.room_id("rm_prueba"));
    }
    auto* jefe = g->world.spawn<game::boss1>(bx, by);
    ASSERT_NE(jefe, nullptr);
    const tb::Color suelo = tb::make_color_rgb(90, 170, 200);
    // One frame of the boss over a plain ground, in the same pose every time.
    auto cuadro = [&](int hurt) {
        canvas->begin_frame();
        canvas->draw_clear(suelo);
        jefe->hurt = hurt;
        jefe->mov_brazos = 0;
        jefe->mov_brazos2 = 0;
        jefe->on_draw(*canvas);
        return canvas->screen_image();
    };
    (void)cuadro(0); // the first frame fetches the look and draws no figure
    const tb::Image normal = cuadro(0), herido = cuadro(1);

    auto px = [](const tb::Image& img, int x, int y, int c) {
        return static_cast<int>(img.rgba[(static_cast<std::size_t>(y) * img.width + x) * 4 + c]);
    };
    const int s[3] = {tb::color_get_red(suelo), tb::color_get_green(suelo),
                      tb::color_get_blue(suelo)};
    int figura = 0, figura_mal = 0, suelo_n = 0, suelo_mal = 0;
    for (int y = 0; y < screen_h; ++y)
        for (int x = 0; x < screen_w; ++x) {
            if (std::hypot(x + 0.5 - bx, y + 0.5 - by) > 97) continue;
            bool es_suelo = true;
            for (int c = 0; c < 3; ++c)
                es_suelo &= px(normal, x, y, c) == s[c];
            bool negativo = true, igual = true;
            for (int c = 0; c < 3; ++c) {
                negativo &= std::abs(px(herido, x, y, c) - (255 - px(normal, x, y, c))) <= 2;
                igual &= px(herido, x, y, c) == s[c];
            }
            if (es_suelo) {
                ++suelo_n;
                suelo_mal += igual ? 0 : 1;
            } else {
                ++figura;
                figura_mal += negativo ? 0 : 1;
            }
        }
    EXPECT_GT(figura, 2000) << "the figure shows inside the disc";
    EXPECT_GT(suelo_n, 10000);
    // Edge pixels blended with the ground are not plain negatives (the ground under them is
    // inverted twice, the figure's share once); the solid parts, most of the figure, are.
    EXPECT_LT(figura_mal * 4, figura) << figura_mal << " of " << figura;
    EXPECT_LT(suelo_mal * 100, suelo_n) << suelo_mal << " of " << suelo_n;
    g.reset();
    canvas.reset();
    window.reset();
    session.reset();
}

} // namespace
