/*
 * Prepares a match, starts it after the countdown and then feeds it hazards through alarms that
 * set themselves again. on_create picks lives, level content, combatants and walls from the mode
 * name, and alarm 11 leads to al_empezar, which starts the spawning timers. In the battles alarm 8
 * opens a cycle held in warning: empezar_warning clears the arena, empezar_interrupcion picks an
 * event, and reanudar_partida returns to normal play and sets alarm 8 again. A LAN client leaves
 * those timers and the random pick to the host.
 */
#include "game/fight/ctrl_nivel.hpp"

#include <cmath>

#include "game/arena/bola_pinchos.hpp"
#include "game/arena/bosses.hpp"
#include "game/arena/campana.hpp"
#include "game/arena/interrupciones.hpp"
#include "game/arena/items.hpp"
#include "game/arena/paredes.hpp"
#include "game/arena/rebotador.hpp"
#include "game/arena/tabla_dni_partida.hpp"
#include "game/fight/partida.hpp"
#include "game/fight/player_model.hpp"
#include "game/fight/seams.hpp"
#include "game/shell/room_setup.hpp"
#include "game/shell/widgets_draw.hpp"

namespace game {

namespace {

constexpr double fuera = -1000; // props are made off the arena and place themselves

// clang-format off
struct Cancion {
    int numero;
    std::string_view nombre;
};
constexpr std::array<Cancion, 4> canciones{{
    {0, "snd_combate"},
    {2, "snd_boss"},
    {3, "snd_secreto"},
    {4, "snd_aventura"},
}};
// clang-format on

// The phone-number level's digit grid: column by column, top to bottom, the two inner cells
// of the middle row left empty.
struct Tecla {
    int c, r;
};
// The index is the digit: contenido_aventura writes entry d on its block as '0' + d, so reordering
// the cells moves the digits.
constexpr std::array<Tecla, 10> teclas_telefono{
    {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 2}, {2, 0}, {2, 2}, {3, 0}, {3, 1}, {3, 2}}};

// lado_r picks player1, otherwise player2. Both are cast to the shared base because the two
// branches need one pointer type. The name is empty when the side has no combatant or its archivo
// is null.
std::string nombre_de(const tb::World& w, bool lado_r) {
    const player_model* p = lado_r ? static_cast<const player_model*>(w.first<player1>())
                                   : static_cast<const player_model*>(w.first<player2>());
    return (p && p->archivo) ? p->archivo->nombre : std::string();
}

} // namespace

// The pointer leads into the static mode table, so it stays valid and is not to be freed. Callers
// use null to tell the campaign from the battles and time trials.
const ModoPartida* modo_partida(std::string_view nombre) {
    for (const ModoPartida& m : modos_partida)
        if (m.nombre == nombre) return &m;
    return nullptr;
}

std::string_view cancion(int numero) {
    for (const Cancion& c : canciones)
        if (c.numero == numero) return c.nombre;
    // al_empezar takes an empty name as no music. Number 1, for example, has no row.
    return {};
}

// A draw of 100.7 in retraso(600, 240) gives 700 frames. Each call takes a number from the world's
// random stream, so an added or moved call shifts the draws after it.
int CTRL_nivel::retraso(int base, int azar) {
    return base + static_cast<int>(std::floor(world().rng().random(azar)));
}

int CTRL_nivel::contar_props() const {
    return world().count<objeto_rebotador>();
}

// The banner surface is reached through game(), so the game and its canvas must outlive the
// controller.
CTRL_nivel::~CTRL_nivel() {
    liberar_banner();
}

// Resetting the id makes a second call harmless, which matters because both reanudar_partida and
// the destructor come here.
void CTRL_nivel::liberar_banner() {
    tb::Canvas& c = game().canvas();
    if (warning_rectangle != tb::no_surface && c.surface_exists(warning_rectangle))
        c.surface_free(warning_rectangle);
    warning_rectangle = tb::no_surface;
}

