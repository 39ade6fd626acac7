#include "game/arena/boss5_review.hpp"

#ifdef TUMBOLT_TEST_BUILD
#include <string>

#include "game/arena/boss4.hpp"
#include "game/arena/boss5.hpp"
#include "game/arena/decorados.hpp"
#include "game/fight/ctrl_nivel.hpp"
#include "game/fight/match_rooms.hpp"
#include "game/shell/fades.hpp"

namespace game {

void jefe_review45::on_create() {
    (void)preparar_partida(game(), "Aventura", std::to_string(jefe) + "-8");
}

void jefe_review45::on_step() {
    if (++frames != frame_escena) return;
    tb::World& w = world();
    if (auto* b = w.first<boss4>()) {
        b->alarm.fill(-1);
        w.create<boss4e>(w.room_width * 0.7, w.room_height * 0.45);
        w.create<boss4f>(0, 0);
    }
    if (auto* b = w.first<boss5>()) {
        b->alarm.fill(-1);
        b->alarm[boss5::timer_muro] = 1;
    }
}

void register_jefe_review45_rooms(Game& game) {
    for (int n = 4; n <= 5; ++n) {
        const std::string nombre = "rm_jefe_review_" + std::to_string(n);
        if (game.world.room_id(nombre) != tb::no_room) continue;
        tb::RoomDef d;
        d.name = nombre;
        d.width = rm_play_ancho;
        d.height = rm_play_alto;
        d.background_color = tb::make_color_rgb(0x94, 0xe7, 0xf6);
        d.populate = [n](tb::World& w) {
            w.create<jefe_review45>(0, 0, n);
            w.create<draw_decorados>(0, 0);
            w.create<CTRL_nivel>(0, 0);
            w.create<ctrl_fade_out>(0, 0);
        };
        game.world.add_room(std::move(d));
    }
}

} // namespace game
#endif
