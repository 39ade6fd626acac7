/*
 * Runs a one-line text prompt over a paused screen and routes the typed text to whichever screen
 * asked for it. A table of routes is matched against the objects that exist and the login step,
 * once on opening for prompt, prefill and masking, and again on ending for delivery. Between the
 * two, each draw edits the input system's shared keyboard string, moves the fade and state forward
 * and checks for Back. Accepting copies that string and sets an alarm, which resumes the screen,
 * frees the picture and delivers the copy.
 */
#include "game/shell/text_entry.hpp"

#include <array>

#include "game/shell/dialogs/boton_base.hpp"
#include "game/shell/dialogs/message_end.hpp"
#include "game/shell/dialogs/seams.hpp"
#include "game/shell/header.hpp"
#include "game/shell/keyboard.hpp"

namespace game {

namespace {

/// One way the entry is used: the screen object that asks (and the step, for the account
/// screens), its prompt, where the band's text starts from, masking and where the text goes.
struct Ruta {
    const char* contexto;
    int paso; // -1: any step
    int prompt;
    // Null means the entry opens empty.
    std::string (*prefill)(escribir_estandar&);
    bool masked;
    void (*entrega)(escribir_estandar&, const std::string&);
};

// Null when no editor is hooked up or it offers no name, so both uses test it.
std::string* editor_namae(escribir_estandar& e) {
    return e.game().hooks.editor_namae ? e.game().hooks.editor_namae() : nullptr;
}

// Rows are not exclusive by themselves: if several match, the last one sets the prompt and
// masking, and each of them receives the text.
constexpr std::array<Ruta, 9> rutas = {{
    {"CharEditor_CTRL", -1, 47,
     [](escribir_estandar& e) {
         const std::string* n = editor_namae(e);
         return n ? *n : std::string();
     },
     false,
     [](escribir_estandar& e, const std::string& t) {
         if (std::string* n = editor_namae(e)) *n = t;
     }},
    {"galeria_online_download", -1, 48, nullptr, false,
     [](escribir_estandar& e, const std::string& t) {
         if (t.empty()) {
             crear_por_numero(e.game(), 232, 0, 0); // alert_reporte_skin_vacio: nothing is sent
         } else {
             // Stored before the alert is created, since that alert is what sends it.
             e.global().motivo_skin_reportada = t;
             crear_por_numero(e.game(), 230, 0, 0); // alert_reporte_skin_enviado sends the report
         }
     }},
    {"multijugador_online_espera", -1, 49, nullptr, false,
     [](escribir_estandar& e, const std::string& t) {
         e.global().online_ipaddress = t;
         e.world().room_goto(room::multijugador_online_espera2);
     }},
    {"buscar_usuarios_escribir", -1, 50, nullptr, false,
     [](escribir_estandar& e, const std::string& t) {
         if (e.game().hooks.buscar_usuarios_escribir_busqueda)
             if (std::string* b = e.game().hooks.buscar_usuarios_escribir_busqueda()) *b = t;
         // The search text is in place before the alarm is set, so the screen finds it when the
         // alarm fires.
         if (tb::Instance* s = ui::find_object_named(e.world(), "buscar_usuarios_escribir"))
             s->alarm[1] = 2;
     }},
    {"load_data_pre", 0, 206, nullptr, false,
     [](escribir_estandar& e, const std::string& t) { e.global().cuenta_nombre = t; }},
    {"load_data_pre", 1, 207, nullptr, true,
     [](escribir_estandar& e, const std::string& t) { e.global().cuenta_password = t; }},
    {"load_data_reg", 0, 215, [](escribir_estandar& e) { return e.global().registro_temp_user; },
     false, [](escribir_estandar& e, const std::string& t) { e.global().registro_temp_user = t; }},
    {"load_data_reg", 1, 216, [](escribir_estandar& e) { return e.global().registro_temp_pass; },
     true, [](escribir_estandar& e, const std::string& t) { e.global().registro_temp_pass = t; }},
    {"load_data_reg", 2, 217, [](escribir_estandar& e) { return e.global().registro_temp_mail; },
     false, [](escribir_estandar& e, const std::string& t) { e.global().registro_temp_mail = t; }},
}};

// Evaluated at opening and again at delivery, so the step global must not change in between, or
// the text would land in another step's field.
bool aplica(escribir_estandar& e, const Ruta& r) {
    if (!ui::find_object_named(e.world(), r.contexto)) return false;
    return r.paso < 0 || e.global().escribiendo_login_paso_aux == r.paso;
}

void quitar_almohadillas(std::string& s) {
    std::erase(s, '#');
}

} // namespace

escribir_estandar::~escribir_estandar() {
    release_fondo();
}

// Both the normal ending and the destructor come here; resetting the id makes the second call do
// nothing. The destructor covers exits that skip terminar, such as a room change.
void escribir_estandar::release_fondo() {
    if (fondo != tb::no_sprite) {
        world().canvas().sprite_delete(fondo);
        fondo = tb::no_sprite;
    }
}

// Counts characters, not bytes: "año" is four bytes in UTF-8 but shows three asterisks.
std::string escribir_estandar::get_cifrado(std::string_view text) const {
    if (cifrado == 0) return std::string(text);
    return std::string(ui::utf8_length(text), '*');
}

void escribir_estandar::on_create() {
    depth = -10000;
    std::string& buffer = input().keyboard_string;
    retrocediendo = 0;
    // The string is shared input state, so text left from earlier typing is dropped before a route
    // may prefill it.
    buffer.clear();
    mensaje = "";
    cifrado = 0;
    for (const Ruta& r : rutas) {
        if (!aplica(*this, r)) continue;
        mensaje = ui::texto(game(), r.prompt);
        if (r.prefill) buffer = r.prefill(*this);
        cifrado = r.masked ? 1 : 0;
    }
    const ui::ScreenSize s = ui::screen_size(world());
    fondo = world().canvas().sprite_create_from_screen(0, 0, static_cast<int>(s.w),
                                                       static_cast<int>(s.h), 0, 0);
    world().suspend_all_except(id());
    barrita = "";
    barrita2 = 0;
    alfa_c = 100;
    subir = 0;
    candidato = "";
    ui::quitar_banner(game());
}

void escribir_estandar::on_alarm(int i) {
    if (i == 11) terminar();
}

void escribir_estandar::terminar() {
    world().resume_all();
    release_fondo();
    // The loop below still uses this object and candidato, so destruction has to be deferred, not
    // immediate.
    instance_destroy();
    // Delivered after leaving the world, so that a dialog the delivery opens freezes the
    // resumed screen and not this entry.
    for (const Ruta& r : rutas)
        if (aplica(*this, r)) r.entrega(*this, candidato);
}

// Leaving takes two key releases on an empty line. With "a" typed, pressing Backspace empties the
// line, its release only arms retrocediendo, and the next release leaves. Any text in the buffer
// disarms it, so deleting the last character never exits by itself.
void escribir_estandar::back(std::string& buffer) {
    const std::string_view rm = world().room_name();
    if (rm != room::load_data_reg && rm != room::load_data_pre) return;
    const tb::Input& in = input();
    if (!buffer.empty()) retrocediendo = 0;
    const bool soltado =
        in.keyboard_check_released(tb::vk_escape) || in.keyboard_check_released(tb::vk_backspace);
    if (!soltado) return;
    if (retrocediendo == 0) {
        if (buffer.empty()) retrocediendo = 1;
        return;
    }
    retrocediendo = 0;
    // This way out skips terminar, so nothing is delivered.
    if (rm == room::load_data_reg || global().escribiendo_login_paso_aux == 0) {
        world().room_goto(room::configuracion);
        return;
    }
    if (global().escribiendo_login_paso_aux == 1) {
        // Back from the password to the user name: the login screen's next step is called
        // off and its first step runs again 10 frames after the entry ends.
        world().resume_all();
        if (tb::Instance* pre = ui::find_object_named(world(), "load_data_pre")) {
            pre->alarm[2] = -1;
            pre->alarm[0] = 10;
        }
        // Delivery still happens here. From editing, candidato is still "", so the step 1 route
        // empties cuenta_password.
        terminar();
    }
}

void escribir_estandar::on_draw(tb::Canvas& c) {
    tb::Input& in = input();
    std::string& buffer = in.keyboard_string;
    const ui::ScreenSize s = ui::screen_size(world());
    const double W = s.w;
    const double room_h = world().room_height;
    const bool android = game().is_android();

    // A physical Backspace edits the typed text as the system's text input does.
    if (in.keyboard_check_pressed(tb::vk_backspace)) ui::utf8_pop_back(buffer);
    // Runs on every draw before acceptance is tested, so neither typed nor prefilled text can
    // carry a '#' into candidato.
    quitar_almohadillas(buffer);

    // On the phone build, the on-screen keyboard being gone counts as acceptance; elsewhere it is
    // Enter. Requiring subir 1 makes this happen once.
    if (subir == 1 &&
        ((android && !world().any<teclado_virtual>()) || in.keyboard_check(tb::vk_enter))) {
        candidato = buffer;
        subir = 2;
        // The fade-out needs 18 draws, so the cover is opaque again before the screen resumes.
        alarm[11] = 20;
    }

    if (fondo != tb::no_sprite) c.draw_sprite(fondo, 0, 0, 0);
    c.draw_set_color(tb::c_white);
    c.draw_set_alpha(0.5);
    // Half white, then half black, leaves a quarter of the picture plus a quarter of white: a
    // channel of 0 ends near 64 and one of 255 near 128, a flat grey behind the band.
    c.draw_rectangle(0, 0, world().room_width, room_h, false);
    c.draw_set_color(tb::c_black);
    c.draw_rectangle(0, 0, world().room_width, room_h, false);
    c.draw_set_alpha(1);

    const double top = android ? 112 : room_h / 2 - 48;
    const tb::Color ink = tb::make_color_rgb(10, 10, 10);
    const tb::Color light = tb::make_color_rgb(220, 220, 220);
    c.draw_set_color(ink);
    c.draw_rectangle(48, top - 2, W - 48, top + 50, false);
    c.draw_rectangle_color(50, top, W - 50, top + 24, light, tb::c_white, false);
    c.draw_rectangle_color(50, top + 24, W - 50, top + 48, tb::c_white, light, false);

    c.draw_set_font(game().font("fnt_title_menus"));
    c.draw_set_halign(tb::HAlign::Left);
    c.draw_set_valign(tb::VAlign::Top);
    // The length limit is a width, not a character count: with W at 900 the text may take 790.
    // This cuts the shared buffer itself, so the excess is lost, not just hidden.
    while (!buffer.empty() && c.string_width(buffer) > W - 110)
        ui::utf8_pop_back(buffer);
    c.draw_set_color(ink);
    // Outside editing the accepted copy is shown: later keys do not alter it, and during the
    // fade-in it is "", so a prefill appears only once editing starts.
    if (subir == 1)
        c.draw_text(52, top + 2, get_cifrado(buffer) + barrita);
    else
        c.draw_text(52, top + 2, get_cifrado(candidato));

    parpadear_cursor(barrita, barrita2, subir == 1 && in.keyboard_check_any());

    c.draw_set_font(game().font("fnt_buttonsXL"));
    c.draw_set_halign(tb::HAlign::Center);
    c.draw_set_valign(tb::VAlign::Top);
    ui::draw_text_border(c, W / 2, top - 96, mensaje, 4);

    // Drawn last so that the opening picture covers the band too, and the band emerges as the
    // cover thins.
    if (alfa_c > 0 && fondo != tb::no_sprite)
        c.draw_sprite_ext(fondo, 0, 0, 0, 1, 1, 0, tb::c_white, alfa());

    // Each fade takes 18 frames.
    if (subir == 0) {
        alfa_c -= 5;
        if (alfa_c <= 10) {
            alfa_c = 0;
            subir = 1;
            // Must go with the change to subir 1: without a keyboard, the next draw would take its
            // absence as acceptance.
            if (android && !world().any<teclado_virtual>()) world().create<teclado_virtual>(0, 0);
        }
    } else if (subir == 2) {
        alfa_c += 5;
        if (alfa_c >= 90) {
            alfa_c = 100;
            subir = 3;
        }
    }

    back(buffer);
}

} // namespace game
