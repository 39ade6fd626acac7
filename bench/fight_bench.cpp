// One busy frame of a battle on one keyboard after Go (update and draw): one combatant with
// the fire ring and one confused, 12 spike balls, 6 props, a crate, 3 bombs, 15 coins, both
// crystals, the WARNING state and full lives. The scene is rebuilt outside the timing whenever
// it thins (a break, a spent fuse, a taken coin or crystal). Once on the null canvas (the
// match's own cost, which every headless run and LAN host pays) and once on the SDL canvas
// offscreen (the whole frame as the game draws and presents it; `faults` is page faults per
// frame, `faults_step` those of the game's own step without the renderer's flush).
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/audio.hpp"
#include "engine/draw/asset_tables.hpp"
#include "engine/io/services.hpp"
#include "game/arena/bola_pinchos.hpp"
#include "game/arena/items.hpp"
#include "game/arena/rebotador.hpp"
#include "game/fight/ctrl_nivel.hpp"
#include "game/fight/match_rooms.hpp"
#include "game/fight/player_model.hpp"
#include "game/fight/player_regreso.hpp"
#include "game/shell/display.hpp"
#include "game/shell/game.hpp"
#include "platform/sdl/sdl_assets.hpp"
#include "platform/sdl/sdl_canvas.hpp"
#include "platform/sdl/sdl_window.hpp"

namespace {

constexpr int W = 1072, H = 603;

double page_faults() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_minflt + u.ru_majflt);
}

