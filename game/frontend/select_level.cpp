/*
 * Lets the player pick a stage, previews it and leads on to the match or back. The choice lives in
 * the global escenario_skin, which the preview reads on each draw and the exit turns into a
 * cut-scene room. Outside a LAN battle, Start and Back only record next_menu and begin the cover;
 * the room changes when event 10 arrives. In a LAN battle Start leaves at once, without the cover.
 */
#include "game/frontend/select_level.hpp"

#include "game/characters/character_list.hpp"
#include "game/frontend/comun.hpp"
#include "game/frontend/escenas.hpp"
#include "game/shell/enlace_lan.hpp"
#include "game/shell/fades.hpp"
#include "game/shell/header.hpp"
#include "game/shell/room_setup.hpp"
#include "game/shell/widgets_buttons.hpp"

namespace game {

bool en_lan(const Global& g) {
    return g.modo_juego_nombre == "2J-Combate-Online";
}

bool etapa_abierta(const Global& g, int k) {
    // The range test comes first because k indexes the table. Stage 5 holds parte_comprada 5, so
    // it opens only when comprado_mundo_aventura[5] is 1; stages 0-4 hold -1 and skip that array.
    if (k < 0 || k >= static_cast<int>(etapas_select.size())) return false;
    const int parte = etapas_select[static_cast<std::size_t>(k)].parte_comprada;
    return parte < 0 || g.comprado_mundo_aventura[static_cast<std::size_t>(parte)] == 1;
}

void select_level::on_create() {
    Game& g = game();
    Global& gl = global();
    // The level record is cleared; "X_X" keeps the match music and player 2's folder.
    g.get_nivel(g, "X_X");
    iniciar_musica_menu(g);
    preparar_sala_menu(*this);
    resoluciones(g);
    header_title = texto(g, txt::select_map);
    // Stage 0 needs no purchase, so Start has an open stage even if no button was pressed.
    gl.escenario_skin = 0;
    trans_flag = trans_uncover;
    trans_alpha = 1;
    next_menu = destino_atras;
    miniaturas_ = g.sprite("spr_miniatura_mundos");
    candado_ = g.sprite("spr_candado_mini_lvl678");
}

void select_level::on_draw(tb::Canvas& c) {
    Game& g = game();
    Global& gl = global();
    const double w = world().room_width;

    // The preview in its dark frame.
    const double vx = vista_x(w);
    const int mw = c.sprite_get_width(miniaturas_), mh = c.sprite_get_height(miniaturas_);
    c.draw_set_color(tb::make_color_rgb(1, 9, 13));
    c.draw_roundrect_ext(vx - mw / 2.0 - 12, vista_y - mh / 2.0 - 12, vx + mw / 2.0 + 12,
                         vista_y + mh / 2.0 + 12, 12, 12, false);
    c.draw_sprite_ext(miniaturas_, gl.escenario_skin, vx, vista_y, 1, 1, 0, tb::c_white, 1);

    const double bx = boton_x(w);
    for (int k = 0; k < static_cast<int>(etapas_select.size()); ++k) {
        const std::string etiqueta = texto(g, etapas_select[static_cast<std::size_t>(k)].texto);
        const double by = boton_y(k);
        // The LAN client follows the host's choice: nothing to choose there.
        if (en_lan(gl) && gl.servidor_cliente_online == 1) {
            draw_botonSXL_const(g, c, bx, by, etiqueta, 350);
            continue;
        }
        if (!etapa_abierta(gl, k)) {
            draw_botonSXL_const(g, c, bx, by, etiqueta, 350);
            c.draw_sprite_ext(candado_, 0, bx - 175 - 22, by, 1, 1, 0, tb::c_white, 1);
            continue;
        }
        // Locked stages and the LAN client have left the loop body by now, so this line stores
        // only an open stage.
        if (draw_botonSXL(g, c, bx, by, etiqueta, 350, trans_flag) == 1) gl.escenario_skin = k;
    }

    if (draw_botonXL(g, c, vx, empezar_y, texto(g, txt::stage_start), 240, trans_flag) == 1) {
        // Set before the LAN branch, so both ways of starting get the match music.
        gl.cancion_sonando_actual = gl.cancion_por_defecto;
        if (en_lan(gl)) {
            // Straight on, without a fade, to wait for the other machine.
            world().room_goto(rm_multijugador_online_espera3);
            draw_header(*this, c, header_title);
            return;
        }
        next_menu = destino_empezar;
        trans_flag = trans_cover;
        (void)world().create<ctrl_fade_in>(0, 0);
    }

    draw_background_fade(*this, trans_flag, trans_alpha);
    draw_header(*this, c, header_title);
}

void select_level::on_user_event(int n) {
    if (n == ev_back) {
        trans_flag = trans_cover;
        next_menu = destino_atras;
        return;
    }
    if (n != ev_fin_fade) return;
    guardar_fondo_menu(*this);
    // LAN play never sets destino_empezar, because Start returned early in on_draw. Event 10 in a
    // LAN battle therefore means Back, and the link is closed before the room changes.
    if (next_menu == destino_empezar) {
        world().room_goto(get_intro(game(), global().escenario_skin));
    } else if (en_lan(global())) {
        cerrar_conexion(game());
        world().room_goto(rm_multijugador_online_espera);
    } else {
        world().room_goto(rm_character_list);
    }
}

void select_level::hash_state(tb::StateHasher& h) const {
    h.field("trans_flag", trans_flag);
    h.field("next_menu", next_menu);
}

} // namespace game
