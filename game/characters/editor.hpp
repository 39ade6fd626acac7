#pragma once
// The character editor `CharEditor_CTRL` (room rm_character_editor): names a character,
// colours its seven parts and draws its doodle layer with a pen, an eraser, an eyedropper and
// 102 brushes, with one step of undo (and redo), zoom and pan; then saves it, saves it and
// goes on to the upload form, or leaves without saving. The colour box and the brush box
// (colour_box.cpp) are drawn by its draw step and work on its fields.
//
// Sections: fields · handlers · operations the dialogs' action codes run
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "game/characters/carpeta_personaje.hpp"
#include "game/characters/editor_modelo.hpp"
#include "game/characters/lienzo.hpp"
#include "game/shell/game.hpp"

namespace game {

inline constexpr const char* rm_character_editor = "rm_character_editor";

/// Frames of the editor's icon sheet spr_editor_iconos (and its hover twin).
inline constexpr int icono_lapiz = 0, icono_cuentagotas = 1, icono_goma = 2, icono_zoom_mas = 3,
                     icono_zoom_menos = 4, icono_mano = 5, icono_ver_colores = 6,
                     icono_ver_pinceles = 7;

/// The widest the name line (its prefix, the name and the outline) may be: from its left
/// edge at x 20 to 20 px short of the drawing panel's right edge.
inline constexpr double ancho_linea_nombre = Hcanvas - 20 - 20 - 4;

class CharEditor_CTRL : public Object, public campos_editor {
    TB_KIND(CharEditor_CTRL, Object, 2410)
  public:
    ~CharEditor_CTRL() override;

    /// Entry: music, room set-up, background, the fields' values at entry, then the
    /// character in `archivo_editor` (or a new one: no name, seven white parts, no doodle).
    void on_create() override;
    /// Once per frame: the strokes, then Ctrl+Z. Never while a dialog or the text entry is open.
    void on_step() override;
    /// The canvas, the figure, its doodle, the tool panel, the menu's buttons, zoom and pan;
    /// a requested dialog is created at its end.
    void on_draw(tb::Canvas& c) override;
    /// 4: undo.
    void on_user_event(int n) override;

    // ---- operations the action codes run ----
    /// `borrar_trazos`: the doodle layer fully transparent (the previous picture stays).
    void borrar_trazos();
    /// `borrar_colores`: all seven parts white; pan mode ends.
    void borrar_colores();
    /// Saves the character (`save_character`) and returns the folder's bare id. A save that
    /// fails keeps the editor open with the drawing as it was, cancels the room change the
    /// caller asks for next and says so with the unexpected-error alert; it returns "".
    std::string guardar();

    /// The seven colours in the folder's order, and back.
    [[nodiscard]] colores_personaje colores() const;
    void set_colores(const colores_personaje& c);

    /// The doodle layer (current, previous and an open stroke's working copy).
    lienzo_garabato lienzo;

    /// Brush pictures in main memory, read from their sheets the first time they are used.
    struct PincelCargado {
        tb::Image imagen;
        int xorig = 0, yorig = 0;
    };
    std::map<std::pair<int, int>, PincelCargado> pinceles_cargados;
    [[nodiscard]] const PincelCargado& pincel(int hoja, int frame);

    /// Whether the last save failed (the editor stayed open).
    bool guardado_fallido = false;

  private:
    void trazos();
    void draw_capa(tb::Canvas& c);
    void cuentagotas(tb::Canvas& c);
    void botones_menu(tb::Canvas& c, double W, double H);
    void vista_previa(tb::Canvas& c, double W, double H);
    void puntero_pincel(tb::Canvas& c);
    void poner_puntero(bool crosshair);
    [[nodiscard]] bool tinta_el_pincel() const;
    void draw_pincel(tb::Canvas& c, int hoja, int frame, double x, double y, double escala);

    std::optional<std::pair<int, int>> ultimo_punto_; // the layer point a held brush last painted
    bool puntero_cruz_ = false;                       // the system pointer is the crosshair
    SpriteOwner capa_sprite_;
    unsigned capa_version_ = ~0U;
    std::string linea_nombre_;      // the name line as drawn, cut to the panel
    std::string linea_de_ = "\x01"; // the prefix and name it was made from
    tb::SpriteId spr_iconos_ = tb::no_sprite, spr_iconos_hl_ = tb::no_sprite;
    tb::SpriteId spr_deshacer_ = tb::no_sprite, spr_deshacer_hl_ = tb::no_sprite;

    friend void colorbox(CharEditor_CTRL& e, tb::Canvas& c);
    friend void brushbox(CharEditor_CTRL& e, tb::Canvas& c);
};

/// The colour box: the hue x saturation square and the value bar; draws and acts only while
/// `current_part` is not 0 and the menu is 1 or 22.
void colorbox(CharEditor_CTRL& e, tb::Canvas& c);
/// The brush box: tools, six brush slots and the page buttons; only while `current_part` is
/// not 0 and the menu is 1.
void brushbox(CharEditor_CTRL& e, tb::Canvas& c);

} // namespace game
