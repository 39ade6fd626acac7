#pragma once
// Boss 5 of the phone shop: throws twenty phones (in pairs on its last hit), plays pong against
// player 1, and when it loses the pong hides behind a wall of blocks that a kicked old phone
// must break before the same phone can hit it.
//
// Sections: pong and breakout rules · boss · thrown phone · pong court · pong ball · block ·
// smartphone and old phone
#include <array>

#include "game/arena/boss4.hpp"
#include "game/arena/clases.hpp"
#include "game/arena/rebotador.hpp"

namespace game {

// ---- pong and breakout rules ---------------------------------------------------------------

namespace pong {
/// The boss's vertical speed after one frame of following the ball: a still boss more than
/// 10 px off the ball's height starts toward it at 2; a moving one within 10 px stops.
[[nodiscard]] double seguir(double vspeed, double y_jefe, double y_pelota);
/// The ball's speed cap: 12 on the boss's last hit, else 8.
[[nodiscard]] constexpr double tope(int vidas2) {
    return vidas2 == 0 ? 12 : 8;
}
/// Frames between two throws after the i-th phone: 39 down to 20.
[[nodiscard]] constexpr int intervalo(int lanzados) {
    return lanzados < 38 ? 40 - lanzados : 2;
}
/// The eight blocks of the wall, open at the top around the boss.
inline constexpr std::array<std::array<double, 2>, 8> bloques{
    {{416, 98}, {416, 178}, {416, 258}, {496, 258}, {576, 258}, {656, 258}, {656, 178}, {656, 98}}};
/// A block's crack stage after an old phone at `velocidad` touched it: unchanged at 2 or less,
/// else one more; 4 means broken.
[[nodiscard]] constexpr int golpe_bloque(int etapa, double velocidad) {
    return velocidad > 2 ? etapa + 1 : etapa;
}
} // namespace pong

// ---- boss ----------------------------------------------------------------------------------

class boss5 : public boss_base {
    TB_KIND(boss5, boss_base, 93)
  public:
    void on_alarm(int i) override;
    void on_collision(tb::Instance& other) override;
    [[nodiscard]] std::span<const tb::KindId> collides_with() const override;

    static constexpr int timer_lanzar = 1, timer_pong = 3, timer_muro = 4;

  protected:
    [[nodiscard]] int texto_nombre() const override { return 100; }
};

/// A thrown phone: deadly, flies at 6 px a frame within 45 degrees of the aim target (or
/// downward without one), growing to full size; it ends outside the room or once the match ends.
class boss5b : public objeto_mortal {
    TB_KIND(boss5b, objeto_mortal, 94)
  public:
    void on_create() override;
    void on_step() override;
    void terminar();
};

/// The pong phase: keeps player 1 on its half, moves the boss after the ball, draws the court.
class boss5c : public Object {
    TB_KIND(boss5c, Object, 95)
  public:
    void on_create() override;
    void on_step() override;
    void on_draw(tb::Canvas& c) override;
};

/// The pong ball: kicked like a prop, bounces off the bars and the boss, leaves at the sides.
class boss5d : public objeto_pateable {
    TB_KIND(boss5d, objeto_pateable, 96)
  public:
    void on_create() override;
    void on_step() override;
    void on_collision(tb::Instance& other) override;
    [[nodiscard]] std::span<const tb::KindId> collides_with() const override;
    void hash_state(tb::StateHasher& h) const override;
    double rotsign = 1;
    int acumular = 0;                // frames in a row held back
    double x_antes = 0, y_antes = 0; // where its last step left it
};

/// A block of the breakout wall; its picture frame 0 to 3 is its crack stage. A combatant
/// bounces off it as off a boss body, and a ghost steps back from it.
class boss5e : public boss_cuerpo {
    TB_KIND(boss5e, boss_cuerpo, 97)
  public:
    void on_create() override;
    void on_draw(tb::Canvas& c) override;
    /// An old phone at `velocidad` touched it: cracks one stage when fast, breaks at the fourth.
    void golpe(double velocidad);
};

/// The smartphone: a rebounder decoy with no effect on blocks or boss.
class boss5f : public objeto_rebotador {
    TB_KIND(boss5f, objeto_rebotador, 98)
  public:
    void on_create() override;
};

/// The old phone: a rebounder that cracks the blocks and is the one thing that hurts boss 5.
class boss5g : public objeto_rebotador {
    TB_KIND(boss5g, objeto_rebotador, 99)
  public:
    void on_create() override;
    void on_collision(tb::Instance& other) override;
    [[nodiscard]] std::span<const tb::KindId> collides_with() const override;
};

} // namespace game
