/*
 * Turns finger movement on Android into a direction and speed for one figure per call. Both entry
 * points run tocar, which wraps the figure in a Figura, asks regla which touches belong to it, and
 * hands a held touch to arrastrar and an absent one to soltar. The last touch position and the
 * flag that marks it as usable live in the figure itself, so a drag carries on from one call to
 * the next.
 */
#include "game/fight/tactil.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/maths.hpp"
#include "game/fight/ctrl_nivel.hpp"
#include "game/fight/partida.hpp"
#include "game/fight/player_model.hpp"
#include "game/fight/player_regreso.hpp"

namespace game {

namespace {

// What the routines read and write of a combatant or a ghost.
struct Figura {
    // References into the live figure: writes through a Figura change the object, and it must not
    // outlive that object.
    Object& o;
    const std::string& lado;
    int powerup;
    int& first_time_pressed;
    double& mouse_x2touch;
    double& mouse_y2touch;
    double* intencion_dir; // null where the figure has no LAN intention
    double* intencion_spd;
};

std::optional<Figura> figura_de(Object& o) {
    if (auto* p = dynamic_cast<player_model*>(&o))
        return Figura{o,
                      p->lado,
                      p->powerup,
                      p->first_time_pressed,
                      p->mouse_x2touch,
                      p->mouse_y2touch,
                      &p->intencion_dir,
                      &p->intencion_spd};
    if (auto* g2 = dynamic_cast<player2_regreso*>(&o))
        return Figura{o,
                      g2->lado,
                      g2->powerup,
                      g2->first_time_pressed,
                      g2->mouse_x2touch,
                      g2->mouse_y2touch,
                      &g2->intencion_dir,
                      &g2->intencion_spd};
    if (auto* g = dynamic_cast<player_regreso*>(&o))
        return Figura{
            o,       g->lado, g->powerup, g->first_time_pressed, g->mouse_x2touch, g->mouse_y2touch,
            nullptr, nullptr};
    return std::nullopt;
}

enum class Regla { Ninguna, UnDedo, Mitades };

// An unlisted mode gives Ninguna, which leaves the figure untouched. In the online battle
// servidor_cliente_online 0 makes R the side steered here, and other values make it L.
Regla regla(const Global& g, const std::string& lado) {
    const std::string& m = g.modo_juego_nombre;
    if (m == "2J-Combate-Offline") return Regla::Mitades;
    if (m == "1J-Contrareloj" || m == "2J-Contrareloj") return Regla::UnDedo;
    if (m == "2J-Combate-CPU" || m == "Aventura")
        return lado == "R" ? Regla::UnDedo : Regla::Ninguna;
    if (m == "2J-Combate-Online") {
        const std::string& propio = g.servidor_cliente_online == 0 ? "R" : "L";
        return lado == propio ? Regla::UnDedo : Regla::Ninguna;
    }
    return Regla::Ninguna;
}

void marcar_pista(Object& o, const std::string& lado) {
    if (CTRL_nivel* c = ctrl_nivel(o.world()))
        (lado == "R" ? c->recordar_ctrls_P1 : c->recordar_ctrls_P2) = 1;
}

// The relative drag on a slot that is down.
void arrastrar(Figura& f, int slot, bool pista, bool un_dedo) {
    const tb::Input& in = f.o.input();
    const double nx = mouse_translate_x(in.device_gui_x(slot));
    const double ny = mouse_translate_y(in.device_gui_y(slot));
    // A new touch only records its position; otherwise a finger landing far from the previous
    // touch would count as one long drag.
    if (f.first_time_pressed == 0) {
        f.first_time_pressed = 1;
    } else {
        const double d = tb::point_distance(f.mouse_x2touch, f.mouse_y2touch, nx, ny);
        if (d > 0) {
            if (pista && un_dedo) marcar_pista(f.o, f.lado);
            const Global& g = f.o.global();
            // From (100, 200) to (103, 204) d is 5, so gain 2 gives speed 10. When d is 0 the
            // motion is left as it was, not stopped.
            const double s = velocidad_arrastre(d, g.sensibilidad_dedo_tactil);
            const double dir = tb::point_direction(f.mouse_x2touch, f.mouse_y2touch, nx, ny);
            if (un_dedo && f.lado == "L" && is_lan_client(g) && f.intencion_dir) {
                *f.intencion_dir = dir; // the host moves the figure
                *f.intencion_spd = s;
            } else {
                f.o.motion_set(dir, s);
            }
        }
    }
    // Stored on each call with the finger down, so the next drag measures only the movement since
    // this one.
    f.mouse_x2touch = nx;
    f.mouse_y2touch = ny;
}

// Runs on calls without a held touch, not just on the lift, so the cap also holds while the figure
// coasts.
void soltar(Figura& f) {
    f.first_time_pressed = 0;
    if (f.o.speed() > tope_al_soltar) f.o.set_speed(tope_al_soltar);
}

void tocar(Object& o, bool mover, int tecla) {
    if (!o.game().is_android()) return;
    std::optional<Figura> f = figura_de(o);
    if (!f || (mover && f->powerup == 2)) return;
    tb::Input& in = o.input();
    const Global& g = o.global();
    switch (regla(g, f->lado)) {
    case Regla::Ninguna:
        return;
    case Regla::UnDedo:
        if (in.device_check(0, tb::MouseButton::Left)) {
            arrastrar(*f, 0, mover, true);
        } else {
            soltar(*f);
            if (!mover && in.device_released(0, tb::MouseButton::Left))
                in.keyboard_key_press(tecla);
        }
        return;
    case Regla::Mitades: {
        const double mitad = g.game_width / 2.0;
        // The first slot in the figure's half settles the call, so a second finger there is
        // ignored. With a width of 1280 the halves meet at 640, and a touch exactly there belongs
        // to neither side.
        for (int slot = 0; slot < 2; ++slot) {
            const double rx = in.device_gui_x(slot);
            const bool suyo = f->lado == "R" ? rx > mitad : rx < mitad;
            if (!suyo) continue;
            if (in.device_check(slot, tb::MouseButton::Left)) {
                if (mover) marcar_pista(o, f->lado); // moved or not
                arrastrar(*f, slot, mover, false);
            } else {
                soltar(*f);
                if (!mover && in.device_released(slot, tb::MouseButton::Left))
                    in.keyboard_key_press(tecla);
            }
            return;
        }
        return;
    }
    }
}

} // namespace

double mouse_translate_x(double x) {
    return std::floor(x);
}
double mouse_translate_y(double y) {
    return std::floor(y);
}

double velocidad_arrastre(double d, double ganancia) {
    // At gain 0.01 a 30-pixel drag would give 0.3, which is raised to 0.5.
    return std::max(0.5, d * ganancia);
}

void mover_raton(Object& figura) {
    // The key is only a filler: tocar presses one only when mover is false.
    tocar(figura, true, tb::vk_nokey);
}

void clicar_raton(Object& figura, int tecla) {
    tocar(figura, false, tecla);
}

} // namespace game
