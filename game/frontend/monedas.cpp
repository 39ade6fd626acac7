/*
 * Draws the coin total on the menus, pays out coins and runs the chest that opens once a day. On
 * entry the chest screen compares the stored date with today's; a tap then sets the date, credits
 * the whole prize and saves, all within one draw call. The alarms that follow pay nothing: they
 * release one coin object at a time, then the label with the total. Room changes wait on an alarm
 * of 10 steps, set together with a fade.
 */
#include "game/frontend/monedas.hpp"

#include <cmath>
#include <string>

#include "game/frontend/comun.hpp"
#include "game/frontend/menu_aventura.hpp"
#include "game/frontend/menu_principal.hpp"
#include "game/shell/adverts.hpp"
#include "game/shell/dialogs/seams.hpp"
#include "game/shell/fades.hpp"
#include "game/shell/header.hpp"
#include "game/shell/room_setup.hpp"
#include "game/shell/save_file.hpp"
#include "game/shell/text_ids.hpp"
#include "game/shell/widgets_buttons.hpp"
#include "game/shell/widgets_text.hpp"

namespace game {

namespace {

constexpr double depth_monedas = -400;

/// A plate with the coin icon at its left end and a text after it.
void placa_moneda(Object& self, tb::Canvas& c, tb::SpriteId moneda, double x, double y,
                  double ancho, const std::string& texto_placa) {
    // x is the centre of the plate. With x 400 and ancho 150 the left edge is 325, the icon goes
    // at 353 and the text starts at 381.
    Game& g = self.game();
    draw_botonSXL_const_left(g, c, x, y, "", ancho);
    const double izquierda = x - ancho / 2;
    c.draw_sprite_ext(moneda, 0, izquierda + 28, y, 1, 1, 0, tb::c_white, 1);
    c.draw_set_font(g.font("fnt_buttonsSXL"));
    c.draw_set_halign(tb::HAlign::Left);
    c.draw_set_valign(tb::VAlign::Middle);
    draw_text_border(c, izquierda + 56, y, texto_placa, 2);
    c.draw_set_valign(tb::VAlign::Top);
}

} // namespace

bool cofre_abierto_hoy(int fecha, int hoy) {
    // An older save kept the day of the month alone: compare that by the day until the next
    // opening stores the whole date.
    if (fecha >= 1 && fecha <= 31) return fecha == hoy % 100;
    // Whole dates must match exactly, and a stored 0 equals no real date, so the chest then counts
    // as closed. In the branch above, 20310514 % 100 gives 14, which only a stored 14 matches.
    return fecha == hoy;
}

void contador_monedas_menus::on_create() {
    depth = depth_monedas;
    moneda_ = game().sprite("spr_moneda_contador");
}

void contador_monedas_menus::on_draw(tb::Canvas& c) {
    // The counter stays hidden until the cover of whichever menu controller is present has faded
    // out completely.
    if (const auto* m = world().first<menuscreenCTRL>(); m && m->trans_alpha > 0) return;
    if (const auto* m = world().first<ctrl_menu_aventura>(); m && m->trans_alpha > 0) return;
    const ViewRect v = view_rect(world());
    const bool cofre = world().any<ctrl_menu_cofresito>();
    const double ancho = 150;
    const double y = v.y + v.h - 40 - (cofre ? 400 : 0);
    placa_moneda(*this, c, moneda_, v.x + v.w - ancho / 2 - 16, y, ancho,
                 std::to_string(global().dinero));
}

void sumador_monedas_menus::on_create() {
    depth = depth_monedas;
    moneda_ = game().sprite("spr_moneda_contador");
    // The coin is paid on creation, so each instance is worth one coin. The check in
    // crear_sumador_monedas keeps a repeated call from paying again while one exists.
    ganar_moneda(global());
}

void sumador_monedas_menus::on_draw(tb::Canvas& c) {
    const ViewRect v = view_rect(world());
    // Low enough to leave the end screen's buttons (their bottom edge is near 540) uncovered.
    placa_moneda(*this, c, moneda_, v.x + v.w / 2, v.y + v.h - 36, 300, "+1");
}

void crear_sumador_monedas(tb::World& w) {
    if (!w.any<sumador_monedas_menus>()) (void)w.create<sumador_monedas_menus>(0, 0);
}

void icono_cofre_menu_ppal::on_create() {
    icono_ = game().sprite("spr_icono_cofre");
    depth = -10;
}

void icono_cofre_menu_ppal::on_draw(tb::Canvas& c) {
    const ViewRect v = view_rect(world());
    const double w = c.sprite_get_width(icono_), h = c.sprite_get_height(icono_);
    // Worked out on each draw before the pointer test, so the test and the picture share one place
    // even if the view moves or changes width.
    x = v.x + v.w - 8 - w / 2;
    y = world().room_height - 128;
    int frame = 0;
    // Once a fade exists the icon ignores the pointer, so a second click can neither stack another
    // fade nor restart the alarm.
    if (!world().any<ctrl_fade_in>()) {
        const tb::Input& in = input();
        const double mx = in.mouse_x(), my = in.mouse_y();
        const bool dentro = mx > x - w / 2 && mx < x + w / 2 && my > y - h / 2 && my < y + h / 2;
        if (dentro) frame = 1;
        if (dentro && in.mouse_check_button_released(tb::MouseButton::Left)) {
            (void)world().create<ctrl_fade_in>(0, 0);
            alarm[timer_ir] = 10;
        }
    }
    c.draw_sprite_ext(icono_, frame, x, y, 1, 1, 0, tb::c_white, 1);
}

void icono_cofre_menu_ppal::on_alarm(int i) {
    if (i != timer_ir) return;
    ui::quitar_banner(game());
    world().room_goto(rm_menu_cofre);
}

void ctrl_menu_cofresito::on_create() {
    Game& g = game();
    iniciar_musica_menu(g);
    preparar_sala_menu(*this);
    resoluciones(g);
    header_title = texto(g, txt::chest_title);
    // Read once on entry: if midnight passes while the screen is open, a chest shown as opened
    // stays so until the screen is entered again.
    abierto = cofre_abierto_hoy(global().fecha_abierto_cofre, fecha_hoy(g)) ? 1 : 0;
    animado = premio = npremio = 0;
    const ViewRect v = view_rect(world());
    spinner_ = world().create<loading_effect>(v.x + v.w / 2, v.y + v.h / 2);
    fondo_ = g.sprite("spr_cofre_tesoroBG");
    frente_ = g.sprite("spr_cofre_tesoroFG");
    fuente_ = g.font("fnt_buttonsSXL");
}

void ctrl_menu_cofresito::on_draw(tb::Canvas& c) {
    Game& g = game();
    Global& gl = global();
    draw_header(*this, c, header_title);
    // Returning here also skips the tap test further down, so the chest cannot be opened while the
    // advert object exists. The spinner goes on the first draw without one.
    if (world().any<publicidad_intersticial>()) return; // the spinner turns alone
    if (auto* s = world().get(spinner_)) s->instance_destroy();

    const ViewRect v = view_rect(world());
    const double cx = v.x + v.w / 2, cy = world().room_height / 2.0;
    // abierto doubles as the frame number of the back picture: 0 before the tap, 1 after it.
    c.draw_sprite_ext(fondo_, abierto, cx, cy, 2, 2, 0, tb::c_white, 1);
    c.draw_sprite_ext(frente_, 0, cx, cy, 2, 2, 0, tb::c_white, 1);

    // The caption is hidden only while the coins come out (animado 1). It returns at 2, by then
    // with the text for an opened chest.
    if (animado != 1) {
        const double top = world().room_height - 112;
        c.draw_set_color(tb::c_black);
        c.draw_set_alpha(0.7);
        c.draw_rectangle(v.x, top, v.x + v.w, top + 64, false);
        c.draw_set_alpha(1);
        c.draw_set_font(fuente_);
        c.draw_set_halign(tb::HAlign::Center);
        c.draw_set_valign(tb::VAlign::Middle);
        c.draw_text_color(cx, top + 32,
                          texto(g, abierto == 0 ? txt::chest_tap : txt::chest_already_opened),
                          tb::c_white, 1);
        c.draw_set_halign(tb::HAlign::Left);
        c.draw_set_valign(tb::VAlign::Top);
    }

    const tb::Input& in = input();
    const double vcy = v.y + v.h / 2;
    if (abierto == 0 && in.mouse_check_button_released(tb::MouseButton::Left) &&
        std::abs(in.mouse_x() - cx) < 160 && std::abs(in.mouse_y() - vcy) < 160) {
        // The test above needs abierto 0, so setting it to 1 here means one visit pays at most
        // once.
        animado = 1;
        abierto = 1;
        premio = world().rng().choose({10, 15, 20});
        alarm[timer_moneda] = 10;
        gl.fecha_abierto_cofre = fecha_hoy(g);
        // The whole prize goes in with the date, in one save: leaving the screen or a crash
        // while the coins rise loses nothing.
        for (int i = 0; i < premio; ++i)
            ganar_moneda(gl);
        (void)guardar_partida(g);
    }
}

// Runs the show after the tap. With premio 10, the first coin comes 10 steps after the tap and the
// rest 16 apart, the tenth at 154. The alarm at 170 finds npremio equal to premio and sets
// timer_fin, which brings the label at 180.
void ctrl_menu_cofresito::on_alarm(int i) {
    const ViewRect v = view_rect(world());
    const double cx = v.x + v.w / 2, cy = world().room_height / 2.0;
    if (i == timer_moneda) {
        if (npremio < premio) {
            if (auto* m = world().get<moneda_sale_cofre>(
                    world().create<moneda_sale_cofre>(cx, cy + 32))) {
                // A new coin holds 0 in both fields, so they must be filled before its first draw,
                // or the chest front would be painted at the room's origin.
                m->cofre_x = cx;
                m->cofre_y = cy;
            }
            ++npremio;
            alarm[timer_moneda] = 16;
        } else {
            alarm[timer_fin] = 10;
        }
    } else if (i == timer_fin) {
        animado = 2;
        if (auto* l = world().get<sumador_monedas_menus_indef>(
                world().create<sumador_monedas_menus_indef>(0, 0)))
            l->premio = premio;
        (void)guardar_partida(game());
    } else if (i == timer_volver) {
        world().room_goto(rm_menu);
    }
}

void ctrl_menu_cofresito::on_user_event(int n) {
    if (n != ev_back) return;
    (void)world().create<ctrl_fade_in>(0, 0);
    // Leaving does not depend on animado, so Back also works while coins are still rising.
    alarm[timer_volver] = 10;
}

void ctrl_menu_cofresito::hash_state(tb::StateHasher& h) const {
    h.field("abierto", abierto);
    h.field("animado", animado);
    h.field("premio", premio);
    h.field("npremio", npremio);
}

void moneda_sale_cofre::on_create() {
    depth = -20;
    vspeed = -10;
    frente_ = game().sprite("spr_cofre_tesoroFG");
    moneda_ = game().sprite("spr_moneda_sale");
    game().play(game().sound("sfx_coin"));
}

// Opacity falls by one hundredth a step from 100, so the coin goes on its 91st step, when the
// value reaches 9. With a new coin every 16 steps, up to six are alive together.
void moneda_sale_cofre::on_step() {
    --alfa_centesimas;
    if (alfa_centesimas < 10) instance_destroy();
}

void moneda_sale_cofre::on_draw(tb::Canvas& c) {
    c.draw_sprite_ext(moneda_, 0, x, y, 2, 2, 0, tb::c_white, alfa_centesimas / 100.0);
    // The chest front is painted again over the coin, so the coin seems to rise from inside.
    c.draw_sprite_ext(frente_, 0, cofre_x, cofre_y, 2, 2, 0, tb::c_white, 1);
}

void sumador_monedas_menus_indef::on_draw(tb::Canvas& c) {
    const ViewRect v = view_rect(world());
    c.draw_set_font(game().font("fnt_ready_go"));
    c.draw_set_halign(tb::HAlign::Center);
    c.draw_set_valign(tb::VAlign::Middle);
    draw_text_border(c, v.x + v.w / 2, 160, "+" + std::to_string(premio), 4);
    c.draw_set_halign(tb::HAlign::Left);
    c.draw_set_valign(tb::VAlign::Top);
}

} // namespace game
