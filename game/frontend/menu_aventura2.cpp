/*
 * Shows the chosen part's levels and turns a tap on an open one into the question whether to start
 * it. Ids and labels are built once on creation from the part in Global, while crowns and locks
 * are read from the progress every frame. A tap loads the level through the get_nivel hook and
 * raises crear, which the end of the same frame's drawing turns into the dialog. The fade started
 * by Back leads to the part menu.
 */
#include "game/frontend/menu_aventura2.hpp"

#include <cmath>

#include "game/frontend/comun.hpp"
#include "game/frontend/iconos_nivel.hpp"
#include "game/frontend/menu_aventura.hpp"
#include "game/shell/dialogs/catalogue.hpp"
#include "game/shell/fades.hpp"
#include "game/shell/header.hpp"
#include "game/shell/room_setup.hpp"
#include "game/shell/widgets_buttons.hpp"

namespace game {

namespace {
constexpr int txt_campana_parte = 15, txt_nivel = 16;
constexpr int dialogo_instrucciones_nivel = 217;
} // namespace

int get_candado(const Global& g, int i) {
    const int parte = g.aventura_mundo_elegido - 1;
    if (parte < 0 || parte >= partes_campana || i < 0 || i >= levels_per_part) return 1;
    const auto& superado = g.aventura_nivel_superado[static_cast<std::size_t>(parte)];
    const unsigned requisitos = requisitos_nivel[static_cast<std::size_t>(i)];
    // Bit k stands for level index k, and each set bit needs that level passed. For i = 3 the mask
    // 0b0111 asks for indices 0, 1 and 2; a mask of 0 leaves the level open.
    for (int k = 0; k < levels_per_part; ++k)
        if ((requisitos >> k & 1U) != 0 && superado[static_cast<std::size_t>(k)] != 1) return 1;
    return 0;
}

std::string id_nivel(int parte, int i) {
    return std::to_string(parte) + "-" + std::to_string(i + 1);
}

double ctrl_menu_aventura2::decax_de(double w) {
    // At width 876 the offset is -12 and the cards span 8 to 868, with 8 px free on both sides; at
    // 1280 it is 190 and they span 210 to 1070. floor keeps the cards on whole pixels.
    return -12 + std::floor(std::abs(w - 876) / 2);
}

void ctrl_menu_aventura2::on_create() {
    Game& g = game();
    Global& gl = global();
    gl.bonus_vidas_extra_credits = 0;
    iniciar_musica_menu(g);
    preparar_sala_menu(*this);
    resoluciones(g);
    crear = 0;
    header_title = texto(g, txt_campana_parte) + std::to_string(gl.aventura_mundo_elegido);
    decax = decax_de(gl.game_width);
    for (int i = 0; i < levels_per_part; ++i) {
        ids[static_cast<std::size_t>(i)] = id_nivel(gl.aventura_mundo_elegido, i);
        etiquetas[static_cast<std::size_t>(i)] =
            texto(g, txt_nivel) + ids[static_cast<std::size_t>(i)];
    }
    trans_flag = trans_uncover;
    trans_alpha = 1;
    next_menu = 0;
    corona_ = g.sprite("spr_corona");
    candado_ = g.sprite("spr_candado");
}

void ctrl_menu_aventura2::tocar(int i) {
    Game& g = game();
    Global& gl = global();
    if (get_candado(gl, i) != 0) return;
    gl.aventura_nivel_elegido = i;
    // The level's record; it also hands the last battle's player 1 on as player 2.
    if (g.get_nivel) g.get_nivel(g, ids[static_cast<std::size_t>(i)]);
    // Must follow get_nivel, which still needs the previous player 1 to pass it on as player 2.
    gl.archivo_player1 = gl.aventura_personaje_elegido;
    crear = 1;
}

void ctrl_menu_aventura2::on_draw(tb::Canvas& c) {
    Game& g = game();
    const Global& gl = global();
    const int parte = gl.aventura_mundo_elegido;
    for (int i = 0; i < levels_per_part; ++i) {
        const double x = carta_x(i), y = carta_y(i);
        const std::string& id = ids[static_cast<std::size_t>(i)];
        c.draw_set_font(g.font("fnt_buttonsSXL"));
        // Taps count in any transition state: a card tapped while fading still asks.
        if (draw_boton_custom(g, c, x, y, x + carta_ancho, y + carta_alto,
                              etiquetas[static_cast<std::size_t>(i)]) == 1)
            tocar(i);
        // The part is checked here because this lookup indexes the progress directly; get_candado
        // makes its own check.
        if (parte >= 1 && parte <= partes_campana &&
            gl.aventura_nivel_superado[static_cast<std::size_t>(parte - 1)]
                                      [static_cast<std::size_t>(i)] == 1)
            c.draw_sprite_ext(corona_, 0, x + 20, y + 20, 1, 1, 0, tb::c_white, 1);
        draw_icono_nivel(c, figura, id, x, y);
        // Comes after the crown and the picture so that the veil dims them; the padlock follows
        // with alpha back at 1 and stays bright.
        if (get_candado(gl, i) == 1) {
            c.draw_set_color(tb::c_black);
            c.draw_set_alpha(0.5);
            c.draw_rectangle(x, y, x + carta_ancho + 15, y + carta_alto + 8, false);
            c.draw_set_alpha(1);
            c.draw_set_color(tb::c_white);
            c.draw_sprite_ext(candado_, 0, x + 108, y + 120, 1, 1, 0, tb::c_white, 1);
        }
    }
    draw_background_fade(*this, trans_flag, trans_alpha);
    draw_header(*this, c, header_title);
    if (crear == 1) {
        // Lowered as the dialog is queued, so one tap asks once.
        crear = 0;
        world().after_draw(
            [&w = world()] { (void)crear_dialogo(w, dialogo_instrucciones_nivel, 0, 0); });
    }
}

void ctrl_menu_aventura2::on_user_event(int n) {
    if (n == ev_back) {
        trans_flag = trans_cover;
        next_menu = 0;
        return;
    }
    if (n != ev_fin_fade) return;
    guardar_fondo_menu(*this);
    // The part menu then takes its row offset from remember_scroll_campaing, as saved when the
    // part was chosen.
    world().room_goto(rm_menu_aventura);
}

void ctrl_menu_aventura2::hash_state(tb::StateHasher& h) const {
    h.field("trans_flag", trans_flag);
    h.field("crear", crear);
}

} // namespace game
