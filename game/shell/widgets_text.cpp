/*
 * Outlines text by drawing shifted copies in the border colour and one unshifted copy in the fill
 * colour on top. The two routines that take colours do the drawing, and the other two call them
 * with white on black. Both drawing routines walk the same offset table.
 */
#include "game/shell/widgets_text.hpp"

namespace game {

namespace {
// The border passes, in the order they are drawn: sides first, then the diagonals.
constexpr double border_offsets[8][2] = {{-1, 0}, {1, 0},   {0, -1}, {0, 1},
                                         {-1, 1}, {-1, -1}, {1, 1},  {1, -1}};
} // namespace

void draw_text_border_color(tb::Canvas& c, double x, double y, std::string_view text, double t,
                            tb::Color fill, tb::Color border) {
    c.draw_set_color(border);
    // With t = 2 and the text at (100, 50), the first pass lands at (98, 50) and the fifth at (98,
    // 52).
    for (const auto& o : border_offsets)
        c.draw_text(x + o[0] * t, y + o[1] * t, text);
    c.draw_set_color(fill);
    c.draw_text(x, y, text);
}

void draw_text_border(tb::Canvas& c, double x, double y, std::string_view text, double t) {
    draw_text_border_color(c, x, y, text, t, tb::c_white, tb::c_black);
}

void draw_text_border_transf_color(tb::Canvas& c, double x, double y, std::string_view text,
                                   double t, double xs, double ys, double angle, tb::Color fill,
                                   tb::Color border) {
    c.draw_set_color(border);
    // Only the position is shifted; t is not multiplied by xs or ys, so enlarging the text does
    // not thicken its border.
    for (const auto& o : border_offsets)
        c.draw_text_transformed(x + o[0] * t, y + o[1] * t, text, xs, ys, angle);
    c.draw_set_color(fill);
    c.draw_text_transformed(x, y, text, xs, ys, angle);
}

void draw_text_border_transf(tb::Canvas& c, double x, double y, std::string_view text, double t,
                             double xs, double ys, double angle) {
    draw_text_border_transf_color(c, x, y, text, t, xs, ys, angle, tb::c_white, tb::c_black);
}

} // namespace game
