#pragma once
// What every object of a match asks of it: the controller, whether the match has ended, the
// LAN role, and the small motion helpers the fight and the arena share.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/world/world.hpp"
#include "game/shell/game.hpp"

namespace game {

class CTRL_nivel;

/// The match controller of the room, or nullptr outside a match (tests, other rooms).
[[nodiscard]] CTRL_nivel* ctrl_nivel(const tb::World& w);
/// Whether the end-of-match object `fin_del_juego` exists.
[[nodiscard]] bool fin_existe(const tb::World& w);
/// Mode "2J-Combate-Online" and `servidor_cliente_online` 1: the machine that copies the host.
[[nodiscard]] bool is_lan_client(const Global& g);
/// The controller's `ready`, or -1 (the match runs) when there is no controller.
[[nodiscard]] int ready_de(const tb::World& w);
/// The controller's `warning`, or 0 when there is no controller.
[[nodiscard]] int warning_de(const tb::World& w);

/// The horizontal window of the view onto the arena (the first view; the whole room without one).
struct Vista {
    double izq = 0, ancho = 0;
    [[nodiscard]] double der() const { return izq + ancho; }
    [[nodiscard]] double centro() const { return izq + ancho / 2; }
};
[[nodiscard]] Vista vista(const tb::World& w);

/// A text of the text table in the current language.
[[nodiscard]] const std::string& texto_partida(const Game& g, int id);

/// The sign of a speed: -1, 0 or 1.
[[nodiscard]] inline double signo(double v) {
    return v > 0 ? 1.0 : (v < 0 ? -1.0 : 0.0);
}
/// Clamps both speeds to [-cap, cap].
inline void limitar_velocidad(tb::Instance& i, double cap) {
    i.hspeed = std::clamp(i.hspeed, -cap, cap);
    i.vspeed = std::clamp(i.vspeed, -cap, cap);
}
/// The four-edge wrap of the arena: past one edge by half the body, back in at the other.
/// Returns which edge was crossed: 1 right, 2 bottom, 3 left, 4 top, 0 none (tested in that
/// order, one crossing a step).
int envolver(tb::Instance& i, double w, double h);

/// A random whole-number point inside the room at which `self` overlaps no solid, drawn at
/// most `intentos` times; false (and `self` unmoved) when none was found.
bool saltar_a_sitio_libre(tb::Instance& self, int intentos = 1000);

} // namespace game
