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
    c.draw_set_halign(tb::HAlign::Left);
    c.draw_set_valign(tb::VAlign::Top);
    c.draw_set_color(tb::c_white);
}

void dibujar_panel_interrupcion(Game& g, tb::Canvas& c, std::string_view label, int frames_left) {
    const double w = g.world.room_width;
    c.draw_set_alpha(0.75);
    c.draw_set_color(tinta);
    c.draw_roundrect(w / 2 - 190, 8, w / 2 + 190, 56, false);
    c.draw_set_alpha(1);
    c.draw_set_font(g.font("fnt_buttonsL"));
    c.draw_set_halign(tb::HAlign::Center);
    c.draw_set_valign(tb::VAlign::Middle);
    const std::string texto =
        std::string(label) + "  " + std::to_string((std::max(frames_left, 0) + 59) / 60);
    c.draw_text_color(w / 2, 32, texto, papel, 1);
    c.draw_set_halign(tb::HAlign::Left);
    c.draw_set_valign(tb::VAlign::Top);
    c.draw_set_color(tb::c_white);
}

} // namespace game
