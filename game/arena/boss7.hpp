#pragma once
// Boss 7 of the plane: the cabin goes dark while sparks cross the arena, then the light comes
// back with a pile of suitcases. Hit hard, a suitcase throws out underwear, except the one
// that releases a lit bomb; only that bomb's blast reaching the boss hurts it.
//
// Sections: boss 7 · darkness · spark · suitcase · underwear
#include "game/arena/bosses.hpp"
#include "game/arena/clases.hpp"
#include "game/arena/rebotador.hpp"

namespace game {

class boss7 : public boss_base {
    TB_KIND(boss7, boss_base, 106)
  public:
    void on_alarm(int i) override;
    void on_collision(tb::Instance& other) override;
    [[nodiscard]] std::span<const tb::KindId> collides_with() const override;

    static constexpr int timer_chispas = 1, timer_maletas = 3, timer_tiempo = 4;
    static constexpr int frames_tiempo = 1800;
    /// The sparks of a cycle after k hits: 12, 14, 16.
    [[nodiscard]] static constexpr int chispas_para(int k) { return 12 + 2 * k; }

  protected:
    [[nodiscard]] int texto_nombre() const override { return 272; }
};

/// The darkness: a black cover over the whole room that darkens to 0.6, stays, and lifts.
class boss7b : public Object {
    TB_KIND(boss7b, Object, 4270)
  public:
    void on_create() override;
    void on_step() override;
    void on_draw(tb::Canvas& c) override;
    void on_destroy() override;
    void hash_state(tb::StateHasher& h) const override;
    static constexpr int oscureciendo = 0, oscuro = 1, aclarando = 2;
    int alfa_centesimas = 0; // `alfa` in hundredths, so the 11-frame steps count exactly
    int time = oscureciendo;
    [[nodiscard]] double alfa() const { return alfa_centesimas / 100.0; }
};

/// An electric spark crossing the room side to side over a flickering flash. Deadly.
class boss7c : public objeto_mortal {
    TB_KIND(boss7c, objeto_mortal, 4271)
  public:
    void on_create() override;
    void on_step() override;
    void on_alarm(int i) override;
    void on_draw(tb::Canvas& c) override;

  private:
    void sortear_destello();
    double destello_sx_ = 1, destello_sy_ = 1, destello_alfa_ = 0.2;
};

/// Boss 7's suitcase: a fast touch by a combatant throws out underwear, or for the one with
/// `premio` 1 releases a lit bomb and goes. Every bomb that goes takes every suitcase with it.
class boss7d : public objeto_rebotador {
    TB_KIND(boss7d, objeto_rebotador, 4004)
  public:
    void on_create() override;
    void on_collision(tb::Instance& other) override;
    [[nodiscard]] std::span<const tb::KindId> collides_with() const override;
    void hash_state(tb::StateHasher& h) const override;
    int premio = 0;
    static constexpr double velocidad_apertura = 2;
};

/// A piece of underwear rising out of a suitcase and turning; gone 64 px above the room.
class ropa_interior : public Object {
    TB_KIND(ropa_interior, Object, 4272)
  public:
    void on_create() override;
    void on_step() override;
    double giro = 0;
};

} // namespace game