void CTRL_nivel::on_create() {
    Game& g = game();
    Global& gl = global();
    tb::World& w = world();
    const double W = w.room_width;
    const std::string& modo = gl.modo_juego_nombre;
    const bool aventura = modo == "Aventura";
    const bool online = modo == "2J-Combate-Online";
    depth = -200;
    cargar_recursos_hud();

    // 1. Results of the arena, hints, the registry.
    gl.flag_fail_maletines_inflamables = 0;
    gl.flag_zumo_exprimido_a_tope = 0;
    recordar_ctrls_P1 = recordar_ctrls_P2 = recordar_ctrls_P1R = recordar_ctrls_P2R =
        online ? 1 : 0;
    registro = {};
    registro.tabla = &tabla_dni_partida;

    // 2. Silence, the room set-up, the view centred on the arena.
    g.audio().stop_all();
    resoluciones(g);
    if (!w.views.empty()) w.views[0].x = W / 2 - w.views[0].w / 2;
    punto_central = W / 2;

    // 3. Counters and names.
    nloops = nlaaps = 0;
    numero_telefono.clear();
    modelo_telefono.clear();
    // Six random digits. comprobar_objetivos compares them with numero_telefono, which must remain
    // a prefix of this number until it equals it.
    for (int i = 0; i < 6; ++i)
        modelo_telefono += static_cast<char>('0' + w.rng().irandom(9));
    warning = 0;
    time_warning = 0;
    gl.fin_de_juego = 0;
    name1.clear();
    name2.clear();
    gl.colisionando = 0;

    // 4 and 5. Lives, the clock, the campaign content.
    if (const ModoPartida* m = modo_partida(modo)) {
        vidas1 = m->vidas1;
        vidas2 = m->vidas2;
    } else if (aventura) {
        // With 5 level lives and a bonus of 1 this gives 8, and hud_corazones then draws hearts 6,
        // 7 and 8 in yellow.
        vidas1 = gl.aventura_vidasP1 + 3 * gl.bonus_vidas_extra_credits;
        vidas2 = gl.aventura_vidasP2;
    }
    // The maxima set how many empty hearts the HUD draws, so they are taken while the lives are
    // still full.
    maxvidas1 = vidas1;
    maxvidas2 = vidas2;
    minutos = segundos = milisegundos = 0;
    if (aventura) {
        if (gl.aventura_tiempo != 0) {
            // The level time is in seconds: 90 becomes 1 minute and 30 seconds. Zero means no
            // clock, and hud_aventura then neither draws nor counts one.
            minutos = gl.aventura_tiempo / 60;
            segundos = gl.aventura_tiempo % 60;
        }
        contenido_aventura();
    }

    // 6 and 7. The countdown and the combatants.
    ready = 4;
    // ready goes from 4 to 3 after 60 frames, then drops every 45, so al_empezar runs 240 frames
    // after creation. on_draw shows nothing while ready is 4.
    alarm[timer_cuenta] = 60;
    crear_combatientes();
    // This comes after maxvidas1 was stored, so the HUD still draws eight empty hearts with three
    // filled. Lives count down past 0: the match ends below 0, so 2 means three hearts.
    if (modo == "2J-Combate-CPU" && gl.hard_extra_mode == 1) vidas1 = 2;

    // 8. The campaign duel's opponent.
    if (aventura && !gl.aventura_proximo_nombre.empty()) {
        // Cleared once taken, so the name does not carry over to the next match. al_empezar sets
        // just name1 in the campaign and leaves this one alone.
        name2 = gl.aventura_proximo_nombre;
        gl.aventura_proximo_nombre.clear();
    }

    // 9. Side walls; lap levels make lap walls in their place, so combatants wrap sideways.
    if (gl.aventura_contar_loops == 2) {
        w.create<borde_pantalla_solidoBE>(-200, -200);
        w.create<borde_pantalla_solidoBE>(W, -200);
    } else {
        w.create<borde_pantalla_solido>(-200, -200);
        w.create<borde_pantalla_solido>(W, -200);
    }

    // 10 and 11. The LAN link and its flags; the countdown text.
    if (online) w.create<online_play_controller>(0, 0);
    se_va_a_haber_una_interrupcion1 = se_va_a_haber_una_interrupcion2 =
        se_va_a_haber_una_finalizacion1 = 0;
    tam_semaforo = alf_semaforo = 1;

    // 12. A challenge answer shows the rival's time; anything but a finite time of at least
    // 0 frames counts as 0.
    if (gl.sub_modo_juego == "2P_contrareloj_suturno") {
        const double r = gl.reto_puntos_J1_comparar;
        const long long t =
            (std::isfinite(r) && r >= 0 && r < 1e15) ? static_cast<long long>(std::floor(r)) : 0;
        // 3600 frames make a minute and 60 a second: 5025 frames give 1 minute, 23 seconds and 45
        // frames, which texto_reloj prints as 1:23:18.
        mins_p2 = static_cast<int>(t / 3600);
        segs_p2 = static_cast<int>((t % 3600) / 60);
        mili_p2 = static_cast<int>(t % 60);
    }

    // 13. The sudden-movement notice, once a run.
    if (gl.aviso_movimientos_bruscos == 0) {
        w.create<sudden_movements>(0, 0);
        gl.aviso_movimientos_bruscos = 1;
    }
}

