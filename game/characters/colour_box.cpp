// The editor's two tool panels: the colour box (hue x saturation square, value bar) and the
// brush box (tools, six brush slots, pages).
#include <cmath>

#include "game/characters/editor.hpp"
#include "game/characters/pinceles.hpp"
#include "game/shell/widget_assets.hpp"
#include "game/shell/widgets_buttons.hpp"
#include "game/shell/widgets_text.hpp"

namespace game {

// Drawing and input share one pass. The markers show the selection as it stood before this frame's
// input, and colorbox_entrada runs last to change it. Without a current part or tool, or in
// another menu, the box neither shows nor reacts.
void colorbox(CharEditor_CTRL& e, tb::Canvas& c) {
    if (e.current_part == herramienta_ninguna || (e.menu != menu_dibujo && e.menu != menu_colorear))
        return;
    Game& g = e.game();
    const double W = c.screen_width(), H = c.screen_height();
    const GeometriaColorbox b = geometria_colorbox(W, H);

    // This point is the same centre that geometria_colorbox works out. Move one without the other
    // and the picture no longer matches the area that reacts to presses.
    c.draw_sprite_ext(g.sprite("spr_all_colors"), 0, W - 228, std::floor(H / 2) - 50, 2, 2, 0,
                      tb::c_white, 1);
    c.draw_set_alpha(1);
    c.draw_set_color(tb::c_black);
    // One colour unit is 1.5 pixels, so a hue of 100 puts the marker 150 pixels from the left
    // edge. colorbox_entrada divides by the same 1.5.
    c.draw_circle(b.left + 1.5 * e.colorX, b.top + 1.5 * e.colorY, 4, true);
    for (int k = 1; k <= 3; ++k)
        c.draw_rectangle(b.left - k, b.top - k, b.right + k - 1, b.bottom + k - 1, true);
    c.draw_rectangle(b.left - 3, b.bar_top - 3, b.right + 2, b.bar_bottom + 2, false);
    // 64 strips of 6 pixels fill the 384 pixel bar. Strip 10 starts 60 pixels in and shows value
    // 40, which is also what a press there gives: 60 / 1.5.
    for (int i = 0; i < 64; ++i) {
        c.draw_set_color(tb::make_color_hsv(
            static_cast<int>(std::lround(std::clamp(e.colorX, 0.0, 255.0))),
            static_cast<int>(std::lround(std::clamp(e.colorY, 0.0, 255.0))), 4 * i));
        c.draw_rectangle(b.left + 6 * i - 1, b.bar_top, b.left + 6 * (i + 1) - 1, b.bar_bottom - 1,
                         false);
    }
    c.draw_set_color(tb::c_black);
    const double zx = b.left + 1.5 * e.colorZ;
    c.draw_rectangle(zx - 4, b.bar_top - 4, zx + 4, b.bar_bottom + 4, true);
    c.draw_set_color(tb::c_white);

    const tb::Input& in = e.input();
    colorbox_entrada(e, b, in.mouse_x(), in.mouse_y(),
                     in.mouse_check_button(tb::MouseButton::Left));
}

void brushbox(CharEditor_CTRL& e, tb::Canvas& c) {
    if (e.current_part == herramienta_ninguna || e.menu != menu_dibujo) return;
    Game& g = e.game();
    const double W = c.screen_width();

    // Tools.
    struct Herramienta {
        double x;
        int parte, icono;
    };
    const Herramienta herramientas[] = {{W - 356, herramienta_lapiz, icono_lapiz},
                                        {W - 224, herramienta_goma, icono_goma},
                                        {W - 92, herramienta_cuentagotas, icono_cuentagotas}};
    for (const Herramienta& h : herramientas) {
        if (draw_boton_sprite(g, c, h.x, 388, e.spr_iconos_, e.spr_iconos_hl_, h.icono) == 1) {
            // Strokes need pan mode off, so picking a tool ends it.
            e.current_part = h.parte;
            terminar_pan(e);
        }
        if (e.current_part == h.parte)
            c.draw_sprite(g.sprite("spr_marco_herramienta"), 0, h.x, 388);
    }

    // The six slots of the page.
    const tb::SpriteId slot = g.sprite("spr_slot_pincel"), slot_hl = g.sprite("spr_slot_pincel_hl");
    // The slots show the sheet of the page being browsed. The brush in use stays in selected_brush
    // and brush, so turning pages does not change it until a slot is clicked.
    const HojaPinceles& hoja = hoja_pinceles(e.brush_sprite);
    const tb::Color tinte = hoja.tintada ? e.current_color : tb::c_white;
    constexpr double filas[] = {70, 172};
    const double columnas[] = {W - 332, W - 224, W - 116};
    for (int k = 0; k < pinceles_por_pagina; ++k) {
        // Slots fill row by row: k = 4 gives column 1 and row 1, so x is W - 224 and y is 172.
        const double x = columnas[k % 3], y = filas[k / 3];
        if (draw_boton_sprite(g, c, x, y, slot, slot_hl, 0) == 1) elegir_pincel(e, k);
        c.draw_sprite_ext(g.sprite(hoja.sprite), pinceles_por_pagina * e.brush_pag + k, x, y, 2, 2,
                          0, tinte, 1);
    }

    // Pages.
    if (draw_botonXL(g, c, W - 354, 268, "<", 70) == 1)
        e.all_brushes_pag = pagina_pinceles_anterior(e.all_brushes_pag);
    if (draw_botonXL(g, c, W - 98, 268, ">", 70) == 1)
        e.all_brushes_pag = pagina_pinceles_siguiente(e.all_brushes_pag);
    const WidgetAssets& a = e.global().widget_assets.resolve(c);
    c.draw_set_font(a.fnt_buttonsL);
    c.draw_set_halign(tb::HAlign::Center);
    c.draw_set_valign(tb::VAlign::Top);
    draw_text_border(c, W - 226, 236, etiqueta_pagina_pinceles(e.all_brushes_pag).data(), 2);
    c.draw_set_halign(tb::HAlign::Left);
    // The arrows move only the overall page number. The sheet and the page within it are derived
    // here, after the slots were drawn, so a click on a slot picks the brush that was visible
    // there.
    sincronizar_pagina(e);
}

} // namespace game
