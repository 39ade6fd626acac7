// The per-frame work of the match controller: the camera in its update step; in its draw step
// the countdown, the heads-up display, the clocks, the goal and lives checks, the pause keys
// and the WARNING banner. Clocks and checks live in the draw step, so they stand still while
// the controller is suspended.
//
// Sections: camera · countdown · HUD groups · clocks · goal checks · pause keys · banner
#include <array>
#include <cmath>
#include <string>

#include "game/arena/campana.hpp"
#include "game/arena/items.hpp"
#include "game/arena/rebotador.hpp"
#include "game/fight/ctrl_nivel.hpp"
#include "game/fight/fin_del_juego.hpp"
#include "game/fight/partida.hpp"
#include "game/fight/pausa.hpp"
#include "game/fight/player_model.hpp"
#include "game/fight/player_regreso.hpp"
#include "game/shell/room_setup.hpp"
#include "game/shell/widgets_draw.hpp"
#include "game/shell/widgets_text.hpp"

namespace game {

namespace {

constexpr int txt_go = 81, txt_tiempo = 82, txt_record = 83, txt_rival = 84;
constexpr int key_m = 77;

// clang-format off
/// The lap tint by |count|: 1 to 7, then white for 8 and more.
constexpr std::array<tb::Color, 8> tintes_vueltas{{
    tb::make_color_rgb(255, 0, 0),
    tb::make_color_rgb(255, 160, 64),
    tb::make_color_rgb(255, 255, 0),
    tb::make_color_rgb(0, 128, 0),
    tb::make_color_rgb(0, 255, 255),
    tb::make_color_rgb(0, 0, 255),
    tb::make_color_rgb(128, 0, 128),
    tb::make_color_rgb(255, 255, 255),
}};
// clang-format on

/// Where a side's body stands: its combatant or its ghost; counts both.
struct Lado {
    int cuantos = 0;
    double x = 0;
};
template <class P, class G> Lado lado(const tb::World& w) {
    Lado l;
    if (const auto* p = w.first<P>()) l.x = p->x;
    if (const auto* g = w.first<G>()) l.x = g->x;
    l.cuantos = w.count<P>() + w.count<G>();
    return l;
}

/// Makes the end of the match if none exists yet.
void terminar(tb::World& w) {
    if (!fin_existe(w)) w.create<fin_del_juego>(0, 0);
}

} // namespace

std::string texto_reloj(int minutos, int segundos, int milisegundos) {
    const auto dos = [](int v) { return (v < 10 ? "0" : "") + std::to_string(v); };
    return std::to_string(minutos) + ":" + dos(segundos) + ":" +
           dos(static_cast<int>(std::floor(milisegundos / 2.5)));
}

tb::Color tinte_vueltas(int cuenta) {
    const int n = std::abs(cuenta);
    return tintes_vueltas[static_cast<std::size_t>(std::clamp(n, 1, 8) - 1)];
}

void CTRL_nivel::cargar_recursos_hud() {
    const Game& g = game();
    hud_.corazon = g.sprite("spr_corazon");
    hud_.corazon_amarillo = g.sprite("spr_yellow_corazon");
    hud_.warning = g.sprite("spr_warning");
    hud_.fnt_ready_go = g.font("fnt_ready_go");
    hud_.fnt_title_menus = g.font("fnt_title_menus");
}

// ---- camera -----------------------------------------------------------------------------------

void CTRL_nivel::on_step() {
    tb::World& w = world();
    if (w.views.empty() || w.views[0].w >= 1072) return; // a wide view stays centred
    const Lado l1 = lado<player1, player1_regreso>(w);
    const Lado l2 = lado<player2, player2_regreso>(w);
    if (l1.cuantos == 1 && l2.cuantos == 1)
        punto_central = (l1.x + l2.x) / 2;
    else if (l1.cuantos + l2.cuantos == 1)
        punto_central = l1.cuantos == 1 ? l1.x : l2.x;
    tb::View& v = w.views[0];
    v.x = std::min(std::max(0.0, punto_central - v.w / 2), w.room_width - v.w);
}

// ---- draw step --------------------------------------------------------------------------------

void CTRL_nivel::on_draw(tb::Canvas& c) {
    Game& g = game();
    const Global& gl = global();
    const double H = world().room_height;
    const Vista v = vista(world());

    // 1. Countdown.
    if (ready >= 0 && ready <= 3) {
        if (tam_semaforo < 2 - 1e-9) tam_semaforo += 0.01;
        if (alf_semaforo > 1e-9) alf_semaforo -= 0.01;
        const std::string texto = ready == 0 ? texto_partida(g, txt_go) : std::to_string(ready);
        c.draw_set_font(hud_.fnt_ready_go);
        c.draw_set_halign(tb::HAlign::Center);
        c.draw_set_valign(tb::VAlign::Middle);
        c.draw_set_alpha(buen_rendimiento(g) ? std::max(0.0, alf_semaforo) : 1.0);
        draw_text_border_transf(c, v.centro(), H / 2, texto, 4, tam_semaforo, tam_semaforo, 0);
        c.draw_set_alpha(1);
        c.draw_set_halign(tb::HAlign::Left);
        c.draw_set_valign(tb::VAlign::Top);
    }

    // 2. The HUD, the clocks and the checks while the match runs.
    if (ready == -1) {
        const std::string& modo = gl.modo_juego_nombre;
        const bool aventura = modo == "Aventura";
        const bool contrarreloj = modo == "1J-Contrareloj" || modo == "2J-Contrareloj";
        if (contrarreloj)
            hud_contrarreloj(c, v);
        else if (!aventura || gl.aventura_nplayers == 2 || gl.aventura_boss != 0)
            hud_corazones(c, v);
        else
            hud_aventura(c, v);
        if (!is_lan_client(gl) && (vidas1 < 0 || vidas2 < 0)) {
            se_va_a_haber_una_finalizacion1 = 1;
            terminar(world());
        }
    }

    // 3. Pause keys, in every state of the match. Android's Back arrives only as a release of
    // Backspace, so its release frame counts as held too.
    const tb::Input& in = input();
    const bool tecla = in.keyboard_check(tb::vk_escape) || in.keyboard_check(tb::vk_backspace) ||
                       in.keyboard_check_released(tb::vk_backspace) || in.keyboard_check(key_m);
    if (tecla && !world().any<pausa>() && gl.modo_juego_nombre != "2J-Combate-Online")
        abrir_pausa(world());

    // 4. The WARNING banner.
    if (warning == 1 || warning == 2) dibujar_banner(c, v);
}

// ---- HUD groups -------------------------------------------------------------------------------

void CTRL_nivel::hud_corazones(tb::Canvas& c, const Vista& v) {
    const tb::SpriteId rojo = hud_.corazon;
    const tb::SpriteId amarillo = hud_.corazon_amarillo;
    // Side 2 at the top left, growing rightward.
    for (int i = 0; i <= maxvidas2; ++i)
        c.draw_sprite(rojo, 1, v.izq + 10 + 32 * i, 10);
    for (int i = 0; i <= vidas2; ++i)
        c.draw_sprite(rojo, 0, v.izq + 10 + 32 * i, 10);
    // Side 1 at the top right, growing leftward; the three bonus lives (lost first) in yellow.
    const bool bonus = global().bonus_vidas_extra_credits == 1;
    const auto dibujo = [&](int i) { return bonus && i > maxvidas1 - 3 ? amarillo : rojo; };
    for (int i = 0; i <= maxvidas1; ++i)
        c.draw_sprite(dibujo(i), 1, v.der() - 42 - 32 * i, 10);
    for (int i = 0; i <= vidas1; ++i)
        c.draw_sprite(dibujo(i), 0, v.der() - 42 - 32 * i, 10);
    c.draw_set_font(hud_.fnt_title_menus);
    draw_text_border(c, v.izq + 10, 42, name2, 2);
    c.draw_set_halign(tb::HAlign::Right);
    draw_text_border(c, v.der() - 10, 42, name1, 2);
    c.draw_set_halign(tb::HAlign::Left);
}

void CTRL_nivel::hud_contrarreloj(tb::Canvas& c, const Vista& v) {
    Game& g = game();
    const Global& gl = global();
    c.draw_set_font(hud_.fnt_title_menus);
    c.draw_set_halign(tb::HAlign::Right);
    draw_text_border(c, v.der() - 10, 10, name1, 2);
    c.draw_set_halign(tb::HAlign::Left);
    draw_text_border(c, v.izq + 10, 10,
                     texto_partida(g, txt_tiempo) + texto_reloj(minutos, segundos, milisegundos),
                     2);
    if (gl.modo_juego_nombre == "1J-Contrareloj")
        draw_text_border(c, v.izq + 10, 58,
                         texto_partida(g, txt_record) + texto_reloj(gl.record_CR_minutos,
                                                                    gl.record_CR_segundos,
                                                                    gl.record_CR_milisegundos),
                         2);
    else if (gl.sub_modo_juego == "2P_contrareloj_suturno")
        draw_text_border(c, v.izq + 10, 58,
                         texto_partida(g, txt_rival) + texto_reloj(mins_p2, segs_p2, mili_p2), 2);
    if (!fin_existe(world())) contar_hacia_arriba();
}

void CTRL_nivel::hud_aventura(tb::Canvas& c, const Vista& v) {
    Game& g = game();
    const Global& gl = global();
    c.draw_set_font(hud_.fnt_title_menus);
    draw_text_border(c, v.izq + 10, 10, name1, 2);
    if (gl.aventura_tiempo != 0) {
        c.draw_set_halign(tb::HAlign::Right);
        draw_text_border(
            c, v.der() - 10, 10,
            texto_partida(g, txt_tiempo) + texto_reloj(minutos, segundos, milisegundos), 2);
        c.draw_set_halign(tb::HAlign::Left);
        if (!fin_existe(world())) contar_hacia_abajo();
    }
    comprobar_objetivos(c, v);
}

// ---- clocks -----------------------------------------------------------------------------------

void CTRL_nivel::contar_hacia_arriba() {
    if (++milisegundos >= 60) {
        milisegundos = 0;
        if (++segundos >= 60) {
            segundos = 0;
            ++minutos;
        }
    }
}

void CTRL_nivel::contar_hacia_abajo() {
    milisegundos -= 1;
    if (milisegundos <= 0 && segundos > 0) {
        milisegundos = 60;
        segundos -= 1;
    }
    if (segundos <= 0 && minutos > 0) {
        segundos = 60;
        minutos -= 1;
    }
    if (minutos <= 0 && segundos <= 0 && milisegundos <= 0) {
        minutos = segundos = milisegundos = 0;
        terminar(world()); // the clock has run out
    }
}

// ---- goal checks ------------------------------------------------------------------------------

void CTRL_nivel::comprobar_objetivos(tb::Canvas& c, const Vista& v) {
    Global& gl = global();
    tb::World& w = world();
    const double H = w.room_height;
    if (gl.aventura_monedas != 0 && !w.any<coin>()) terminar(w);
    if (gl.aventura_proteger == 1 && !w.any<objeto_rebotador>()) terminar(w);
    if (gl.aventura_ojo == 1 && !w.any<eye_stare>()) terminar(w);
    if (gl.aventura_incendio == 1 && gl.aventura_cosas_quemandose == 0) terminar(w);
    if (gl.aventura_futbol == 1 && gl.aventura_goles_entrados == 0) terminar(w);
    if (gl.aventura_ladrillos == 1 && !w.any<objeto_bloque_ladrillos>()) {
        gl.aventura_flag_victoria_excepcional = 1;
        terminar(w);
    }
    if (gl.aventura_estanteria == 1 && !w.any<objeto_libro1>()) {
        gl.aventura_flag_victoria_excepcional = 1;
        terminar(w);
    }
    if (gl.aventura_tel_number == 1) {
        c.draw_set_font(hud_.fnt_ready_go);
        const double x = v.centro() - c.string_width(modelo_telefono) / 2;
        c.draw_text_color(x, 200, modelo_telefono, tb::c_black, 1);
        c.draw_text_color(x, 200, numero_telefono, tb::c_white, 1);
        // A wrong digit ends the level (a loss), the whole number too (a win).
        if (modelo_telefono.rfind(numero_telefono, 0) != 0 || numero_telefono == modelo_telefono)
            terminar(w);
    }
    const auto vueltas = [&](int cuenta) {
        if (cuenta == 0) return;
        // The tint covers the view itself, wherever it stands in the arena.
        c.draw_set_color(tinte_vueltas(cuenta));
        c.draw_set_alpha(0.3);
        c.draw_rectangle(v.izq, 0, v.der(), H, false);
        c.draw_set_alpha(1);
        c.draw_set_color(tb::c_white);
        if (std::abs(cuenta) > 7) terminar(w);
    };
    if (gl.aventura_contar_loops == 1) vueltas(nloops);
    if (gl.aventura_contar_loops == 2) vueltas(nlaaps);
}

// ---- banner -----------------------------------------------------------------------------------

void CTRL_nivel::dibujar_banner(tb::Canvas& c, const Vista& v) {
    Game& g = game();
    constexpr double pi = 3.14159265358979323846;
    const double alfa = std::abs(std::sin(time_warning * pi / 180));
    const tb::SpriteId extremo = hud_.warning;
    c.draw_sprite_ext(extremo, 0, v.izq, 200, 1, 1, 0, tb::c_white, alfa);
    c.draw_sprite_ext(extremo, 0, v.der() - 140, 200, 1, 1, 0, tb::c_white, alfa);
    // A lost surface is rebuilt instead; its middle is missing for this one frame.
    if (warning_surface_ready(g, c, warning_rectangle))
        c.draw_surface_ext(warning_rectangle, v.izq + 140, 200, 1, 1, 0, tb::c_white, alfa);
    time_warning += 2;
    if (time_warning > 180) {
        if (warning == 1) {
            time_warning = 0;
            g.play(g.sound("sfx_alert"));
        } else {
            warning = 3;
        }
    }
}

} // namespace game
