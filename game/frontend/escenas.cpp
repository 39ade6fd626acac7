/*
 * Builds the cut-scene rooms and the behaviour they share, from choosing a stage's room to leaving
 * it for the match or the level menu. Entering a scene room runs its `poblar` function, which
 * creates the timeline object and actors, and then adds the Skip box and the fade from black. The
 * Skip box and `terminar` leave the same way: a black fade, a 10-frame alarm, then `pasar_escena`,
 * where a latch kept on the Skip box lets one call through. Actors pick their character from the
 * game mode in `Global` at creation, so the mode and picks must be set before the room is entered.
 */
#include "game/frontend/escenas.hpp"

#include <algorithm>
#include <cmath>

#include "game/characters/garabato.hpp"
#include "game/characters/personajes_internos.hpp"
#include "game/frontend/comun.hpp"
#include "game/frontend/escenas_ascensor.hpp"
#include "game/frontend/escenas_avion.hpp"
#include "game/frontend/escenas_granja.hpp"
#include "game/frontend/escenas_lavabo.hpp"
#include "game/frontend/escenas_mina.hpp"
#include "game/frontend/escenas_moviles.hpp"
#include "game/frontend/escenas_puente.hpp"
#include "game/frontend/escenas_restaurante.hpp"
#include "game/frontend/select_level.hpp"
#include "game/shell/fades.hpp"
#include "game/shell/room_setup.hpp"
#include "game/shell/rooms.hpp"
#include "game/shell/text_ids.hpp"
#include "game/shell/widgets_buttons.hpp"

