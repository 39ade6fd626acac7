/*
 * Runs the row of campaign cards, from a drag or a tap to the room that opens. Each frame draws
 * the cards and judges their taps first, then steps the drag, so the tap test still sees how the
 * press behaved. A tap either starts the closing fade or picks a dialog; the room changes only
 * once ev_fin_fade arrives. The chosen part and the row's offset travel in Global, where the level
 * menu and a later return to this room read them.
 */
#include "game/frontend/menu_aventura.hpp"

#include <algorithm>
#include <cmath>

#include "game/frontend/comun.hpp"
#include "game/shell/dialogs/catalogue.hpp"
#include "game/shell/dialogs/seams.hpp"
#include "game/shell/fades.hpp"
#include "game/shell/header.hpp"
#include "game/shell/room_setup.hpp"
#include "game/shell/widgets_buttons.hpp"
#include "game/shell/widgets_text.hpp"

namespace game {

namespace {

constexpr int txt_campana = 9;
// Object numbers for crear_dialogo; sacar_mensajico_popup holds one of them until on_draw hands it
// over.
constexpr int dialogo_no_money = 264, dialogo_pay_money = 265;
constexpr tb::Color marco_oscuro = tb::make_color_rgb(1, 9, 13);
constexpr tb::Color precio_relleno = tb::make_color_rgb(216, 241, 246);
constexpr tb::Color precio_borde = tb::make_color_rgb(3, 25, 37);

// The thumbnail's box inside a card.
constexpr double miniatura_dx = 30, miniatura_dy = 150, miniatura_lado = 256;

// A negative i would wrap to a huge index, so the range has to be settled before the call.
std::size_t idx(int i) {
    return static_cast<std::size_t>(i);
}

} // namespace

// mover catches a press that moved the row, the scroll comparison an offset that differs from the
// one before the press, and the pointer distance a movement at a bound, where the row stands
// still. After a press at x 500, a release at 501 counts and one at 502 does not.
bool es_toque(int mover, double scroll, double lastscroll, int trans_flag, double mx,
              double first_mx) {
    return mover == 0 && scroll == lastscroll && trans_flag != trans_cover &&
           std::abs(mx - first_mx) < 2;
}

// lastscroll follows scroll only while the button is up, so during a press it keeps the offset
// from before it.
void ArrastreFila::paso(bool pulsado_ahora, double mx, double minimo) {
    if (!pulsado_ahora) {
        lastscroll = scroll;
        mover = 0;
        last_mx = mx;
        pulsado = 0;
        return;
    }
    if (pulsado == 0) {
        // The first frame of a press only sets the reference point; the distance from the
        // pointer's previous position must not move the row.
        first_mx = last_mx = mx;
        pulsado = 1;
        return;
    }
    // With minimo at -1800 and scroll at -1790, a move of 30 px left passes the test and gives
    // -1820; further moves left are then refused until the row has come back right.
    if (mx > last_mx && scroll < scroll_maximo) {
        scroll += mx - last_mx;
        mover = 1;
    } else if (mx < last_mx && scroll > minimo) {
        scroll -= last_mx - mx;
        mover = 1;
    }
    // Updated even when a bound refused the move, so turning back moves the row at once instead of
    // first making up the refused distance.
    last_mx = mx;
}

bool parte_abierta(const Global& g, int i) {
    // Index 0 is open and a negative one closed, which also keeps idx(i - 1) below in range.
    if (i <= 0) return i == 0;
    if (i >= partes_campana) return false;
    return g.aventura_nivel_superado[idx(i - 1)][levels_per_part - 1] == 1;
}

bool parte_en_venta(const Global& g, int i) {
    if (i < 0 || i >= partes_campana) return false;
    return coste_desbloquear_mundo[idx(i)] > 0 && g.comprado_mundo_aventura[idx(i)] != 1;
}

ToqueParte toque_parte(const Global& g, int i) {
    // Progress is asked before price: a locked part cannot be bought ahead, and an index outside
    // 0-7 ends here, so the price lookup below stays in range.
    if (!parte_abierta(g, i)) return ToqueParte::nada;
    if (!parte_en_venta(g, i)) return ToqueParte::elegir;
    // Index 5 costs 25: with 25 coins the answer is pagar, with 24 it is sin_dinero.
    return g.dinero >= coste_desbloquear_mundo[idx(i)] ? ToqueParte::pagar : ToqueParte::sin_dinero;
}

void ctrl_menu_aventura::on_create() {
    Game& g = game();
    Global& gl = global();
    iniciar_musica_menu(g);
    preparar_sala_menu(*this);
    resoluciones(g);
    header_title = texto(g, txt_campana);
    // Both offsets start equal, since es_toque refuses a tap while they differ.
    fila.scroll = fila.lastscroll = gl.remember_scroll_campaing;
    for (int i = 0; i < partes_campana; ++i) {
        namae[idx(i)] = texto(g, textos_partes[idx(i)]);
        precios[idx(i)] = std::to_string(coste_desbloquear_mundo[idx(i)]);
    }
    const double mx = pointer_state(input()).x;
    fila.first_mx = fila.last_mx = mx;
    fila.mover = fila.pulsado = 0;
    trans_flag = trans_uncover;
    trans_alpha = 1;
    next_menu = destino_atras;
    gl.modo_juego_nombre = "Aventura";
    poner_banner_abajo(g);
    sacar_mensajico_popup = -1;
    miniaturas_ = g.canvas().sprites().find("spr_miniatura_mundos");
    etiqueta_ = g.sprite("spr_etiqueta_monedas");
    candado_ = g.sprite("spr_candado");
}

void ctrl_menu_aventura::tocar(int i) {
    Global& gl = global();
    switch (toque_parte(gl, i)) {
    case ToqueParte::nada:
        return;
    case ToqueParte::elegir:
        // The part is stored counting from 1 and the skin from 0: card index 2 gives 3 and 2.
        gl.aventura_mundo_elegido = i + 1;
        gl.escenario_skin = i;
        gl.remember_scroll_campaing = fila.scroll;
        next_menu = destino_parte;
        trans_flag = trans_cover;
        return;
    case ToqueParte::pagar:
        // No coins are taken here: price and index are left in Global and the dialog is only
        // requested.
        gl.temp_alert_pm_cost = coste_desbloquear_mundo[idx(i)];
        gl.temp_alert_pm_i = i;
        sacar_mensajico_popup = dialogo_pay_money;
        return;
    case ToqueParte::sin_dinero:
        sacar_mensajico_popup = dialogo_no_money;
        return;
    }
}

void ctrl_menu_aventura::dibujar_carta(tb::Canvas& c, int i) {
    Game& g = game();
    const Global& gl = global();
    const double x1 = carta_x(i), y1 = carta_y();
    const double x2 = x1 + carta_ancho, y2 = y1 + carta_alto;
    c.draw_set_font(g.font("fnt_buttonsSXL"));
    if (draw_boton_custom(g, c, x1, y1, x2, y2, namae[idx(i)]) == 1) {
        const PointerState p = pointer_state(input());
        if (es_toque(fila.mover, fila.scroll, fila.lastscroll, trans_flag, p.x, fila.first_mx))
            tocar(i);
    }

    // The thumbnail, fitted to its box's width, in a thin dark frame.
    const double mx = x1 + miniatura_dx, my = y1 + miniatura_dy;
    // The height follows the picture's proportions up to the box's side: 512 by 256 gives 128, and
    // a picture taller than wide is held at 256. With no sprite or a zero width the full square
    // stays and nothing is divided.
    double alto = miniatura_lado;
    if (miniaturas_ != tb::no_sprite && c.sprite_get_width(miniaturas_) > 0)
        alto = std::min(miniatura_lado, miniatura_lado * c.sprite_get_height(miniaturas_) /
                                            c.sprite_get_width(miniaturas_));
    c.draw_set_color(marco_oscuro);
    c.draw_rectangle(mx - 3, my - 3, mx + miniatura_lado + 3, my + alto + 3, false);
    if (miniaturas_ != tb::no_sprite)
        c.draw_sprite_stretched(miniaturas_, i, mx, my, miniatura_lado, alto);
    c.draw_set_color(tb::c_white);

    // Reaches 15 px right of the card and 8 px below it to take in its frame, then puts alpha and
    // colour back for whatever is drawn next.
    const auto velo = [&] {
        c.draw_set_color(tb::c_black);
        c.draw_set_alpha(0.5);
        c.draw_rectangle(x1, y1, x2 + 15, y2 + 8, false);
        c.draw_set_alpha(1);
        c.draw_set_color(tb::c_white);
    };
    const double cx = mx + miniatura_lado / 2;
    const bool abierta = parte_abierta(gl, i);
    if (parte_en_venta(gl, i)) {
        // A locked part on sale gets its veil further down, over the tag; one here as well would
        // darken the card twice.
        if (abierta) velo();
        const double ty = my + alto / 4;
        c.draw_sprite_ext(etiqueta_, 0, cx, ty, 1, 1, 0, tb::c_white, 1);
        c.draw_set_font(g.font("fnt_buttonsXL"));
        // Right alignment makes 25 and 100 end at the same x on the tag.
        c.draw_set_halign(tb::HAlign::Right);
        c.draw_set_valign(tb::VAlign::Middle);
        draw_text_border_color(c, cx + 52, ty, precios[idx(i)], 4, precio_relleno, precio_borde);
        c.draw_set_halign(tb::HAlign::Left);
        c.draw_set_valign(tb::VAlign::Top);
    }
    if (i > 0 && !abierta) {
        if (buen_rendimiento(g) == 1) velo();
        c.draw_sprite_ext(candado_, 0, cx, my + alto / 2, 2, 2, 0, tb::c_white, 1);
    }
}

void ctrl_menu_aventura::on_draw(tb::Canvas& c) {
    for (int i = 0; i < partes_campana; ++i)
        dibujar_carta(c, i);
    const PointerState p = pointer_state(input());
    // Must come after the cards: on release paso clears mover and levels lastscroll with scroll,
    // which would hide a drag from es_toque.
    fila.paso(p.held, p.x, scroll_minimo(global().game_width));
    draw_background_fade(*this, trans_flag, trans_alpha);
    draw_header(*this, c, header_title);
    if (sacar_mensajico_popup >= 0) {
        // After every object has drawn: the dialog's snapshot holds the whole screen.
        world().after_draw(
            [&w = world(), d = sacar_mensajico_popup] { (void)crear_dialogo(w, d, 0, 0); });
        // The callback holds its own copy of the number, so clearing it here opens the dialog once
        // and not on every frame.
        sacar_mensajico_popup = -1;
    }
}

void ctrl_menu_aventura::on_user_event(int n) {
    Game& g = game();
    Global& gl = global();
    // Back after a part was chosen only swaps the destination, so the fade then ends in the main
    // menu.
    if (n == ev_back) {
        trans_flag = trans_cover;
        next_menu = destino_atras;
        return;
    }
    if (n != ev_fin_fade) return;
    guardar_fondo_menu(*this);
    ui::quitar_banner(g);
    if (next_menu == destino_atras) {
        // Replaces the offset that tocar may have saved, so the next entry from the main menu
        // starts at 0.
        gl.remember_scroll_campaing = 0;
        world().room_goto("rm_menu");
        return;
    }
    const int parte = gl.aventura_mundo_elegido;
    // The clamp keeps the index within 0-7: a part of 0 gives 0 and a part of 9 gives 7.
    const std::size_t k = idx(std::clamp(parte, 1, partes_campana) - 1);
    // Without the scenes (none built) the part opens on its level menu and its first visit is
    // still to come.
    if (gl.first_time_mundo_aventura[k] == 0 && g.hooks.get_intro) {
        gl.intro_niveles_combate_o_menu = 1;
        gl.first_time_mundo_aventura[k] = 1;
        world().room_goto(g.hooks.get_intro(static_cast<int>(k)));
        return;
    }
    world().room_goto(rm_menu_aventura2);
}

void ctrl_menu_aventura::hash_state(tb::StateHasher& h) const {
    h.field("scroll", fila.scroll);
    h.field("trans_flag", trans_flag);
    h.field("next_menu", next_menu);
}

} // namespace game
