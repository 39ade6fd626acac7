/*
 * Holds the editor's rules as plain functions on its fields, with no drawing: positions and
 * choices come in, and the fields change. Colour passes through one HSV selection, which is loaded
 * from a part or a picked pixel, moved by the colour box, and written back to the part while the
 * button is held. Pan mode is dropped by the actions that would clash with it. Brush paging and
 * the mapping from screen to layer complete the set.
 */
#include "game/characters/editor_modelo.hpp"

#include <algorithm>
#include <cmath>

#include "game/characters/pinceles.hpp"

namespace game {

// Gives direct access to the stored colour, so callers can read or overwrite it. Any other number
// gives null, which they must test for.
tb::Color* color_de_parte(campos_editor& e, int parte) {
    switch (parte) {
    case 1:
        return &e.color_cabeza;
    case 2:
        return &e.color_camiseta;
    case 3:
        return &e.color_mangas;
    case 4:
        return &e.color_manos;
    case 5:
        return &e.color_pantalones;
    case 6:
        return &e.color_piernas;
    case 7:
        return &e.color_zapatos;
    default:
        return nullptr;
    }
}

namespace {
// A press in the last pixel row or column of the square or the bar gives a little above 255
// (up to 383 / 1.5); the colour takes 255 there.
int componente(double v) {
    return static_cast<int>(std::clamp(std::lround(v), 0L, 255L));
}
} // namespace

tb::Color color_seleccion(const campos_editor& e) {
    return tb::make_color_hsv(componente(e.colorX), componente(e.colorY), componente(e.colorZ));
}

void cargar_seleccion(campos_editor& e, tb::Color c) {
    e.colorX = tb::color_get_hue(c);
    e.colorY = tb::color_get_saturation(c);
    e.colorZ = tb::color_get_value(c);
}

void elegir_parte(campos_editor& e, int parte) {
    tb::Color* c = color_de_parte(e, parte);
    if (!c) return;
    terminar_pan(e);
    e.menu = menu_colorear;
    e.current_part = parte;
    // Loading the part's own colour first matters because a held button writes the selection into
    // the part. Otherwise the first press would give it the colour of the part edited before.
    cargar_seleccion(e, *c);
}

void terminar_pan(campos_editor& e) {
    e.can_move_mouse = 0;
    e.moving_mouse = 0;
}

void zoom_mas(campos_editor& e) {
    // Zoom stays between 1 and 8 in halves, which a double holds exactly, so the limits are met
    // without drift. The figure's position is untouched.
    if (e.scale < 8) e.scale += 0.5;
    terminar_pan(e);
    e.absorbiendo_ropa = 0;
}

void zoom_menos(campos_editor& e) {
    if (e.scale > 1) e.scale -= 0.5;
    terminar_pan(e);
    e.absorbiendo_ropa = 0;
}

void activar_pan(campos_editor& e) {
    e.can_move_mouse = 1;
    e.absorbiendo_ropa = 0;
}

// Pan mode outlasts a drag: a release ends only the movement, and the next press can start
// another.
void paso_pan(campos_editor& e, double px, double py, bool held, bool dedo) {
    if (e.can_move_mouse == 0) {
        e.moving_mouse = 0;
        return;
    }
    if (e.moving_mouse == 0) {
        if (!dedo) return;
        e.mouse_ref_x = px;
        e.mouse_ref_y = py;
        e.moving_mouse = 1;
    } else if (held) {
        e.player_x += px - e.mouse_ref_x;
        e.player_y += py - e.mouse_ref_y;
        // The reference follows the pointer, so each frame adds only its own movement: from 100 to
        // 130 to 150 adds 30 and then 20.
        e.mouse_ref_x = px;
        e.mouse_ref_y = py;
    } else {
        e.moving_mouse = 0;
    }
}

GeometriaColorbox geometria_colorbox(double W, double H) {
    // For a 1280 x 720 screen the centre is (1052, 310). The square then spans 860 to 1244 across
    // and 118 to 502 down, and the bar runs from 74 to 106 above it.
    const double cx = W - 228, cy = std::floor(H / 2) - 50;
    GeometriaColorbox g{};
    g.left = cx - 192;
    g.right = cx + 192;
    g.top = cy - 192;
    g.bottom = cy + 192;
    g.bar_top = std::floor(H / 2) - 286;
    g.bar_bottom = g.bar_top + 32;
    return g;
}

void colorbox_entrada(campos_editor& e, const GeometriaColorbox& g, double px, double py,
                      bool held) {
    if (!held) {
        // incolor says which control owns the drag: 1 the square, 2 the bar, 0 neither. Only a
        // release frees it, so a drag from one cannot take over the other.
        e.incolor = 0;
        return;
    }
    // 1. A held button, wherever it is, writes the selection (as it stood) into the part.
    if (tb::Color* c = color_de_parte(e, e.current_part)) *c = color_seleccion(e);

    const bool en_filas = py > g.top && py<g.bottom, en_columnas = px> g.left && px < g.right;
    // 2. The square.
    if (en_filas && en_columnas && e.incolor != 2 && e.moving_mouse == 0) {
        e.absorbiendo_ropa = 0;
        e.colorX = (px - g.left) / 1.5;
        e.colorY = (py - g.top) / 1.5;
        e.incolor = 1;
    }
    // 3. The value bar.
    const bool en_barra = en_columnas && py > g.bar_top && py < g.bar_bottom;
    if (en_barra && e.incolor != 1 && e.moving_mouse == 0) {
        e.absorbiendo_ropa = 0;
        e.colorZ = (px - g.left) / 1.5;
        e.incolor = 2;
        return;
    }
    // 4. A drag under way clamps at the edges it has left.
    if (e.incolor == 1) {
        terminar_pan(e);
        // An axis that has left the square is pinned at its end while the other still follows the
        // pointer. Left of the square at mid height, hue is 0 and saturation goes on changing.
        if (px < g.left)
            e.colorX = 0;
        else if (px > g.right)
            e.colorX = 255;
        else if (py < g.top || py > g.bottom)
            e.colorX = (px - g.left) / 1.5;
        if (py < g.top)
            e.colorY = 0;
        else if (py > g.bottom)
            e.colorY = 255;
        else if (px < g.left || px > g.right)
            e.colorY = (py - g.top) / 1.5;
    } else if (e.incolor == 2) {
        terminar_pan(e);
        if (px < g.left)
            e.colorZ = 0;
        else if (px > g.right)
            e.colorZ = 255;
        else if (px > g.left && px < g.right && (py < g.bar_top || py > g.bar_bottom))
            e.colorZ = (px - g.left) / 1.5;
    }
}

void elegir_pincel(campos_editor& e, int k) {
    if (k < 0 || k >= pinceles_por_pagina) return;
    terminar_pan(e);
    // The frame is counted over the whole sheet: page 2, slot 4 is 6 * 2 + 4 = 16. The sheet is
    // stored with it, so later paging does not alter the choice.
    e.brush = pinceles_por_pagina * e.brush_pag + k;
    e.selected_brush = e.brush_sprite;
}

void sincronizar_pagina(campos_editor& e) {
    const PaginaPinceles p = pagina_pinceles(e.all_brushes_pag);
    e.brush_sprite = p.brush_sprite;
    e.brush_pag = p.brush_pag;
}

std::pair<int, int> punto_capa(const campos_editor& e, double px, double py) {
    // At scale 2 with the figure at (200, 300), a pointer at (210, 290) gives u = 5 + 64 = 69 and,
    // without lift, v = -5 + 128 = 123. Nothing is clamped, so points beyond the layer are
    // possible.
    const double u = (px - e.player_x) / e.scale + 64;
    const double v = (py - e.player_y) / e.scale + 128 - e.ojos_levantados;
    return {static_cast<int>(std::floor(u + 0.5)), static_cast<int>(std::floor(v + 0.5))};
}

bool es_nombre_secreto(std::string_view namae) {
    // The whole name must match one of these spellings, capitals included.
    for (std::string_view s : {"Ostrel", "Ostrel Quest", "OV", "ostrel quest", "ostrel"})
        if (namae == s) return true;
    return false;
}

} // namespace game