// Each level flag is tested on its own, so a level can combine several. It runs before the
// combatants exist, so nothing here can look them up.
void CTRL_nivel::contenido_aventura() {
    Global& gl = global();
    tb::World& w = world();
    const double W = w.room_width, H = w.room_height;
    for (int i = 0; i < gl.aventura_monedas; ++i)
        w.create<coin>(20 + w.rng().random(W - 40), w.rng().random(H));
    // This is the prop to protect: comprobar_objetivos ends the level once no objeto_rebotador is
    // left.
    if (gl.aventura_proteger == 1) w.create<objeto_rebotador>(W / 4, H / 2);
    if (gl.aventura_ojo == 1) w.create<eye_stare>(W / 4, H / 2);
    if (gl.aventura_oscuridad == 1) w.create<control_oscuridadTOTAL>(0, 0);
    if (gl.aventura_futbol == 1) {
        w.create<porteria>(811, 306);
        // One fewer than the level's figure: after Go, timer_props tops the count up to
        // aventura_ITrebotadores.
        for (int i = 0; i < gl.aventura_ITrebotadores - 1; ++i)
            w.create<objeto_rebotador>(fuera, fuera);
    }
    // Half the props, rounded down (5 gives 2), are there from the start; timer_props adds the
    // others one at a time after Go.
    if (gl.aventura_incendio == 1)
        for (int i = 0; i < gl.aventura_ITrebotadores / 2; ++i)
            w.create<objeto_rebotador>(fuera, fuera);
    if (gl.aventura_ladrillos == 1) w.create<objeto_bloque_ladrillos>(720, 306);
    if (gl.aventura_estanteria == 1) {
        w.create<objeto_estanteria>(720, 306);
        // The three books take picture frames 0, 1 and 2. The level is won when no book remains.
        for (int i = 0; i < 3; ++i)
            if (auto* libro = w.spawn<objeto_libro1>(fuera, fuera)) libro->image_index = i;
    }
    if (gl.aventura_jaulas == 1) {
        w.create<jaulaR>(720, 306);
        w.create<jaulaG>(720, 306);
        w.create<jaulaB>(720, 306);
        w.create<llaveR>(720, 306);
    }
    if (gl.aventura_tel_number == 1) {
        for (std::size_t d = 0; d < teclas_telefono.size(); ++d) {
            const Tecla t = teclas_telefono[d];
            // Cells are 256 apart: digit 4 sits in column 1, row 2, so at x 404, y 568.
            if (auto* k = w.spawn<objeto_bloque_numeros>(148 + 256 * t.c, 56 + 256 * t.r))
                k->caracter = std::string(1, static_cast<char>('0' + d));
        }
    }
    if (gl.aventura_separar == 1) {
        // Two props of each alt_color value, 1 and 0.
        for (int alt : {1, 1, 0, 0})
            if (auto* p = w.spawn<objeto_rebotador>(0, 0)) p->alt_color = alt;
        w.create<ctrl_separar>(0, 0);
    }
    if (gl.aventura_doble_invertido == 1) w.create<monigote_reflejo_invertido>(0, 0);
    if (gl.aventura_crear_maletas_inflamables == 1) w.create<CTRLmaletines_inflamables>(0, 0);
    if (gl.aventura_exprimidor == 1) w.create<exprimidor>(0, 0);
    if (gl.aventura_boss >= 1 && gl.aventura_boss <= 8) {
        (void)crear_boss(w, gl.aventura_boss, W / 2, 150);
        w.create<barrera_bosses>(0, 0);
        // The bottom barrier, barrera_bosses2, follows 60 frames later through timer_barrera.
        alarm[timer_barrera] = 60;
    }
    // Filling the spike balls up to the level's cap now leaves timer_pinchos nothing to add until
    // one is gone.
    if (gl.aventura_objetos_inmediatos == 1)
        for (int i = 0; i < gl.aventura_ITpinchos; ++i)
            w.create<objeto_bola_pinchos>(-7000, -7000);
}

