// Tumbolt: opens the window and runs the frame loop at 60 frames a second on the SDL backends.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/app_game.hpp"
#include "engine/draw/asset_tables.hpp"
#include "engine/io/files.hpp"
#include "engine/io/services.hpp"
#include "game/shell/platform_profile.hpp"
#include "game/shell/rooms.hpp"
#include "platform/asio/asio_lan.hpp"
#include "platform/curl/curl_http.hpp"
#include "platform/sdl/sdl_assets.hpp"
#include "platform/sdl/sdl_audio.hpp"
#include "platform/sdl/sdl_canvas.hpp"
#include "platform/sdl/sdl_image.hpp"
#include "platform/sdl/sdl_input.hpp"
#include "platform/sdl/sdl_window.hpp"
#include "platform/secret/secret_store.hpp"
#include "platform/system/system_facades.hpp"

namespace {
int fail(const std::string& why) {
    std::fprintf(stderr, "tumbolt: %s\n", why.c_str());
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Tumbolt", why.c_str(), nullptr);
    return 1;
}
} // namespace

int main(int argc, char** argv) {
    // --test-room shows the platform test room instead of starting the game; --record FILE
    // writes the session's input as a script that the headless runner replays (--script);
    // --room NAME goes to that room once start-up has run (the review rooms of test builds,
    // such as rm_fight_review); --frames N quits after N frames and prints the wall clock (in
    // nanoseconds since the epoch) at which the last was presented: scripts/startup-bench times
    // the launch to the title screen's first frame with it.
    bool test_room = false;
    long frames_left = 0;
    std::filesystem::path record_file;
    std::string start_room;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--test-room") test_room = true;
        else if (a == "--record" && i + 1 < argc) record_file = argv[++i];
        else if (a == "--room" && i + 1 < argc) start_room = argv[++i];
        else if (a == "--frames" && i + 1 < argc && std::atol(argv[i + 1]) > 0)
            frames_left = std::atol(argv[++i]);
        else {
            std::fprintf(stderr, "usage: tumbolt [--test-room] [--record FILE] [--room NAME] "
                                 "[--frames N]\n");
            return 2;
        }
    }
    namespace fs = std::filesystem;
    tbsdl::SdlSession session;
    if (!session.ok()) return fail(session.error());

    const fs::path assets = tbsdl::find_asset_dir();
    if (assets.empty()) return fail("no asset folder found beside the program");
    tb::SpriteTable sprites;
    tb::FontTable fonts;
    if (auto e = tb::load_sprite_manifest(assets, sprites)) return fail(*e);
    if (auto e = tb::load_font_table(assets, fonts)) return fail(*e);

    // Start-up sizes the screen from the display; until then the window has the widest size.
    constexpr int width = 1072, height = 603;
    std::string why;
    auto window = tbsdl::SdlWindow::open("Tumbolt", width, height, false, &why);
    if (!window) return fail(why);
    tbsdl::SdlCanvas canvas(window->renderer(), sprites, fonts, width, height);
    window->attach_canvas(&canvas);
    if (auto e = tbsdl::load_graphics(assets, canvas)) return fail(*e);

    tbsdl::SdlAudio audio;
    tb::SoundTable sounds;
    std::vector<tb::SoundSource> sound_sources;
    if (auto e = tbsdl::load_audio(assets, sounds, sound_sources, audio.rate())) return fail(*e);
    audio.load(sounds, std::move(sound_sources));

    app::SdlGameDisplay display(*window);
    tbsdl::SdlImageCodec codec;
    tb::platform::CurlHttp http;
    tb::platform::AsioLan lan;
    tb::platform::SystemCredentialStore credentials;
    tb::io::SystemClock clock;
    tb::platform::SdlMessageBox message_box;
    tb::platform::SdlUrlOpener url_opener;
    game::Services services;
    services.http = &http;
    services.lan = &lan;
    services.credentials = &credentials;
    services.clock = &clock;
    services.message_box = &message_box;
    services.url_opener = &url_opener;
    services.display = &display;
    services.images = &codec;
    services.sounds = &sounds;
    services.platform = game::platform_from_environment(); // TUMBOLT_PLATFORM=android
    app::AppGame g(canvas, audio, {assets, fs::current_path()}, services);
    tb::World& world = g.game.world;
    tb::LiveInput live;
    tb::RecordingInput recording(live);
    if (record_file.empty()) world.set_input_source(&live);
    else world.set_input_source(&recording);
    tbsdl::SdlInput input(
        live,
        [w = window.get()](double x, double y, double& lx, double& ly) {
            w->window_to_logical(x, y, lx, ly);
        },
        width, height);
    SDL_StartTextInput();
    if (test_room)
        world.enter_room(world.room_id("rm_platform_test"));
    else
        game::start_game(g.game);

    // Replies and network events reach the objects at the start of the next frame.
    const auto post = [&world](tb::AsyncEvent e) { world.post_async(std::move(e)); };

    const Uint64 freq = SDL_GetPerformanceFrequency();
    const Uint64 frame_ticks = freq / 60;
    Uint64 next = SDL_GetPerformanceCounter();
    while (!world.quit_requested()) {
        for (SDL_Event e; SDL_PollEvent(&e);) {
            if (e.type == SDL_QUIT) world.game_end();
            canvas.handle_event(e);
            input.handle(e);
        }
        input.set_logical_size(canvas.screen_width(), canvas.screen_height());
        http.poll(post);
        lan.poll(post);
        world.step_frame();
        if (!start_room.empty()) {
            // Start-up ran in the first frame; an unknown room leaves the game where it went.
            const tb::RoomId r = world.room_id(start_room);
            if (world.room_def(r)) world.enter_room(r);
            start_room.clear();
        }
        canvas.present();
        if (frames_left > 0 && --frames_left == 0) {
            const auto now = std::chrono::system_clock::now().time_since_epoch();
            std::printf("clock %lld\n",
                        static_cast<long long>(
                            std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
            break;
        }
        // Hold 60 frames a second; after a long stall start counting afresh.
        next += frame_ticks;
        const Uint64 now = SDL_GetPerformanceCounter();
        if (now < next)
            SDL_Delay(static_cast<Uint32>((next - now) * 1000 / freq));
        else if (now - next > frame_ticks * 10)
            next = now;
    }
    if (!record_file.empty() && !tb::io::write_file_atomic(record_file, recording.script()))
        std::fprintf(stderr, "tumbolt: could not write %s\n", record_file.string().c_str());
    return 0;
}
