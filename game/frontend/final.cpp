/*
 * Runs the two pages through their controllers. The ending posts the stored account when created,
 * then waits on the reply, a timer and the mouse. `salir` ties these together: it stays 0 until a
 * reply is accepted, and only at 1 does a left release lead to the main menu. A refused, failed or
 * overdue report opens the same failure dialog. The credits page keeps no state and leaves on a
 * left release.
 */
#include "game/frontend/final.hpp"

#include "game/frontend/ajustes.hpp"
#include "game/frontend/comun.hpp"
#include "game/frontend/menu_principal.hpp"
#include "game/shell/dialogs/boton_base.hpp"
#include "game/shell/dialogs/catalogue.hpp"
#include "game/shell/fades.hpp"
#include "game/shell/header.hpp"
#include "game/shell/room_setup.hpp"
#include "game/shell/text_ids.hpp"
#include "game/shell/widgets_text.hpp"

namespace game {

namespace {
constexpr int alert_fin_mal = 266; // alert_fin_de_juego_end_mal

// Puts the horizontal alignment back to Left for whatever draws next; the vertical one stays at
// Top.
void texto_centrado(tb::Canvas& c, double x, double y, std::string_view t) {
    c.draw_set_halign(tb::HAlign::Center);
    c.draw_set_valign(tb::VAlign::Top);
    draw_text_border(c, x, y, t, 2);
    c.draw_set_halign(tb::HAlign::Left);
}
} // namespace

// The match is case-sensitive and includes the full stop: "Success. Bonus added" passes,
// "success." and "Success" do not.
bool informe_aceptado(std::string_view respuesta) {
    return respuesta.find("Success.") != std::string_view::npos;
}

void ending_of_the_game::on_create() {
    Game& g = game();
    Global& gl = global();
    salir = 0;
    g.audio().stop_all();
    preparar_sala_menu(*this);
    resoluciones(g);
    // Sent with whatever account is stored, none included: the service's answer decides. The
    // body carries the password, so it never goes in the clear beyond this machine: such a
    // base counts as a failed request.
    const std::string url = g.services.base_servicio_1 + ruta_informe_final;
    if (g.services.http && envio_seguro(url))
        post = g.services.http->post_form(
            url, {{"name", gl.cuenta_nombre}, {"password", gl.cuenta_password}});
    const ViewRect v = view_rect(world());
    spinner_ = world().create<loading_effect>(v.x + 64, world().room_height - 64);
    // With nothing sent there is no reply to wait for, so the alarm is set to 1 instead of 480 and
    // on_alarm opens the failure dialog almost at once.
    alarm[timer_espera] = post < 0 ? 1 : espera_frames;
}

void ending_of_the_game::abrir_fallo() {
    if (world().any<boton_base>()) return; // one failure dialog at a time
    (void)crear_dialogo(world(), alert_fin_mal, 0, 0);
}

void ending_of_the_game::on_async(const tb::AsyncEvent& e) {
    // The `post < 0` test matters when nothing was sent: an event with id -1 would otherwise match
    // the unset handle.
    if (e.kind != tb::AsyncEvent::Kind::Http || e.id != post || post < 0) return;
    // Status 0 carries the finished reply and a negative one a failed request; a positive one is
    // ignored and the wait goes on.
    if (e.status == 0) {
        if (informe_aceptado(e.result)) {
            salir = 1;
            if (auto* s = world().get(spinner_)) s->instance_destroy();
        } else {
            abrir_fallo();
        }
    } else if (e.status < 0) {
        abrir_fallo();
    }
}

void ending_of_the_game::on_alarm(int i) {
    // Acceptance does not cancel the alarm, so `salir` is checked here to keep the dialog from
    // opening after a success.
    if (i == timer_espera && salir == 0) abrir_fallo();
}

void ending_of_the_game::on_step() {
    if (salir == 1 && input().mouse_check_button_released(tb::MouseButton::Left))
        world().room_goto(rm_menu);
}

void ending_of_the_game::on_draw(tb::Canvas& c) {
    Game& g = game();
    const ViewRect v = view_rect(world());
    const double cx = v.x + v.w / 2;
    c.draw_set_font(g.font("fnt_buttonsSXL"));
    texto_centrado(c, cx, 10, texto(g, txt::ending_congratulations));
    texto_centrado(c, cx, 144, texto(g, txt::ending_login_bonus));
    texto_centrado(c, cx, world().room_height - 96, texto(g, txt::ending_tap_to_menu));
}

void ending_of_the_game::hash_state(tb::StateHasher& h) const {
    h.field("salir", salir);
}

void credits::on_create() {
    Game& g = game();
    iniciar_musica_menu(g);
    preparar_sala_menu(*this);
    resoluciones(g);
}

void credits::on_step() {
    if (input().mouse_check_button_released(tb::MouseButton::Left))
        world().room_goto(rm_configuracion);
}

void credits::on_draw(tb::Canvas& c) {
    Game& g = game();
    const ViewRect v = view_rect(world());
    const double cx = v.x + v.w / 2;
    // A fixed page, the same in both languages.
    c.draw_set_font(g.font("fnt_buttonsL"));
    texto_centrado(c, cx, 10, "CREDITS");
    c.draw_set_font(g.font("fnt_buttonsSXL"));
    texto_centrado(c, cx, 90, "TUMBOLT#a game by Tolvex#All rights reserved.");
    c.draw_set_font(g.font("fnt_buttonsL"));
    texto_centrado(c, cx, 290,
                   "made with these free fonts and libraries,#with thanks to their authors:");
    texto_centrado(c, cx, 392,
                   "Comic Neue, DejaVu Sans,#SDL2, SDL2_image, SDL2_ttf, SDL2_mixer,#libcurl, "
                   "asio, libsecret, SQLite, cpp-httplib.");
}

} // namespace game
