#pragma once
// Boss 8 of the lift: inside a lasting electric shield it drops heavy objects through the arena,
// then releases oranges for the juicer; the juicer's full glass kicked into the boss is the hit.
//
// Sections: boss 8 · heavy object · shield · electric flash · glass
#include "game/arena/bosses.hpp"
#include "game/arena/clases.hpp"

namespace game {

class boss8 : public boss_base {
    TB_KIND(boss8, boss_base, 111)
  public:
    void on_alarm(int i) override;
    void on_step() override;
    void on_collision(tb::Instance& other) override;
    [[nodiscard]] std::span<const tb::KindId> collides_with() const override;
    void hash_state(tb::StateHasher& h) const override;

    static constexpr int timer_caidas = 1, timer_exprimidor = 3, timer_tiempo = 4;
    static constexpr int frames_tiempo = 2400;
    [[nodiscard]] static constexpr int caidas_para(int k) { return 16 + 4 * k; }
    [[nodiscard]] static constexpr int naranjas_para(int k) { return 3 + k; }
    int electrocutado = 0;

  protected:
    [[nodiscard]] int texto_nombre() const override { return 273; }
    void dibujar_antes(tb::Canvas& c) override;
};

/// A heavy object dropping at 8 px a frame, drawn at twice its size. Deadly.
class boss8b : public objeto_mortal {
    TB_KIND(boss8b, objeto_mortal, 4280)
  public:
    void on_create() override;
    void on_step() override;
};

/// The electric shield: grows in like boss 6's, lasts the whole fight and breaks any combatant
/// that touches it while no electric flash shows.
class boss8c : public Object {
    TB_KIND(boss8c, Object, 4281)
  public:
    void on_create() override;
    void on_step() override;
    void on_draw(tb::Canvas& c) override;
    void on_collision(tb::Instance& other) override;
    [[nodiscard]] std::span<const tb::KindId> collides_with() const override;
    void hash_state(tb::StateHasher& h) const override;
    int crecer_centesimas = 10;
};

/// Where the shield broke a combatant: the shock sound and 15 frames of flash.
class electro_FX_B8 : public Object {
    TB_KIND(electro_FX_B8, Object, 4282)
  public:
    void on_create() override;
    void on_alarm(int i) override;
    void on_draw(tb::Canvas& c) override;
};

/// The glass of juice: full (frame 0) until it hurts the boss, then empty (frame 1). Kickable;
/// drifts, spins and wraps by itself.
class boss8d : public objeto_pateable {
    TB_KIND(boss8d, objeto_pateable, 4283)
  public:
    void on_create() override;
    void on_step() override;
    void on_destroy() override;
    void on_collision(tb::Instance& other) override;
    [[nodiscard]] std::span<const tb::KindId> collides_with() const override;
    double rotsign = 1;
};

} // namespace game
