#pragma once
// Things a combatant collects: the two power-up crystals, the fire ring's collision body, the
// coin, and the flying coin a breaking combatant sheds.
#include <array>
#include <span>

#include "engine/core/handle.hpp"
#include "game/online/registro/registro_partida.hpp"
#include "game/shell/game.hpp"

namespace game {

/// What the two crystals share: a spinning, wrapping drift at the speed their maker gave them;
/// a side wall turns them back; `sfx_crystal` when they go.
class item_powerup : public Object, public Sincronizado {
    TB_KIND(item_powerup, Object, 4030)
  public:
    void on_create() override;
    void on_step() override;
    void on_destroy() override;
    void on_collision(tb::Instance& other) override;
    [[nodiscard]] std::span<const tb::KindId> collides_with() const override;
    double rotsign = 1;
};

/// The fire crystal: its taker gets the fire ring.
class item_powerup1 : public item_powerup {
    TB_KIND(item_powerup1, item_powerup, 36)
  public:
    void on_create() override;
};

/// The confusion crystal: its taker's rival gets confused.
class item_powerup2 : public item_powerup {
    TB_KIND(item_powerup2, item_powerup, 37)
  public:
    void on_create() override;
};

/// The fire ring's body: ten circles on the owner's fireball ellipse, turning with the drawn
/// balls, so a rival inside the ring is safe and one crossing a ball breaks apart. It follows
/// `seguir` and ends itself once that combatant is gone; while any ring exists the ring sound
/// loops, and it stops when the ring ends or the room is left.
class bloque_colision_powerup1 : public Object {
    TB_KIND(bloque_colision_powerup1, Object, 38)
  public:
    ~bloque_colision_powerup1() override;
    void on_create() override;
    /// Once per frame: onto the owner and its ring's angle, or gone.
    void on_step() override;
    void on_destroy() override;
    void on_draw(tb::Canvas&) override {}
    /// Places the ten circles at the owner's ring angle.
    void seguir_a(double ox, double oy, double angulofuego);
    tb::Handle seguir{};
    static constexpr double radio_bola = 18;

  private:
    bool sonido_parado_ = false;
    tb::SoundId sonido_ = tb::no_sound;
};

/// A coin: still until the match runs, then a diagonal drift that wraps top and bottom; a
/// combatant that touches it before the end carries one more coin.
class coin : public Object, public Sincronizado {
    TB_KIND(coin, Object, 40)
  public:
    void on_create() override;
    void on_step() override;
    void on_destroy() override;
    void on_collision(tb::Instance& other) override;
    [[nodiscard]] std::span<const tb::KindId> collides_with() const override;
    void hash_state(tb::StateHasher& h) const override;
    int moviendo = 0;
    double s = 1; // the drift's sign
};

/// A coin flying off a breaking combatant: up at 6, 8 or 10, sideways by -1 to 1, fading by
/// 0.01 a frame until below 0.1.
class moneda_que_se_va : public Object {
    TB_KIND(moneda_que_se_va, Object, 4031)
  public:
    void on_create() override;
    void on_step() override;
    int alfa_centesimas = 100; // opacity in hundredths, so the fade counts exactly
};

} // namespace game
