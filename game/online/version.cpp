/*
 * Holds the player at a version check before LAN play and gives the menu a version label. The gate
 * asks the service for the current version, and its answer leads to the role choice or leaves a
 * dialog number in crear_objeto for on_draw to open. Once the choice exists, eleccion_creada hands
 * the header and Back over to it.
 */
#include "game/online/version.hpp"

#include "game/online/pantallas_web.hpp"
#include "game/shell/dialogs/boton_base.hpp"
#include "game/shell/dialogs/message_end.hpp"
#include "game/shell/dialogs/seams.hpp"
#include "game/shell/header.hpp"
#include "game/shell/room_setup.hpp"
#include "game/shell/text_ids.hpp"

namespace game {

namespace {
// Dialogs of the catalogue the gate opens.
constexpr int alert_version_desactualizada = 240, alert_online_solo_windows = 241,
              alert_gal_sin_conex = 262;
} // namespace

// Nothing is ordered here: any reply respuesta_es does not match counts as outdated, even one
// naming a lower version.
Veredicto veredicto_version(std::string_view reply, std::string_view version_actual) {
    return respuesta_es(reply, version_actual) ? Veredicto::pasar : Veredicto::desactualizada;
}

std::string mensaje_version(const Game& g, std::string_view reply, const std::string& mensaje) {
    const std::string& v = g.global.version_actual;
    // An error text must not be shown as if it were a version, so the label stays as it was. With
    // version 1.2 and reply 1.3 the text ends in "(1.2 -> 1.3)".
    if (es_io_exception(reply) || respuesta_es(reply, v)) return mensaje;
    return ui::texto(g, txt::update) + " (" + v + " -> " + std::string(reply) + ")";
}

// ---- gate ----------------------------------------------------------------------------------

void multijugador_online_check_version::on_create() {
    resoluciones(game());
    web::fondo_menu(game());
    // "On Windows" is the desktop build, Linux included; the phone build has no LAN battles.
    if (game().is_android())
        alarm[0] = 1;
    else {
        // The spinner lasts as long as this request. The phone branch sends none and goes to its
        // dialog through the alarm.
        post.enviar(game(), endpoint::get_version);
        const web::Punto c = web::centro_vista(world());
        spinner = web::crear_spinner(game(), c.x, c.y);
    }
}

void multijugador_online_check_version::on_alarm(int i) {
    if (i == 0) crear_objeto = alert_online_solo_windows;
}

void multijugador_online_check_version::on_async(const tb::AsyncEvent& e) {
    const Respuesta r = post.leer(e);
    if (r == Respuesta::ninguna) return;
    // Removed before the outcome is examined, so it goes away on failure too.
    web::quitar_spinner(game(), spinner);
    if (r == Respuesta::fallida)
        crear_objeto = alert_gal_sin_conex;
    else if (veredicto_version(e.result, global().version_actual) == Veredicto::pasar)
        crear_eleccion();
    else
        crear_objeto = alert_version_desactualizada;
}

void multijugador_online_check_version::crear_eleccion() {
    // Set before anything is created, so from here on this object neither draws its header nor
    // answers Back.
    eleccion_creada = 1;
    if (game().hooks.crear_multijugador_online_espera)
        (void)game().hooks.crear_multijugador_online_espera(world());
    else
        world().create<eleccion_rol_provisional>(0, 0);
}

void multijugador_online_check_version::on_draw(tb::Canvas& c) {
    // The role choice draws its own header once it exists.
    if (eleccion_creada == 0) draw_header(*this, c, ui::texto(game(), txt::lan_title));
    if (crear_objeto >= 0) {
        // Cleared before use, so the dialog opens once and not on every frame.
        const int numero = crear_objeto;
        crear_objeto = -1;
        (void)crear_por_numero(game(), numero, 0, 0);
    }
}

void multijugador_online_check_version::on_user_event(int n) {
    // After the choice exists, Back is its business; without this test both objects would answer
    // it.
    if (n != ev_back || eleccion_creada != 0) return;
    web::guardar_fondo_menu(game());
    world().room_goto(room::character_list);
}

// ---- role choice stand-in ------------------------------------------------------------------

void eleccion_rol_provisional::on_draw(tb::Canvas& c) {
    draw_header(*this, c, ui::texto(game(), txt::lan_title));
}

void eleccion_rol_provisional::on_user_event(int n) {
    if (n != 15) return;
    web::guardar_fondo_menu(game());
    world().room_goto(room::character_list);
}

// ---- label ---------------------------------------------------------------------------------

void controlador_actualizaciones_vers::on_create() {
    // The object itself stays hidden; its result is the text in mensaje.
    visible = false;
    post.enviar(game(), endpoint::get_version);
    mensaje = ui::texto(game(), txt::version) + " " + global().version_actual;
}

void controlador_actualizaciones_vers::on_async(const tb::AsyncEvent& e) {
    // The current label is passed in so that it can be returned unchanged. An incomplete answer
    // leaves the plain version text.
    if (post.leer(e) == Respuesta::completa) mensaje = mensaje_version(game(), e.result, mensaje);
}

} // namespace game
