/*
 * Carries the menu background's drift from one web screen to the next through two global offsets,
 * and supplies the spinner, the view centre and the next room's name. A screen calls fondo_menu
 * when it starts and guardar_fondo_menu before it leaves; without the second call the next screen
 * starts from an older offset.
 */
#include "game/online/pantallas_web.hpp"

#include "game/shell/dialogs/message_end.hpp"
#include "game/shell/fades.hpp"
#include "game/shell/header.hpp"

namespace game::web {

void fondo_menu(Game& g) {
    tb::BackgroundLayer fondo;
    fondo.sprite = g.sprite("bg_menu");
    fondo.x = g.global.bg_x_menu;
    fondo.y = g.global.bg_y_menu;
    fondo.hspeed = fondo.vspeed = 0.5;
    // Replaces all the layers with this one, which is why guardar_fondo_menu can read index 0.
    g.world.backgrounds.assign(1, fondo);
}

void guardar_fondo_menu(Game& g) {
    if (g.world.backgrounds.empty()) return;
    g.global.bg_x_menu = g.world.backgrounds[0].x;
    g.global.bg_y_menu = g.world.backgrounds[0].y;
}

Punto centro_vista(const tb::World& w) {
    const ViewRect v = view_rect(w);
    return {v.x + v.w / 2, v.y + v.h / 2};
}

tb::Handle crear_spinner(Game& g, double x, double y) {
    return g.world.create<loading_effect>(x, y);
}

void quitar_spinner(Game& g, tb::Handle& spinner) {
    if (tb::Instance* s = g.world.get(spinner)) s->instance_destroy();
    // Cleared even when the instance was already gone, so the caller keeps no stale handle.
    spinner = {};
}

std::string sala_intro_parte(const Game& g) {
    // The chosen part counts from 1 and get_intro from 0: part 3 asks for 2.
    if (g.hooks.get_intro) return g.hooks.get_intro(g.global.aventura_mundo_elegido - 1);
    return std::string(room::play);
}

} // namespace game::web
