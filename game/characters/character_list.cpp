/*
 * Runs the paged character grid for three rooms, told apart once at room start by the room's name.
 * Room start lists the folders and loads the records of the current page alone; the draw step then
 * paints those records and also handles the mouse, so picks, mode changes and page turns all
 * happen while drawing. Page, turn and picks live in the globals, which is why a page turn can
 * simply restart the room and have the records read again. Start and a granted Back only begin the
 * cover fade, and user event 10 then changes the room according to next_menu.
 */
#include "game/characters/character_list.hpp"

#include <system_error>

#include "game/characters/monigote.hpp"
#include "game/shell/dialogs/boton_base.hpp"
#include "game/shell/fades.hpp"
#include "game/shell/header.hpp"
#include "game/shell/room_setup.hpp"
#include "game/shell/text_ids.hpp"
#include "game/shell/widgets_buttons.hpp"

namespace game {

namespace {

// Dialog numbers for crear_por_numero. They wait in crear_objeto until the end of the draw step.
constexpr int pregunta_nuevo_personaje = 212, pregunta_editar_personaje = 213;

std::string texto(const Game& g, int id) {
    return g.texts.texto_idioma(g.global.idioma, id);
}

} // namespace

void player_select::on_create() {
    Game& g = game();
    Global& gl = global();
    iniciar_musica_menu(g);
    resoluciones(g);

    const std::string_view room = world().room_name();
    // Any room name other than the two tested here is treated as the full list.
    sala = room == rm_character_list_simple ? Sala::simple
           : room == rm_galeria_online      ? Sala::galeria
                                            : Sala::lista;
    disposicion = disposicion_lista(g.is_android(), static_cast<int>(view_rect(world()).w));
    gl.modo_1_or_2_players =
        picks_por_modo(gl.modo_juego_nombre, sala == Sala::galeria, gl.modo_1_or_2_players);

    // The backdrop resumes at the position held in the globals; event 10 stores it back there
    // before going to the main menu.
    tb::BackgroundLayer fondo;
    fondo.sprite = g.sprite("bg_menu");
    fondo.x = gl.bg_x_menu;
    fondo.y = gl.bg_y_menu;
    fondo.hspeed = fondo.vspeed = 0.5;
    world().backgrounds.assign(1, fondo);

    const std::filesystem::path players = g.paths.work / carpeta_players;
    // An existing folder is no error, and the error_code overload reports a filesystem failure
    // without throwing, so the listing below runs either way.
    std::error_code ec;
    std::filesystem::create_directories(players, ec);
    carpetas = listar_personajes(players);
    total = static_cast<int>(carpetas.size());
    ajustar_picks(gl, carpetas, disposicion.por_pagina);

    tb::Canvas& c = g.canvas();
    fnt_descriptions_ = g.font("fnt_descriptions");
    spr_recuadro_ = g.sprite("spr_recuadro_personajes");
    spr_corona_ = g.sprite("spr_corona");
    const int pagina = gl.pagina_selector_personajes;
    const int n = slots_en_pagina(total, pagina, disposicion.por_pagina);
    fichas.clear();
    fichas.reserve(static_cast<std::size_t>(n));
    nombres.clear();
    nombres.reserve(static_cast<std::size_t>(n));
    // The font must be set before the loop, because nombre_que_cabe is given the canvas to fit
    // each name to its plate, and on_draw writes the names in this same font.
    c.draw_set_font(fnt_descriptions_);
    for (int i = 0; i < n; ++i) {
        // Slot i of a page is folder pagina * por_pagina + i: with 8 slots a page, slot 3 of page
        // 2 would be folder 19.
        ficha_personaje f = load_character(
            g, carpetas[static_cast<std::size_t>(pagina * disposicion.por_pagina + i)]);
        // The name is taken before the record is moved away below. Both vectors grow by one per
        // slot, so one index serves both.
        nombres.push_back(nombre_que_cabe(c, f.nombre, 81.0 * disposicion.escala));
        fichas.push_back(std::move(f));
    }

    trans_flag = trans_uncover;
    trans_alpha = 1;
    next_menu = 0;
    // The simple room has no picking turn: with edit mode on, a click on a slot asks about editing
    // instead of choosing a player.
    if (sala == Sala::simple) gl.turno_elegir_editando = 1;
}

// The order of the tests matters. The edit flag is global and may be set whatever the room, so the
// gallery is tested first, and edit mode comes before the turn because a click then edits rather
// than picks.
int player_select::marca_puntero() const {
    const Global& gl = global();
    if (sala == Sala::galeria) return recuadro_galeria;
    if (gl.turno_elegir_editando == 1) return recuadro_editar;
    switch (gl.turno_elegir_personaje) {
    case 0:
        return recuadro_p1;
    case 1:
        return gl.modo_juego_nombre == "2J-Combate-CPU" ? recuadro_cpu : recuadro_p2;
    default:
        return recuadro_listo;
    }
}

// Requires i to be a filled slot of the current page, since the folder index is not checked;
// on_draw only passes slots below fichas.size().
void player_select::pulsar_slot(int i) {
    Global& gl = global();
    const int pagina = gl.pagina_selector_personajes;
    const std::string& id = carpetas[static_cast<std::size_t>(pagina * disposicion.por_pagina + i)];
    if (sala == Sala::galeria) {
        gl.archivo_player1 = id;
        world().room_goto("rm_galeria_online_upload");
        return;
    }
    if (gl.turno_elegir_editando == 1) {
        // The editor gets the path form as well as the bare id, while the gallery above hands on
        // the bare id alone.
        gl.archivo_editor = ruta_players(id);
        gl.archivo_editor_reduced = id;
        crear_objeto = pregunta_editar_personaje;
        return;
    }
    elegir_slot(gl, i, pagina, id);
}

// The order of the steps is the layering, and input is handled between them. A pick made in the
// slot loop comes after the pick marks, so its mark appears from the next frame, while the title
// and buttons further down already read the new turn.
void player_select::on_draw(tb::Canvas& c) {
    Game& g = game();
    Global& gl = global();
    const double W = view_rect(world()).w;
    const int pagina = gl.pagina_selector_personajes;
    const int n = static_cast<int>(fichas.size());
    const bool android = g.is_android();
    const int e = disposicion.escala;
    const bool cpu = gl.modo_juego_nombre == "2J-Combate-CPU";

    // 1. Frames and pick marks.
    for (int i = 0; i < n; ++i) {
        const CajaSlot b = caja_slot(disposicion, i);
        c.draw_sprite_ext(spr_recuadro_, recuadro_slot, b.x1, b.y1, e, e, 0, tb::c_white, 1);
    }
    // Slots outside this page's filled ones are ignored, so a stored pick can be passed without
    // checking it first.
    auto marca = [&](int slot, int frame) {
        if (slot < 0 || slot >= n) return;
        const CajaSlot b = caja_slot(disposicion, slot);
        c.draw_sprite_ext(spr_recuadro_, frame, b.x1, b.y1, e, e, 0, tb::c_white, 1);
    };
    // For a pick, x is the slot and y the page, with x at -1 meaning none. A pick on another page
    // draws no mark here.
    const bool p1 = gl.p1x != -1 && gl.p1y == pagina, p2 = gl.p2x != -1 && gl.p2y == pagina;
    if (p1) marca(gl.p1x, recuadro_p1);
    if (p2 && p1 && gl.p2x == gl.p1x) {
        // Both players picked this character: player 2's mark takes the left half (its right
        // half, badge included, mirrored), so player 1's mark and badge still show on the right.
        if (gl.p2x < n) {
            const CajaSlot b = caja_slot(disposicion, gl.p2x);
            const double half = c.sprite_get_width(spr_recuadro_) / 2.0;
            // The negative x scale draws leftwards from the slot's centre. With a frame 100 wide
            // at scale 2, half is 50: source columns 50 to 100 start at b.x1 + 100 and end at
            // b.x1.
            c.draw_sprite_part_ext(spr_recuadro_, cpu ? recuadro_cpu : recuadro_p2, half, 0, half,
                                   c.sprite_get_height(spr_recuadro_), b.x1 + half * e, b.y1, -e, e,
                                   tb::c_white, 1);
        }
    } else if (p2) {
        marca(gl.p2x, cpu ? recuadro_cpu : recuadro_p2);
    }

    // 2. The slot under the pointer.
    const tb::Input& in = input();
    const double mx = in.mouse_x(), my = in.mouse_y();
    for (int i = 0; i < n; ++i) {
        if (!caja_slot(disposicion, i).contiene(mx, my)) continue;
        // Android gets no hover mark, but a release picks the slot on both platforms.
        if (!android) marca(i, marca_puntero());
        if (in.mouse_check_button_released(tb::MouseButton::Left)) pulsar_slot(i);
        break;
    }

    // 3. Names, figures and doodles.
    c.draw_set_font(fnt_descriptions_);
    c.draw_set_halign(tb::HAlign::Center);
    c.draw_set_valign(tb::VAlign::Top);
    for (int i = 0; i < n; ++i) {
        const CajaSlot b = caja_slot(disposicion, i);
        const ficha_personaje& f = fichas[static_cast<std::size_t>(i)];
        c.draw_text_color(b.x1 + (android ? 95 : 48), b.y1 + (android ? 368 : 174),
                          nombres[static_cast<std::size_t>(i)], tb::c_black, 1);
        monigote m;
        m.set_colores(f.colores);
        m.player_x = b.x1 + (android ? 100 : 50);
        m.player_y = b.y1 + (android ? 202 : 91);
        m.scale = e;
        m.hombro_izquierdo_extra = 4.0 * e; // the left shoulder 14 x escala from the origin
        draw_monigote(c, m, Pose::normal);
        draw_garabato(c, f.garabato, m.player_x, m.player_y, e);
    }
    // The alignment stays set on the canvas, so it is put back for the text drawn after this.
    c.draw_set_halign(tb::HAlign::Left);

    // 4. The title.
    if (gl.turno_elegir_editando == 1)
        header_title = texto(g, txt::edit_character_title);
    else if (gl.turno_elegir_personaje == 0)
        header_title = texto(g, txt::select_player1);
    else if (gl.turno_elegir_personaje == 1)
        header_title = texto(g, txt::select_player2);
    else
        header_title = texto(g, txt::start_game);

    // 5. Buttons. They act whatever the fade state.
    constexpr double y = 558;
    // Drawing the button is also what tests it for a press, so the && both hides it on the first
    // page and keeps it from acting there.
    if (pagina > 0 && draw_botonXL(g, c, 45, y, "<", 70) == 1) {
        gl.pagina_selector_personajes = pagina - 1;
        world().room_restart();
    }
    if (hay_pagina_siguiente(total, pagina, disposicion.por_pagina) &&
        draw_botonXL(g, c, W - 45, y, ">", 70) == 1) {
        gl.pagina_selector_personajes = pagina + 1;
        world().room_restart();
    }
    const double cx = W / 2;
    // The gallery has no middle button, as a click on a slot already leads to the upload form.
    if (sala == Sala::galeria) {
    } else if (gl.turno_elegir_personaje == 2) {
        if (draw_botonXL(g, c, cx, y, texto(g, txt::list_start), 0) == 1) {
            // Set before the fade starts, because event 10 reads it to tell going onward from
            // going back to the main menu.
            next_menu = 1;
            trans_flag = trans_cover;
        }
    } else if (sala == Sala::simple) {
        if (draw_botonXL(g, c, cx, y, texto(g, txt::list_new), 180) == 1)
            crear_objeto = pregunta_nuevo_personaje;
    } else {
        if (draw_botonXL(g, c, cx - 105, y, texto(g, txt::list_edit), 180) == 1)
            gl.turno_elegir_editando = 1;
        if (draw_botonXL(g, c, cx + 105, y, texto(g, txt::list_new), 180) == 1)
            crear_objeto = pregunta_nuevo_personaje;
    }

    // 6. The record box of the time trials.
    if (gl.modo_juego_nombre == "1J-Contrareloj" || gl.modo_juego_nombre == "2J-Contrareloj") {
        const double rw = world().room_width;
        draw_botonSXL_const(
            g, c, rw - 151, 34,
            texto_record(gl.record_CR_minutos, gl.record_CR_segundos, gl.record_CR_milisegundos),
            235);
        c.draw_sprite(spr_corona_, 0, rw - 240, 34);
    }

    // 7. The cover fade and the header over everything.
    draw_background_fade(*this, trans_flag, trans_alpha);
    draw_header(*this, c, header_title);

    // 8. The requested dialog.
    if (crear_objeto != -1) {
        // The request is cleared before the dialog is created, so one press makes one dialog
        // rather than one per frame.
        const int numero = crear_objeto;
        crear_objeto = -1;
        (void)crear_por_numero(g, numero, 0, 0);
    }
}

// Back in the simple and gallery rooms leaves at once, without the cover fade. In the full list it
// first ends edit mode and stays; otherwise the fade to the main menu starts only when back_lista
// returns true.
void player_select::on_user_event(int n) {
    Global& gl = global();
    if (n == 15) {
        if (sala == Sala::simple) {
            world().room_goto("rm_menu");
        } else if (sala == Sala::galeria) {
            world().room_goto("rm_galeria_online_view");
        } else if (gl.turno_elegir_editando == 1) {
            gl.turno_elegir_editando = 0;
        } else if (back_lista(gl)) {
            next_menu = 0;
            trans_flag = trans_cover;
        }
    } else if (n == 10) {
        if (next_menu == 0) {
            if (!world().backgrounds.empty()) {
                gl.bg_x_menu = world().backgrounds[0].x;
                gl.bg_y_menu = world().backgrounds[0].y;
            }
            world().room_goto("rm_menu");
        } else if (gl.turno_elegir_personaje == 2) {
            // Every doodle this page loaded goes with the room; the next rooms read their
            // characters afresh.
            world().room_goto(destino_tras_elegir(gl));
        }
    }
}

} // namespace game
