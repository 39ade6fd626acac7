#pragma once
// The shell routines the dialogs, the keyboard and the text entry use (buttons, outlined text,
// the performance gate, the save file, the banner), in the forms they call them, and a few
// helpers they share.
#include <string>
#include <string_view>

#include "engine/draw/canvas.hpp"
#include "game/shell/game.hpp"

namespace game::ui {

/// The text `id` of the text table in the current language.
[[nodiscard]] std::string texto(const Game& g, int id);

/// The performance gate `buen_rendimiento`.
[[nodiscard]] bool buen_rendimiento(Game& g);

/// `guardar_partida`: writes partida.sav.
void guardar_partida(Game& g);

/// Removes the advert banner.
void quitar_banner(Game& g);

/// The large text button `draw_botonXL`: drawn centred at (x, y), `width` 0 fits the label.
/// True on the frame the left button or the first touch is released over it (with the click).
bool draw_botonXL(Object& self, tb::Canvas& c, double x, double y, std::string_view label,
                  double width);

/// `draw_text_border`: the text in black offset by d in eight directions, then white on top.
/// Uses the current font and alignment and leaves the colour white.
void draw_text_border(tb::Canvas& c, double x, double y, std::string_view text, double d);

/// The size of the screen the modal objects cover: view 0 when views are on, else the canvas.
struct ScreenSize {
    double w, h;
};
[[nodiscard]] ScreenSize screen_size(const tb::World& w);

/// The first active object whose kind is named `name` (screen objects of other parts that a
/// dialog or the text entry looks for), or nullptr.
[[nodiscard]] tb::Instance* find_object_named(const tb::World& w, std::string_view name);

/// UTF-8 helpers for typed text: the number of characters, and removing the last one.
[[nodiscard]] std::size_t utf8_length(std::string_view s);
void utf8_pop_back(std::string& s);

} // namespace game::ui
