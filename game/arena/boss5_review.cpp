/*
 * Test-build rooms that start a match for the given boss number and count steps. At frame_escena,
 * on_step clears that boss's alarms and sets up the scene directly, and the count then runs on so
 * the crack-stage pass can follow.
 */
#include "game/arena/boss5_review.hpp"

#ifdef TUMBOLT_TEST_BUILD
#include <string>

#include "game/arena/boss4.hpp"
#include "game/arena/boss5.hpp"
#include "game/arena/jefe_review.hpp"
#include "game/fight/match_rooms.hpp"

namespace game {

void jefe_review45::on_create() {
    (void)preparar_partida(game(), "Aventura", std::to_string(jefe) + "-8");
}

void jefe_review45::on_step() {
    tb::World& w = world();
    // Five steps after timer_muro is armed with 1 below, so that alarm has fired before the blocks
    // are touched.
    if (++frames == frame_escena + 5) {
        // The wall shows the four crack stages in turn.
        int etapa = 0;
        w.each<boss5e>([&etapa](boss5e& b) { b.image_index = etapa++ % 4; });
    }
    if (frames != frame_escena) return;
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
    add_jefe_review_rooms(game, 4, 5,
                          [](tb::World& w, int n) { w.create<jefe_review45>(0, 0, n); });
}

} // namespace game
#endif
