/*
 * Small queries and motion helpers that the objects of a match call on the world they live in. The
 * queries look the controller up again on each call and keep no pointer to it, and `ready_de` and
 * `warning_de` turn its absence into a default. The motion helpers change the instance's position
 * directly and leave its speeds alone.
 */
#include "game/fight/partida.hpp"

#include <algorithm>

#include "game/fight/ctrl_nivel.hpp"
#include "game/fight/fin_del_juego.hpp"

namespace game {

CTRL_nivel* ctrl_nivel(const tb::World& w) {
    return w.first<CTRL_nivel>();
}

bool fin_existe(const tb::World& w) {
    return w.any<fin_del_juego>();
}

Vista vista(const tb::World& w) {
    if (!w.views.empty() && w.views[0].w > 0) return {w.views[0].x, w.views[0].w};
    return {0, static_cast<double>(w.room_width)};
}

const std::string& texto_partida(const Game& g, int id) {
    return g.texts.texto_idioma(g.global.idioma, id);
}

bool is_lan_client(const Global& g) {
    return g.modo_juego_nombre == "2J-Combate-Online" && g.servidor_cliente_online == 1;
}

int ready_de(const tb::World& w) {
    const CTRL_nivel* c = ctrl_nivel(w);
    return c ? c->ready : -1;
}

int warning_de(const tb::World& w) {
    const CTRL_nivel* c = ctrl_nivel(w);
    return c ? c->warning : 0;
}

// In a room 800 wide with `w` 60, x 831 becomes -30. That is exactly the opposite limit, which the
// strict comparisons do not count as crossed, so the body does not wrap straight back.
int envolver(tb::Instance& i, double w, double h) {
    const tb::World& world = i.world();
    const double rw = world.room_width, rh = world.room_height;
    if (i.x > rw + w / 2) {
        i.x = -w / 2;
        return 1;
    }
    if (i.y > rh + h / 2) {
        i.y = -h / 2;
        return 2;
    }
    if (i.x < -w / 2) {
        i.x = rw + w / 2;
        return 3;
    }
    if (i.y < -h / 2) {
        i.y = rh + h / 2;
        return 4;
    }
    return 0;
}

bool saltar_a_sitio_libre(tb::Instance& self, int intentos) {
    tb::World& w = self.world();
    for (int i = 0; i < intentos; ++i) {
        const double px = w.rng().irandom(std::max(0, w.room_width - 1));
        const double py = w.rng().irandom(std::max(0, w.room_height - 1));
        if (w.place_free(self, px, py)) {
            self.x = px;
            self.y = py;
            return true;
        }
    }
    return false;
}

} // namespace game
