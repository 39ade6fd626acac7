/*
 * Draws a cut-out text banner on an off-screen surface, inverts a disc on the current target, and
 * copies a screen rectangle into a sprite with an optional colour key. The caller keeps the
 * banner's surface id and passes it by reference, so warning_surface_ready can test it and let
 * surface_warning replace it. Blend changes go back to normal before a routine returns, so later
 * drawing is not affected.
 */
#include "game/shell/widgets_draw.hpp"

#include <algorithm>

#include "game/shell/game.hpp"
#include "game/shell/header.hpp"

namespace game {

void surface_warning(Game& g, tb::Canvas& c, tb::SurfaceId& warning_rectangle) {
    if (warning_rectangle != tb::no_surface && c.surface_exists(warning_rectangle))
        c.surface_free(warning_rectangle);
    const int vw = static_cast<int>(view_rect(g.world).w);
    // The floor of 1 keeps the width positive on a view of 280 px or less; a 1280 px view gives
    // 1000.
    const int w = std::max(1, vw - 280);
    warning_rectangle = c.surface_create(w, 160);
    c.surface_set_target(warning_rectangle);
    c.draw_clear_alpha(warning_band, 1);
    c.draw_set_font(g.global.widget_assets.resolve(c).fnt_ready_go);
    c.draw_set_halign(tb::HAlign::Center);
    c.draw_set_valign(tb::VAlign::Top);
    // Subtracting opaque black keeps the band's colour and takes away its opacity wherever
    // the letters cover it.
    c.gpu_set_blendmode(tb::BlendMode::Subtract);
    // x is the middle of the surface, not of the view: a 1280 px view gives 500 in a surface 1000
    // wide.
    c.draw_text_color(vw / 2.0 - 140, 32, "WARNING", tb::c_black, 1);
    c.gpu_set_blendmode(tb::BlendMode::Normal);
    c.draw_set_halign(tb::HAlign::Left);
    c.surface_reset_target();
}

bool warning_surface_ready(Game& g, tb::Canvas& c, tb::SurfaceId& warning_rectangle) {
    if (warning_rectangle != tb::no_surface && c.surface_exists(warning_rectangle)) return true;
    surface_warning(g, c, warning_rectangle);
    return false;
}

void draw_circle_negative(tb::Canvas& c, double x, double y, double radius) {
    c.gpu_set_blendmode(tb::BlendMode::Invert);
    c.draw_circle_color(x, y, radius, tb::c_white, tb::c_white, false);
    c.gpu_set_blendmode(tb::BlendMode::Normal);
}

tb::SpriteId sprite_create_from_screen2(tb::Canvas& c, int x, int y, int w, int h,
                                        bool remove_background, bool smooth, int xorig, int yorig) {
    (void)smooth;
    const tb::SpriteId s = c.sprite_create_from_screen(x, y, w, h, xorig, yorig);
    if (!remove_background || s == tb::no_sprite) return s;
    tb::Image img = c.image_from_sprite(s, 0);
    if (img.empty() || img.rgba.size() < static_cast<std::size_t>(img.width) * img.height * 4)
        return s;
    // Four bytes a pixel, top row first: in a 10 x 4 picture the bottom-left pixel starts at byte
    // 3 * 10 * 4 = 120.
    const std::size_t key = static_cast<std::size_t>(img.height - 1) * img.width * 4;
    const std::uint8_t r = img.rgba[key], gr = img.rgba[key + 1], b = img.rgba[key + 2];
    for (std::size_t i = 0; i + 3 < img.rgba.size(); i += 4)
        if (img.rgba[i] == r && img.rgba[i + 1] == gr && img.rgba[i + 2] == b) img.rgba[i + 3] = 0;
    const tb::SpriteId out = c.sprite_create_from_image(img, xorig, yorig);
    // The first sprite is deleted only once its replacement exists, so a failure here still
    // returns a usable picture, with its background left in.
    if (out == tb::no_sprite) return s;
    c.sprite_delete(s);
    return out;
}

} // namespace game
