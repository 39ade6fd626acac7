#pragma once
// Outlined text: a label drawn with a solid border around every glyph, the look of nearly
// every label in the game. Each routine uses the font and alignment the caller has set and
// draws the text nine times: eight times in the border colour at the eight offsets of the
// thickness, then once in the fill colour on top. The offsets stay in screen pixels, also for
// the scaled and rotated form.
#include <string_view>

#include "engine/draw/canvas.hpp"

namespace game {

/// Normal button label colours (also the header title).
inline constexpr tb::Color boton_border = tb::make_color_rgb(3, 25, 37);
inline constexpr tb::Color boton_fill = tb::make_color_rgb(216, 241, 246);
/// Label colours while the pointer is over a text button.
inline constexpr tb::Color boton_border_hl = tb::make_color_rgb(26, 66, 87);
inline constexpr tb::Color boton_fill_hl = tb::make_color_rgb(239, 247, 249);
/// Label colours of the inert members.
inline constexpr tb::Color boton_border_const = tb::make_color_rgb(12, 12, 12);
inline constexpr tb::Color boton_fill_const = tb::make_color_rgb(234, 234, 234);

/// Black border, white fill; leaves the drawing colour white.
void draw_text_border(tb::Canvas& c, double x, double y, std::string_view text, double thickness);
/// The fill colour comes before the border colour; leaves the drawing colour at the fill.
void draw_text_border_color(tb::Canvas& c, double x, double y, std::string_view text,
                            double thickness, tb::Color fill, tb::Color border);
/// draw_text_border with the text scaled and turned (degrees counterclockwise).
void draw_text_border_transf(tb::Canvas& c, double x, double y, std::string_view text,
                             double thickness, double xscale, double yscale, double angle);
/// The scaled and turned form in two given colours; leaves the drawing colour at the fill.
void draw_text_border_transf_color(tb::Canvas& c, double x, double y, std::string_view text,
                                   double thickness, double xscale, double yscale, double angle,
                                   tb::Color fill, tb::Color border);

} // namespace game
