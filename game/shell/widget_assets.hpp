#pragma once
// The sprite and font ids the shared widgets draw with, looked up by name once per game (a
// lookup by name every frame would cost a string each time, and a missing name would be
// recorded again each frame).
#include "engine/draw/sprites.hpp"

namespace tb {
class Canvas;
}

namespace game {

struct WidgetAssets {
    bool resolved = false;
    // Text buttons: the normal picture and its highlighted twin per member.
    tb::SpriteId boton = tb::no_sprite, boton_hl = tb::no_sprite;
    tb::SpriteId botonL = tb::no_sprite, botonL_hl = tb::no_sprite;
    tb::SpriteId botonSXL = tb::no_sprite, botonSXL_hl = tb::no_sprite;
    tb::SpriteId botonSXL_const = tb::no_sprite;
    tb::SpriteId botonXL = tb::no_sprite, botonXL_hl = tb::no_sprite;
    tb::SpriteId botonWXL = tb::no_sprite, botonWXL_hl = tb::no_sprite;
    tb::SpriteId boton2XL = tb::no_sprite, boton2XL_hl = tb::no_sprite;
    tb::SpriteId boton2SXL = tb::no_sprite, boton2SXL_hl = tb::no_sprite;
    tb::SpriteId boton2NXLmoldeable = tb::no_sprite, boton2NXLmoldeable_hl = tb::no_sprite;
    // Header icons (0 back, 1 gallery, 2 settings, 3 search, 4 characters, ...).
    tb::SpriteId header_icons = tb::no_sprite, header_icons_hl = tb::no_sprite;
    // Card panels.
    tb::SpriteId msgbox = tb::no_sprite, msgbox_hl = tb::no_sprite;

    tb::FontId fnt_buttons = tb::no_font, fnt_buttonsL = tb::no_font, fnt_buttonsSXL = tb::no_font;
    tb::FontId fnt_buttonsXL = tb::no_font, fnt_ready_go = tb::no_font,
               fnt_title_menus = tb::no_font;

    /// Looks every name up in the canvas's tables the first time it is called.
    const WidgetAssets& resolve(const tb::Canvas& c);
};

} // namespace game
