/*
 * Draws a labelled disc as two circles, the ink one 3 units wider so that it shows as a rim.
 */
#include "game/arena/standin.hpp"

#include <string>

#include "game/shell/game.hpp"

namespace game {

namespace {
constexpr tb::Color tinta = tb::make_color_rgb(0x1b, 0x1b, 0x24);
constexpr tb::Color papel = tb::make_color_rgb(0xfd, 0xf6, 0xe3);
} // namespace

void dibujar_standin(Game& g, tb::Canvas& c, double x, double y, double r, tb::Color fill,
                     std::string_view label) {
    c.draw_set_alpha(1);
    c.draw_set_color(tinta);
    c.draw_circle(x, y, r + 3, false);
    c.draw_set_color(fill);
    c.draw_circle(x, y, r, false);
    c.draw_set_font(g.font("fnt_body"));
    c.draw_set_halign(tb::HAlign::Center);
    c.draw_set_valign(tb::VAlign::Middle);
    c.draw_text_color(x, y, label, tinta, 1);
    // Alignment and colour go back to fixed values, not to whatever the caller had set, and the
    // font stays fnt_body.
    c.draw_set_halign(tb::HAlign::Left);
    c.draw_set_valign(tb::VAlign::Top);
    c.draw_set_color(tb::c_white);
}

} // namespace game
