#pragma once
// Immediate-mode buttons. A screen draws each button in its draw step every frame; the call
// draws it for this frame and returns 1 on the frame it fires, else 0. There are no button
// objects: a screen disables a button by not drawing it, or by ignoring its result.
//
// When a button fires (device 0: the mouse, or the first touch, which drives it):
//
//   frame | pointer                                  | result
//   ------+------------------------------------------+-------------------------------------
//     1   | left button goes down inside the box     | 0 (highlighted)
//     2   | held, dragged outside                    | 0 (not highlighted)
//     3   | held, dragged back inside                | 0 (highlighted)
//     4   | released inside                          | 1, sfx_click plays once
//     -   | released outside (press began inside)    | 0
//     -   | released inside, press began outside     | 0
//
// The press must have begun inside the same box: a drag that starts elsewhere (a brush
// stroke in the editor, a slider, a swipe) and ends over a button does not fire it. No button
// captures the pointer, so two overlapping buttons drawn in one frame both fire on one
// release. `draw_boton` fires on every frame the button is held inside instead, each time with
// the click. The inert members never highlight and never fire.
//
// The hit box of a text button is x ± (w/2 + 8) by y ± H (strict comparisons), the caps'
// outer halves included, so it equals the drawn button. A picture button reaches W/2 to its
// left, W/2 + 8 to its right and H/2 up and down (W, H the picture's size times the scale).
//
// `trans_flag`: a menu screen that passes its transition state gets 0 from a button while
// it is not idle (not 0); the button still draws, highlights and clicks as the player
// pressed it, only the screen's action waits for the idle state. Passing nothing means idle.
//
// Text buttons set their own font and alignment and leave the alignment left and top.
#include <string_view>

#include "engine/draw/canvas.hpp"
#include "engine/input/input.hpp"

namespace game {

class Game;

/// The pointer as the buttons see it this frame, in room coordinates.
struct PointerState {
    double x = 0, y = 0;             // where the pointer is now
    double press_x = 0, press_y = 0; // where the left button last went down
    bool held = false;               // the left button (or the first touch) is down
    bool released = false;           // it went up this frame
};
[[nodiscard]] PointerState pointer_state(const tb::Input& in);

/// Plays the click of a button that fired.
void play_click(Game& g);

// ---- text buttons (x, y: the centre; width 0 sizes the button to its label) -------------------
/// Fires on every frame it is held down inside; no screen uses it.
int draw_boton(Game& g, tb::Canvas& c, double x, double y, std::string_view label,
               double trans_flag = 0);
/// The small button, always as wide as its label; the gallery upload form uses it.
int draw_botonL(Game& g, tb::Canvas& c, double x, double y, std::string_view label,
                double trans_flag = 0);
/// The 60-px plate of the menus, settings, editor, lobby and challenges.
int draw_botonSXL(Game& g, tb::Canvas& c, double x, double y, std::string_view label,
                  double width = 0, double trans_flag = 0);
/// The standard large button (dialog options, most screen actions).
int draw_botonXL(Game& g, tb::Canvas& c, double x, double y, std::string_view label,
                 double width = 0, double trans_flag = 0);
/// A second look of the large button.
int draw_botonWXL(Game& g, tb::Canvas& c, double x, double y, std::string_view label,
                  double width = 0, double trans_flag = 0);
/// The tallest one-row button, in the countdown font.
int draw_boton2XL(Game& g, tb::Canvas& c, double x, double y, std::string_view label,
                  double width = 0, double trans_flag = 0);
/// The wide main-menu entry; its label starts 132 px right of the button's left end.
int draw_boton2SXL(Game& g, tb::Canvas& c, double x, double y, std::string_view label,
                   double width = 0, double trans_flag = 0);
/// The tall two-row button of the main menu's versus entries. It highlights within y ± 128
/// (its drawn height) but fires on a release within y ± 164.
int draw_boton2NXLmoldeable(Game& g, tb::Canvas& c, double x, double y, std::string_view label,
                            double width = 0, double trans_flag = 0);
/// Inert plate: no highlight, no result.
void draw_botonSXL_const(Game& g, tb::Canvas& c, double x, double y, std::string_view label,
                         double width = 0);
/// Inert plate with its label left-aligned from the plate's left end (the coin counters).
void draw_botonSXL_const_left(Game& g, tb::Canvas& c, double x, double y, std::string_view label,
                              double width = 0);

// ---- picture buttons ------------------------------------------------------------------------
/// One frame of a picture, or of its highlighted twin while the pointer is inside, centred
/// at (x, y).
int draw_boton_sprite(Game& g, tb::Canvas& c, double x, double y, tb::SpriteId sprite,
                      tb::SpriteId sprite_hl, int frame, double trans_flag = 0);
/// The same at a scale (both axes); the 8 px of extra reach on the right are not scaled.
int draw_boton_sprite_scaled(Game& g, tb::Canvas& c, double x, double y, tb::SpriteId sprite,
                             tb::SpriteId sprite_hl, int frame, double scale,
                             double trans_flag = 0);

} // namespace game
