#include "game/arena/campana.hpp"

#include "game/arena/standin.hpp"

namespace game {

namespace {
constexpr tb::Color marron = tb::make_color_rgb(0x8a, 0x5a, 0x33);
constexpr tb::Color teal = tb::make_color_rgb(0x2a, 0xb7, 0xa9);
} // namespace

void prop_campana::on_create() {
    preparar(tb::no_sprite, 30);
}

void prop_campana::on_draw(tb::Canvas& c) {
    dibujar_standin(game(), c, x, y, radio_, marron, etiqueta());
}

void llaveR::on_create() {
    prop_campana::on_create();
    jugar = 1;
}

void porteria::on_create() {
    prop_campana::on_create();
    jugar = 1;
}

void mecanica_campana::on_draw(tb::Canvas& c) {
    const std::string_view e = etiqueta();
    if (!e.empty()) dibujar_standin(game(), c, x, y, 30, teal, e);
}

void objeto_bloque_numeros::on_draw(tb::Canvas& c) {
    dibujar_standin(game(), c, x, y, 40, teal, caracter);
}

} // namespace game