// The table's dos_jugadores decides, not the mode name: 2J-Contrareloj gets a single combatant in
// the middle. In the campaign two players take precedence over a boss level's low starting place.
// A mode that is neither in the table nor the campaign gets no combatants.
void CTRL_nivel::crear_combatientes() {
    const Global& gl = global();
    tb::World& w = world();
    const double W = w.room_width, H = w.room_height;
    const std::string& modo = gl.modo_juego_nombre;
    const ModoPartida* m = modo_partida(modo);
    if (m && m->dos_jugadores) {
        w.create<player1>(p1_x_combate, p_y);
        w.create<player2>(p2_x_combate(W), p_y);
    } else if (m) {
        w.create<player1>(W / 2, p_y);
    } else if (modo == "Aventura") {
        if (gl.aventura_nplayers == 2) {
            w.create<player1>(p1_x_combate, p_y);
            w.create<player2>(p2_x_combate(W), p_y);
        } else if (gl.aventura_boss != 0) {
            w.create<player1>(W / 2, H - 150);
        } else {
            w.create<player1>(W / 2, p_y);
        }
    }
}

// Runs once, when the countdown ends. Timers set to 1 fire almost at once, while those set through
// retraso give the players a quiet start.
void CTRL_nivel::al_empezar() {
    Game& g = game();
    Global& gl = global();
    tb::World& w = world();
    const std::string& modo = gl.modo_juego_nombre;
    const std::string_view musica = cancion(gl.cancion_sonando_actual);
    if (!musica.empty()) g.play(g.sound(musica), true);
    w.create<recordatorio_controles_2J_tactil>(0, 0);
    w.create<recordatorio_controles_global>(0, 0);

    if (const ModoPartida* m = modo_partida(modo)) {
        const bool cliente = is_lan_client(gl);
        // A client starts none of these, or both machines would spawn their own hazards.
        if (!cliente) {
            if (m->t0) alarm[timer_props] = retraso(300, 240);
            if (m->t1) alarm[timer_azar] = retraso(300, 240);
            if (m->t2) alarm[timer_caja] = retraso(600, 240);
            if (m->t8) alarm[timer_warning] = retraso(1800, 240);
            if (m->t3) alarm[timer_pinchos] = 1;
        }
        if (modo == "2J-Combate-Online") {
            // Side 1 belongs to the host on both machines, so the client puts its rival's name
            // there and its own on side 2.
            name1 = cliente ? gl.online_nombre_rival : gl.cuenta_nombre;
            name2 = cliente ? gl.cuenta_nombre : gl.online_nombre_rival;
        } else {
            name1 = nombre_de(w, true);
            if (m->dos_jugadores) name2 = nombre_de(w, false);
        }
        return;
    }
    if (modo != "Aventura") return;
    name1 = nombre_de(w, true);
    if (gl.aventura_ITpinchos != 0) alarm[timer_pinchos] = 1;
    if (gl.aventura_ITcajas != 0) alarm[timer_caja] = retraso(600, 240);
    if (gl.aventura_ITrebotadores != 0) alarm[timer_props] = 1;
    if (gl.aventura_ITbombas != 0) alarm[timer_bombas] = 1;
    if (gl.aventura_ITrandom != 0) alarm[timer_azar] = 1;
    if (gl.aventura_XdeFuego == 1) w.create<interrupcion4>(0, 0);
    if (gl.aventura_crear_powerup == 1)
        if (auto* p1 = w.first<player1>()) w.create<item_powerup1>(p1->x, p1->y);
    if (gl.aventura_spawn_moviles == 1) {
        w.create<boss5f>(0, 0);
        w.create<boss5g>(0, 0);
    }
    if (gl.aventura_spawn_pizarra_matematica == 1) w.create<interrupcion5>(0, 0);
}

