// tumbolt_headless: runs a room with an input script for N frames under the offscreen video
// driver, writes chosen frames as PNG and prints state hashes and named values.
#include <iostream>
#include <memory>

#include "app/app_game.hpp"
#include "game/shell/global_fields.hpp"
#include "game/shell/platform_profile.hpp"
#include "game/shell/startup.hpp"
#include "platform/headless/runner.hpp"
#include "platform/sdl/sdl_image.hpp"

int main(int argc, char** argv) {
    tbh::RunOptions opt;
    std::string error;
    if (!tbh::parse_args(argc, argv, opt, error)) {
        if (!error.empty()) std::cerr << "tumbolt_headless: " << error << "\n";
        std::cerr << tbh::usage();
        return error.empty() ? 0 : 2;
    }
    std::unique_ptr<app::AppGame> game;
    tbsdl::SdlImageCodec codec;
    // A display whose shape gives exactly the asked width, so start-up computes that width.
    game::HeadlessDisplay display(opt.width, opt.height);
    tbh::GameHooks hooks;
    hooks.make = [&](tb::Canvas& canvas, tb::Audio& audio, const tb::SoundTable& sounds,
                     const std::filesystem::path& assets,
                     const std::filesystem::path& work) -> tb::World& {
        game::Services services;
        services.display = &display;
        services.images = &codec;
        services.sounds = &sounds;
        services.platform = game::platform_from_environment(); // TUMBOLT_PLATFORM=android
        game = std::make_unique<app::AppGame>(canvas, audio, game::Paths{assets, work}, services);
        if (!opt.room.empty() && opt.room != game::rm_inicio) {
            // A room entered directly gets what start-up would have given it (the texts, the
            // built-in characters on a first run, the save file restored) and the asked size;
            // start-up's own way on to the first screen is dropped. The save is loaded before
            // any room can write it, so a run never writes defaults over it.
            game::iniciar_juego(game->game);
            game->game.world.room_goto_cancel();
            game::Global& g = game->game.global;
            g.game_width = opt.width;
            g.game_height = opt.height;
        }
        return game->game.world;
    };
    // Every shared global by its name, read from the game the world belongs to.
    hooks.inspect = [&](tbh::Inspector& in) {
        for (const game::GlobalField& f : game::global_fields)
            in.add_global(std::string(f.name), [&game, &f](const tb::World&) {
                return game::global_text(game->game.global, f);
            });
    };
    hooks.finish = [&] { game.reset(); };
    return tbh::run(opt, hooks, std::cout, std::cerr);
}
