#pragma once
// Interruption 3 of the battles: two slot-machine reels at the top of the arena, each cycling
// through three prizes (spike balls for everybody, the fire ring, confusion). The first
// combatant to touch a reel claims it and sets it slowing; 120 frames after it stops, the
// prize in its window pays out; the second reel to pay out hands the match back.
//
// Frame order of a reel (drawing and motion are one step): sound, box, prize through the
// window, scroll, stop test, frame, slowdown.
#include <array>
#include <cstdint>
#include <span>

#include "engine/core/steps.hpp"
#include "game/online/registro/registro_partida.hpp"
#include "game/shell/game.hpp"

namespace game {

/// The reel's window: 80 x 80 px; the picture scrolls from -80 to 80.
inline constexpr int ventana_ruleta = 80;

class interrupcion3 : public Object, public Sincronizado {
    TB_KIND(interrupcion3, Object, 54)
  public:
    void on_create() override;
    /// Drawing and motion, in the order above.
    void on_draw(tb::Canvas& c) override;
    void on_alarm(int i) override;
    /// Only the first touch claims the reel and knocks it; the toucher bounces off by its own
    /// rule.
    void on_collision(tb::Instance& other) override;
    void on_destroy() override;
    [[nodiscard]] std::span<const tb::KindId> collides_with() const override;
    void hash_state(tb::StateHasher& h) const override;

    /// Scroll, stop test and slowdown of one frame (the drawing's logic, without drawing).
    void avanzar();

    /// The registry's extra: `k`.
    [[nodiscard]] std::uint16_t extra_a_enviar() const;
    /// A copy on the LAN client follows the host's `k`; a value outside 0-2 is ignored.
    void aplicar_extra(std::uint16_t extra);

    static constexpr int timer_pago = 0, timer_golpe = 1;

    int k = 0;           // 0 spike balls, 1 fire ring, 2 confusion
    int i = 0;           // the picture's offset in the window
    tb::Tenths vel = 10; // px a frame
    int bajar = 0;       // 1 once touched (the CPU reads it)
    tb::Handle amigo{};  // the claimant
    double decax = 0, decay = 0;
    std::array<tb::SpriteId, 3> premio{tb::no_sprite, tb::no_sprite, tb::no_sprite};

  private:
    void pagar();
};

/// Spike balls a spike-ball prize makes: 7 in a LAN battle, else 20.
[[nodiscard]] int bolas_del_premio(std::string_view modo);

} // namespace game
