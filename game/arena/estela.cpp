/*
 * Keeps a particle list for one owner, which calls `emitir`, `avanzar` and `dibujar` itself. The
 * look is passed in on each call and not stored, so an owner should use the same `AspectoEstela`
 * for all three.
 */
#include "game/arena/estela.hpp"

#include <algorithm>

#include "engine/core/maths.hpp"

namespace game {

void Estela::emitir(tb::World& w, const AspectoEstela& a, double x, double y, int n) {
    tb::Random& r = w.cosmetic_rng();
    for (int i = 0; i < n; ++i) {
        if (parts_.size() == parts_.capacity()) return; // full: a trail never grows past its room
        Particula p;
        p.x = x;
        p.y = y;
        p.tam = (a.tam_min + r.random(a.tam_max - a.tam_min)) * a.escala;
        if (a.velocidad != 0) {
            const double d = r.random(360);
            p.hs = tb::lengthdir_x(a.velocidad, d);
            p.vs = tb::lengthdir_y(a.velocidad, d);
        }
        parts_.push_back(p);
    }
}

void Estela::avanzar(const AspectoEstela& a) {
    for (Particula& p : parts_) {
        ++p.edad;
        p.x += p.hs;
        p.y += p.vs;
    }
    // Removal at `vida` keeps the life fraction in `dibujar` below 1.
    std::erase_if(parts_, [&](const Particula& p) { return p.edad >= a.vida; });
}

void Estela::dibujar(tb::Canvas& c, const AspectoEstela& a) const {
    for (const Particula& p : parts_) {
        const double t = static_cast<double>(p.edad) / a.vida; // 0 at birth, 1 at death
        // Two straight blends, one for each half of life. With a life of 30, age 6 gives t = 0.2
        // and m = 0.4, so alphas 1 and 0.7 blend to 0.88.
        const double m = t < 0.5 ? t * 2 : (t - 0.5) * 2;
        const int k = t < 0.5 ? 0 : 1;
        const tb::Color col = tb::merge_color(a.color[k], a.color[k + 1], m);
        const double alfa = a.alfa[k] + (a.alfa[k + 1] - a.alfa[k]) * m;
        const double r = 16 * p.tam;
        c.draw_set_alpha(alfa * (a.esfera ? 1 : 0.6));
        c.draw_set_color(col);
        c.draw_circle(p.x, p.y, r, false);
        if (a.esfera) {
            c.draw_set_color(tb::merge_color(col, tb::c_white, 0.35));
            c.draw_circle(p.x - r * 0.3, p.y - r * 0.3, r * 0.4, false);
        }
    }
    // Resets the shared drawing state so that later drawing is not tinted or faded.
    c.draw_set_alpha(1);
    c.draw_set_color(tb::c_white);
}

} // namespace game
