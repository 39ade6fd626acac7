#include "game/arena/paredes.hpp"

namespace game {

namespace {
// Every wall is the one 100 x 100 wall picture (origin top-left, never drawn) stretched.
void pared(Object& o, double ancho, double alto) {
    o.sprite_index = o.game().sprite("spr_borde_pantalla_solido");
    o.image_speed = 0;
    o.image_xscale = ancho;
    o.image_yscale = alto;
    // The shape scales with the picture; without the picture, the same 100 x 100 box.
    if (o.sprite_index == tb::no_sprite) o.set_shape(tb::Shape::box(0, 0, 100, 100));
    o.visible = false;
}
} // namespace

void borde_pantalla_solido::on_create() {
    pared(*this, 2, 10);
    solid = true;
}

void borde_pantalla_solidoBE::on_create() {
    pared(*this, 2, 10);
}

void borde_pantalla_solido2::on_create() {
    pared(*this, 16, 2);
    solid = true;
    x = -300;
}

} // namespace game
