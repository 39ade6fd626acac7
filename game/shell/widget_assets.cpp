/*
 * Fills the sprite and font ids from the canvas's name tables on the first call and hands back the
 * same object on later ones. Drawing code calls it at the start of a draw and works through the
 * returned reference, so no separate set-up step is needed.
 */
#include "game/shell/widget_assets.hpp"

#include "engine/draw/canvas.hpp"

namespace game {

const WidgetAssets& WidgetAssets::resolve(const tb::Canvas& c) {
    // The flag is not tied to a canvas: once set, a call with a different one still gets the first
    // canvas's ids.
    if (resolved) return *this;
    const tb::SpriteTable& s = c.sprites();
    const tb::FontTable& f = c.fonts();
    boton = s.id("spr_boton");
    boton_hl = s.id("spr_boton_hl");
    botonL = s.id("spr_botonL");
    botonL_hl = s.id("spr_botonL_hl");
    botonSXL = s.id("spr_botonSXL");
    botonSXL_hl = s.id("spr_botonSXL_hl");
    // Has no highlighted twin, as the buttons that use it never highlight.
    botonSXL_const = s.id("spr_botonSXL_const");
    botonXL = s.id("spr_botonXL");
    botonXL_hl = s.id("spr_botonXL_hl");
    botonWXL = s.id("spr_botonWXL");
    botonWXL_hl = s.id("spr_botonWXL_hl");
    boton2XL = s.id("spr_boton2XL");
    boton2XL_hl = s.id("spr_boton2XL_hl");
    boton2SXL = s.id("spr_boton2SXL");
    boton2SXL_hl = s.id("spr_boton2SXL_hl");
    boton2NXLmoldeable = s.id("spr_boton2NXLmoldeable");
    boton2NXLmoldeable_hl = s.id("spr_boton2NXLmoldeable_hl");
    header_icons = s.id("spr_header_icons");
    header_icons_hl = s.id("spr_header_icons_hl");
    msgbox = s.id("spr_msgbox");
    msgbox_hl = s.id("spr_msgbox_hl");
    fnt_buttons = f.find("fnt_buttons");
    fnt_buttonsL = f.find("fnt_buttonsL");
    fnt_buttonsSXL = f.find("fnt_buttonsSXL");
    fnt_buttonsXL = f.find("fnt_buttonsXL");
    fnt_ready_go = f.find("fnt_ready_go");
    fnt_title_menus = f.find("fnt_title_menus");
    // Set whatever the lookups gave, so a name that was not found is not tried again.
    resolved = true;
    return *this;
}

} // namespace game
