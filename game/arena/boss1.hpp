#pragma once
// Boss 1 of the farm: a ring of spike balls orbits it while tridents drop on player 1, then it
// flings the balls one by one and sends one bomb, whose blast is the only thing that hurts it.
#include "game/arena/bosses.hpp"
#include "game/arena/clases.hpp"

namespace game {

class boss1 : public boss_base {
    TB_KIND(boss1, boss_base, 70)
  public:
    void on_alarm(int i) override;
    void on_collision(tb::Instance& other) override;
    [[nodiscard]] std::span<const tb::KindId> collides_with() const override;

    static constexpr int timer_bolas = 0, timer_tridentes = 1, timer_lanzar = 2, timer_bomba = 3,
                         timer_esperar_bomba = 4;

  protected:
    [[nodiscard]] int texto_nombre() const override { return 96; }
    [[nodiscard]] int primer_ciclo() const override { return 1; }

  private:
    void lanzar();
};

/// An orbiting spike ball, deadly. It circles the boss until flung, then flies straight on.
class boss1_bola : public objeto_mortal {
    TB_KIND(boss1_bola, objeto_mortal, 4220)
  public:
    void on_create() override;
    void on_step() override;
    void on_draw(tb::Canvas& c) override;
    void on_collision(tb::Instance& other) override;
    [[nodiscard]] std::span<const tb::KindId> collides_with() const override;
    void hash_state(tb::StateHasher& h) const override;

    /// Stops orbiting and heads for (tx, ty) at 8 px a frame.
    void lanzar_hacia(double tx, double ty);

    double angle = 90;
    double rad = 100;
    int girar = 1;
    int trans2 = 0; // frames of the fade-in drawn so far
    int trans1 = 0; // 1 once the fade-in is over
    int paso = 4;   // degrees a frame along the orbit
    int tocado = 0; // touched a live combatant: pops on its next step
};

/// The inner ring: radius 100, counterclockwise.
class boss1b : public boss1_bola {
    TB_KIND(boss1b, boss1_bola, 4221)
};

/// The outer ring: radius 144, clockwise.
class boss1b2 : public boss1_bola {
    TB_KIND(boss1b2, boss1_bola, 4222)
  public:
    void on_create() override;
};

/// The trident: hangs at the top over its target, tracking it, then drops. Deadly.
class boss1c : public objeto_mortal {
    TB_KIND(boss1c, objeto_mortal, 4223)
  public:
    void on_create() override;
    void on_step() override;
    void on_alarm(int i) override;
    void hash_state(tb::StateHasher& h) const override;
    int seguir = 1;
    int restar = 0;
};

} // namespace game