// The spawning timers set themselves again even when the cap is reached or a warning holds them
// back, so they keep checking and fill gaps later.
void CTRL_nivel::on_alarm(int i) {
    Game& g = game();
    Global& gl = global();
    tb::World& w = world();
    switch (i) {
    case timer_props:
        if (contar_props() < gl.aventura_ITrebotadores) w.create<objeto_rebotador>(fuera, fuera);
        alarm[timer_props] = retraso(60, 180);
        break;
    case timer_azar:
        // Any warning stage other than 0 holds back new hazards until reanudar_partida sets it to
        // 0 again.
        if (warning == 0) {
            if (w.count<objeto_bomba>() + w.count<objeto_bola_pinchos>() < 3) {
                if (w.rng().irandom(1) == 0)
                    w.create<objeto_bomba>(fuera, fuera);
                else
                    w.create<objeto_bola_pinchos>(fuera, fuera);
            }
            if (contar_props() < 3) w.create<objeto_rebotador>(fuera, fuera);
        }
        // Doubled before flooring: a draw of 100.3 becomes 200.6, then 200, for a wait of 440
        // frames.
        alarm[timer_azar] = 240 + static_cast<int>(std::floor(2 * w.rng().random(180)));
        break;
    case timer_caja:
        if (warning == 0 && !w.any<objeto_caja_madera>())
            w.create<objeto_caja_madera>(fuera, fuera);
        alarm[timer_caja] = retraso(600, 240);
        break;
    case timer_pinchos: {
        alarm[timer_pinchos] = 120;
        // Outside the campaign the cap is 12, reached at one ball every 120 frames.
        const int tope = gl.modo_juego_nombre == "Aventura" ? gl.aventura_ITpinchos : 12;
        if (w.count<objeto_bola_pinchos>() < tope) w.create<objeto_bola_pinchos>(fuera, fuera);
        break;
    }
    case timer_bombas:
        if (w.count<objeto_bomba>() < gl.aventura_ITbombas) w.create<objeto_bomba>(fuera, fuera);
        alarm[timer_bombas] = retraso(60, 100);
        break;
    case timer_colisionando:
        gl.colisionando = 0;
        break;
    case timer_cajas_premio:
        w.create<interrupcion3>(w.room_width / 4.0, 100);
        w.create<interrupcion3>(3 * w.room_width / 4.0, 100);
        break;
    case timer_interrupcion:
        empezar_interrupcion();
        break;
    case timer_warning:
        empezar_warning();
        break;
    case timer_barrera:
        w.create<barrera_bosses2>(0, w.room_height - 48);
        break;
    case timer_cuenta:
        // Each number starts again at normal size and full opacity; on_draw then grows and fades
        // it by 0.01 a frame.
        tam_semaforo = alf_semaforo = 1;
        if (ready > 0) {
            ready -= 1;
            g.play(g.sound(ready == 0 ? "sfx_race2" : "sfx_race1"));
            alarm[timer_cuenta] = 45;
        } else if (ready == 0) {
            // At -1 on_draw begins the HUD, clocks and end checks. The alarm is not set again, so
            // al_empezar cannot run twice.
            ready = -1;
            al_empezar();
        }
        break;
    default:
        break;
    }
}

