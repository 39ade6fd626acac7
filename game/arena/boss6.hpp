#pragma once
// Boss 6 of the mine: behind a shield it drops a rain of rocks, then lets loose a few diamonds
// and a breaker. The breaker kicked fast into the diamonds smashes them; the prize in one of them
// kicked into the shield breaks it, and then the breaker kicked into the bare boss is the hit.
//
// Sections: boss 6 · rock · shield · diamond · breaker · prize
#include "game/arena/bosses.hpp"
#include "game/arena/clases.hpp"
#include "game/arena/rebotador.hpp"

namespace game {

class boss6 : public boss_base {
    TB_KIND(boss6, boss_base, 100)
  public:
    void on_alarm(int i) override;
    void on_collision(tb::Instance& other) override;
    [[nodiscard]] std::span<const tb::KindId> collides_with() const override;

    static constexpr int timer_rocas = 1, timer_tesoro = 3, timer_tiempo = 4;
    static constexpr int frames_tiempo = 1800;
    /// The rocks of a cycle after k hits: 25, 29, 33.
    [[nodiscard]] static constexpr int rocas_para(int k) { return 25 + 4 * k; }

  protected:
    [[nodiscard]] int texto_nombre() const override { return 271; }

  private:
    /// Takes every diamond, breaker and prize off the arena, quietly.
    void recoger_tesoro();
};

/// A dropping rock: size 1 or 2, falling at 6, 8 or 10 px a frame and turning. Deadly; gone
/// once 128 px below the room.
class boss6b : public objeto_mortal {
    TB_KIND(boss6b, objeto_mortal, 4260)
  public:
    void on_create() override;
    void on_step() override;
    double giro = 0;
};

/// The shield: made at a tenth of its size and opacity, both growing 0.05 a frame to 1. A
/// combatant bounces off it as off a boss body; the prize breaks it.
class boss6c : public boss_cuerpo {
    TB_KIND(boss6c, boss_cuerpo, 4261)
  public:
    void on_create() override;
    void on_step() override;
    void hash_state(tb::StateHasher& h) const override;
    static constexpr double radio_escudo = 112;
    int crecer_centesimas = 10; // size and opacity in hundredths, so 1 is reached exactly
};

/// A diamond of the treasure phase: `premio` 1 for the one that holds the prize. The breaker
/// smashes it when either of the two moves faster than 2 px a frame.
class boss6d : public objeto_rebotador {
    TB_KIND(boss6d, objeto_rebotador, 4262)
  public:
    void on_create() override;
    void on_collision(tb::Instance& other) override;
    void hash_state(tb::StateHasher& h) const override;
    /// The smash: the sound, the shards and (for the prize diamond) the prize; then it goes.
    void romper();
    int premio = 0;
    static constexpr double velocidad_rotura = 2;
};

/// The breaker: bounces like a diamond; a grey smoke burst when it goes.
class boss6e : public objeto_rebotador {
    TB_KIND(boss6e, objeto_rebotador, 4263)
  public:
    void on_create() override;
    void on_destroy() override;
};

/// The prize: in play from its creation, drifting, spinning and wrapping like the rest of the
/// family; touching the shield it ends both.
class boss6f : public objeto_rebotador {
    TB_KIND(boss6f, objeto_rebotador, 4264)
  public:
    void on_create() override;
    void on_collision(tb::Instance& other) override;
    [[nodiscard]] std::span<const tb::KindId> collides_with() const override;
};

} // namespace game
