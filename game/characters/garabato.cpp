/*
 * Draws a ready doodle sprite over a figure and prepares the fixed-size layer pixels, returning
 * new pictures and leaving the input as it was.
 */
#include "game/characters/garabato.hpp"

#include <algorithm>
#include <cstring>

namespace game {

void draw_garabato(tb::Canvas& c, const Garabato& g, double x, double y, double scale) {
    if (g.sprite == tb::no_sprite) return;
    // The offset scales with the picture: at scale 2 the corner lands at (x - 128, y - 256).
    c.draw_sprite_ext(g.sprite, g.subimg, x - garabato_origen_x * scale,
                      y - garabato_origen_y * scale, scale, scale, 0, tb::c_white, 1);
}

tb::Image garabato_transparente() {
    tb::Image out;
    out.width = garabato_ancho;
    out.height = garabato_alto;
    out.rgba.assign(static_cast<std::size_t>(garabato_ancho) * garabato_alto * 4, 0);
    return out;
}

tb::Image normalizar_garabato(const tb::Image& img) {
    tb::Image out = garabato_transparente();
    if (img.empty()) return out;
    const auto expected =
        static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height) * 4;
    // The row copies trust width and height, so a shorter buffer would be read past its end.
    if (img.rgba.size() != expected) return out;
    const int w = std::min(img.width, garabato_ancho);
    const int h = std::min(img.height, garabato_alto);
    for (int row = 0; row < h; ++row) {
        // Rows differ in length between the two pictures, so they are copied one at a time.
        const auto* src = img.rgba.data() + static_cast<std::size_t>(row) * img.width * 4;
        auto* dst = out.rgba.data() + static_cast<std::size_t>(row) * garabato_ancho * 4;
        std::memcpy(dst, src, static_cast<std::size_t>(w) * 4);
    }
    return out;
}

} // namespace game
