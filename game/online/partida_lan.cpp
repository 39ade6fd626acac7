/*
 * Runs the LAN match's link from two hooks, a step and a network event, and adapts the live world
 * to the interface the packet handlers work on. The machine whose servidor_cliente_online is 1
 * posts a request in each step; incoming packets reach red, which passes them to the host or
 * client handler together with a VistaPartidaReal. Both hooks share the caller's sin_noticias
 * counter: paso raises it, a received packet zeroes it, and reaching the limit gives the link up.
 */
#include "game/online/partida_lan.hpp"

#include "game/arena/items.hpp"
#include "game/fight/ctrl_nivel.hpp"
#include "game/fight/fin_del_juego.hpp"
#include "game/fight/player_model.hpp"
#include "game/fight/player_regreso.hpp"
#include "game/fight/seams.hpp"
#include "game/online/lobby_lan.hpp"
#include "game/online/registro/manejadores_lan.hpp"
#include "game/shell/enlace_lan.hpp"

namespace game {

namespace {

// Null for a number other than 1 or 2, and also when that combatant is not in the world, so
// callers have to test the result.
player_model* combatiente(tb::World& w, int jugador) {
    if (jugador == 1) return w.first<player1>();
    if (jugador == 2) return w.first<player2>();
    return nullptr;
}

// The accessors built on this return references into the controller; use them at once and do not
// keep them past its life.
CTRL_nivel& ctrl(tb::World& w) {
    return *w.first<CTRL_nivel>(); // only reached while registro() found it
}

// The cast is unchecked: the world's user pointer must have been set to its Game.
Game& juego(tb::World& w) {
    return *static_cast<Game*>(w.user());
}

// The client's request, from its own combatant (or its ghost) and the devices now.
PeticionPartida peticion(Game& g) {
    tb::World& w = g.world;
    const tb::Input& in = w.input();
    PeticionPartida p;
    p.reloj = reloj_cliente(g);
    // The ghost is read only when there is no player2. With neither in the world the intention
    // keeps its default values, and the keys are still sent.
    if (const player2* c = w.first<player2>()) {
        p.intencion_dir = c->intencion_dir;
        p.intencion_spd = c->intencion_spd;
    } else if (const player2_regreso* f = w.first<player2_regreso>()) {
        p.intencion_dir = f->intencion_dir;
        p.intencion_spd = f->intencion_spd;
    }
    p.enter = in.keyboard_check(tb::vk_enter);
    p.boton = in.mouse_check_button(tb::MouseButton::Left);
    p.izquierda = in.keyboard_check(tb::vk_left);
    p.derecha = in.keyboard_check(tb::vk_right);
    p.arriba = in.keyboard_check(tb::vk_up);
    p.abajo = in.keyboard_check(tb::vk_down);
    return p;
}

// The host is judged by its listening handle and the client by its socket. Only a negative value
// means closed, so a handle of 0 counts as open.
bool enlace_vivo(const Global& gl) {
    return gl.servidor_cliente_online == 0 ? gl.online_Server >= 0 : gl.online_Socket >= 0;
}

void paso(tb::World& w, int& sin_noticias) {
    Game& g = juego(w);
    Global& gl = g.global;
    // With the link closed nothing is sent and no silence is counted, so the loss is not reported
    // again on each step.
    if (!enlace_vivo(gl)) return;
    // Only the client sends from here. The host's answers are written in red, in reply to a
    // request.
    if (gl.servidor_cliente_online == 1) {
        escribir_peticion(gl.online_Buffer, peticion(g));
        enviar_buffer(g);
    }
    // Until the match ends, silence means the other machine is gone; on the result screen the
    // other one may rightly have moved on to the stage select, so only a closed link counts.
    if (w.any<fin_del_juego>()) {
        // Held at 0 so that steps spent on the result screen do not add up towards the limit.
        sin_noticias = 0;
        return;
    }
    // Counts first, then compares: with a limit of 300, the step that takes the counter from 299
    // to 300 gives the link up.
    if (++sin_noticias >= frames_enlace_perdido) conexion_perdida(g);
}

void red(tb::World& w, int& sin_noticias, const tb::AsyncEvent& e) {
    Game& g = juego(w);
    Global& gl = g.global;
    VistaPartidaReal v(w);
    const EventoRed r = atender_red(
        g, e,
        [&](std::span<const std::uint8_t> p, tb::io::ByteWriter& out) {
            const ResultadoPaquete r = online_paquete_server_2(p, v, out);
            RespuestaPartida a;
            // Decodes the bytes just written instead of hashing the world, so the recorded hash
            // covers what is sent. Without the hook the decoding is skipped.
            if (r == ResultadoPaquete::respondido && g.hooks.registro_respuesta &&
                leer_respuesta_partida(out.bytes(), a))
                g.hooks.registro_respuesta(a.reloj, hash_espejo(a), a.n);
            return r;
        },
        [&](std::span<const std::uint8_t> p, std::uint32_t ahora) {
            const ResultadoPaquete r = online_paquete_client_2(p, v, gl, ahora);
            RespuestaPartida a;
            // The client's own objects, encoded as the host's writer would, after the answer.
            if (r == ResultadoPaquete::aplicado && g.hooks.registro_respuesta &&
                leer_respuesta_partida(p, a)) {
                // Reusing the answer's clock puts both machines' records under the same key: for
                // clock 120 the host records the hash of what it wrote, and the client that of
                // what its world holds after applying it. Differing hashes then show where the two
                // diverge.
                const RespuestaPartida propia = respuesta_partida(v, a.reloj);
                g.hooks.registro_respuesta(a.reloj, hash_espejo(propia), propia.n);
            }
            return r;
        });
    if (r == EventoRed::recibido) sin_noticias = 0;
    // Acts at once, whatever the silence count and even on the result screen, where paso no longer
    // counts.
    if (r == EventoRed::perdido) conexion_perdida(g);
}

} // namespace

void gestionar_powerups(tb::World& w, int jugador, int valor) {
    if (valor == 0) return;
    player_model* p = combatiente(w, jugador);
    // A grant repeated while a power-up is running is ignored, so the countdown is not wound back:
    // with 450 frames left, another 2 leaves 450.
    if (!p || p->powerup != 0) return;
    // Value 1 leaves all the setup to dar_anillo, while value 2 sets its fields here. Other values
    // change nothing.
    if (valor == 1) {
        p->dar_anillo();
    } else if (valor == 2) {
        p->tiempo_powerup = 600;
        p->alfa_fireballs_powerup1 = 1;
        p->powerup = 2;
    }
}

// Null means there is no level controller. Handlers must check this before calling the accessors
// that go through ctrl, since those dereference it untested.
RegistroPartida* VistaPartidaReal::registro() {
    CTRL_nivel* c = w_.first<CTRL_nivel>();
    return c ? &c->registro : nullptr;
}

tb::Instance* VistaPartidaReal::figura(Figura f) {
    switch (f) {
    case Figura::player1:
        return w_.first<player1>();
    case Figura::player2:
        return w_.first<player2>();
    case Figura::player1_regreso:
        return w_.first<player1_regreso>();
    case Figura::player2_regreso:
        return w_.first<player2_regreso>();
    }
    return nullptr;
}

// Adds an instance even if one is already there, so ask figura first. The new object starts at (0,
// 0), and figura finds it afterwards.
void VistaPartidaReal::crear_figura(Figura f) {
    switch (f) {
    case Figura::player1:
        (void)w_.create<player1>(0, 0);
        break;
    case Figura::player2:
        (void)w_.create<player2>(0, 0);
        break;
    case Figura::player1_regreso:
        (void)w_.create<player1_regreso>(0, 0);
        break;
    case Figura::player2_regreso:
        (void)w_.create<player2_regreso>(0, 0);
        break;
    }
}

// 0 stands both for a combatant without a power-up and for a missing combatant.
int VistaPartidaReal::powerup(int jugador) {
    const player_model* p = combatiente(w_, jugador);
    return p ? p->powerup : 0;
}

// Writes the field alone: no countdown or ring is started, unlike in gestionar_powerups.
void VistaPartidaReal::set_powerup(int jugador, int valor) {
    if (player_model* p = combatiente(w_, jugador)) p->powerup = valor;
}

// The savings live on the combatant or, when it is absent, on its ghost. The casts give both
// branches one common pointer type. Any number other than 1 falls through to player 2's ghost when
// combatiente finds nothing.
int* VistaPartidaReal::ahorros(int jugador) {
    if (player_model* p = combatiente(w_, jugador)) return &p->ahorros;
    player_regreso* f = jugador == 1 ? static_cast<player_regreso*>(w_.first<player1_regreso>())
                                     : static_cast<player_regreso*>(w_.first<player2_regreso>());
    return f ? &f->ahorros : nullptr;
}

void VistaPartidaReal::set_entrada_red(Figura f, const EntradaRed& e) {
    // The auto parameter lets one copier serve the combatants and the ghost, which only need
    // fields of these names.
    const auto copiar = [&e](auto& o) {
        o.bool_enter_online = e.bool_enter_online;
        o.dedo_en_pantalla_wifi = e.dedo_en_pantalla_wifi;
        o.bool_left_online = e.bool_left_online;
        o.bool_right_online = e.bool_right_online;
        o.bool_up_online = e.bool_up_online;
        o.bool_down_online = e.bool_down_online;
    };
    // Input for an absent figure, or for player1_regreso, is dropped.
    if (f == Figura::player2) {
        if (player2* p = w_.first<player2>()) copiar(*p);
    } else if (f == Figura::player2_regreso) {
        if (player2_regreso* p = w_.first<player2_regreso>()) copiar(*p);
    } else if (f == Figura::player1) {
        if (player1* p = w_.first<player1>()) copiar(*p);
    }
}

int& VistaPartidaReal::vidas1() {
    return ctrl(w_).vidas1;
}
int& VistaPartidaReal::vidas2() {
    return ctrl(w_).vidas2;
}
int& VistaPartidaReal::se_va_a_haber_una_interrupcion1() {
    return ctrl(w_).se_va_a_haber_una_interrupcion1;
}
int& VistaPartidaReal::se_va_a_haber_una_interrupcion2() {
    return ctrl(w_).se_va_a_haber_una_interrupcion2;
}
int& VistaPartidaReal::se_va_a_haber_una_finalizacion1() {
    return ctrl(w_).se_va_a_haber_una_finalizacion1;
}
void VistaPartidaReal::iniciar_warning() {
    // Arms the controller's alarm with a count of 1 and leaves the work to it, instead of doing it
    // while a packet is being handled.
    ctrl(w_).alarm[8] = 1;
}
bool VistaPartidaReal::fin_del_juego_existe() {
    return w_.any<fin_del_juego>();
}
// Does not look for an existing one; fin_del_juego_existe is the test to make first. Once the
// object exists, paso stops counting silence.
void VistaPartidaReal::crear_fin_del_juego() {
    (void)w_.create<fin_del_juego>(0, 0);
}

// Assigns the hooks, replacing whatever was plugged in before.
void enchufar_partida_lan(Game& game) {
    game.hooks.online_play_paso = paso;
    game.hooks.online_play_red = red;
    // The end of match's Exit leaves the LAN battle: the link closes with it.
    game.hooks.cerrar_conexion = [](tb::World& w) { cerrar_conexion(juego(w)); };
}

} // namespace game
