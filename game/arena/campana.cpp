/*
 * Draws a mechanic at its own position through `dibujar_standin` when it has a label, and nothing
 * otherwise.
 */
#include "game/arena/campana.hpp"

#include "game/arena/standin.hpp"

namespace game {

void mecanica_campana::on_draw(tb::Canvas& c) {
    const std::string_view e = etiqueta();
    if (!e.empty()) dibujar_standin(game(), c, x, y, 30, tb::make_color_rgb(0x2a, 0xb7, 0xa9), e);
}

} // namespace game
