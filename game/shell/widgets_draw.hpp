#pragma once
// Small drawing routines: the red WARNING banner of the level controller, the inverting disc
// of the bosses, and a picture taken from the screen.
#include "engine/draw/canvas.hpp"

namespace game {

class Game;

/// The banner's band colour.
inline constexpr tb::Color warning_band = tb::make_color_rgb(168, 41, 20);

/// Builds the WARNING banner into `warning_rectangle`: a (view width - 280) x 160 surface
/// filled with the band colour, the word cut out of it (fully transparent) in fnt_ready_go,
/// centred, top at y 32. A surface already held there is released first.
void surface_warning(Game& g, tb::Canvas& c, tb::SurfaceId& warning_rectangle);

/// Whether the banner surface can be drawn this frame. A lost surface (the platform may lose
/// it with the GPU context) is rebuilt instead, and this frame draws nothing of it.
[[nodiscard]] bool warning_surface_ready(Game& g, tb::Canvas& c, tb::SurfaceId& warning_rectangle);

/// Inverts the colours inside a filled circle (every channel c becomes 1 - c); drawing it
/// twice at one place restores what was there. Normal blending afterwards.
void draw_circle_negative(tb::Canvas& c, double x, double y, double radius);

/// A new picture from a rectangle of the screen as drawn so far. With `remove_background`,
/// every pixel of the colour of its bottom-left pixel becomes transparent. `smooth` is taken
/// for the picture's options and has no effect here (pictures are never smoothed at edges).
tb::SpriteId sprite_create_from_screen2(tb::Canvas& c, int x, int y, int w, int h,
                                        bool remove_background, bool smooth, int xorig, int yorig);

} // namespace game
