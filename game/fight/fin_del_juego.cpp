/*
 * Ends a match: the end object clears the arena, judges the result by the game mode, then shows
 * the outcome and the buttons that lead out. Control runs from on_create through juzgar to one
 * alarm that picks confetti or the loser's overlay, while on_draw paints the text and reads the
 * buttons each frame. Campaign wins come from a table of rules over a snapshot of the level. Time
 * trials may post results first; pendientes counts the open posts and avanzar holds the exit back
 * until it reaches 0. The globals carry the sub-mode and the advert counter between the verdict,
 * the replies and the choice of exit room.
 */
#include "game/fight/fin_del_juego.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "game/arena/bola_pinchos.hpp"
#include "game/arena/campana.hpp"
#include "game/arena/items.hpp"
#include "game/arena/rebotador.hpp"
#include "game/fight/ctrl_nivel.hpp"
#include "game/fight/niveles.hpp"
#include "game/fight/partida.hpp"
#include "game/shell/adverts.hpp"
#include "game/shell/widgets_buttons.hpp"
#include "game/shell/widgets_text.hpp"

namespace game {

namespace {

constexpr int txt_ganador = 77, txt_exito = 88, txt_fracaso = 89, txt_tiempo = 90, txt_record = 91,
              txt_salir = 92, txt_enviando1 = 93, txt_enviando0 = 94, txt_reintentar = 240,
              txt_otra_vez = 249, txt_salir_lan = 250;

// ---- verdict rules ----
using Regla = bool (*)(const DatosVeredicto&);
// One row of the win table. The lambdas capture nothing, so they convert to plain function
// pointers and the table can be constexpr. The number is stored apart from the array position:
// index 0 holds row 1, which leaves 0 free to mean a loss. Rows 12 and 13 ignore the sign of their
// count, so 8 and -8 win but 7 does not.
struct FilaVictoria {
    int fila;
    Regla gana;
};

bool reloj_a_cero(const DatosVeredicto& d) {
    return d.segundos == 0 && d.milisegundos == 0;
}
// Having 0 lives left still counts as alive; the player is out only below 0. Rows 5, 6 and 11 to
// 14 do not ask for this, so they can hold even when the player has run out of lives.
bool vivo(const DatosVeredicto& d) {
    return d.vidas1 >= 0;
}
// Shared condition of rows 7 to 10. It depends on a flag raised during play, so that flag must
// still be set when the table is read.
bool especial(const DatosVeredicto& d) {
    return vivo(d) && d.nivel->aventura_flag_victoria_excepcional == 1;
}

// clang-format off
constexpr std::array<FilaVictoria, 17> tabla_victoria{{
    {1,  [](const DatosVeredicto& d) { return d.nivel->aventura_monedas != 0 && vivo(d) && d.monedas_restantes == 0; }},
    {2,  [](const DatosVeredicto& d) { return d.nivel->aventura_proteger != 0 && vivo(d) && reloj_a_cero(d); }},
    {3,  [](const DatosVeredicto& d) { return d.nivel->aventura_nplayers == 2 && d.vidas2 < 0 && vivo(d); }},
    {4,  [](const DatosVeredicto& d) { return d.nivel->aventura_reglas_tiempo == "Bueno" && reloj_a_cero(d) && vivo(d); }},
    {5,  [](const DatosVeredicto& d) { return d.nivel->aventura_incendio == 1 && d.nivel->aventura_cosas_quemandose == 0; }},
    {6,  [](const DatosVeredicto& d) { return d.nivel->aventura_futbol == 1 && d.nivel->aventura_goles_entrados == 0; }},
    {7,  [](const DatosVeredicto& d) { return d.nivel->aventura_ladrillos == 1 && especial(d); }},
    {8,  [](const DatosVeredicto& d) { return d.nivel->aventura_estanteria == 1 && especial(d); }},
    {9,  [](const DatosVeredicto& d) { return d.nivel->aventura_jaulas == 1 && especial(d); }},
    {10, [](const DatosVeredicto& d) { return d.nivel->aventura_ojo == 1 && especial(d); }},
    {11, [](const DatosVeredicto& d) { return d.nivel->aventura_tel_number == 1 && d.numero_telefono == d.modelo_telefono; }},
    {12, [](const DatosVeredicto& d) { return d.nivel->aventura_contar_loops == 1 && std::abs(d.nloops) > 7; }},
    {13, [](const DatosVeredicto& d) { return d.nivel->aventura_contar_loops == 2 && std::abs(d.nlaaps) > 7; }},
    {14, [](const DatosVeredicto& d) { return d.nivel->aventura_boss != 0 && d.vidas2 < 0; }},
    {15, [](const DatosVeredicto& d) { return d.nivel->aventura_separar != 0 && d.flag_separar == 1 && vivo(d); }},
    {16, [](const DatosVeredicto& d) { return d.nivel->aventura_crear_maletas_inflamables == 1 && vivo(d) && d.flag_fail_maletines_inflamables == 0; }},
    {17, [](const DatosVeredicto& d) { return d.nivel->aventura_exprimidor == 1 && d.flag_zumo_exprimido_a_tope == 1 && vivo(d); }},
}};
// clang-format on

/// A reply with every CR and LF removed (the challenge posts' replies may end in line breaks).
std::string sin_saltos(std::string s) {
    // The string was taken by value, so the event's own text is left alone. "Correcto\r\n" becomes
    // "Correcto" and can then be compared exactly.
    std::erase_if(s, [](char ch) { return ch == '\r' || ch == '\n'; });
    return s;
}

} // namespace

// Tries the rows from top to bottom and stops at the first that holds, so an earlier row hides a
// later one. The order therefore matters to a caller that looks for a particular row, such as
// fila_boss, though not to one that only asks whether the match was won.
int fila_victoria(const DatosVeredicto& d) {
    // The rules read the level record without testing it, so a missing one has to be caught here;
    // it counts as a loss.
    if (!d.nivel) return 0;
    for (const FilaVictoria& f : tabla_victoria)
        if (f.gana(d)) return f.fila;
    return 0;
}

// Call this once per exit, when the button is pressed, and not to preview the target: it changes
// the globals it decides by. With contador_muertes at 3 a campaign exit first gives the advert
// room and zeroes the counter, and a second call would give rm_menu_aventura2.
std::string_view salida_fin(Global& g, int aventura_win) {
    // on_async sets this sub-mode once a challenge answer is accepted. It is tested before the
    // game mode, because the 2J-Contrareloj rule below would otherwise send the player to the
    // challenge list.
    if (g.sub_modo_juego == "12P_contrarreloj_results") {
        g.sub_modo_juego.clear();
        g.poder_borrar_reto = 0;
        return "rm_reto_resultado";
    }
    if (g.modo_juego_nombre == "Aventura") {
        // Winning boss 8 takes precedence over the advert break, and contador_muertes keeps its
        // value on this path.
        if (g.aventura_boss == 8 && aventura_win == 1) return "rm_final_del_juego";
        if (g.contador_muertes >= 3) {
            g.contador_muertes = 0;
            return "rm_menu_aventura_adv";
        }
        return "rm_menu_aventura2";
    }
    if (g.modo_juego_nombre == "2J-Contrareloj") return "rm_lista_retos";
    return "rm_menu";
}

// ---- fin_del_juego ----------------------------------------------------------------------------

bool fin_del_juego::separar_bien_colocados() const {
    // Any single misplaced prop makes the answer false, and an arena without such props counts as
    // well sorted. With a room 800 wide the middle is 400: an alternate prop at 401 fails, one at
    // 400 passes.
    const double mitad = world().room_width / 2.0;
    // The separate levels' props: the alternate look (rubies, lemons) belongs in the left half,
    // the ordinary one (diamonds, oranges) in the right; a prop exactly on the middle is well
    // placed. The look is told by the prop's colour flag, not by its loaded picture.
    bool bien = true;
    world().each<objeto_rebotador>([&](objeto_rebotador& p) {
        if (p.kind() != objeto_rebotador::kind_info.id) return; // bombs, crates, campaign props
        if (p.alt_color == 1 && p.x > mitad) bien = false;
        if (p.alt_color == 0 && p.x < mitad) bien = false;
    });
    return bien;
}

void fin_del_juego::on_create() {
    Game& g = game();
    Global& gl = global();
    tb::World& w = world();
    depth = -400;
    // 1 to 4. The bonus lives are spent, one more ended match, the music stops.
    gl.bonus_vidas_extra_credits = 0;
    // salida_fin compares this with 3 to decide whether a campaign exit goes through the advert
    // room.
    gl.contador_muertes += 1;
    vict = 0;
    nuevo_record = 0;
    const std::string_view musica = cancion(gl.cancion_sonando_actual);
    // An empty name means there is no song to look up, so nothing is stopped.
    if (!musica.empty()) g.audio().stop(g.sound(musica));
    // 5. The sorting rule, before the props go.
    if (gl.modo_juego_nombre == "Aventura" && gl.aventura_separar != 0)
        flag_separar = separar_bien_colocados() ? 1 : 0;
    // 6. The arena empties: every prop, then the spike balls, then the items.
    w.destroy_all<objeto_rebotador>();
    w.destroy_all<objeto_bola_pinchos>();
    w.destroy_all<item_powerup1>();
    w.destroy_all<item_powerup2>();
    // 7. No more spawns or WARNINGs.
    CTRL_nivel* ctrl = ctrl_nivel(w);
    if (ctrl) {
        // An alarm of -1 is off. Left running, these timers could refill the arena that was just
        // emptied.
        ctrl->alarm[CTRL_nivel::timer_azar] = -1;
        ctrl->alarm[CTRL_nivel::timer_caja] = -1;
        ctrl->alarm[CTRL_nivel::timer_warning] = -1;
    }
    // 8. Only the first end of a match judges it.
    if (gl.fin_de_juego != 0) {
        // The first end object owns the result screen. Without the return this one would go on to
        // copy the lives, judge the match again and send its posts a second time.
        instance_destroy();
        return;
    }
    gl.fin_de_juego = 1;
    avanzar = 0;
    if (ctrl) {
        // Copied so that the verdict, the effects and the drawing all work from the same final
        // values. Without a controller the lives stay 0 and the names empty.
        vidas1 = ctrl->vidas1;
        vidas2 = ctrl->vidas2;
        name1 = ctrl->name1;
        name2 = ctrl->name2;
    }
    if (gl.aventura_oscuridad == 1) w.destroy_all<control_oscuridadTOTAL>();
    // Must follow the copy of the lives above, since the verdict reads this object's vidas1 and
    // vidas2.
    juzgar();
    alarm[timer_efecto] = 1;
    scale_f = 4;
    alfa_f = 0;
    angle_f = 90;
}

// Picks the verdict by game mode. Combat and campaign have no reply to wait for and set avanzar to
// 2 at once; time trials leave it at 0 while a post is open.
void fin_del_juego::juzgar() {
    Global& gl = global();
    const std::string& modo = gl.modo_juego_nombre;
    if (modo == "2J-Combate-Offline" || modo == "2J-Combate-CPU" || modo == "2J-Combate-Online") {
        avanzar = 2;
        if (modo == "2J-Combate-CPU" && gl.hard_extra_mode == 1 && vidas1 > vidas2)
            gl.easter_egg_hard_mode_cpu = 1;
        // The exit buttons stay hidden while this advert object exists. Online matches skip it,
        // and their buttons do not check for one.
        if (modo != "2J-Combate-Online") world().create<publicidad_intersticial>(0, 0);
    } else if (modo == "Aventura") {
        juzgar_aventura();
    } else if (modo == "1J-Contrareloj" || modo == "2J-Contrareloj") {
        juzgar_contrarreloj();
    } else {
        avanzar = 2; // not a match mode: nothing to judge, only the way out
    }
}

void fin_del_juego::juzgar_aventura() {
    Global& gl = global();
    avanzar = 2;
    // The clock, phone and loop values are copied only here, for the campaign rules; without a
    // controller they keep their defaults.
    if (const CTRL_nivel* ctrl = ctrl_nivel(world())) {
        minutos = ctrl->minutos;
        segundos = ctrl->segundos;
        milisegundos = ctrl->milisegundos;
        modelo_telefono = ctrl->modelo_telefono;
        numero_telefono = ctrl->numero_telefono;
        nloops = ctrl->nloops;
        nlaaps = ctrl->nlaaps;
    }
    DatosVeredicto d;
    d.nivel = &gl.registro_nivel();
    d.vidas1 = vidas1;
    d.vidas2 = vidas2;
    d.segundos = segundos;
    d.milisegundos = milisegundos;
    // The two phone fields of the snapshot are views into this object's own strings, so the
    // snapshot must not outlive the object or a change to them.
    d.numero_telefono = numero_telefono;
    d.modelo_telefono = modelo_telefono;
    d.nloops = nloops;
    d.nlaaps = nlaaps;
    d.flag_separar = flag_separar;
    d.monedas_restantes = world().count<coin>();
    d.flag_fail_maletines_inflamables = gl.flag_fail_maletines_inflamables;
    d.flag_zumo_exprimido_a_tope = gl.flag_zumo_exprimido_a_tope;
    const int fila = fila_victoria(d);
    aventura_win = fila != 0 ? 1 : 0;
    // 10 is above the limit of 3 in salida_fin, so leaving after a boss win goes through the
    // advert room, except after boss 8, which leads to the ending.
    if (fila == fila_boss) gl.contador_muertes = 10;
    // Cleared only after the table has been read, because rows 7 to 10 depend on a flag of this
    // name; clearing it first would turn those wins into losses.
    gl.aventura_flag_victoria_excepcional = 0;
    // The world number starts at 1 and the level number at 0, so only the world is shifted to
    // index the progress table.
    const int parte = gl.aventura_mundo_elegido - 1, nivel = gl.aventura_nivel_elegido;
    // The order of the tests matters: row 0 is measured only once parte is known to be in range,
    // which proves that the table has at least one row.
    if (aventura_win == 1 && parte >= 0 &&
        parte < static_cast<int>(gl.aventura_nivel_superado.size()) && nivel >= 0 &&
        nivel < static_cast<int>(gl.aventura_nivel_superado[0].size()))
        gl.aventura_nivel_superado[static_cast<std::size_t>(parte)]
                                  [static_cast<std::size_t>(nivel)] = 1;
}

void fin_del_juego::juzgar_contrarreloj() {
    Game& g = game();
    Global& gl = global();
    g.play(g.sound("snd_fin_contrarreloj"));
    if (const CTRL_nivel* ctrl = ctrl_nivel(world())) {
        minutos = ctrl->minutos;
        segundos = ctrl->segundos;
        milisegundos = ctrl->milisegundos;
    }
    // Time is counted in sixtieths of a second: milisegundos holds frames, not thousandths. 1
    // minute, 2 seconds and 30 frames give 3600 + 120 + 30 = 3750.
    totalAhora = minutos * 3600LL + segundos * 60LL + milisegundos;
    // Built with the same weights as totalAhora so the two compare directly. A longer run is the
    // better one, and equalling the record does not count as beating it.
    const long long record =
        gl.record_CR_minutos * 3600LL + gl.record_CR_segundos * 60LL + gl.record_CR_milisegundos;
    const std::string tiempo = std::to_string(totalAhora);
    // The record stays pending until the service confirms it (see on_async).
    if (totalAhora > record && gl.cuenta_conectada == 1) {
        nuevo_record = 1;
        post = enviar(
            ruta_record,
            {{"name", gl.cuenta_nombre}, {"password", gl.cuenta_password}, {"record", tiempo}});
        if (post == 0) nuevo_record = 0; // no network: nothing is awaited
    }
    // The challenge posts carry the account too, so the service can check the sender.
    if (gl.sub_modo_juego == "2P_contrareloj_tuturno") {
        post2 = enviar(ruta_tuturno, {{"id", gl.id_reto_elegido},
                                      {"record", tiempo},
                                      {"user", gl.cuenta_nombre},
                                      {"pass", gl.cuenta_password}});
    } else if (gl.sub_modo_juego == "2P_contrareloj_suturno") {
        // Kept whether or not the post gets through, since it is stored before the request is
        // sent.
        gl.reto_puntos_J2_comparar = static_cast<double>(totalAhora);
        post2 = enviar(ruta_suturno, {{"id", gl.id_reto_elegido},
                                      {"record", tiempo},
                                      {"user", gl.cuenta_nombre},
                                      {"pass", gl.cuenta_password}});
    }
    // With nothing to wait for, the buttons come at once.
    if (pendientes == 0) avanzar = 2;
}

// Sends one form and returns its request number, which on_async later matches against post or
// post2. Each counted post needs one call to respuesta_final, or the exit button would not appear.
int fin_del_juego::enviar(std::string_view ruta, const tb::io::FormFields& campos) {
    tb::io::Http* http = services().http;
    if (!http) return 0; // no network at all: nothing is awaited
    ++pendientes;
    return http->post_form(services().base_servicio_1 + std::string(ruta), campos);
}

// Closes one post. With two open, the first answer brings pendientes from 2 to 1 and avanzar to 1,
// which changes the waiting label; the second brings them to 0 and 2, which shows the exit.
void fin_del_juego::respuesta_final() {
    // Every final outcome moves the screen on, so the buttons always come.
    pendientes = std::max(0, pendientes - 1);
    avanzar = pendientes == 0 ? 2 : 1;
}

void fin_del_juego::on_async(const tb::AsyncEvent& e) {
    if (e.kind != tb::AsyncEvent::Kind::Http || e.id <= 0) return;
    Global& gl = global();
    const bool completa = e.status == tb::io::http_status::complete;
    if (e.id == post && nuevo_record == 1) {
        // Zeroing the number keeps a repeated event from being counted twice, as ids of 0 or less
        // are dropped at the top.
        post = 0;
        if (completa && e.result == "Success.") {
            // Only a confirmed record replaces the stored one. After a failure or any other reply
            // the old record stays, and the screen keeps showing it.
            gl.record_CR_minutos = minutos;
            gl.record_CR_segundos = segundos;
            gl.record_CR_milisegundos = milisegundos;
            record_guardado = 1;
        } else if (completa && (e.result == "Wrong password." || e.result == "Wrong username.")) {
            if (tb::io::MessageBox* box = services().message_box)
                box->show("Tumbolt", e.result == "Wrong password." ? "Contraseña incorrecta."
                                                                   : "Usuario incorrecto.");
        }
        nuevo_record = 0;
        respuesta_final();
    } else if (e.id == post2) {
        post2 = 0;
        // Only an accepted challenge changes the sub-mode: the player's own turn clears it, and
        // the answer to a rival's run switches it to the value that makes salida_fin open the
        // result room. Otherwise it stays as it was, and the post is still closed below.
        if (completa && sin_saltos(e.result) == "Correcto") {
            if (gl.sub_modo_juego == "2P_contrareloj_tuturno")
                gl.sub_modo_juego.clear();
            else if (gl.sub_modo_juego == "2P_contrareloj_suturno")
                gl.sub_modo_juego = "12P_contrarreloj_results";
        }
        respuesta_final();
    }
}

void fin_del_juego::on_alarm(int i) {
    Game& g = game();
    const Global& gl = global();
    tb::World& w = world();
    // Decides between the two effects. Time trials set neither flag, so they get no confetti and
    // no overlay.
    if (i == timer_efecto) {
        const std::string& modo = gl.modo_juego_nombre;
        bool gana = false, pierde = false;
        if (modo == "Aventura") {
            gana = aventura_win == 1;
            pierde = !gana;
        } else if (modo == "2J-Combate-Offline") {
            // Both players share the screen here, so somebody present has won and there is no
            // losing side to show.
            gana = true;
        } else if (modo == "2J-Combate-CPU") {
            gana = vidas2 < 0;
            pierde = !gana;
        } else if (modo == "2J-Combate-Online") {
            // The client plays as player 2 and the other side as player 1, so each machine
            // compares the lives from its own seat. Equal lives count as a loss on both.
            gana = gl.servidor_cliente_online == 1 ? vidas2 > vidas1 : vidas2 < vidas1;
            pierde = !gana;
        }
        if (gana) alarm[timer_confeti] = 1;
        if (pierde) alarm[timer_tristeza] = 1;
    } else if (i == timer_confeti) {
        // The alarm comes back every 30 frames for more confetti, so vict limits the victory sound
        // to the first time.
        if (vict == 0) {
            vict = 1;
            g.play(g.sound("snd_victoria"));
        }
        for (int k = 0; k < 6; ++k)
            w.create<confeti>(std::floor(w.rng().random(w.room_width)), -80);
        alarm[timer_confeti] = 30;
    } else if (i == timer_tristeza) {
        w.create<tristeza_perdedor>(0, 0);
    }
}

void fin_del_juego::on_draw(tb::Canvas& c) {
    dibujar_resultado(c);
    dibujar_botones(c);
}

// Also advances the text animation, one step per draw, so its pace follows the number of frames
// drawn. The font is set first because the width measured for the drooping text depends on it.
void fin_del_juego::dibujar_resultado(tb::Canvas& c) {
    Game& g = game();
    Global& gl = global();
    const Vista v = vista(world());
    const std::string& modo = gl.modo_juego_nombre;
    c.draw_set_font(g.font("fnt_ready_go"));
    c.draw_set_halign(tb::HAlign::Center);
    c.draw_set_valign(tb::VAlign::Top);
    // Drawing repeats every frame, so the flag is raised before the hook is called and the coin is
    // given at most once.
    const auto dar_moneda = [&] {
        if (moneda_dada) return;
        moneda_dada = true;
        if (auto& f = g.hooks.sumador_monedas_menus) f(world());
    };
    if (modo == "Aventura") {
        c.draw_set_valign(tb::VAlign::Middle);
        if (aventura_win == 1) {
            c.draw_set_alpha(alfa_f);
            draw_text_border_transf(c, v.centro(), 150, texto_partida(g, txt_exito), 4, scale_f,
                                    scale_f, 0);
            c.draw_set_alpha(1);
            // The win text shrinks from 4 times its size to normal in about 30 frames and fades in
            // over the first 10.
            scale_f = std::max(1.0, scale_f - 0.1);
            alfa_f = std::min(1.0, alfa_f + 0.1);
        } else {
            // Level for 90 frames, then drooping clockwise about its left end to 15 degrees.
            const std::string& t = texto_partida(g, txt_fracaso);
            constexpr double pi = 3.14159265358979323846;
            // angle_f counts down from 90 but is used only below 0, and that is what holds the
            // text level at first.
            const double a = std::min(0.0, angle_f);
            const double w = c.string_width(t);
            // Text is placed by its centre, so the centre is moved along an arc to keep the left
            // end still. For a width of 200 at -15 degrees it shifts about 3.4 px left and 25.9 px
            // down.
            const double cx = v.centro() + (std::cos(a * pi / 180) - 1) * w / 2;
            const double cy = 150 - std::sin(a * pi / 180) * w / 2;
            draw_text_border_transf(c, cx, cy, t, 4, 1, 1, a);
            if (angle_f > -15) angle_f -= 1;
        }
    } else if (modo == "2J-Combate-Offline" || modo == "2J-Combate-CPU") {
        if (vidas1 < 0)
            draw_text_border(c, v.centro(), 150, texto_partida(g, txt_ganador) + name2, 4);
        else if (vidas2 < 0)
            draw_text_border(c, v.centro(), 150, texto_partida(g, txt_ganador) + name1, 4);
        if (modo == "2J-Combate-Offline" || vidas2 < 0) dar_moneda();
    } else if (modo == "2J-Combate-Online") {
        const bool cliente = gl.servidor_cliente_online == 1;
        if (vidas1 < vidas2) {
            draw_text_border(c, v.centro(), 150, texto_partida(g, txt_ganador) + name2, 4);
            // Only the winning side's machine pays out: the client when player 2 has more lives,
            // the other side when player 1 has.
            if (cliente) dar_moneda();
        } else if (vidas2 < vidas1) {
            draw_text_border(c, v.centro(), 150, texto_partida(g, txt_ganador) + name1, 4);
            if (!cliente) dar_moneda();
        }
    } else if (modo == "1J-Contrareloj" || modo == "2J-Contrareloj") {
        draw_text_border(
            c, v.centro(), 150,
            texto_partida(g, txt_tiempo) + texto_reloj(minutos, segundos, milisegundos), 4);
        c.draw_set_font(g.font("fnt_buttonsL"));
        draw_text_border(c, v.centro(), 360,
                         texto_partida(g, txt_record) + texto_reloj(gl.record_CR_minutos,
                                                                    gl.record_CR_segundos,
                                                                    gl.record_CR_milisegundos),
                         2);
        if (record_guardado == 1)
            c.draw_sprite_ext(g.sprite("spr_new_record"), 0, 660, 140, 1, 1, -30, tb::c_white, 1);
    }
    // Alignment belongs to the canvas and outlives this call, so it is put back for whatever is
    // drawn next.
    c.draw_set_halign(tb::HAlign::Left);
    c.draw_set_valign(tb::VAlign::Top);
}

// Draws the buttons and acts on them in the same pass: a button call returns true when it is
// pressed. Returning after a choice keeps a second one from being handled in that frame.
void fin_del_juego::dibujar_botones(tb::Canvas& c) {
    Game& g = game();
    Global& gl = global();
    tb::World& w = world();
    const double x = vista(w).centro();
    if (avanzar == 2) {
        if (gl.modo_juego_nombre == "2J-Combate-Online") {
            if (draw_botonXL(g, c, x, 420, texto_partida(g, txt_otra_vez))) {
                w.room_goto("rm_select_level"); // the link stays open
            } else if (draw_botonXL(g, c, x, 516, texto_partida(g, txt_salir_lan))) {
                // The connection is closed before the room changes; the rematch button above skips
                // this and keeps it.
                if (auto& f = g.hooks.cerrar_conexion) f(w);
                w.room_goto("rm_multijugador_online_espera");
            }
            return;
        }
        // Holds back both retry and exit until the advert object is gone.
        if (w.any<publicidad_intersticial>()) return;
        const bool reintentar = gl.modo_juego_nombre == "Aventura" && aventura_win == 0;
        if (reintentar && draw_botonXL(g, c, x, 440, texto_partida(g, txt_reintentar))) {
            // The level name counts from 1 while the stored level counts from 0: world 2 with
            // level 4 asks for "2-5". It is loaded before the restart so that the new room starts
            // with it.
            if (g.get_nivel)
                g.get_nivel(g, std::to_string(gl.aventura_mundo_elegido) + "-" +
                                   std::to_string(gl.aventura_nivel_elegido + 1));
            w.room_restart();
            return;
        }
        if (draw_botonXL(g, c, x, reintentar ? 540 : 500, texto_partida(g, txt_salir)))
            w.room_goto(salida_fin(gl, aventura_win));
    } else {
        // A waiting label in the button's place. Its result is ignored, so the player cannot leave
        // while a post is open.
        draw_botonSXL_const(g, c, x, 500,
                            texto_partida(g, avanzar == 1 ? txt_enviando1 : txt_enviando0));
    }
}

// Covers the outcome and the exit state only; the text animation and the request numbers are left
// out.
void fin_del_juego::hash_state(tb::StateHasher& h) const {
    h.field("avanzar", avanzar);
    h.field("aventura_win", aventura_win);
    h.field("vidas1", vidas1);
    h.field("vidas2", vidas2);
}

// ---- confeti ----------------------------------------------------------------------------------

namespace {
constexpr std::array<double, 5> derivas{-1, -0.5, 0, 0.5, 1};
} // namespace

// Picks one of the five sideways speeds, with irandom(4) giving 0 to 4, so the bound must stay one
// less than the table's size. It then rearms its own alarm for 40 or 50 frames, which keeps the
// piece changing course.
void confeti::nueva_deriva() {
    tb::Random& r = world().rng();
    hspeed = derivas[static_cast<std::size_t>(r.irandom(4))];
    alarm[0] = 30 + (r.irandom(1) == 0 ? 10 : 20);
}

void confeti::on_create() {
    depth = -300;
    sprite_index = game().sprite("spr_confeti");
    // Random numbers come from the world's shared generator, so changing the order of these draws
    // changes every later result for the same seed.
    image_index = world().rng().irandom(2);
    // Automatic animation is off because on_step changes the picture itself.
    image_speed = 0;
    vspeed = 4;
    nueva_deriva();
}

void confeti::on_alarm(int i) {
    if (i == 0) nueva_deriva();
}

void confeti::on_step() {
    // The test comes after the increment, so the picture changes on every 11th step.
    if (++contador > 10) {
        contador = 0;
        // One of the two other pictures.
        const int actual = static_cast<int>(image_index);
        // Adding 1 or 2 modulo 3 cannot land on the same picture: from 2 it goes to 0 or 1.
        image_index = (actual + 1 + world().rng().irandom(1)) % 3;
    }
    // Pieces start 80 px above the room and are removed 80 px below it, so they neither appear nor
    // vanish in view. In a room 640 high the fall lasts about 200 steps.
    if (y > world().room_height + 80) instance_destroy();
}

// ---- tristeza_perdedor ------------------------------------------------------------------------

void tristeza_perdedor::on_create() {
    depth = -300;
    game().play(game().sound("snd_derrota"));
}

// The gradient comes from overlapping faint rectangles that all start at the top edge. The top
// strip lies under 15 of them, about 54% cover (1 - 0.95^15), while the strip from 224 to 240 lies
// under one, 5%.
void tristeza_perdedor::on_draw(tb::Canvas& c) {
    const double W = world().room_width;
    c.draw_set_color(tb::make_color_rgb(54, 94, 193));
    c.draw_set_alpha(0.05);
    for (int i = 0; i <= 15; ++i)
        c.draw_rectangle(0, 0, W, 16.0 * i, false);
    // Alpha and colour stay set on the canvas, so without this reset later drawing would come out
    // faint and blue.
    c.draw_set_alpha(1);
    c.draw_set_color(tb::c_white);
}

} // namespace game
