// One frame of 1,000 sprites and 50 texts through our renderer, beside a bare SDL loop that
// issues the same SDL calls (one SDL_RenderGeometry per picture) with none of our bookkeeping.
// Both draw into a render target of the screen's size, with the same textures, blend modes and
// vertex data, and end by flushing SDL's queue and waiting for OpenGL (glFinish), so the drawing
// work is inside the measured time. "CPU" counts the calling thread only: with Mesa's llvmpipe
// the pixels are filled by its own threads, which shows in "Time" (wall clock) instead.
// `faults` is the process's page faults per frame: it should be near zero in both loops. Many
// faults mean freed heap went back to the system at every frame and was faulted in again.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/draw/asset_tables.hpp"
#include "platform/sdl/sdl_assets.hpp"
#include "platform/sdl/sdl_canvas.hpp"
#include "platform/sdl/sdl_window.hpp"

namespace {

constexpr int sprite_count = 1000, text_count = 50, W = 1072, H = 603;

struct Scene {
    Scene() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        session = std::make_unique<tbsdl::SdlSession>();
        std::string why;
        window = tbsdl::SdlWindow::open("bench", W, H, true, &why);
        if (!window) std::abort();
        (void)tb::load_sprite_manifest(TUMBOLT_ASSET_DIR, sprites);
        (void)tb::load_font_table(TUMBOLT_ASSET_DIR, fonts);
        canvas = std::make_unique<tbsdl::SdlCanvas>(window->renderer(), sprites, fonts, W, H);
        if (tbsdl::load_graphics(TUMBOLT_ASSET_DIR, *canvas)) std::abort();
        ball = sprites.find("spr_test_ball");
        font = fonts.find("fnt_body");
        for (int i = 0; i < text_count; ++i)
            texts.push_back("Texto " + std::to_string(i) + " año");
    }
    std::unique_ptr<tbsdl::SdlSession> session;
    std::unique_ptr<tbsdl::SdlWindow> window;
    tb::SpriteTable sprites;
    tb::FontTable fonts;
    std::unique_ptr<tbsdl::SdlCanvas> canvas;
    tb::SpriteId ball = tb::no_sprite;
    tb::FontId font = tb::no_font;
    std::vector<std::string> texts;
};

Scene& scene() {
    static Scene s;
    return s;
}

/// Sends SDL's queued commands and waits until OpenGL has carried them out.
void finish(SDL_Renderer* r) {
    SDL_RenderFlush(r);
    using Fn = void (*)();
    static auto gl_finish = reinterpret_cast<Fn>(SDL_GL_GetProcAddress("glFinish"));
    if (gl_finish) gl_finish();
}

/// Page faults of the whole process so far.
double page_faults() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_minflt + u.ru_majflt);
}

double sx(int i) {
    return (i * 37) % W;
}
double sy(int i) {
    return (i * 53) % H;
}

void BM_OurRenderer(benchmark::State& state) {
    Scene& s = scene();
    tbsdl::SdlCanvas& c = *s.canvas;
    const double faults = page_faults();
    for (auto _ : state) {
        c.begin_frame();
        c.draw_clear(tb::c_black);
        for (int i = 0; i < sprite_count; ++i)
            c.draw_sprite_ext(s.ball, 0, sx(i), sy(i), 0.5, 0.5, i % 360, tb::c_white, 1);
        c.draw_set_font(s.font);
        for (int i = 0; i < state.range(0); ++i)
            c.draw_text(sx(i * 7), sy(i * 11), s.texts[static_cast<std::size_t>(i)]);
        c.end_frame();
        finish(c.renderer());
        state.counters["text_renders"] = c.text_renders();
    }
    state.counters["faults"] =
        benchmark::Counter(page_faults() - faults, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OurRenderer)->Arg(text_count)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_BareSdl(benchmark::State& state) {
    Scene& s = scene();
    SDL_Renderer* r = s.window->renderer();
    SDL_Texture* target =
        SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, W, H);
    // The same pictures: the ball's frame and the texts rendered once (our cache does the same).
    tb::Image ball_img = s.canvas->image_from_sprite(s.ball, 0);
    SDL_Texture* ball = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                          ball_img.width, ball_img.height);
    SDL_UpdateTexture(ball, nullptr, ball_img.rgba.data(), ball_img.width * 4);
    SDL_SetTextureScaleMode(ball, SDL_ScaleModeLinear); // as our sprites are sampled
    TTF_Font* font = TTF_OpenFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 16);
    std::vector<std::pair<SDL_Texture*, SDL_Point>> texts;
    for (const auto& t : s.texts) {
        SDL_Surface* surf = TTF_RenderUTF8_Blended(font, t.c_str(), SDL_Color{255, 255, 255, 255});
        texts.push_back({SDL_CreateTextureFromSurface(r, surf), {surf->w, surf->h}});
        SDL_SetTextureScaleMode(texts.back().first, SDL_ScaleModeLinear);
        SDL_FreeSurface(surf);
    }
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    auto quad = [&](SDL_Texture* tex, double x, double y, double w, double h, double ox, double oy,
                    double scale, double angle) {
        const double rad = angle * std::numbers::pi / 180, cs = std::cos(rad), sn = std::sin(rad);
        const double lx[4] = {-ox, w - ox, w - ox, -ox}, ly[4] = {-oy, -oy, h - oy, h - oy};
        const float u[4] = {0, 1, 1, 0}, v[4] = {0, 0, 1, 1};
        SDL_Vertex vs[4];
        for (int k = 0; k < 4; ++k) {
            const double ax = lx[k] * scale, ay = ly[k] * scale;
            vs[k] = {{static_cast<float>(x + ax * cs + ay * sn),
                      static_cast<float>(y - ax * sn + ay * cs)},
                     {255, 255, 255, 255},
                     {u[k], v[k]}};
        }
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(r, tex, vs, 4, idx, 6);
    };
    const double faults = page_faults();
    for (auto _ : state) {
        SDL_SetRenderTarget(r, target);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        for (int i = 0; i < sprite_count; ++i)
            quad(ball, sx(i), sy(i), 64, 64, 32, 32, 0.5, i % 360);
        for (int i = 0; i < state.range(0); ++i) {
            auto& [tex, size] = texts[static_cast<std::size_t>(i)];
            quad(tex, sx(i * 7), sy(i * 11), size.x, size.y, 0, 0, 1, 0);
        }
        finish(r);
    }
    state.counters["faults"] =
        benchmark::Counter(page_faults() - faults, benchmark::Counter::kAvgIterations);
    for (auto& t : texts)
        SDL_DestroyTexture(t.first);
    TTF_CloseFont(font);
    SDL_DestroyTexture(ball);
    SDL_DestroyTexture(target);
}
BENCHMARK(BM_BareSdl)->Arg(text_count)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
