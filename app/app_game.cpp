#include "app/app_game.hpp"

#include "app/test_room.hpp"
#include "game/characters/character_rooms.hpp"
#include "game/characters/personajes_internos.hpp"
#include "game/frontend/frontend_rooms.hpp"
#include "game/online/online_rooms.hpp"
#include "game/shell/rooms.hpp"
#if TUMBOLT_TEST_BUILD
#include "game/characters/character_sheet.hpp"
#endif

namespace app {

AppGame::AppGame(tb::Canvas& canvas, tb::Audio& audio, game::Paths paths, game::Services services)
    : game(canvas, audio, std::move(paths), services) {
    game::register_shell_rooms(game);
    game::register_character_rooms(game);
    game::register_frontend_rooms(game);
    game::register_online_rooms(game);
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
