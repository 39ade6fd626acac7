#include "game/shell/dialogs/seams.hpp"

namespace game::ui {

std::string texto(const Game& g, int id) { return g.texts.texto_idioma(g.global.idioma, id); }

bool buen_rendimiento(const Game& g) { return !g.hooks.buen_rendimiento || g.hooks.buen_rendimiento(); }

void guardar_partida(Game& g) {
    if (g.hooks.guardar_partida) g.hooks.guardar_partida();
}

void quitar_banner(Game& g) {
    if (g.services.adverts) g.services.adverts->remove_banner();
}

bool draw_botonXL(Object& self, tb::Canvas& c, double x, double y, std::string_view label, double width) {
    // A plain plate until the button family's own look is plugged in: same size rule
    // (label + 16 wide, 40 high), highlight while the pointer is over it, fire on release.
    c.draw_set_font(self.game().font("fnt_buttonsXL"));
    c.draw_set_halign(tb::HAlign::Center);
    c.draw_set_valign(tb::VAlign::Middle);
    const double w = width > 0 ? width : c.string_width(label) + 16;
    const double h = 40;
    const tb::Input& in = self.input();
    const double mx = in.mouse_gui_x(), my = in.mouse_gui_y();
    const bool over = mx > x - w / 2 && mx < x + w / 2 && my > y - h / 2 && my < y + h / 2;
    const tb::Color face = over ? tb::make_color_rgb(255, 214, 92) : tb::make_color_rgb(249, 211, 66);
    c.draw_set_alpha(1);
    c.draw_roundrect_color_ext(x - w / 2, y - h / 2 + 4, x + w / 2, y + h / 2 + 4, 12, 12, tb::make_color_rgb(27, 27, 36),
                               tb::make_color_rgb(27, 27, 36), false);
    c.draw_roundrect_color_ext(x - w / 2, y - h / 2, x + w / 2, y + h / 2, 12, 12, face,
                               tb::make_color_rgb(242, 140, 40), false);
    draw_text_border(c, x, y, label, 3);
    if (over && in.mouse_check_button_released(tb::MouseButton::Left)) {
        self.game().play(self.game().sound("sfx_click"));
        return true;
    }
    return false;
}

void draw_text_border(tb::Canvas& c, double x, double y, std::string_view text, double d) {
    static constexpr int dirs[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    c.draw_set_color(tb::c_black);
    for (const auto& v : dirs) c.draw_text(x + v[0] * d, y + v[1] * d, text);
    c.draw_set_color(tb::c_white);
    c.draw_text(x, y, text);
}

ScreenSize screen_size(const tb::World& w) {
    if (w.views_enabled && !w.views.empty() && w.views[0].visible && w.views[0].w > 0)
        return {w.views[0].w, w.views[0].h};
    return {static_cast<double>(w.canvas().screen_width()), static_cast<double>(w.canvas().screen_height())};
}

tb::Instance* find_object_named(const tb::World& w, std::string_view name) {
    for (tb::Handle h : w.instances_of(tb::kind_all)) {
        tb::Instance* i = w.get(h);
        if (i && w.kind_name(i->kind()) == name) return i;
    }
    return nullptr;
}

std::size_t utf8_length(std::string_view s) {
    std::size_t n = 0;
    for (unsigned char ch : s)
        if ((ch & 0xC0) != 0x80) ++n;
    return n;
}

void utf8_pop_back(std::string& s) {
    while (!s.empty()) {
        const auto ch = static_cast<unsigned char>(s.back());
        s.pop_back();
        if ((ch & 0xC0) != 0x80) break;
    }
}

} // namespace game::ui
