#pragma once
// Particles that belong to one object: the smoke trails of the rocket and the fireworks and the
// curse's purple sparks. The engine's particle system draws above every object and clears all
// at once; these are drawn by their owner (so at its depth) and go with it.
#include <array>
#include <vector>

#include "engine/draw/canvas.hpp"
#include "engine/world/world.hpp"

namespace game {

/// How one family of owned particles looks and moves.
struct AspectoEstela {
    double tam_min = 0.4, tam_max = 0.6, escala = 0.8; // radius factor of a 16-px spot
    double velocidad = 0;                              // flying out in a random direction
    std::array<tb::Color, 3> color{};                  // at birth, mid-life and death
    std::array<double, 3> alfa{1, 0.7, 0.4};
    int vida = 30;
    bool esfera = false; // a shaded sphere, else a soft flare
};

class Estela {
  public:
    /// Room for `tope` particles, taken once so a running trail allocates nothing.
    explicit Estela(std::size_t tope = 256) { parts_.reserve(tope); }
    /// n particles at (x, y), with sizes and directions from the cosmetic stream.
    void emitir(tb::World& w, const AspectoEstela& a, double x, double y, int n);
    /// Ages and moves every particle one frame; the old ones go.
    void avanzar(const AspectoEstela& a);
    void dibujar(tb::Canvas& c, const AspectoEstela& a) const;
    void vaciar() { parts_.clear(); }
    [[nodiscard]] std::size_t size() const { return parts_.size(); }

  private:
    struct Particula {
        double x = 0, y = 0, hs = 0, vs = 0, tam = 1;
        int edad = 0;
    };
    std::vector<Particula> parts_;
};

} // namespace game
