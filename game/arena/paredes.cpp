#include "game/arena/paredes.hpp"

namespace game {

void borde_pantalla_solido::on_create() {
    set_shape(tb::Shape::box(0, 0, 200, 1000));
    solid = true;
    visible = false;
}

void borde_pantalla_solidoBE::on_create() {
    set_shape(tb::Shape::box(0, 0, 200, 1000));
    visible = false;
}

void borde_pantalla_solido2::on_create() {
    set_shape(tb::Shape::box(0, 0, 1600, 200));
    solid = true;
    visible = false;
    x = -300;
}

} // namespace game
