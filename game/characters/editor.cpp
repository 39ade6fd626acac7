/*
 * Runs the character editor as a loop of steps and draws over one shared set of fields. A step
 * turns the held pointer into strokes on the doodle layer and handles the undo keys; a draw paints
 * the scene and also acts on the buttons, since each button is drawn and tested by the same call.
 * Menus only record which dialog they want, and the end of the draw creates it. Dialogs call back
 * through hooks that are set on creation and cleared on destruction. Draw order matters: the
 * eyedropper reads the screen before the menu buttons and name cover it.
 */
#include "game/characters/editor.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "game/characters/lista_modelo.hpp"
#include "game/characters/monigote.hpp"
#include "game/characters/pinceles.hpp"
#include "game/shell/dialogs/boton_base.hpp"
#include "game/shell/room_setup.hpp"
#include "game/shell/text_ids.hpp"
#include "game/shell/widget_assets.hpp"
#include "game/shell/widgets_buttons.hpp"
#include "game/shell/widgets_text.hpp"

namespace game {

namespace {

// Dialogs by object number.
constexpr int pregunta_borrar___ = 206, pregunta_guardar_pj_editado = 209,
              pregunta_guardar_pj_editado_publicar = 210, pregunta_salir_pj_editado = 211,
              alert_guardar_pj_sinnombre = 226, alert_error_inesperado = 231,
              alert_desbloquear_musicaOV = 261, escribir_estandar_numero = 182;

// 8421504 is 0x808080: all three channels are 128, so their order in the number makes no
// difference.
constexpr tb::Color gris_canvas = 8421504;

std::string texto(const Game& g, int id) {
    return g.texts.texto_idioma(g.global.idioma, id);
}

// A row of the parts menu. The part number is the one color_de_parte switches on, so the two must
// stay in step.
struct BotonParte {
    int texto;
    double y;
    int parte;
};
constexpr BotonParte botones_partes[] = {
    {txt::part_face, 44, 1},   {txt::part_tshirt, 110, 2}, {txt::part_sleeves, 176, 3},
    {txt::part_hands, 242, 4}, {txt::part_butt, 308, 5},   {txt::part_legs, 374, 6},
    {txt::part_shoes, 440, 7},
};

} // namespace

CharEditor_CTRL::~CharEditor_CTRL() {
    // The dialogs reach this editor through these; none may outlive it.
    ShellHooks& h = game().hooks;
    h.borrar_trazos = nullptr;
    h.borrar_colores = nullptr;
    h.save_character = nullptr;
    h.editor_herramienta = nullptr;
    h.editor_namae = nullptr;
    // Puts the arrow back if the brush had turned the pointer into a crosshair; otherwise the
    // crosshair would stay on in the next room.
    poner_puntero(false);
}

void CharEditor_CTRL::on_create() {
    Game& g = game();
    Global& gl = global();
    iniciar_musica_menu(g);
    resoluciones(g);

    tb::BackgroundLayer fondo;
    fondo.sprite = g.sprite("bg_menu");
    fondo.x = gl.bg_x_menu;
    fondo.y = gl.bg_y_menu;
    fondo.hspeed = fondo.vspeed = 0.5;
    // Replaces whatever layers the world had with this single one.
    world().backgrounds.assign(1, fondo);

    // Assigns only the base part of the object, which resets the editing fields and leaves the
    // layer and the sprites alone. It has to come before the position and the loaded character are
    // set, or it would wipe them.
    static_cast<campos_editor&>(*this) = campos_editor{};
    player_y = std::floor(g.canvas().screen_height() / 2.0) - 48;
    // An empty path means a new character. guardar uses the same test to decide whether to
    // remember the folder it has just made.
    if (!gl.archivo_editor.empty()) {
        ficha_personaje f = load_character(g, gl.archivo_editor);
        namae = f.nombre;
        set_colores(f.colores);
        lienzo = lienzo_garabato(f.garabato_pixeles);
    } else {
        lienzo = lienzo_garabato();
    }

    spr_iconos_ = g.sprite("spr_editor_iconos");
    spr_iconos_hl_ = g.sprite("spr_editor_iconos_hl");
    spr_deshacer_ = g.sprite("spr_deshacer");
    spr_deshacer_hl_ = g.sprite("spr_deshacer_hl");

    ShellHooks& h = g.hooks;
    // These functions hold a raw pointer to this editor, which is why the destructor has to clear
    // them.
    h.borrar_trazos = [this] { borrar_trazos(); };
    h.borrar_colores = [this] { borrar_colores(); };
    h.save_character = [this] { return guardar(); };
    h.editor_herramienta = [this](int pan, int parte) {
        can_move_mouse = pan;
        // Turning pan off also drops a drag in progress, as terminar_pan does.
        if (pan == 0) moving_mouse = 0;
        current_part = parte;
    };
    // Hands out the name field itself, not a copy, so what is written through the pointer shows in
    // the name line. The pointer is good only while the editor lives.
    h.editor_namae = [this] { return &namae; };
}

colores_personaje CharEditor_CTRL::colores() const {
    colores_personaje c;
    c.color_cabeza = color_cabeza;
    c.color_camiseta = color_camiseta;
    c.color_mangas = color_mangas;
    c.color_pantalones = color_pantalones;
    c.color_piernas = color_piernas;
    c.color_manos = color_manos;
    c.color_zapatos = color_zapatos;
    return c;
}

// The reverse of colores(). A part added to one and not the other would be lost when loading or
// saving.
void CharEditor_CTRL::set_colores(const colores_personaje& c) {
    color_cabeza = c.color_cabeza;
    color_camiseta = c.color_camiseta;
    color_mangas = c.color_mangas;
    color_pantalones = c.color_pantalones;
    color_piernas = c.color_piernas;
    color_manos = c.color_manos;
    color_zapatos = c.color_zapatos;
}

void CharEditor_CTRL::borrar_trazos() {
    lienzo.borrar_trazos();
}

void CharEditor_CTRL::borrar_colores() {
    // Only the parts turn white. The selection in colorX, colorY and colorZ stays, so the pen
    // keeps its colour.
    color_cabeza = color_camiseta = color_mangas = color_manos = color_pantalones = color_piernas =
        color_zapatos = tb::c_white;
    terminar_pan(*this);
}

std::string CharEditor_CTRL::guardar() {
    Game& g = game();
    Global& gl = global();
    // An empty result means the save failed. The current archivo_editor is passed along, so a
    // character that already has a folder is saved over it.
    const std::optional<std::string> id =
        save_character(g, namae, colores(), lienzo.actual(), gl.archivo_editor);
    if (id) {
        guardado_fallido = false;
        // A new character now has its folder: saving again (after an upload, say) replaces
        // that folder instead of making a second copy.
        if (gl.archivo_editor.empty()) gl.archivo_editor = ruta_players(*id);
        return *id;
    }
    // The caller changes room right after; that change is taken back at the end of the draw
    // steps, the dark exit forgotten, and the player told. The picture stays as it was.
    guardado_fallido = true;
    gl.transicion_fade_out = 0;
    // Copied now and captured by value, because the deferred function runs later, when the caller
    // may already have changed the global.
    const std::string player1 = gl.archivo_player1;
    world().after_draw([this, player1] {
        world().room_goto_cancel();
        global().archivo_player1 = player1;
        (void)crear_por_numero(game(), alert_error_inesperado, 0, 0);
    });
    return "";
}

// Loads a brush on first use and keeps it under its sheet and frame. A sheet without a sprite is
// stored as an empty picture, so it is not looked up again. Adding entries to a std::map does not
// move the existing ones, so a returned reference stays good when other brushes load.
const CharEditor_CTRL::PincelCargado& CharEditor_CTRL::pincel(int hoja, int frame) {
    const auto key = std::pair{hoja, frame};
    auto it = pinceles_cargados.find(key);
    if (it == pinceles_cargados.end()) {
        tb::Canvas& c = game().canvas();
        const tb::SpriteId s = game().sprite(hoja_pinceles(hoja).sprite);
        PincelCargado p;
        if (s != tb::no_sprite) {
            p.imagen = c.image_from_sprite(s, frame);
            p.xorig = c.sprite_get_xoffset(s);
            p.yorig = c.sprite_get_yoffset(s);
        }
        it = pinceles_cargados.emplace(key, std::move(p)).first;
    }
    return it->second;
}

bool CharEditor_CTRL::tinta_el_pincel() const {
    return hoja_pinceles(selected_brush).tintada;
}

// Undo for both the button and the keys. The last painted point is forgotten, so the next drag
// does not join up with a stroke that was just undone. Setting control_zeta here also keeps keys
// that are already down from undoing a second time.
void CharEditor_CTRL::on_user_event(int n) {
    if (n != 4) return;
    lienzo.deshacer();
    ultimo_punto_.reset();
    control_zeta = 1;
}

void CharEditor_CTRL::on_step() {
    trazos();
    const tb::Input& in = input();
    // control_zeta makes this one undo per press: it is set when the pair goes down and cleared
    // only once either key is up. Holding both for 30 frames still undoes once.
    const bool ambas = in.keyboard_check(tb::vk_control) && in.keyboard_check('Z');
    if (control_zeta == 0 && ambas)
        event_user(4);
    else if (control_zeta == 1 && !ambas)
        control_zeta = 0;
}

// Opens a stroke when the button goes down on the canvas, paints into it, and closes it on
// release.
void CharEditor_CTRL::trazos() {
    const tb::Input& in = input();
    const HojaPinceles& hoja = hoja_pinceles(selected_brush);
    // On Android, stamps land 16 layer pixels above the finger. punto_capa and puntero_pincel both
    // apply this lift, so the preview shows where the stamp will land. It is set before the menu
    // test so that it is current in every menu.
    ojos_levantados = (game().is_android() && !hoja.continua) ? 16 : 0;
    if (menu != menu_dibujo) {
        // Leaving the drawing menu happens on a button release, which closes the stroke below
        // in the same frame; a stroke never stays open outside it.
        if (lienzo.trazo_abierto() && !in.mouse_check_button(tb::MouseButton::Left))
            lienzo.cerrar_trazo();
        return;
    }
    const double px = in.mouse_x(), py = in.mouse_y();
    const bool held = in.mouse_check_button(tb::MouseButton::Left);
    const bool released = in.mouse_check_button_released(tb::MouseButton::Left);
    const bool dentro = en_canvas(px, py);

    // One press opens one stroke. A drag that leaves the canvas and returns with the button still
    // down goes on in the same stroke.
    if (held && dentro && !lienzo.trazo_abierto()) lienzo.abrir_trazo();

    const bool herramienta = current_part == herramienta_lapiz || current_part == herramienta_goma;
    // Continuous brushes paint while held and stamps on release, but the eraser works while held
    // with either kind. A drag that began in the colour box keeps incolor set, so straying over
    // the canvas with it leaves no paint.
    if (dentro && herramienta && incolor == 0 && can_move_mouse == 0 &&
        ((hoja.continua && held) || (!hoja.continua && released) ||
         (current_part == herramienta_goma && held))) {
        // Uses the brush that was picked, not the page now open in the brush box.
        const PincelCargado& p = pincel(selected_brush, brush);
        const PincelPixeles pp{&p.imagen, p.xorig, p.yorig};
        const auto [u, v] = punto_capa(*this, px, py);
        // No tint means the brush is painted in its own colours.
        const std::optional<tb::Color> tinte =
            hoja.tintada ? std::optional<tb::Color>(current_color) : std::nullopt;
        auto poner = [&](int x, int y) {
            if (current_part == herramienta_goma)
                lienzo.borrar(pp, x, y);
            else
                lienzo.pintar(pp, x, y, tinte);
        };
        // A held brush joins this frame's point to the last one it painted, so a fast drag
        // draws a line rather than a trail of dots. Stamps land once, where they are let go.
        const bool arrastre = held && (hoja.continua || current_part == herramienta_goma);
        if (arrastre && ultimo_punto_ && lienzo.trazo_abierto()) {
            const auto [u0, v0] = *ultimo_punto_;
            // The longer axis sets the number of steps, so no step moves more than one pixel
            // either way and the line has no gaps. From (10, 10) to (14, 12) there are 4 steps:
            // (11, 11), (12, 11), (13, 12), (14, 12). Counting starts at 1 because the old point
            // is already painted.
            const int pasos = std::max(std::abs(u - u0), std::abs(v - v0));
            for (int k = 1; k <= pasos; ++k)
                poner(
                    static_cast<int>(std::lround(u0 + (u - u0) * k / static_cast<double>(pasos))),
                    static_cast<int>(std::lround(v0 + (v - v0) * k / static_cast<double>(pasos))));
            // A pointer that has not moved skips the loop, and with it the division by zero, and
            // paints its point once.
            if (pasos == 0) poner(u, v);
        } else {
            // The first point of a drag, or a stamp: there is nothing to join it to.
            poner(u, v);
        }
        ultimo_punto_ =
            arrastre ? std::optional<std::pair<int, int>>(std::pair{u, v}) : std::nullopt;
    } else {
        // Off the canvas the chain is broken, so coming back in does not draw a line across from
        // the point where the pointer left.
        ultimo_punto_.reset();
    }
    // Closed after painting, because a stamp is painted in the very frame of the release and has
    // to land inside its stroke.
    if (released) lienzo.cerrar_trazo();
    if (!lienzo.trazo_abierto()) ultimo_punto_.reset();
}

// Builds a new sprite from the layer only when the layer's version has moved on, so frames without
// changes reuse the old one.
void CharEditor_CTRL::draw_capa(tb::Canvas& c) {
    if (capa_version_ != lienzo.version() || capa_sprite_.id() == tb::no_sprite) {
        capa_sprite_.reset();
        capa_sprite_ = SpriteOwner(c, c.sprite_create_from_image(lienzo.visible(), 0, 0));
        capa_version_ = lienzo.version();
    }
    // From zoom 2 up the layer shows its pixels crisp, as a pixel editor does; at 1x it stays
    // smooth.
    c.sprite_set_smooth(capa_sprite_.id(), scale < 2);
    // Layer point (64, 128) falls on the figure's position at any zoom. punto_capa inverts this
    // same mapping, so a change here must be made there too.
    c.draw_sprite_ext(capa_sprite_.id(), 0, player_x - 64 * scale, player_y - 128 * scale, scale,
                      scale, 0, tb::c_white, 1);
}

void CharEditor_CTRL::draw_pincel(tb::Canvas& c, int hoja, int frame, double x, double y,
                                  double escala) {
    const HojaPinceles& h = hoja_pinceles(hoja);
    const tb::Color tinte = h.tintada ? current_color : tb::c_white;
    c.draw_sprite_ext(game().sprite(h.sprite), frame, x, y, escala, escala, 0, tinte, 1);
}

// Works as a tool in the drawing menu, or once armed by its button in the colouring menu. It takes
// the colour as blended on screen, so the backdrop and shadow count as well as the figure.
void CharEditor_CTRL::cuentagotas(tb::Canvas& c) {
    const tb::Input& in = input();
    const bool herramienta = menu == menu_dibujo && current_part == herramienta_cuentagotas;
    const bool armado = menu == menu_colorear && absorbiendo_ropa == 1;
    if (!(herramienta || armado) || !in.mouse_check_button(tb::MouseButton::Left)) return;
    const double px = in.mouse_x(), py = in.mouse_y();
    if (!en_canvas(px, py)) return;
    // This changes the selection only. When colouring, colorbox has already run this frame, so the
    // part takes the picked colour on the next frame with the button still held.
    cargar_seleccion(
        *this, c.draw_getpixel(static_cast<int>(std::floor(px)), static_cast<int>(std::floor(py))));
}

void CharEditor_CTRL::vista_previa(tb::Canvas& c, double W, double H) {
    // The pen colour is refreshed here, once per draw, and the strokes of the next step paint with
    // it.
    current_color = color_seleccion(*this);
    c.draw_set_alpha(1);
    c.draw_set_color(tb::c_black);
    // The black box is 3 pixels larger on each side than the white one over it, which leaves a
    // border.
    c.draw_rectangle(W - 155, H - 142, W - 31, H - 81, false);
    c.draw_set_color(tb::c_white);
    c.draw_rectangle(W - 152, H - 139, W - 34, H - 84, false);
    draw_pincel(c, selected_brush, brush, W - 93, H - 111, 2);
    if (draw_boton_sprite(game(), c, W - 224, H - 111, spr_deshacer_, spr_deshacer_hl_, 0) == 1)
        event_user(4);
}

// The menu is chosen once per call, so a click that switches menus takes effect on the next draw
// and cannot also press a button of the new menu at the same spot.
void CharEditor_CTRL::botones_menu(tb::Canvas& c, double W, double H) {
    Game& g = game();
    Global& gl = global();
    switch (menu) {
    case menu_principal:
        if (draw_botonXL(g, c, W - 220, 60, texto(g, txt::editor_draw), 200) == 1) {
            menu = menu_dibujo;
            // Drawing starts with the pencil in hand; without a tool neither panel would show.
            current_part = herramienta_lapiz;
            terminar_pan(*this);
        }
        if (draw_botonXL(g, c, W - 220, 146, texto(g, txt::editor_colors), 200) == 1) {
            menu = menu_partes;
            terminar_pan(*this);
        }
        if (draw_botonXL(g, c, W - 220, 232, texto(g, txt::editor_name), 200) == 1)
            crear_objeto = escribir_estandar_numero;
        if (draw_botonXL(g, c, W - 220, H - 232, texto(g, txt::editor_erase), 410) == 1)
            crear_objeto = pregunta_borrar___;
        // Uploading needs a name, as saving does below. Without one the player gets the alert
        // instead of the question.
        if (draw_botonXL(g, c, W - 220, H - 146, texto(g, txt::editor_upload), 410) == 1)
            crear_objeto =
                namae.empty() ? alert_guardar_pj_sinnombre : pregunta_guardar_pj_editado_publicar;
        if (draw_botonXL(g, c, W - 330, H - 60, texto(g, txt::editor_save), 200) == 1) {
            if (namae.empty()) {
                crear_objeto = alert_guardar_pj_sinnombre;
            } else if (gl.easter_egg_OV == 0 && es_nombre_secreto(namae)) {
                // The flag makes this happen only once. This click shows the unlock alert in place
                // of the save question, so saving takes another click.
                gl.easter_egg_OV = 1;
                crear_objeto = alert_desbloquear_musicaOV;
            } else {
                crear_objeto = pregunta_guardar_pj_editado;
            }
        }
        if (draw_botonXL(g, c, W - 110, H - 60, texto(g, txt::editor_exit), 200) == 1)
            crear_objeto = pregunta_salir_pj_editado;
        break;
    case menu_dibujo:
        // The icon shows where the button leads: with the brushes open (1) it offers the colours,
        // and 1 - 1 gives 0, which selects the colour box.
        if (draw_boton_sprite(g, c, W - 354, std::floor(H / 2) + 222, spr_iconos_, spr_iconos_hl_,
                              colores_o_pinceles == 1 ? icono_ver_colores : icono_ver_pinceles) ==
            1)
            colores_o_pinceles = 1 - colores_o_pinceles;
        if (draw_botonSXL(g, c, W - 148, H - 40, texto(g, txt::editor_back), 200) == 1) {
            menu = menu_principal;
            current_part = herramienta_ninguna;
        }
        break;
    case menu_partes:
        for (const BotonParte& b : botones_partes)
            if (draw_botonSXL(g, c, W - 220, b.y, texto(g, b.texto), 350) == 1)
                elegir_parte(*this, b.parte);
        if (draw_botonSXL(g, c, W - 220, 556, texto(g, txt::back), 200) == 1) {
            menu = menu_principal;
            current_part = herramienta_ninguna;
        }
        break;
    case menu_colorear:
        if (draw_botonSXL(g, c, W - 148, H - 40, texto(g, txt::editor_back), 200) == 1) {
            menu = menu_partes;
            current_part = herramienta_ninguna;
            // Disarmed on the way out, or the next part opened would start with the eyedropper
            // active.
            absorbiendo_ropa = 0;
        }
        if (draw_boton_sprite(g, c, W - 358, std::floor(H / 2) + 227, spr_iconos_, spr_iconos_hl_,
                              icono_cuentagotas) == 1) {
            // Pan and eyedropper exclude each other: with both on, one drag would move the figure
            // and pick colours. activar_pan does the opposite half.
            terminar_pan(*this);
            absorbiendo_ropa = 1;
        }
        break;
    default:
        break;
    }
}

void CharEditor_CTRL::puntero_pincel(tb::Canvas& c) {
    // The system pointer is a crosshair over the part of the layer where the brush shows.
    bool crosshair = false;
    // Its destructor sets the pointer on whichever return is taken, reading crosshair as it stands
    // then. Every early exit before the flag is raised therefore gives the arrow.
    struct SetPointer {
        CharEditor_CTRL& e;
        bool& on;
        ~SetPointer() { e.poner_puntero(on); }
    } set_pointer{*this, crosshair};
    if (menu != menu_dibujo || can_move_mouse != 0) return;
    if (current_part != herramienta_lapiz && current_part != herramienta_goma) return;
    const tb::Input& in = input();
    const double px = in.mouse_x(), py = in.mouse_y();
    const double x1 = player_x - 64 * scale, y1 = player_y - 128 * scale;
    // Inside the 128 x 256 layer as zoomed and panned, and within the fixed limits on the right
    // and bottom.
    if (!(px > x1 && px < x1 + 128 * scale && py > y1 && py < y1 + 256 * scale && px < 450 &&
          py < 432))
        return;
    crosshair = true;
    // With no finger down there is no place to show the brush on Android.
    if (game().is_android() && !in.mouse_check_button(tb::MouseButton::Left)) return;
    // The lift is in layer pixels, so it grows with the zoom: 16 at scale 2 is 32 screen pixels.
    draw_pincel(c, selected_brush, brush, px, py - ojos_levantados * scale, scale);
}

void CharEditor_CTRL::poner_puntero(bool crosshair) {
    // Called every frame, but the display is told only about changes.
    if (crosshair == puntero_cruz_) return;
    puntero_cruz_ = crosshair;
    if (Display* d = game().services.display)
        d->set_pointer(crosshair ? PointerShape::Crosshair : PointerShape::Arrow);
}

void CharEditor_CTRL::on_draw(tb::Canvas& c) {
    Game& g = game();
    const double W = g.canvas().screen_width(), H = g.canvas().screen_height();

    // 1-4. The canvas, the shadow, the figure and its doodle.
    c.draw_set_color(gris_canvas);
    c.draw_set_alpha(0.2);
    c.draw_rectangle(2, 2, Hcanvas, Vcanvas, false);
    c.draw_set_color(tb::c_black);
    c.draw_set_alpha(0.5);
    const double sx = player_x - 4, sy = player_y + 80 * scale;
    c.draw_ellipse(sx - 50 * scale, sy - 19 * scale, sx + 50 * scale, sy + 19 * scale, false);
    // Back to opaque, or the figure and its doodle would be drawn with the shadow's half
    // transparency.
    c.draw_set_alpha(1);
    c.draw_set_color(tb::c_white);
    // Built afresh each frame from the fields, so a changed part colour shows without further
    // notice to anyone.
    monigote m;
    m.set_colores(colores());
    m.player_x = player_x;
    m.player_y = player_y;
    m.scale = scale;
    draw_monigote(c, m, Pose::normal);
    draw_capa(c);

    // 5. The tool panel.
    if (menu == menu_colorear || colores_o_pinceles == 0)
        colorbox(*this, c);
    else
        brushbox(*this, c);

    // 6. The pen colour, the preview box and undo.
    if (menu == menu_dibujo) vista_previa(c, W, H);

    // 7. The eyedroppers read the screen as drawn so far.
    cuentagotas(c);

    // 8. The menu's buttons.
    botones_menu(c, W, H);

    // 9. The name line.
    const WidgetAssets& a = global().widget_assets.resolve(c);
    c.draw_set_font(a.fnt_buttonsL);
    c.draw_set_halign(tb::HAlign::Left);
    c.draw_set_valign(tb::VAlign::Top);
    const std::string& prefijo = g.texts.texto_idioma(global().idioma, txt::editor_name_prefix);
    // Tells whether the stored text still equals prefix plus name without joining them each frame.
    // A change of language changes the prefix and so rebuilds the line too.
    if (linea_de_.size() != prefijo.size() + namae.size() ||
        linea_de_.compare(0, prefijo.size(), prefijo) != 0 ||
        linea_de_.compare(prefijo.size(), std::string::npos, namae) != 0) {
        // Made again only when the name changes: it stays inside the panel, cut a whole
        // letter at a time, and a '#' in it stays a letter.
        linea_de_ = prefijo + namae;
        linea_nombre_ =
            std::string(prefijo) + nombre_que_cabe(c, namae, ancho_linea_nombre, prefijo);
    }
    draw_text_border(c, 20, 14, linea_nombre_, 2);

    // 10. Zoom and the hand, in every menu.
    if (draw_boton_sprite(g, c, 94, H - 80, spr_iconos_, spr_iconos_hl_, icono_zoom_mas) == 1)
        zoom_mas(*this);
    if (draw_boton_sprite(g, c, 230, H - 80, spr_iconos_, spr_iconos_hl_, icono_mano) == 1)
        activar_pan(*this);
    if (draw_boton_sprite(g, c, 366, H - 80, spr_iconos_, spr_iconos_hl_, icono_zoom_menos) == 1)
        zoom_menos(*this);

    // 11. The pan drag.
    const tb::Input& in = input();
    const bool held = in.mouse_check_button(tb::MouseButton::Left);
    // A mouse has a position even when up, so its reference point may be taken at any time. On
    // Android that waits for a touch, so a new drag starts from the finger and not from where the
    // last one ended.
    paso_pan(*this, in.mouse_x(), in.mouse_y(), held, !g.is_android() || held);

    // 12. The brush under the pointer.
    puntero_pincel(c);

    // 13. The requested dialog or text entry.
    if (crear_objeto != -1) {
        // Copied and cleared before the call, so one click creates one dialog and a request made
        // during creation is not lost.
        const int numero = crear_objeto;
        crear_objeto = -1;
        (void)crear_por_numero(g, numero, 0, 0);
    }
}

} // namespace game
