/*
 * Prepares each room's view, window and input, and keeps the state that tells decorative drawing
 * to stop. resoluciones clears mal_rendimiento, and buen_rendimiento sets it at the first poor
 * measurement and answers 0 from then on.
 */
#include "game/shell/room_setup.hpp"

#include <cstdlib>

#include "game/shell/game.hpp"
#include "game/shell/save_file.hpp"

namespace game {

void resoluciones(Game& game) {
    Global& g = game.global;
    tb::World& w = game.world;
    g.mal_rendimiento = 0;
    w.views_enabled = true;
    // View 0 must exist before the reference below is taken.
    if (w.views.empty()) w.views.emplace_back();
    tb::View& v = w.views[0];
    v.visible = true;
    w.input().io_clear();
    v.port_w = g.game_width;
    v.port_h = g.game_height;
    v.w = g.game_width;
    v.h = g.game_height;
    game.canvas().set_screen_size(g.game_width, g.game_height);
    game.services.display->set_window_size(g.game_width, g.game_height);
    guardar_partida(game);
    if (game.is_android()) {
        game.services.display->reset_display(0, false);
        // Touch steering presses these for a respawn; a press must not carry into this room.
        w.input().keyboard_clear(tb::vk_enter);
        w.input().keyboard_clear(tb::vk_space);
    }
}

int buen_rendimiento(Game& game) {
    Global& g = game.global;
    if (g.mal_rendimiento == 1) return 0;
    // The limit is strict and works both ways: with a target of 60, 51 and 69 pass, while 50 and
    // 70 close the gate.
    if (std::abs(game.frame_rate.fps() - FrameRateMeter::target_fps) < 10) return 1;
    g.mal_rendimiento = 1;
    return 0;
}

void iniciar_musica_menu(Game& game) {
    const tb::SoundId musica = game.sound("snd_menu");
    if (!game.audio().is_playing(musica)) game.play(musica, true);
}

} // namespace game
