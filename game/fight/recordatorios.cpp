/*
 * Draws the hints that teach the controls: pictures over the figures, two tinted screen halves,
 * and a touch demonstration that covers the view. Timers and the end of the path only switch
 * phases, while the draw steps move the opacity and the hand. The pictures depend on flags held by
 * the level controller. The demonstration suspends the world when it starts, must resume it when
 * it goes, and notes in a global that it was watched once.
 */
#include "game/fight/recordatorios.hpp"

#include "game/characters/monigote.hpp"
#include "game/fight/ctrl_nivel.hpp"
#include "game/fight/partida.hpp"
#include "game/fight/player_model.hpp"
#include "game/fight/player_regreso.hpp"
#include "game/shell/widgets_text.hpp"

namespace game {

namespace {

constexpr tb::Color azul = tb::make_color_rgb(0, 0, 255);
constexpr tb::Color rojo = tb::make_color_rgb(255, 0, 0);
constexpr tb::Color fondo_tutorial = tb::make_color_rgb(20, 20, 20);
constexpr tb::Color piel = tb::make_color_rgb(223, 170, 123);
constexpr tb::Color camiseta = tb::make_color_rgb(205, 43, 62);
constexpr tb::Color pantalon = tb::make_color_rgb(58, 128, 172);
constexpr tb::Color zapato = tb::make_color_rgb(98, 67, 30);

// The first view's left edge and width, or the whole room without views.
struct FranjaVista {
    double x, w;
};
FranjaVista franja_vista(const tb::World& w) {
    if (!w.views.empty() && w.views[0].w > 0) return {w.views[0].x, w.views[0].w};
    return {0, static_cast<double>(w.room_width)};
}

// Fill, border and label all scale with `alfa`: at 0.5 the fill has opacity 0.05 and the other two
// 0.3. Alignment and alpha are put back at the end; the colour and font are not.
void dibujar_mitad(tb::Canvas& c, double x1, double x2, double alto, tb::Color color, double alfa,
                   double etiqueta_x, const char* etiqueta, tb::FontId fuente) {
    c.draw_set_color(color);
    c.draw_set_alpha(0.1 * alfa);
    c.draw_roundrect(x1, 0, x2, alto, false);
    c.draw_set_alpha(0.6 * alfa);
    for (int i = 0; i < 4; ++i)
        c.draw_roundrect(x1 + i, i, x2 - i, alto - i, true);
    c.draw_set_font(fuente);
    c.draw_set_halign(tb::HAlign::Center);
    c.draw_set_valign(tb::VAlign::Middle);
    c.draw_text_color(etiqueta_x, alto / 2 - 24, etiqueta, color, 0.6 * alfa);
    c.draw_set_halign(tb::HAlign::Left);
    c.draw_set_valign(tb::VAlign::Top);
    c.draw_set_alpha(1);
}

} // namespace

// ---- control pictures --------------------------------------------------------------------------

void recordatorio_controles_global::on_create() {
    depth = -150;
    sprite_ = game().sprite(game().is_android() ? "spr_recordatorio_controles_tactil"
                                                : "spr_recordatorio_controles");
}

void recordatorio_controles_global::on_draw(tb::Canvas& c) {
    tb::World& w = world();
    const CTRL_nivel* ctrl = ctrl_nivel(w);
    if (!ctrl) return;
    // A side without that figure gives a null pointer and is skipped. Combatant and ghost have
    // separate flags, so using one's controls leaves the other's picture up.
    auto sobre = [&](const tb::Instance* f, int flag, int sub) {
        if (f && flag == 0) c.draw_sprite(sprite_, sub, f->x, f->y - altura_recordatorio);
    };
    sobre(w.first<player1>(), ctrl->recordar_ctrls_P1, sub_p1);
    sobre(w.first<player2>(), ctrl->recordar_ctrls_P2, sub_p2);
    sobre(w.first<player1_regreso>(), ctrl->recordar_ctrls_P1R, sub_p1_fantasma);
    sobre(w.first<player2_regreso>(), ctrl->recordar_ctrls_P2R, sub_p2_fantasma);
}

// ---- touch halves ------------------------------------------------------------------------------

void recordatorio_controles_2J_tactil::on_create() {
    depth = -150;
    if (global().modo_juego_nombre != "2J-Combate-Offline") {
        instance_destroy();
        return;
    }
    alfa = 0;
    subir = 0;
    alarm[timer_fin] = frames_mitades;
}

void recordatorio_controles_2J_tactil::on_alarm(int i) {
    if (i == timer_fin) subir = 2;
}

void recordatorio_controles_2J_tactil::on_draw(tb::Canvas& c) {
    if (!game().is_android()) return;
    const FranjaVista v = franja_vista(world());
    const double alto = world().room_height;
    const double medio = v.x + v.w / 2;
    const tb::FontId fuente = game().font("fnt_ready_go");
    dibujar_mitad(c, v.x, medio, alto, azul, alfa, v.x + v.w / 4, "P2", fuente);
    dibujar_mitad(c, medio, v.x + v.w, alto, rojo, alfa, v.x + 3 * v.w / 4, "P1", fuente);
    if (subir == 0) {
        // Twenty draws take it from 0 to 1, well within the 300 frames before the timer starts the
        // fade-out.
        alfa += 0.05;
        if (alfa >= 1) {
            alfa = 1;
            subir = 1;
        }
    } else if (subir == 2) {
        alfa -= 0.05;
        // From 1 the opacity falls to 0.1 in 18 draws; the next value, 0.05, snaps to 0. Later
        // draws pass here too, so it is never drawn negative, and the object stays on to draw the
        // line.
        if (alfa < 0.1) alfa = 0;
        c.draw_set_color(tb::c_white);
        c.draw_set_alpha(0.4 * (1 - alfa));
        // Dashes of 80 px with 20 px gaps; the last may run past the bottom, as from 700 to 780 in
        // a room 720 high.
        for (int k = 0; k * 100 < alto; ++k)
            c.draw_line_width(medio, k * 100, medio, k * 100 + 80, 8);
        c.draw_set_alpha(1);
    }
}

void recordatorio_controles_2J_tactil::hash_state(tb::StateHasher& h) const {
    h.field("alfa", alfa.value());
    h.field("subir", subir);
}

// ---- touch tutorial ----------------------------------------------------------------------------

std::vector<tb::PathPoint> pth_tutorial() {
    // Left and a little up, then back down: about 353 px, 71 frames at 5 px a frame.
    return {{0, 0}, {-80, -30}, {-170, -45}, {-260, -30}, {-340, 0}};
}

// Defined here, where `monigote` is complete: the header only declares it, and the `unique_ptr`
// needs the full type to delete it.
sudden_movements::sudden_movements() : figura_(std::make_unique<monigote>()) {}
sudden_movements::~sudden_movements() = default;

void sudden_movements::on_create() {
    depth = -500;
    // This test has to come before the suspension, or the desktop would be left with every other
    // object halted and nothing here to resume them.
    if (!game().is_android()) {
        instance_destroy();
        return;
    }
    world().suspend_all_except(id());
    salir = 0;
    if (global().second_time_sudden_movs == 1) alarm[timer_salir] = 10;
    hand = -128;
    hand2 = -1;
    x3 = y3 = 0;
    alarm[timer_bajar] = 120;
    figura_->color_cabeza = figura_->color_manos = piel;
    figura_->color_camiseta = figura_->color_mangas = camiseta;
    figura_->color_pantalones = figura_->color_piernas = pantalon;
    figura_->color_zapatos = zapato;
    granjero_ = game().sprite("spr_granjero_deco");
    mano_ = game().sprite("spr_mano_dedo_tuto");
    fuente_xl_ = game().font("fnt_buttonsXL");
    fuente_sxl_ = game().font("fnt_buttonsSXL");
}

// The phases form a loop: after a first wait of 120 frames the hand comes down, rests 20, drags,
// rests 20, goes up and pauses 60, then comes down again. The first round takes about 345 frames.
void sudden_movements::on_alarm(int i) {
    switch (i) {
    case timer_salir:
        salir = 1;
        break;
    case timer_bajar:
        hand2 = 0;
        break;
    case timer_arrastre:
        x2 = x;
        y2 = y;
        x3 = y3 = 0;
        path_start(pth_tutorial(), 5, false);
        hand2 = 2;
        break;
    case timer_levantar:
        hand2 = 4;
        break;
    case timer_pausa:
        hand2 = 0;
        salir = 1;
        global().second_time_sudden_movs = 1;
        break;
    default:
        break;
    }
}

void sudden_movements::on_path_end() {
    hand2 = 3;
    alarm[timer_levantar] = 20;
}

void sudden_movements::on_draw(tb::Canvas& c) {
    tb::World& w = world();
    const FranjaVista v = franja_vista(w);
    const double alto = w.room_height;
    c.draw_set_color(fondo_tutorial);
    c.draw_set_alpha(1);
    c.draw_rectangle(v.x, 0, v.x + v.w, alto, false);
    // `salir` keeps an early tap from closing the tutorial. The world is resumed before this
    // object goes, since nothing else here would wake it.
    if (salir == 1 && input().mouse_check_button_released(tb::MouseButton::Left)) {
        w.resume_all();
        instance_destroy();
        return;
    }
    figura_->player_x = v.x + 300 + x3 - 64;
    figura_->player_y = alto / 2 + y3 + 100;
    figura_->scale = 1;
    draw_monigote(c, *figura_, Pose::hands_up);
    c.draw_sprite(granjero_, 0, figura_->player_x, figura_->player_y);
    // The hand moves half as far as the figure: at an `x3` of 340 it has gone 170 px.
    c.draw_sprite_ext(mano_, 0, v.x + v.w - 300 + x3 / 2 + 48, hand + y3 / 2 - 20, 2, 2, 0,
                      tb::c_white, 1);
    switch (hand2) {
    case 0:
        // From -128 the hand passes 200 after 33 draws, at 202; it then rises to -8 in 21, and
        // later rounds start from there.
        hand += 10;
        if (hand > 200) {
            hand2 = 1;
            alarm[timer_arrastre] = 20;
        }
        break;
    case 2:
        // Start minus present position turns the path round: 340 px to the left on the path gives
        // an `x3` of 340, so figure and hand go right.
        x3 = x2 - x;
        y3 = y2 - y;
        break;
    case 4:
        hand -= 10;
        if (hand < 0) {
            hand2 = 5;
            alarm[timer_pausa] = 60;
        }
        break;
    default:
        break;
    }
    const std::string& linea1 = game().texts.texto_idioma(global().idioma, 238);
    const std::string& linea2 = game().texts.texto_idioma(global().idioma, 307);
    c.draw_set_halign(tb::HAlign::Center);
    c.draw_set_valign(tb::VAlign::Top);
    c.draw_set_font(fuente_xl_);
    draw_text_border(c, v.x + v.w / 2, 64, linea1, 3);
    c.draw_set_font(fuente_sxl_);
    draw_text_border(c, v.x + v.w / 2, alto - 88, linea2, 3);
    c.draw_set_halign(tb::HAlign::Left);
}

void sudden_movements::hash_state(tb::StateHasher& h) const {
    h.field("salir", salir);
    h.field("hand", hand);
    h.field("hand2", hand2);
    h.field("x3", x3);
    h.field("y3", y3);
}

} // namespace game
