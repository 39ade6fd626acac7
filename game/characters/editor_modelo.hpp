#pragma once
// The character editor's state and the rules that act on it without a screen: the colour
// selection and the colour box's drag, part colours, zoom, pan, the layer point under the
// pointer, brush choice and the secret names. CharEditor_CTRL holds these fields and runs
// these rules from its update and draw steps.
#include <string>
#include <string_view>
#include <utility>

#include "engine/draw/color.hpp"

namespace game {

/// Menus of the editor.
inline constexpr int menu_principal = 0, menu_dibujo = 1, menu_partes = 2, menu_colorear = 22;
/// `current_part` beyond the parts 1-7.
inline constexpr int herramienta_ninguna = 0, herramienta_lapiz = 10, herramienta_cuentagotas = 11,
                     herramienta_goma = 12;
/// The canvas: the screen left of x = 462 and above y = 454.
inline constexpr double Hcanvas = 462, Vcanvas = 454;

struct campos_editor {
    // The character. Parts in the editor's own order: 1 head, 2 T-shirt, 3 sleeves, 4 hands,
    // 5 trousers, 6 legs, 7 shoes.
    std::string namae;
    tb::Color color_cabeza = tb::c_white, color_camiseta = tb::c_white, color_mangas = tb::c_white,
              color_manos = tb::c_white, color_pantalones = tb::c_white,
              color_piernas = tb::c_white, color_zapatos = tb::c_white;

    // The view.
    double player_x = 231, player_y = 253;
    double scale = 2; // 1 to 8 by 0.5
    int can_move_mouse = 0, moving_mouse = 0;
    double mouse_ref_x = 0, mouse_ref_y = 0;

    // Menus and tools.
    int menu = menu_principal;
    int current_part = herramienta_lapiz;
    int control_zeta = 0;
    int crear_objeto = -1;

    // Colour box and brush box.
    double colorX = 0, colorY = 0, colorZ = 0; // hue, saturation, value, 0-255 with fractions
    int incolor = 0;                           // colour box drag: 0 none, 1 square, 2 value bar
    int absorbiendo_ropa = 0;                  // menu 22's eyedropper armed
    int colores_o_pinceles = 1;                // menu 1's panel: 0 colour box, 1 brush box
    int brush = 1, selected_brush = 1;
    int brush_pag = 0, all_brushes_pag = 0, brush_sprite = 1;
    tb::Color current_color = 0;
    int ojos_levantados = 0;
};

/// Part 1-7's colour field; nullptr for anything else.
[[nodiscard]] tb::Color* color_de_parte(campos_editor& e, int parte);
/// The HSV colour of the selection (each component rounded and kept to 0-255).
[[nodiscard]] tb::Color color_seleccion(const campos_editor& e);
/// Loads the selection from a colour: its hue, saturation and value as whole numbers.
void cargar_seleccion(campos_editor& e, tb::Color c);
/// A press of a part button of menu 2: pan off, menu 22, the part chosen, its colour loaded.
void elegir_parte(campos_editor& e, int parte);

/// Ends pan mode and any pan drag.
void terminar_pan(campos_editor& e);
void zoom_mas(campos_editor& e);
void zoom_menos(campos_editor& e);
void activar_pan(campos_editor& e);
/// Pan mode's step, every frame while it is on: `dedo` is whether a finger is down on the
/// phone build (always true on desktop).
void paso_pan(campos_editor& e, double px, double py, bool held, bool dedo);

/// The colour box's geometry for a screen W x H.
struct GeometriaColorbox {
    double left, top, right, bottom; // the hue x saturation square
    double bar_top, bar_bottom;      // the value bar (from left to right)
};
[[nodiscard]] GeometriaColorbox geometria_colorbox(double W, double H);
/// The colour box's input for one frame (only called while it is shown).
void colorbox_entrada(campos_editor& e, const GeometriaColorbox& g, double px, double py,
                      bool held);

/// A brush slot k (0-5) of the shown page pressed: pan off, that brush selected.
void elegir_pincel(campos_editor& e, int k);
/// `brush_sprite` and `brush_pag` from the page shown.
void sincronizar_pagina(campos_editor& e);

/// The layer point under the pointer (nearest whole numbers; halves go up).
[[nodiscard]] std::pair<int, int> punto_capa(const campos_editor& e, double px, double py);
[[nodiscard]] inline bool en_canvas(double px, double py) {
    return px < Hcanvas && py < Vcanvas;
}

/// The names that unlock the secret song: the whole text, exactly as written.
[[nodiscard]] bool es_nombre_secreto(std::string_view namae);

} // namespace game
