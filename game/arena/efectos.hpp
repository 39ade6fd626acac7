#pragma once
// Small effects that only show something: no touch responses, never registered, never part of
// play. Each removes itself. They draw above the combatants and below the match display.
//
// Sections: splinters and shards · flash · sweat drops
#include <vector>

#include "game/shell/game.hpp"

namespace game {

/// A burst of picture particles owned by the effect (so they draw at its depth, under the
/// display, and go with it): 3 a frame for 30 frames, each flying 5 px a frame for 30 frames
/// in a random direction, turning, fading in and out. The effect ends 90 frames after its
/// creation, when the last particles are gone.
class efecto_astillas_base : public Object {
    TB_KIND(efecto_astillas_base, Object, 4040)
  public:
    /// Once per frame: moves the particles, then emits 3 more while emitting.
    void on_step() override;
    void on_alarm(int i) override;
    void on_draw(tb::Canvas& c) override;

    static constexpr int timer_emitir = 0, timer_fin = 1;
    static constexpr int vida_particula = 30;
    int emitiendo = 1;

    struct Particula {
        double x, y, dir, angulo;
        int edad;
    };
    [[nodiscard]] const std::vector<Particula>& particulas() const { return particulas_; }

  protected:
    void empezar(tb::SpriteId picture);

  private:
    tb::SpriteId picture_ = tb::no_sprite;
    std::vector<Particula> particulas_;
};

/// The splinters of a breaking crate.
class efecto_caja_madera_astillas : public efecto_astillas_base {
    TB_KIND(efecto_caja_madera_astillas, efecto_astillas_base, 4041)
  public:
    void on_create() override;
};

/// The shards of one of boss 6's diamonds.
class efecto_diamante_destrozado : public efecto_astillas_base {
    TB_KIND(efecto_diamante_destrozado, efecto_astillas_base, 4042)
  public:
    void on_create() override;
};

/// An opaque white cover over the whole room (not only the view) for 10 frames.
class flash : public Object {
    TB_KIND(flash, Object, 4043)
  public:
    void on_create() override;
    void on_alarm(int i) override;
    void on_draw(tb::Canvas& c) override;
    static constexpr int frames = 10;
};

/// Sweat drops over the combatant nearest to where they were made, fading by 0.05 a frame;
/// only one set shows at a time (a second removes itself at once).
class gotas_sudor : public Object {
    TB_KIND(gotas_sudor, Object, 4044)
  public:
    void on_create() override;
    void on_step() override;
    void on_draw(tb::Canvas& c) override;
    tb::Handle objetivo{};
    double espejo = 1;    // -1: mirrored, made right of the room's middle
    int centesimas = 100; // opacity in hundredths
};

} // namespace game