// A match in its own work folder over the given canvas.
struct Partida {
    explicit Partida(tb::Canvas& canvas) : audio(&sounds) {
        work =
            std::filesystem::temp_directory_path() / ("fight_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(work);
        game::Services s;
        s.clock = &clock;
        s.display = &display;
        s.sounds = &sounds;
        game = std::make_unique<game::Game>(canvas, audio, game::Paths{TUMBOLT_ASSET_DIR, work}, s);
        game->world.rng().reseed(7);
        game->global.modo_juego_nombre = "2J-Combate-Offline";
        game->global.aviso_movimientos_bruscos = 1;
        game::register_match_rooms(*game);
        tb::World& w = game->world;
        w.enter_room(w.room_id("rm_play"));
        for (int i = 0; i < 300 && ctrl().ready != -1; ++i)
            w.step_frame();
        reconstruir();
    }
    ~Partida() {
        game.reset();
        std::error_code ec;
        std::filesystem::remove_all(work, ec);
    }
    game::CTRL_nivel& ctrl() const { return *game->world.first<game::CTRL_nivel>(); }

    /// Whether the scene has thinned since it was built.
    [[nodiscard]] bool ralo() const {
        const tb::World& w = game->world;
        const auto* p1 = w.first<game::player1>();
        const auto* p2 = w.first<game::player2>();
        return !p1 || !p2 || p1->powerup != 1 || p2->powerup != 2 || p1->despedazarse != 0 ||
               p2->despedazarse != 0 || w.count<game::objeto_bola_pinchos>() < 10 ||
               w.count<game::objeto_bomba>() < 3 || w.count<game::coin>() < 10 ||
               !w.any<game::item_powerup1>() || !w.any<game::item_powerup2>() ||
               !w.any<game::objeto_caja_madera>();
    }

    void reconstruir() {
        tb::World& w = game->world;
        w.destroy_all<game::objeto_rebotador>();
        w.destroy_all<game::objeto_bola_pinchos>();
        w.destroy_all<game::coin>();
        w.destroy_all<game::item_powerup>();
        w.destroy_all<game::player_regreso>();
        w.destroy_all<game::bloque_colision_powerup1>();
        // A broken combatant goes (leaving a ghost, removed below) and a fresh one comes.
        w.each<game::player_model>([](game::player_model& p) {
            if (p.despedazarse != 0) p.instance_destroy();
        });
        auto* p1 = w.first<game::player1>();
        if (!p1) p1 = w.spawn<game::player1>(720, 200);
        auto* p2 = w.first<game::player2>();
        if (!p2) p2 = w.spawn<game::player2>(352, 400);
        w.destroy_all<game::player_regreso>(); // the ghosts of any broken ones
        p1->powerup = 0;
        p1->dar_anillo();
        p2->dar_confusion();
        tb::Random& r = w.rng();
        const auto sitio = [&](tb::Instance& o) {
            o.x = 60 + r.random(W - 120);
            o.y = 60 + r.random(H - 120);
        };
        for (int i = 0; i < 12; ++i) {
            auto* b = w.spawn<game::objeto_bola_pinchos>(-1000, -1000);
            b->jugar = 1;
            // Kept out of the middle band where the two figures stand.
            b->x = 40 + 90.0 * i;
            b->y = (i % 2 == 0) ? 40 : H - 40;
        }
        for (int i = 0; i < 6; ++i)
            w.create<game::objeto_rebotador>(-1000, -1000);
        if (auto* c = w.spawn<game::objeto_caja_madera>(-1000, -1000)) sitio(*c);
        for (int i = 0; i < 3; ++i)
            if (auto* b = w.spawn<game::objeto_bomba>(-1000, -1000)) {
                sitio(*b);
                b->time = 900;
            }
        for (int i = 0; i < 15; ++i)
            if (auto* c = w.spawn<game::coin>(-1000, -1000)) sitio(*c);
        if (auto* i1 = w.spawn<game::item_powerup1>(-1000, -1000)) sitio(*i1);
        if (auto* i2 = w.spawn<game::item_powerup2>(-1000, -1000)) sitio(*i2);
        game::CTRL_nivel& c = ctrl();
        c.vidas1 = c.vidas2 = 7;
        c.warning = 1;
        c.time_warning = 0;
    }

    tb::SoundTable sounds;
    tb::NullAudio audio;
    tb::io::FixedClock clock;
    game::HeadlessDisplay display{W, H};
    std::filesystem::path work;
    std::unique_ptr<game::Game> game;
};

template <class Despues> void medir(benchmark::State& state, Partida& p, Despues despues) {
    int reconstrucciones = 0;
    double faltas = 0, faltas_paso = 0;
    for (auto _ : state) {
        if (p.ralo()) {
            state.PauseTiming();
            p.reconstruir();
            ++reconstrucciones;
            state.ResumeTiming();
        }
        const double antes = page_faults();
        p.game->world.step_frame();
        faltas_paso += page_faults() - antes;
        despues();
        faltas += page_faults() - antes;
    }
    state.counters["objects"] = p.game->world.instance_count();
    state.counters["rebuilds"] = reconstrucciones;
    state.counters["faults"] = benchmark::Counter(faltas, benchmark::Counter::kAvgIterations);
    // The game's own frame (update, motion, collisions, draw commands) apart from what the
    // renderer does after it (present, flush, the wait for OpenGL).
    state.counters["faults_step"] =
        benchmark::Counter(faltas_paso, benchmark::Counter::kAvgIterations);
}

void BM_BusyFrameNullCanvas(benchmark::State& state) {
    tb::SpriteTable sprites;
    tb::FontTable fonts;
    (void)tb::load_sprite_manifest(TUMBOLT_ASSET_DIR, sprites);
    (void)tb::load_font_table(TUMBOLT_ASSET_DIR, fonts);
    tb::NullCanvas canvas(sprites, fonts);
    Partida p(canvas);
    medir(state, p, [] {});
}
BENCHMARK(BM_BusyFrameNullCanvas)->Iterations(3000);

void BM_BusyFrameSdlCanvas(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    tbsdl::SdlSession session;
    std::string why;
    auto window = tbsdl::SdlWindow::open("fight_bench", W, H, true, &why);
    if (!window) {
        state.SkipWithError(why.c_str());
        return;
    }
    tb::SpriteTable sprites;
    tb::FontTable fonts;
    (void)tb::load_sprite_manifest(TUMBOLT_ASSET_DIR, sprites);
    (void)tb::load_font_table(TUMBOLT_ASSET_DIR, fonts);
    tbsdl::SdlCanvas canvas(window->renderer(), sprites, fonts, W, H);
    if (tbsdl::load_graphics(TUMBOLT_ASSET_DIR, canvas)) {
        state.SkipWithError("graphics");
        return;
    }
    Partida p(canvas);
    SDL_Renderer* r = window->renderer();
    using Fn = void (*)();
    static auto gl_finish = reinterpret_cast<Fn>(SDL_GL_GetProcAddress("glFinish"));
    medir(state, p, [&] {
        canvas.present();
        SDL_RenderFlush(r);
        if (gl_finish) gl_finish();
    });
}
BENCHMARK(BM_BusyFrameSdlCanvas)->Iterations(1000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
