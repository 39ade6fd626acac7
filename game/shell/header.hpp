#pragma once
// The shared look of the menu screens: the header bar with its four icons (which carry the
// game-wide Back convention), the gallery's search bar, tiled panels, card buttons and the
// framed box. Each is drawn by its screen in the draw step every frame, like the buttons.
//
// Back: the header raises the calling screen's user event 15 when its back icon fires, when
// Escape is released, or on Android when the system Back button is released (it arrives as
// a release of Backspace; elsewhere Backspace does nothing here); then it clears all input so
// no other handler of this frame sees the same press. While the on-screen keyboard exists the
// icons still draw and click, but neither they nor the keys act.
#include <string>
#include <string_view>

#include "engine/draw/canvas.hpp"
#include "engine/world/world.hpp"

namespace game {

class Game;
class Object;

/// The region of the room the screen shows: the first view when the room has one, else the
/// whole screen from (0, 0).
struct ViewRect {
    double x = 0, y = 0, w = 0, h = 0;
};
[[nodiscard]] ViewRect view_rect(const tb::World& w);

/// Whether an on-screen keyboard `teclado_virtual` is open (found by its kind's name).
[[nodiscard]] bool teclado_virtual_exists(const tb::World& w);

/// The rooms of the online gallery, where the header shows no gallery icon.
[[nodiscard]] bool is_gallery_room(std::string_view room);

/// Header icon frames.
inline constexpr int icono_back = 0, icono_gallery = 1, icono_settings = 2, icono_search = 3,
                     icono_characters = 4, icono_sound_on = 6, icono_sound_off = 7,
                     icono_fullscreen = 8, icono_touch = 9;

/// The header bar of `screen`, titled `header_title` (the screen's own field). Called at the
/// end of the screen's draw step, so that it lies over the page and over the cover fade.
void draw_header(Object& screen, tb::Canvas& c, std::string_view header_title);

/// The gallery search bar, after draw_header. Its caret lives in the calling screen's fields
/// `barrita` ("|" or "") and `barrita2` (the blink counter). On Android a tap in the band opens
/// the on-screen keyboard `teclado_virtual` when none is open; returns true on that frame.
bool draw_gallery_header(Object& screen, tb::Canvas& c, std::string& barrita, int& barrita2);

/// One frame of a text caret's blink: `barrita` ("|" or "") flips after 31 frames of
/// `barrita2`, and is lit from the start again while `tecla` (a key is down).
void parpadear_cursor(std::string& barrita, int& barrita2, bool tecla);

/// A panel tiled from a sheet of nine 16 x 16 pieces on a 17-px grid; top-left at (x, y). It
/// covers x to x + w + 16 and y to y + h + 9.
void draw_msgbox(tb::Canvas& c, double x, double y, double w, double h, tb::SpriteId sheet);

/// A card button over the rectangle; 1 on the frame it is clicked. It plays no click.
int draw_boton_custom(Game& g, tb::Canvas& c, double x1, double y1, double x2, double y2,
                      std::string_view label, double trans_flag = 0);

/// A grey box of `columns` 16-px columns and `rows` 24-px rows framed with pieces of the inert
/// button picture; it covers x to x + 16 columns + 16 and y to y + 24 rows + 24.
void draw_box(Game& g, tb::Canvas& c, double x, double y, int columns, int rows);

} // namespace game
