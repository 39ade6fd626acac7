/*
 * Checks with the service whether the stored account has the bonus, offers it, and spends it from
 * a dialog. The room object posts the account when created; a reply containing "Success." turns
 * the offer on, while a failure, another reply or the alarm leaves for the opening scene. Yes
 * stores a dialog number, which the end of the draw turns into the dialog, and that posts a
 * request of its own. Its answer decides whether Accept sets the global flag and leaves or just
 * closes the dialog.
 */
#include "game/online/bonus_vidas.hpp"

#include "game/online/pantallas_web.hpp"
#include "game/shell/dialogs/seams.hpp"
#include "game/shell/header.hpp"
#include "game/shell/room_setup.hpp"
#include "game/shell/text_ids.hpp"
#include "game/shell/widgets_buttons.hpp"
#include "game/shell/widgets_text.hpp"

namespace game {

namespace {
constexpr int codigo_a_la_intro = 38; // message_end: the part's opening scene
}

// ---- check and offer -----------------------------------------------------------------------

void ctrl_bonus_credits_lives::on_create() {
    Game& g = game();
    g.audio().stop_all();
    resoluciones(g);
    web::fondo_menu(g);
    const Global& gl = global();
    // Asked whether or not this run is logged in: the service checks the pair itself.
    if (gl.cuenta_nombre.empty()) {
        ir_a_intro();
        return;
    }
    post.enviar(g, endpoint::bonus_vidas,
                {{"name", gl.cuenta_nombre}, {"password", gl.cuenta_password}});
    const web::Punto c = web::centro_vista(world());
    spinner = web::crear_spinner(g, c.x, c.y);
    alarm[timer_limite] = 180;
}

void ctrl_bonus_credits_lives::ir_a_intro() {
    world().room_goto(web::sala_intro_parte(game()));
}

void ctrl_bonus_credits_lives::on_alarm(int i) {
    // The alarm keeps running after the reply, so at frame 180 it can fire while the question is
    // on screen; the flag test keeps it from taking the player away before an answer.
    if (i == timer_limite && mostrando_oferta == 0) ir_a_intro();
}

void ctrl_bonus_credits_lives::on_async(const tb::AsyncEvent& e) {
    const Respuesta r = post.leer(e);
    if (r == Respuesta::ninguna) return;
    if (r == Respuesta::completa && respuesta_contiene(e.result, "Success.")) {
        web::quitar_spinner(game(), spinner);
        mostrando_oferta = 1;
    } else {
        ir_a_intro();
    }
}

void ctrl_bonus_credits_lives::on_draw(tb::Canvas& c) {
    if (mostrando_oferta != 0) {
        Game& g = game();
        const web::Punto centro = web::centro_vista(world());
        const double fondo = view_rect(world()).y + view_rect(world()).h;
        c.draw_set_font(g.font("fnt_buttonsSXL"));
        c.draw_set_halign(tb::HAlign::Center);
        c.draw_set_valign(tb::VAlign::Top);
        draw_text_border(c, centro.x, 144, ui::texto(g, txt::bonus_lives_question), 3);
        if (draw_botonXL(g, c, centro.x - 100, fondo - 150, ui::texto(g, txt::yes), 100) == 1)
            crear_objeto = alert_activando_bonus_vidas::kind_info.id;
        if (draw_botonXL(g, c, centro.x + 100, fondo - 150, ui::texto(g, txt::no), 100) == 1)
            ir_a_intro();
    }
    if (crear_objeto >= 0) {
        // Clearing the number before creating the dialog makes one press open one dialog; left
        // set, it would ask for another on the next draw.
        const int numero = crear_objeto;
        crear_objeto = -1;
        (void)crear_por_numero(game(), numero, 0, 0);
    }
}

// ---- spend dialog --------------------------------------------------------------------------

void alert_activando_bonus_vidas::crear() {
    pregunta = ui::texto(game(), txt::bonus_lives_connecting);
    const Global& g = global();
    post.enviar(game(), endpoint::gastar_bonus_vidas,
                {{"user", g.cuenta_nombre}, {"pass", g.cuenta_password}});
}

void alert_activando_bonus_vidas::on_async(const tb::AsyncEvent& e) {
    const Respuesta r = post.leer(e);
    if (r == Respuesta::ninguna) return;
    activado = r == Respuesta::completa && respuesta_contiene(e.result, "GOOD") ? 1 : 0;
    pregunta = ui::texto(game(), activado != 0 ? txt::bonus_lives_active : txt::bonus_lives_error);
    option1 = ui::texto(game(), txt::accept);
    saliendo = activado != 0 ? -1 : 1;
}

void alert_activando_bonus_vidas::opcion(int k) {
    // option1 gets its text when the reply is read, so a press while the request is still out is
    // ignored.
    if (k != 1 || option1.empty()) return;
    if (activado != 0) {
        global().bonus_vidas_extra_credits = 1;
        // Set before the closing event because on_destroy reads it to pick the way out.
        numero_end = codigo_a_la_intro;
    }
    event_user(15);
}

void alert_activando_bonus_vidas::on_destroy() {
    // Code 38 leads to the opening scene; without a cut-scene plugged in the match follows.
    if (numero_end == codigo_a_la_intro && !game().hooks.get_intro) {
        // Zeroed so that the base handler does not see 38; the room change below takes its place.
        numero_end = 0;
        boton_base::on_destroy();
        world().room_goto(web::sala_intro_parte(game()));
        return;
    }
    boton_base::on_destroy();
}

} // namespace game
