// tumbolt_headless: runs a room with an input script for N frames under the offscreen video
// driver, writes chosen frames as PNG and prints state hashes and named values.
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app_game.hpp"
#include "game/fight/ctrl_nivel.hpp"
#include "game/fight/match_rooms.hpp"
#include "game/fight/player_model.hpp"
#include "game/shell/global_fields.hpp"
#include "game/shell/platform_profile.hpp"
#include "game/shell/startup.hpp"
#include "platform/headless/runner.hpp"
#include "platform/sdl/sdl_image.hpp"

namespace {

// The match options, taken out of the command line before the runner reads the rest:
// --mode NAME (one of the six mode strings), --level ID (a level id for get_nivel) and
// --stage N (the stage look 0 to 7 of a battle or time trial, as the stage select sets it).
struct MatchOptions {
    std::string mode, level, stage;
};

bool take_match_options(std::vector<char*>& args, MatchOptions& m, std::string& error) {
    for (std::size_t i = 1; i < args.size();) {
        const std::string a = args[i];
        if (a != "--mode" && a != "--level" && a != "--stage") {
            ++i;
            continue;
        }
        if (i + 1 >= args.size()) {
            error = a + " needs a value";
            return false;
        }
        (a == "--mode" ? m.mode : a == "--level" ? m.level : m.stage) = args[i + 1];
        args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
                   args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
    }
    if (!m.stage.empty() && (m.stage.size() != 1 || m.stage[0] < '0' || m.stage[0] > '7')) {
        error = "--stage needs 0 to 7";
        return false;
    }
    if (!m.level.empty() && m.mode.empty()) m.mode = "Aventura";
    if (!m.mode.empty() && !game::es_modo_de_juego(m.mode)) {
        error = "no such mode " + m.mode;
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    tbh::RunOptions opt;
    std::string error;
    std::vector<char*> args(argv, argv + argc);
    MatchOptions match;
    if (!take_match_options(args, match, error) ||
        !tbh::parse_args(static_cast<int>(args.size()), args.data(), opt, error)) {
        if (!error.empty()) std::cerr << "tumbolt_headless: " << error << "\n";
        std::cerr << tbh::usage()
                  << "                        [--mode NAME] [--level ID] [--stage N]\n";
        return error.empty() ? 0 : 2;
    }
    // A match starts in the play room, set up as the way into it would leave it.
    if (!match.mode.empty() && opt.room.empty()) opt.room = "rm_play";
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
        if (!match.mode.empty()) (void)game::preparar_partida(game->game, match.mode, match.level);
        if (!match.stage.empty()) game->game.global.escenario_skin = match.stage[0] - '0';
        return game->game.world;
    };
    // Every shared global by its name, read from the game the world belongs to.
    hooks.inspect = [&](tbh::Inspector& in) {
        for (const game::GlobalField& f : game::global_fields)
            in.add_global(std::string(f.name), [&game, &f](const tb::World&) {
                return game::global_text(game->game.global, f);
            });
    };
    // The match's fields that a run is checked by.
    hooks.inspect = [inspect = hooks.inspect](tbh::Inspector& in) {
        inspect(in);
        const auto ctrl = [&in](const char* name, auto member) {
            in.add_field(name, [member](const tb::Instance& i) -> std::optional<std::string> {
                const auto* c = dynamic_cast<const game::CTRL_nivel*>(&i);
                if (!c) return std::nullopt;
                return tbh::format_value(c->*member);
            });
        };
        ctrl("vidas1", &game::CTRL_nivel::vidas1);
        ctrl("vidas2", &game::CTRL_nivel::vidas2);
        ctrl("ready", &game::CTRL_nivel::ready);
        ctrl("warning", &game::CTRL_nivel::warning);
        const auto body = [&in](const char* name, auto member) {
            in.add_field(name, [member](const tb::Instance& i) -> std::optional<std::string> {
                const auto* p = dynamic_cast<const game::player_model*>(&i);
                if (!p) return std::nullopt;
                return tbh::format_value(p->*member);
            });
        };
        body("despedazarse", &game::player_model::despedazarse);
        body("powerup", &game::player_model::powerup);
        body("ahorros", &game::player_model::ahorros);
    };
    hooks.finish = [&] { game.reset(); };
    return tbh::run(opt, hooks, std::cout, std::cerr);
}
