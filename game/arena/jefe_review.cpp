/*
 * Sets up one play room per boss number, where an adventure match on that boss's level runs and
 * the boss is struck once after a fixed number of steps. The room's review object prepares the
 * match as it is created, so it has to come before the level controller.
 */
#include "game/arena/jefe_review.hpp"

#ifdef TUMBOLT_TEST_BUILD
#include <string>

#include "game/arena/bosses.hpp"
#include "game/arena/decorados.hpp"
#include "game/fight/ctrl_nivel.hpp"
#include "game/fight/match_rooms.hpp"
#include "game/shell/fades.hpp"

namespace game {

void jefe_review::on_create() {
    (void)preparar_partida(game(), "Aventura", std::to_string(jefe) + "-8");
}

void jefe_review::on_step() {
    // Equality, not a minimum, makes the hit happen once; with no boss in the room at that step,
    // nothing is struck.
    if (++frames != frame_golpe) return;
    if (auto* b = world().first<boss_base>()) b->golpe(nullptr);
}

void add_jefe_review_rooms(Game& game, int first, int last, void (*crear)(tb::World& w, int n)) {
    for (int n = first; n <= last; ++n) {
        const std::string nombre = "rm_jefe_review_" + std::to_string(n);
        // Names already registered are skipped, so repeated calls or overlapping ranges add no
        // duplicates.
        if (game.world.room_id(nombre) != tb::no_room) continue;
        tb::RoomDef d;
        d.name = nombre;
        d.width = rm_play_ancho;
        d.height = rm_play_alto;
        d.background_color = tb::make_color_rgb(0x94, 0xe7, 0xf6);
        d.populate = [n, crear](tb::World& w) {
            crear(w, n);
            w.create<draw_decorados>(0, 0);
            w.create<CTRL_nivel>(0, 0);
            w.create<ctrl_fade_out>(0, 0);
        };
        game.world.add_room(std::move(d));
    }
}

void register_jefe_review_rooms(Game& game) {
    add_jefe_review_rooms(game, 1, 8, [](tb::World& w, int n) { w.create<jefe_review>(0, 0, n); });
}

} // namespace game
#endif
