#include "app/app_game.hpp"

#include "app/test_room.hpp"
#include "game/characters/character_rooms.hpp"
#include "game/characters/personajes_internos.hpp"
#include "game/fight/match_rooms.hpp"
#include "game/frontend/frontend_rooms.hpp"
#include "game/online/online_rooms.hpp"
#include "game/online/version.hpp"
#include "game/shell/rooms.hpp"
#if TUMBOLT_TEST_BUILD
#include "game/characters/character_sheet.hpp"
#endif

namespace app {

AppGame::AppGame(tb::Canvas& canvas, tb::Audio& audio, game::Paths paths, game::Services services)
    : game(canvas, audio, std::move(paths), services) {
    game::register_shell_rooms(game);
    game::register_character_rooms(game);
    game::register_match_rooms(game);
    game::register_frontend_rooms(game);
    game::register_online_rooms(game);
    // The title screen's version line: the version check sits in the title room and the title
    // draws its `mensaje`. Plugged here unless the online rooms have plugged it themselves.
    if (!game.hooks.version_mensaje && !game.hooks.room_extras.contains("rm_titlescreen")) {
        game.hooks.room_extras["rm_titlescreen"].push_back(
            [](tb::World& w) { (void)w.create<game::controlador_actualizaciones_vers>(0, 0); });
        game.hooks.version_mensaje = [](const tb::World& w) -> std::optional<std::string> {
            if (const auto* v = w.first<game::controlador_actualizaciones_vers>())
                return v->mensaje;
            return std::nullopt;
        };
    }
    // The first run writes the four default characters.
    game.cargar_personajes_default = [](game::Game& g) {
        (void)game::cargar_personajes_default(g);
    };
    add_test_room(game.world, game.particles, game.sound("snd_menu"));
#if TUMBOLT_TEST_BUILD
    game::add_character_sheet_room(game.world);
#endif
}

} // namespace app
