#pragma once
// The spike ball: deadly, it places itself just above or below the arena, waits for "Go!",
// then homes on the nearest combatant with a slow pull; in battles it lives 600 frames.
#include <array>
#include <span>

#include "game/arena/clases.hpp"

namespace game {

class objeto_bola_pinchos : public objeto_mortal {
    TB_KIND(objeto_bola_pinchos, objeto_mortal, 4010)
  public:
    /// Arms the 600-frame life (timer 5) outside the time trials and the spike-counting levels.
    void on_create() override;
    /// Placement, the wait for Go, then wrap, never still, and the stuck escape.
    void on_step() override;
    /// Spins and aims the pull at the nearest combatant (or the protected prop), capped at 8.
    void on_draw(tb::Canvas& c) override;
    void on_alarm(int i) override;
    void on_collision(tb::Instance& other) override;
    [[nodiscard]] std::span<const tb::KindId> collides_with() const override;
    void hash_state(tb::StateHasher& h) const override;

    static constexpr int timer_vida = 5;     // the 600-frame life
    static constexpr int timer_contacto = 1; // clears `t_parche_colision` 2 frames after contact

    double jugar = 0; // 0 unplaced, 0.5 waiting for Go, 1 in play
    int parao = 0;    // frames without moving
    int t_parche_colision = 0;
    double angle = 0;
    double rotsign = 1;
    int alt_color = 0;

  private:
    void rebote(const tb::Instance& other);
};

} // namespace game
