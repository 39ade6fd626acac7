#pragma once
// The spike ball: deadly, it places itself just above or below the arena, waits for "Go!",
// then homes on the nearest combatant with a slow pull; in battles it lives 600 frames.
#include <array>
#include <span>

#include "game/arena/clases.hpp"
#include "game/online/registro/registro_partida.hpp"

namespace game {

class objeto_bola_pinchos : public objeto_mortal, public Sincronizado {
    TB_KIND(objeto_bola_pinchos, objeto_mortal, 4010)
  public:
    /// Arms the 600-frame life (timer 5) outside the time trials and the spike-counting levels.
    void on_create() override;
    /// Placement, the wait for Go, then wrap, never still, and the stuck escape.
    void on_step() override;
    /// Spins and aims the pull at the nearest combatant (or the protected prop), capped at 8.
    void on_draw(tb::Canvas& c) override;
    void on_alarm(int i) override;
    /// Any cause: a pop at its place, and it leaves the registry.
    void on_destroy() override;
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
};

/// The pop a spike ball leaves: its picture shrinking and fading by 0.05 a frame (18 frames).
class efecto_bola_pinchos : public Object {
    TB_KIND(efecto_bola_pinchos, Object, 4011)
  public:
    void on_create() override;
    void on_step() override;
    int centesimas = 100; // scale and opacity in hundredths
};

} // namespace game
