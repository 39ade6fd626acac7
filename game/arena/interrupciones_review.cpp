/*
 * Shows the nine interruptions as a menu in test builds and starts a CPU battle whose controller
 * is forced to the chosen one. Registration adds the menu room and one room per interruption, and
 * empezar finds the latter by the same name pattern, so the two must change together. Rows count
 * from 0 and interruptions from 1, hence the + 1 at both calls of empezar. In other builds
 * registration is an empty function.
 */
#include "game/arena/interrupciones_review.hpp"

#include <array>
#include <string>
#include <string_view>

#include "game/fight/ctrl_nivel.hpp"
#include "game/fight/match_rooms.hpp"
#include "game/shell/fades.hpp"
#include "game/shell/header.hpp"
#include "game/shell/widgets_buttons.hpp"

namespace game {

#ifdef TUMBOLT_TEST_BUILD

namespace {
constexpr std::array<std::string_view, 9> nombres{"1 Giant object", "2 Coin rush", "3 Prize reels",
                                                  "4 Laser cross",  "5 Quiz",      "6 Tug of war",
                                                  "7 Rocket",       "8 Fireworks", "9 Curse"};
} // namespace

void interrupciones_review::empezar(int k) {
    // The match is prepared before the room change; if that fails, the menu stays up.
    if (!preparar_partida(game(), "2J-Combate-CPU", "")) return;
    world().room_goto("rm_play_interrupcion" + std::to_string(k));
}

void interrupciones_review::on_step() {
    const tb::Input& in = input();
    const int n = static_cast<int>(nombres.size());
    if (in.keyboard_check_pressed(tb::vk_down)) fila = (fila + 1) % n;
    // Adding n first keeps the remainder from going negative: from row 0, (0 + 9 - 1) % 9 gives 8,
    // the last row.
    if (in.keyboard_check_pressed(tb::vk_up)) fila = (fila + n - 1) % n;
    if (in.keyboard_check_pressed(tb::vk_enter)) empezar(fila + 1);
}

void interrupciones_review::on_draw(tb::Canvas& c) {
    Game& g = game();
    const double w = global().game_width;
    c.draw_clear(tb::make_color_rgb(0x50, 0xb1, 0xc3));
    for (int i = 0; i < static_cast<int>(nombres.size()); ++i) {
        std::string texto(nombres[static_cast<std::size_t>(i)]);
        if (i == fila) texto = "> " + texto + " <";
        if (draw_botonSXL(g, c, w / 2, 100 + 52.0 * i, texto)) {
            fila = i;
            empezar(i + 1);
        }
    }
    draw_header(*this, c, "Interruption review");
}

void interrupciones_review::on_user_event(int n) {
    if (n == 15) world().room_goto("rm_menu");
}

void register_interrupciones_review(Game& game) {
    // The menu room stands for all ten, so a second call adds nothing.
    if (game.world.room_id("rm_interrupciones_review") != tb::no_room) return;
    tb::RoomDef d;
    d.name = "rm_interrupciones_review";
    d.populate = [](tb::World& w) { w.create<interrupciones_review>(0, 0); };
    game.world.add_room(std::move(d));
    // One match room per interruption: rm_play's own, with timer 7's pick forced.
    for (int k = 1; k <= 9; ++k) {
        tb::RoomDef r;
        r.name = "rm_play_interrupcion" + std::to_string(k);
        r.width = rm_play_ancho;
        r.height = rm_play_alto;
        r.background_color = tb::make_color_rgb(0x94, 0xe7, 0xf6);
        // k is captured by value because the room is filled long after this loop has ended.
        r.populate = [k](tb::World& w) {
            if (auto* c = w.spawn<CTRL_nivel>(0, 0)) c->interrupcion_forzada = k;
            w.create<ctrl_fade_out>(0, 0);
        };
        game.world.add_room(std::move(r));
    }
}

#else

void register_interrupciones_review(Game&) {}

#endif

} // namespace game