// Stages of warning: 0 is normal play, 1 the pulsing banner with its alert, 2 the banner finishing
// its last pulse, and 3 the interruption with the banner gone, set by dibujar_banner.
void CTRL_nivel::empezar_warning() {
    tb::World& w = world();
    // Bombs and crates stay; every other prop, the spike balls and both crystals go.
    for (tb::Handle h : w.instances_of(objeto_rebotador::kind_info.id)) {
        tb::Instance* p = w.get(h);
        // Bombs and crates are listed under objeto_rebotador's kind too, so they have to be picked
        // out by their own.
        if (p && !p->is_a(objeto_bomba::kind_info.id) && !p->is_a(objeto_caja_madera::kind_info.id))
            p->instance_destroy();
    }
    w.destroy_all<objeto_bola_pinchos>();
    w.destroy_all<item_powerup1>();
    w.destroy_all<item_powerup2>();
    warning = 1;
    surface_warning(game(), game().canvas(), warning_rectangle);
    // A pulse lasts 91 draws, as time_warning rises by 2 until it passes 180, so three full pulses
    // fit in these 300 frames.
    alarm[timer_interrupcion] = 300;
    se_va_a_haber_una_interrupcion1 = 1;
}

void CTRL_nivel::empezar_interrupcion() {
    // Set before the client returns, so the banner fades out there as well.
    warning = 2;
    if (is_lan_client(global())) return; // the host's interruption reaches it by the registry
    tb::Random& r = world().rng();
    // A fresh seed drawn from the game's own stream, so a replay draws the same one.
    r.reseed(r.next_u32());
    ultima_interrupcion = r.irandom_range(1, 9);
    // Number 3 goes through timer_cajas_premio, which places two prize boxes at one and three
    // quarters of the room's width.
    if (ultima_interrupcion == 3)
        alarm[timer_cajas_premio] = 1;
    else
        crear_interrupcion(world(), ultima_interrupcion);
}

// Props and random hazards return almost at once, the crate after a wait, and timer_warning starts
// the next cycle. A client just clears its stage and banner.
void CTRL_nivel::reanudar_partida() {
    warning = 0;
    if (!is_lan_client(global())) {
        alarm[timer_props] = 1;
        alarm[timer_azar] = 1;
        alarm[timer_caja] = retraso(600, 240);
        alarm[timer_warning] = retraso(1800, 240);
        se_va_a_haber_una_interrupcion1 = 0;
    }
    liberar_banner();
}

// Covers lives, countdown, warning stage, laps, clock and registry. Purely visual values such as
// tam_semaforo, alf_semaforo and the banner surface stay out.
void CTRL_nivel::hash_state(tb::StateHasher& h) const {
    h.field("vidas1", vidas1);
    h.field("vidas2", vidas2);
    h.field("ready", ready);
    h.field("warning", warning);
    h.field("nloops", nloops);
    h.field("nlaaps", nlaaps);
    h.field("ultima_interrupcion", ultima_interrupcion);
    registro.hash_state(h);
    h.field("minutos", minutos);
    h.field("segundos", segundos);
    h.field("milisegundos", milisegundos);
    h.field("se_va_a_haber_una_finalizacion1", se_va_a_haber_una_finalizacion1);
}

} // namespace game
