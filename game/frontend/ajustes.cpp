/*
 * Runs three menu screens whose buttons are drawn and tested in one call: a button function
 * returns 1 when it is clicked, and the draw step acts on that at once. Choices go straight into
 * the global state. On the sensitivity screen the controller draws the track while a separate knob
 * object handles the dragging; they share the gain in sensibilidad_dedo_tactil and a track that
 * starts 200 pixels left of the view's centre.
 */
#include "game/frontend/ajustes.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/frontend/comun.hpp"
#include "game/frontend/menu_principal.hpp"
#include "game/shell/dialogs/catalogue.hpp"
#include "game/shell/header.hpp"
#include "game/shell/room_setup.hpp"
#include "game/shell/text_ids.hpp"
#include "game/shell/widget_assets.hpp"
#include "game/shell/widgets_buttons.hpp"
#include "game/shell/widgets_text.hpp"

namespace game {

namespace {
constexpr tb::Color pista_oscura = tb::make_color_rgb(20, 20, 20);
// Dialogs the settings screen opens, by object number.
constexpr int pregunta_musica_tres = 224, pregunta_musica_cuatro = 225, borrar_partida = 244,
              datos_de_cuenta = 246;
} // namespace

double sensibilidad_de_posicion(double px) {
    // Rounding to a whole number before dividing keeps the gain on exact hundredths: 150.4 gives
    // 150 and then 1.5, while 0 is raised to 1 (0.01) and 400 is lowered to 399 (3.99).
    const int centesimas =
        std::clamp(static_cast<int>(std::lround(px)), sensibilidad_min, sensibilidad_max);
    return centesimas / 100.0;
}

std::string texto_sensibilidad(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", s);
    std::string t = buf;
    // Stripping stops at the decimal point, so zeros of the whole part survive: "2.00" becomes
    // "2." and then "2", "1.50" becomes "1.5", and "0.01" stays as it is.
    while (!t.empty() && t.back() == '0')
        t.pop_back();
    if (!t.empty() && t.back() == '.') t.pop_back();
    return t;
}

// ---- settings screen ------------------------------------------------------------------------

void configuracion::on_create() {
    Game& g = game();
    header_title = texto(g, txt::settings_title);
    preparar_sala_menu(*this);
    resoluciones(g);
    banderas_ = g.sprite("spr_banderas");
    banderas_hl_ = g.sprite("spr_banderas_hl");
}

void configuracion::on_draw(tb::Canvas& c) {
    Game& g = game();
    Global& gl = global();
    const ViewRect v = view_rect(world());
    const double W = v.w, H = world().room_height, derecha = v.x + W - 24;
    const WidgetAssets& a = gl.widget_assets.resolve(c);
    // Vertical centre of row i, counted from 0: 132, 212, 292, 372 and 452.
    const auto fila = [](int i) { return 132.0 + 80 * i; };

    // 1. Language: the Spanish flag rightmost, the English one 128 px to its left. The flags
    // come first, so that a new language shows in every text of the frame of the click.
    const double xes = derecha - 40;
    for (int idioma = 0; idioma < 2; ++idioma) {
        const double x = idioma == 0 ? xes : xes - 128;
        if (draw_boton_sprite_scaled(g, c, x, fila(0), banderas_, banderas_hl_, idioma, 0.75) ==
            1) {
            gl.idioma = idioma;
            // The title is kept in a member, so it must be fetched again here; the row labels and
            // buttons look their text up on each draw.
            header_title = texto(g, txt::settings_title);
        }
    }
    // 2. Row labels.
    c.draw_set_font(g.font("fnt_buttonsXL"));
    c.draw_set_halign(tb::HAlign::Left);
    c.draw_set_valign(tb::VAlign::Middle);
    constexpr int etiquetas[5] = {txt::settings_language, txt::settings_campaign_character,
                                  txt::settings_account, txt::settings_battle_theme,
                                  txt::settings_credits};
    for (int i = 0; i < 5; ++i)
        draw_text_border(c, v.x + 20, fila(i), texto(g, etiquetas[i]), 3);
    c.draw_set_valign(tb::VAlign::Top);

    // 3. Campaign character.
    if (draw_botonSXL(g, c, derecha - 98, fila(1), texto(g, txt::settings_change), 196) == 1) {
        gl.modo_juego_nombre = "Aventura";
        gl.aventura_personaje_elegido.clear();
        // Stores the drifting background's offset before leaving, so that the next menu room can
        // start from it without a jump.
        guardar_fondo_menu(*this);
        world().room_goto("rm_character_list");
    }
    // 4. Account, chosen afresh every frame.
    if (gl.cuenta_conectada == 0) {
        if (draw_botonSXL(g, c, derecha - 146, fila(2), texto(g, txt::settings_login), 291) == 1)
            world().room_goto("rm_load_data_pre");
        // Placed to the left of the login button: 291 is that button's width, 24 the gap and 128
        // about half of this button's own 255.
        if (draw_botonSXL(g, c, derecha - 291 - 24 - 128, fila(2), texto(g, txt::settings_register),
                          255) == 1)
            world().room_goto("rm_load_data_reg");
    } else if (draw_botonSXL(g, c, derecha - 128, fila(2), texto(g, txt::settings_view_details),
                             256) == 1) {
        crear_objeto = datos_de_cuenta;
    }
    // 5. Battle theme: the fourth, secret theme only once unlocked.
    if (draw_botonSXL(g, c, derecha - 185, fila(3), texto(g, txt::settings_select_theme), 370) == 1)
        crear_objeto = gl.easter_egg_OV == 0 ? pregunta_musica_tres : pregunta_musica_cuatro;
    // 6. Credits.
    if (draw_botonSXL(g, c, derecha - 80, fila(4), texto(g, txt::settings_view), 160) == 1)
        world().room_goto("rm_credits");
    // 7. Erase data.
    if (draw_botonSXL(g, c, v.x + W / 2, H - 48, texto(g, txt::settings_erase_data), 0) == 1)
        crear_objeto = borrar_partida;
    // 8. Sound.
    const double xs = v.x + W - 50, ys = H - 50;
    if (draw_boton_sprite(g, c, xs, ys, a.header_icons, a.header_icons_hl,
                          gl.volumen_encendido == 1 ? icono_sound_on : icono_sound_off) == 1) {
        // The setting holds 0 or 1, so subtracting it from 1 flips it. The gain is set as well,
        // because the stored value alone would not change what is heard now.
        gl.volumen_encendido = 1 - gl.volumen_encendido;
        g.audio().set_master_gain(gl.volumen_encendido == 1 ? 1.0 : 0.0);
    }
    // 9. Full screen on the desktop, touch sensitivity on Android.
    if (g.is_android()) {
        if (draw_boton_sprite(g, c, xs - 88, ys, a.header_icons, a.header_icons_hl, icono_touch) ==
            1) {
            // The sensitivity screen goes back to whatever room is named here, so this has to be
            // set before going there.
            gl.sens_regreso = rm_configuracion;
            world().room_goto(rm_sensibilidad_tactil);
        }
    } else if (draw_boton_sprite(g, c, xs - 88, ys, a.header_icons, a.header_icons_hl,
                                 icono_fullscreen) == 1 &&
               g.services.display) {
        g.services.display->set_full_screen(!g.services.display->full_screen());
    }
    // 10. The header over the page.
    draw_header(*this, c, header_title);
    // 11. The dialog chosen this frame.
    if (crear_objeto != -1) {
        // Copied and reset first, so that one click opens one dialog. The callback takes the
        // number by value and the world by reference, and so does not depend on this object when
        // it runs after the draw.
        const int n = crear_objeto;
        crear_objeto = -1;
        world().after_draw([&w = world(), n] { (void)crear_dialogo(w, n, 0, 0); });
    }
}

void configuracion::on_user_event(int n) {
    if (n == ev_back) world().room_goto(rm_menu);
}

// ---- touch sensitivity ----------------------------------------------------------------------

double ctrl_menu_sensibilidad::extremo_izquierdo() const {
    const ViewRect v = view_rect(world());
    return v.x + v.w / 2 - 200;
}

void ctrl_menu_sensibilidad::on_create() {
    Game& g = game();
    iniciar_musica_menu(g);
    preparar_sala_menu(*this);
    resoluciones(g);
    header_title = texto(g, txt::touch_sensitivity_title);
    const ViewRect v = view_rect(world());
    // The x given here is provisional: the knob's own on_create moves it to match the current
    // gain. The y is kept and lies on the track's centre line.
    bolita_ = world().create<bolita_tactil_select>(v.x + v.w / 2, world().room_height / 2.0);
}

void ctrl_menu_sensibilidad::on_draw(tb::Canvas& c) {
    Game& g = game();
    Global& gl = global();
    const ViewRect v = view_rect(world());
    const double cx = v.x + v.w / 2, cy = world().room_height / 2.0, H = world().room_height;
    draw_header(*this, c, header_title);
    c.draw_set_font(g.font("fnt_buttonsSXL"));
    c.draw_set_halign(tb::HAlign::Center);
    c.draw_set_valign(tb::VAlign::Middle);
    draw_text_border(c, cx, 128, texto(g, txt::touch_sensitivity_question), 3);
    draw_text_border(c, cx, 224, texto_sensibilidad(gl.sensibilidad_dedo_tactil), 3);
    c.draw_set_halign(tb::HAlign::Left);
    c.draw_set_valign(tb::VAlign::Top);
    const double L = extremo_izquierdo();
    c.draw_roundrect_color_ext(L, cy - 10, L + 400, cy + 10, 10, 10, pista_oscura, pista_oscura,
                               false);
    // Inset by 2 pixels on each side, which leaves the dark bar beneath showing as a border.
    c.draw_roundrect_color_ext(L + 2, cy - 8, L + 398, cy + 8, 8, 8, tb::c_white, tb::c_white,
                               false);
    if (draw_botonSXL(g, c, cx, H - 160, texto(g, txt::touch_sensitivity_accept), 256) == 1)
        event_user(ev_back);
    if (draw_botonSXL(g, c, cx, H - 80, texto(g, txt::touch_sensitivity_default), 256) == 1) {
        // The gain and the knob are set separately and must agree: 2 is 200 hundredths, the 200
        // pixels that centrar uses. Changing this default means changing centrar too.
        gl.sensibilidad_dedo_tactil = 2;
        if (auto* b = world().get<bolita_tactil_select>(bolita_)) b->centrar();
    }
}

void ctrl_menu_sensibilidad::on_user_event(int n) {
    if (n == ev_back) world().room_goto(global().sens_regreso);
}

void bolita_tactil_select::on_create() {
    depth = -10;
    siguiendo = false;
    dibujo_ = game().sprite("spr_bolita_tactil");
    const ViewRect v = view_rect(world());
    // Must stay the same formula as extremo_izquierdo, or the knob and the drawn track would drift
    // apart.
    extremo = v.x + v.w / 2 - 200;
    // The inverse of sensibilidad_de_posicion, at 100 pixels per unit of gain: 1.5 puts the knob
    // 150 pixels from the left end.
    x = extremo + 100 * global().sensibilidad_dedo_tactil;
}

void bolita_tactil_select::centrar() {
    x = extremo + 200;
}

void bolita_tactil_select::on_step() {
    const tb::Input& in = input();
    if (in.mouse_check_button_pressed(tb::MouseButton::Left)) {
        const double r = game().canvas().sprite_get_width(dibujo_) / 2.0;
        // Uses the same clamped x as the drawing, so the press is tested against the knob where it
        // is seen. The hit area is a circle as wide as the sprite, its rim excluded.
        const double dx = in.mouse_x() - std::clamp(x, extremo, extremo + 400);
        const double dy = in.mouse_y() - y;
        if (dx * dx + dy * dy < r * r) siguiendo = true;
    }
    if (in.mouse_check_button_released(tb::MouseButton::Left)) siguiendo = false;
}

void bolita_tactil_select::on_draw(tb::Canvas& c) {
    c.draw_sprite_ext(dibujo_, 0, std::clamp(x, extremo, extremo + 400), y, 1, 1, 0, tb::c_white,
                      1);
    const double mx = input().mouse_x();
    // Past either end the knob and gain keep their last values, but following continues, so the
    // drag resumes when the pointer comes back. At 137 pixels from the left end the gain becomes
    // 1.37. The sprite is already drawn by now, so the picture trails the pointer by one draw.
    if (siguiendo && mx > extremo && mx < extremo + 400) {
        x = mx;
        global().sensibilidad_dedo_tactil = sensibilidad_de_posicion(x - extremo);
    }
}

// ---- first-run language choice --------------------------------------------------------------

void control_intro_idioma::on_create() {
    Game& g = game();
    preparar_sala_menu(*this);
    resoluciones(g);
    if (g.services.display) g.services.display->center_window();
    abierta = true;
    banderas_ = g.sprite("spr_banderas");
    banderas_hl_ = g.sprite("spr_banderas_hl");
}

void control_intro_idioma::on_draw(tb::Canvas& c) {
    Game& g = game();
    const ViewRect v = view_rect(world());
    const double cx = v.x + v.w / 2, cy = v.y + v.h / 2;
    c.draw_set_font(g.font("fnt_buttonsXL"));
    c.draw_set_halign(tb::HAlign::Center);
    c.draw_set_valign(tb::VAlign::Middle);
    // Both languages are written out because none has been chosen yet.
    draw_text_border(c, cx, 100, "Elige idioma:", 3);
    draw_text_border(c, cx, 180, "Select language:", 3);
    c.draw_set_halign(tb::HAlign::Left);
    c.draw_set_valign(tb::VAlign::Top);
    for (int idioma = 0; idioma < 2; ++idioma) {
        // Language 0 is on the left here, whereas the settings screen puts it on the right.
        const double x = idioma == 0 ? cx - 160 : cx + 160;
        // abierta is tested last so that the flags are still drawn after the choice; during the
        // 10-step wait further clicks are ignored and cannot restart the alarm.
        if (draw_boton_sprite(g, c, x, cy + 60, banderas_, banderas_hl_, idioma) == 1 && abierta) {
            global().idioma = idioma;
            abierta = false;
            alarm[timer_ir] = 10;
        }
    }
}

void control_intro_idioma::on_alarm(int i) {
    if (i == timer_ir) world().room_goto("rm_load_data");
}

} // namespace game
