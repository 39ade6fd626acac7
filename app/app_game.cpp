#include "app/app_game.hpp"

#include <algorithm>
#include <cmath>

#include "app/test_room.hpp"

namespace app {

AppGame::AppGame(tb::Canvas& canvas, tb::Audio& audio, const tb::SoundTable& sounds, game::Paths paths)
    : game(canvas, audio, std::move(paths)) {
    add_test_room(game.world, particles, sounds.find("snd_menu"));
}

int game_width_for(int display_w, int display_h) {
    if (display_w <= 0 || display_h <= 0) return 1072;
    return std::max(900, static_cast<int>(std::lround(603.0 * display_w / display_h)));
}

} // namespace app
