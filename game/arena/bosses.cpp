#include "game/arena/bosses.hpp"

#include "game/arena/boss4.hpp"
#include "game/arena/boss5.hpp"
#include "game/arena/paredes.hpp"
#include "game/arena/standin.hpp"

namespace game {

namespace {
constexpr tb::Color morado = tb::make_color_rgb(0x8e, 0x54, 0xc9);
constexpr tb::Color gris = tb::make_color_rgb(0x8c, 0x8c, 0x96);
constexpr tb::Color tinta = tb::make_color_rgb(0x1b, 0x1b, 0x24);

void banda(tb::Canvas& c, double y1, double y2, double w) {
    c.draw_set_color(tinta);
    c.draw_rectangle(0, y1, w, y2, false);
    c.draw_set_color(gris);
    c.draw_rectangle(0, y1 + 3, w, y2 - 3, false);
    c.draw_set_color(tb::c_white);
}
} // namespace

void boss_cuerpo::on_create() {
    set_shape(tb::Shape::circle(0, 0, 64));
    depth = 100;
}

void boss_cuerpo::on_draw(tb::Canvas& c) {
    dibujar_standin(game(), c, x, y, 64, morado, "boss");
}

tb::Handle crear_boss(tb::World& w, int n, double x, double y) {
    switch (n) {
    case 1:
        return w.create<boss1>(x, y);
    case 2:
        return w.create<boss2>(x, y);
    case 3:
        return w.create<boss3>(x, y);
    case 4:
        return w.create<boss4>(x, y);
    case 5:
        return w.create<boss5>(x, y);
    case 6:
        return w.create<boss6>(x, y);
    case 7:
        return w.create<boss7>(x, y);
    case 8:
        return w.create<boss8>(x, y);
    default:
        return {};
    }
}

void barrera_bosses::on_create() {
    depth = 100;
    world().create<borde_pantalla_solido2>(0, -152);
}

void barrera_bosses::on_draw(tb::Canvas& c) {
    banda(c, 0, 48, world().room_width);
}

void barrera_bosses2::on_create() {
    depth = 100;
    world().create<borde_pantalla_solido2>(0, world().room_height - 48);
}

void barrera_bosses2::on_draw(tb::Canvas& c) {
    banda(c, world().room_height - 48, world().room_height, world().room_width);
}

} // namespace game
