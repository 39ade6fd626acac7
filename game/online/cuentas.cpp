/*
 * Logs the stored account in, collects the login and registration texts, and turns the service's
 * replies into dialogs or room changes. The two entry screens are chains of alarms: each step
 * opens a text entry and arms the next, until the last one changes room or posts the registration.
 * The login screen posts the globals those entries filled, and a numeric reply becomes the
 * player's record. Replies do not open dialogs directly; they leave a number in crear_objeto,
 * which the next draw consumes.
 */
#include "game/online/cuentas.hpp"

#include <array>
#include <string>

#include "game/online/pantallas_web.hpp"
#include "game/shell/dialogs/boton_base.hpp"
#include "game/shell/dialogs/message_end.hpp"
#include "game/shell/dialogs/seams.hpp"
#include "game/shell/room_setup.hpp"
#include "game/shell/text_entry.hpp"
#include "game/shell/text_ids.hpp"
#include "game/shell/widgets_text.hpp"

namespace game {

namespace {

// Dialogs of the catalogue these screens open.
constexpr int alert_login_good = 242, alert_login_bad = 243, alert_gal_sin_conex = 262;
// Answers a failed registration request as well as a reply that matches nothing in the table
// below.
constexpr int alert_registro_malo3 = 251;

// A known reply and the dialog that reports it. The text is compared with what the service sends
// and is not shown, so rewording or translating it would lose the match.
struct RespuestaRegistro {
    std::string_view texto;
    int dialogo;
};
// clang-format off
constexpr std::array<RespuestaRegistro, 4> respuestas_registro{{
    {"Gracias por registrarte.",            248}, // alert_registro_bueno
    {"Nombre repetido",                     249}, // alert_registro_malo1
    {"Correo repetido",                     250}, // alert_registro_malo2
    {"Datos vacíos o símbolos prohibidos.", 252}, // alert_registro_malo4
}};
// clang-format on

void crear_pedido(Game& g, int& crear_objeto) {
    // A negative number means nothing is pending. The number is cleared before the dialog is
    // created, so one request opens one dialog and not one per draw.
    if (crear_objeto < 0) return;
    const int numero = crear_objeto;
    crear_objeto = -1;
    (void)crear_por_numero(g, numero, 0, 0);
}

} // namespace

std::optional<int> leer_record(std::string_view text) {
    // Nine digits reach at most 999999999, which fits a 32-bit int, so the sum below cannot
    // overflow. Without the empty test the loop would be skipped and a blank reply would count as
    // a record of 0.
    if (text.empty() || text.size() > 9) return std::nullopt;
    int r = 0;
    for (char ch : text) {
        if (ch < '0' || ch > '9') return std::nullopt;
        r = r * 10 + (ch - '0');
    }
    return r;
}

int dialogo_registro(std::string_view reply) {
    for (const RespuestaRegistro& r : respuestas_registro)
        if (respuesta_es(reply, r.texto)) return r.dialogo;
    return alert_registro_malo3;
}

// ---- login screen --------------------------------------------------------------------------

void load_data::on_create() {
    // Logged out until a valid record arrives; a failure or a refusal leaves it that way.
    global().cuenta_conectada = 0;
    resoluciones(game());
    web::fondo_menu(game());
    alarm[timer_enviar] = 1;
    // The answer does not cancel this alarm, so on_alarm asks whether the request is still waiting
    // before it adds a spinner.
    alarm[timer_tardando] = 120;
}

void load_data::on_alarm(int i) {
    Global& g = global();
    if (i == timer_enviar) {
        if (!g.cuenta_nombre.empty()) {
            post.enviar(game(), endpoint::record,
                        {{"name", g.cuenta_nombre},
                         {"password", g.cuenta_password},
                         {"estrenar", g.acabado_de_encender != 0 ? "1" : "0"}});
        } else {
            // With no stored name nothing is posted and no reply will come, so the screen has to
            // move on from here.
            world().room_goto(g.acabado_de_encender == 0 ? room::titlescreen : room::configuracion);
        }
    } else if (i == timer_tardando && post.esperando()) {
        const web::Punto c = web::centro_vista(world());
        spinner = web::crear_spinner(game(), c.x, c.y + 112);
    }
}

void load_data::acabar_espera() {
    // Also runs when the answer came before frame 120 and no spinner was made. on_draw ties its
    // text to the spinner's existence, so both end together.
    web::quitar_spinner(game(), spinner);
}

void load_data::on_async(const tb::AsyncEvent& e) {
    const Respuesta r = post.leer(e);
    if (r == Respuesta::ninguna) return;
    acabar_espera();
    Global& g = global();
    const bool arranque = g.acabado_de_encender == 0; // the silent start-up pass
    if (r == Respuesta::fallida) {
        // The one outcome start-up reports too; its Accept goes on to the title.
        crear_objeto = alert_gal_sin_conex;
        // Returning here skips the room change at the end, which would otherwise take the start-up
        // pass to the title before the alert could be seen.
        return;
    }
    const std::string& text = e.result;
    if (respuesta_es(text, "Wrong password.") || respuesta_es(text, "Wrong username.")) {
        if (!arranque) crear_objeto = alert_login_bad;
    } else if (const std::optional<int> record = leer_record(text)) {
        // For example, 3725 frames give 1 minute, 2 seconds and 5 frames. The frames go into
        // record_CR_milisegundos, which therefore holds 0 to 59.
        const RecordPartido p = partir_record(*record);
        g.record_CR_minutos = p.minutos;
        g.record_CR_segundos = p.segundos;
        g.record_CR_milisegundos = p.frames;
        g.cuenta_conectada = 1;
        if (!arranque) crear_objeto = alert_login_good;
    } else {
        // "IOException", and any text that is not a record (an error page): not logged in.
        if (!arranque) crear_objeto = alert_gal_sin_conex;
    }
    if (arranque) world().room_goto(room::titlescreen);
}

void load_data::on_draw(tb::Canvas& c) {
    if (world().exists(spinner)) {
        const web::Punto centro = web::centro_vista(world());
        c.draw_set_font(game().font("fnt_buttonsXL"));
        c.draw_set_halign(tb::HAlign::Center);
        c.draw_set_valign(tb::VAlign::Middle);
        draw_text_border(c, centro.x, centro.y - 120, ui::texto(game(), txt::login_taking_long), 3);
    }
    crear_pedido(game(), crear_objeto);
}

// ---- login entry ---------------------------------------------------------------------------

void load_data_pre::on_create() {
    resoluciones(game());
    web::fondo_menu(game());
    alarm[0] = 10;
}

void load_data_pre::on_alarm(int i) {
    if (i == 0 || i == 1) {
        // The entry suspends this screen, so the next 10 frames count from its closing.
        global().escribiendo_login_paso_aux = i;
        world().create<escribir_estandar>(0, 0);
        // Alarm 0 asks the first text and arms 1, alarm 1 asks the second and arms 2, and alarm 2
        // changes room.
        alarm[i + 1] = 10;
    } else if (i == 2) {
        world().room_goto(room::load_data);
    }
}

// ---- registration --------------------------------------------------------------------------

void load_data_reg::on_create() {
    resoluciones(game());
    web::fondo_menu(game());
    alarm[0] = 10;
}

void load_data_reg::on_step() {
    const tb::Input& in = input();
    if (in.keyboard_check(tb::vk_escape) || in.keyboard_check(tb::vk_backspace))
        world().room_goto(room::configuracion);
}

void load_data_reg::on_alarm(int i) {
    Global& g = global();
    if (i >= 0 && i <= 2) {
        // Written before the entry is created, so the step number is in place when the entry
        // starts.
        g.escribiendo_login_paso_aux = i;
        world().create<escribir_estandar>(0, 0);
        alarm[i + 1] = 10;
    } else if (i == 3) {
        // The service checks the values; the prompts only tell which characters it takes.
        post.enviar(game(), endpoint::procesar_cuenta,
                    {{"nombre", g.registro_temp_user},
                     {"password", g.registro_temp_pass},
                     {"email", g.registro_temp_mail}});
        const web::Punto c = web::centro_vista(world());
        spinner = web::crear_spinner(game(), c.x, c.y);
    }
}

void load_data_reg::on_async(const tb::AsyncEvent& e) {
    const Respuesta r = post.leer(e);
    if (r == Respuesta::ninguna) return;
    web::quitar_spinner(game(), spinner);
    // A failed request has no reply text worth matching, so it goes straight to the fallback
    // dialog.
    crear_objeto = r == Respuesta::completa ? dialogo_registro(e.result) : alert_registro_malo3;
}

void load_data_reg::on_draw(tb::Canvas&) {
    crear_pedido(game(), crear_objeto);
}

} // namespace game