namespace game {

std::string get_intro(const Game& g, int k) {
    // Checked before the cast below, where a negative `k` would turn into a huge index. With eight
    // rooms, 7 is the last valid value and 8 gives the farm.
    if (k < 0 || k >= static_cast<int>(salas_escena.size())) return rm_escena_granja;
    const char* sala = salas_escena[static_cast<std::size_t>(k)];
    return g.world.room_id(sala) != tb::no_room ? sala : rm_escena_granja;
}

int frames_de(double v) {
    // The floor comes first and the minimum second: 19.9 gives 19, while 0.7 floors to 0 and is
    // lifted to 1.
    return std::max(1, static_cast<int>(std::floor(v)));
}

void pasar_escena(Object& quien) {
    tb::World& w = quien.world();
    // The latch lives on the room's Skip box; a room without one hands over every time.
    if (auto* caja = w.first<saltar_escena>()) {
        // This must return before the flag below is read. The first call clears
        // `intro_niveles_combate_o_menu` on its way to the level menu, so a second one in the same
        // frame would find 0 and send the player to the match instead.
        if (caja->relevo_hecho) return;
        caja->relevo_hecho = true;
    }
    Global& g = quien.global();
    quien.game().audio().stop_all();
    if (g.intro_niveles_combate_o_menu == 0) {
        w.room_goto(rm_play);
    } else {
        g.intro_niveles_combate_o_menu = 0;
        w.room_goto(rm_menu_aventura2);
    }
}

// ---- Skip box -----------------------------------------------------------------------------

namespace {
constexpr double caja_ancho = 128, caja_alto = 48;
constexpr double depth_caja = -1e6; // over the scene, under the black cover

double borde_derecho_vista(const tb::World& w) {
    // Without a view the room's own width serves as the right edge.
    if (w.views.empty()) return w.room_width;
    return w.views[0].x + w.views[0].w;
}
} // namespace

void saltar_escena::on_create() {
    depth = depth_caja;
    activo = 0;
    // The edge is read once, so the view must already be centred. A 1430 px view in a 1092 px room
    // sits at x -169 and ends at 1261, which puts the box's left side at 1133.
    borde_x = borde_derecho_vista(world()) - caja_ancho;
    borde_y = caja_alto;
    can = 0;
}

void saltar_escena::on_draw(tb::Canvas& c) {
    Game& g = game();
    const double derecha = borde_x + caja_ancho;
    c.draw_set_alpha(activo);
    c.draw_set_color(tb::c_black);
    c.draw_rectangle(borde_x, 0, derecha, borde_y, false);
    c.draw_set_color(tb::c_white);
    c.draw_set_font(g.font("fnt_buttons"));
    c.draw_set_halign(tb::HAlign::Center);
    c.draw_set_valign(tb::VAlign::Top);
    c.draw_text(derecha - caja_ancho / 2, 10, texto(g, txt::skip));
    c.draw_set_halign(tb::HAlign::Left);
    c.draw_set_alpha(1);

    const PointerState p = pointer_state(input());
    // Two edges are enough because the box fills the view's top right corner. Once `can` is 1 this
    // branch is closed, and the box stays dim even under the pointer. `activo` is set after
    // drawing, so a change of opacity shows on the next draw.
    if (p.x > borde_x && p.y < borde_y && can == 0) {
        activo = 0.9;
        // Reads the held state, not a fresh press, so a button already down when the pointer
        // slides in counts too. Setting `can` stops the following frames from making more fades
        // and restarting the alarm.
        if (p.held) {
            (void)world().create<ctrl_fade_in>(0, 0);
            alarm[timer_relevo] = 10;
            can = 1;
        }
    } else {
        activo = 0.4;
    }
}

void saltar_escena::on_alarm(int i) {
    if (i == timer_relevo) pasar_escena(*this);
}

void saltar_escena::hash_state(tb::StateHasher& h) const {
    h.field("can", can);
    h.field("relevo_hecho", relevo_hecho ? 1 : 0);
}

// ---- timeline base ----------------------------------------------------------------------------

void EscenaCTRL::on_create() {
    Game& g = game();
    // Silences whatever was playing, so a derived timeline has to call this `on_create` before it
    // starts its own sounds.
    g.audio().stop_all();
    resoluciones(g);
    tb::World& w = world();
    if (!w.views.empty()) w.views[0].x = w.room_width / 2.0 - w.views[0].w / 2.0;
}

void EscenaCTRL::on_alarm(int i) {
    // Derived classes that override `on_alarm` must pass unknown timers down to here; otherwise
    // `terminar` would fade to black and the room would never change.
    if (i == timer_relevo) pasar_escena(*this);
}

void EscenaCTRL::terminar() {
    (void)world().create<ctrl_fade_in>(0, 0);
    alarm[timer_relevo] = 10;
}

double EscenaCTRL::medio() const {
    return world().room_width / 2.0;
}

// ---- view shake -----------------------------------------------------------------------------

void ViewShake::iniciar(double a, int p, Modo m, double paso, double tope) {
    on_ = true;
    // The sign holds the direction, and `paso` keeps it while the size grows or drops.
    amplitud_ = Milesimas(a);
    ritmo_ = std::max(1, p);
    modo_ = m;
    paso_ = Milesimas(paso);
    tope_ = Milesimas(tope);
    // A running shake keeps its countdown, and if it is displaced it first goes back by the old
    // offset; the new amplitude applies from the following move.
    if (cuenta_ < 0) cuenta_ = 0; // idle: it moves away in this frame's step
}

void ViewShake::mover(tb::World& w, double d) {
    // Adds a difference instead of setting a position, so other shakes and scrolling that act on
    // the same view are preserved.
    if (!w.views.empty()) w.views[0].y += d;
    if (capa_ >= 0 && static_cast<std::size_t>(capa_) < w.backgrounds.size())
        w.backgrounds[static_cast<std::size_t>(capa_)].y += d;
}

void ViewShake::reposo_ya(tb::World& w) {
    on_ = false;
    if (aplicado_ != 0) mover(w, -aplicado_);
    aplicado_ = 0;
    cuenta_ = -1;
}

// Alternates between a move away and a return, `ritmo_` calls apart. With amplitude 16, pace 4 and
// `baja`, the view moves 16 on the first call, returns on the fifth, moves 15 on the ninth and so
// on; the last return, from 1, comes 124 calls after the first move.
void ViewShake::paso(tb::World& w) {
    if (cuenta_ < 0) return;
    if (cuenta_ > 0) {
        --cuenta_;
        if (cuenta_ > 0) return;
    }
    if (aplicado_ != 0) {
        // Back to rest by exactly what was applied, then the amplitude's rule.
        mover(w, -aplicado_);
        aplicado_ = 0;
        // Growing and dropping act on the size of the move, whichever way it goes.
        const bool arriba = amplitud_ < 0;
        Milesimas tam = arriba ? -amplitud_ : amplitud_;
        if (modo_ == Modo::crece && tam < tope_) tam += paso_;
        if (modo_ == Modo::baja) {
            // A fractional size is clamped at the end: 2.5 goes to 1.5, 0.5 and then 0, which also
            // switches the shake off.
            tam -= Milesimas(1);
            if (tam <= 0) {
                tam = Milesimas(0);
                on_ = false;
            }
        }
        amplitud_ = arriba ? -tam : tam;
        cuenta_ = ritmo_;
        return;
    }
    // Reached only at rest, which is why `parar` leaves no offset behind: the return above has
    // already been made.
    if (!on_ || amplitud_ == 0) {
        cuenta_ = -1;
        return;
    }
    // Rounding to 1/1024 gives values a double holds exactly. An amplitude of 0.1 becomes
    // 102/1024, and adding then subtracting it leaves no residue.
    aplicado_ = std::round(amplitud_.value() * 1024.0) / 1024.0;
    mover(w, aplicado_);
    cuenta_ = ritmo_;
}

// ---- actors ---------------------------------------------------------------------------------

void ActorEscena::on_create() {
    Game& g = game();
    const Global& gl = global();
    // A start x exactly on the dividing line counts as right, since the comparison is strict.
    izquierda = xstart < world().room_width / 2.0 + desvio_lado();
    const bool campana = gl.modo_juego_nombre == "Aventura";
    const bool contrarreloj =
        gl.modo_juego_nombre == "1J-Contrareloj" || gl.modo_juego_nombre == "2J-Contrareloj";
    if (izquierda) {
        carpeta = campana ? gl.aventura_personaje_elegido : gl.archivo_player1;
    } else if (campana || contrarreloj) {
        // One-player runs have no second pick: the stage's own figure stands on the right.
        figura_propia = true;
        carpeta.clear();
    } else {
        carpeta = gl.archivo_player2;
    }
    if (!figura_propia) {
        ficha = load_character(g, carpeta);
        fig.set_colores(ficha.colores);
    } else {
        aspecto_personaje a;
        // If the load fails, the figure and `ficha` keep the values they were constructed with. On
        // success the doodle goes into `ficha` too, so `dibujar_figura` works for a stage figure
        // as well.
        if (load_internal_character(escena_, g.canvas().sprites(), a)) {
            fig.set_colores(a.colores);
            ficha.colores = a.colores;
            ficha.garabato = a.garabato;
        }
    }
    fig.scale = 1;
}

void ActorEscena::dibujar_figura(tb::Canvas& c, Pose pose) {
    draw_monigote(c, fig, pose);
    draw_garabato(c, ficha.garabato, fig.player_x, fig.player_y, 1);
}

void ActorEscena::hash_state(tb::StateHasher& h) const {
    h.field("izquierda", izquierda ? 1 : 0);
    h.field("player_y", fig.player_y);
}

// ---- registration ---------------------------------------------------------------------------

namespace {

/// A scene room: its placed objects, then the Skip box (after the view is centred), then the
/// fade from black that the stage select's fade asked for.
template <class Poblar>
tb::RoomDef sala_escena(const char* nombre, Poblar poblar, int alto = escena_alto) {
    tb::RoomDef d;
    d.name = nombre;
    d.width = escena_ancho;
    d.height = alto;
    // `poblar` is captured by value because this lambda runs when the room is entered, long after
    // `sala_escena` has returned.
    d.populate = [poblar](tb::World& w) {
        poblar(w);
        (void)w.create<saltar_escena>(0, 0);
        (void)w.create<ctrl_fade_out>(0, 0);
    };
    return d;
}

} // namespace

void register_cutscene_rooms(Game& game) {
    tb::World& w = game.world;
    {
        tb::RoomDef d;
        d.name = rm_select_level;
        d.populate = [](tb::World& wd) {
            (void)wd.create<select_level>(0, 0);
            (void)wd.create<ctrl_fade_out>(0, 0);
            const Game& g = *static_cast<Game*>(wd.user());
            // Registered extras run last, when the select screen and its fade already exist.
            if (const auto it = g.hooks.room_extras.find(rm_select_level);
                it != g.hooks.room_extras.end())
                for (const auto& crear : it->second)
                    crear(wd);
        };
        w.add_room(std::move(d));
    }
    w.add_room(sala_escena(rm_escena_granja, poblar_escena_granja));
    w.add_room(sala_escena(rm_escena_lavabo, poblar_escena_lavabo));
    w.add_room(sala_escena(rm_escena_puente, poblar_escena_puente));
    w.add_room(sala_escena(rm_escena_restaurante, poblar_escena_restaurante));
    w.add_room(sala_escena(rm_escena_moviles, poblar_escena_moviles));
    w.add_room(sala_escena(rm_escena_mina, poblar_escena_mina));
    w.add_room(sala_escena(rm_escena_avion, poblar_escena_avion));
    // The lift passes its own height, 3000 instead of 603, to make room for the fall.
    w.add_room(sala_escena(rm_escena_ascensor, poblar_escena_ascensor, ascensor_alto));
    suplente(game, rm_play, "rm_menu");
    suplente(game, rm_menu_aventura2, "rm_menu");
    game.hooks.get_intro = [&game](int k) { return get_intro(game, k); };
}

} // namespace game
