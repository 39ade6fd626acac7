/*
 * Adapts shell routines to the forms dialogs and text entry call, and adds small screen, object
 * and UTF-8 helpers. The wrappers forward to the game-namespace routines, turning integer results
 * into bool and dropping the save's result. Nothing here keeps state between calls.
 */
#include "game/shell/dialogs/seams.hpp"

#include "game/shell/room_setup.hpp"
#include "game/shell/save_file.hpp"
#include "game/shell/widgets_buttons.hpp"
#include "game/shell/widgets_text.hpp"

namespace game::ui {

std::string texto(const Game& g, int id) {
    return g.texts.texto_idioma(g.global.idioma, id);
}

bool buen_rendimiento(Game& g) {
    return game::buen_rendimiento(g) != 0;
}

void guardar_partida(Game& g) {
    (void)game::guardar_partida(g);
}

void quitar_banner(Game& g) {
    if (g.services.adverts) g.services.adverts->remove_banner();
}

bool draw_botonXL(Object& self, tb::Canvas& c, double x, double y, std::string_view label,
                  double width) {
    return game::draw_botonXL(self.game(), c, x, y, label, width) != 0;
}

void draw_text_border(tb::Canvas& c, double x, double y, std::string_view text, double d) {
    game::draw_text_border(c, x, y, text, d);
}

ScreenSize screen_size(const tb::World& w) {
    // A hidden or zero-width first view does not count; the canvas size is used instead.
    if (w.views_enabled && !w.views.empty() && w.views[0].visible && w.views[0].w > 0)
        return {w.views[0].w, w.views[0].h};
    return {static_cast<double>(w.canvas().screen_width()),
            static_cast<double>(w.canvas().screen_height())};
}

tb::Instance* find_object_named(const tb::World& w, std::string_view name) {
    for (tb::Handle h : w.instances_of(tb::kind_all)) {
        tb::Instance* i = w.get(h);
        if (i && w.kind_name(i->kind()) == name) return i;
    }
    return nullptr;
}

// Counts the bytes that are not continuation bytes (10xxxxxx): "ñ" is C3 B1, and only C3 counts,
// giving 1.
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
        // Stops once a lead or ASCII byte is gone, so "ñ" loses B1, then C3.
        if ((ch & 0xC0) != 0x80) break;
    }
}

} // namespace game::ui
