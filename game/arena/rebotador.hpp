#pragma once
// The rebounder family: props that place themselves just above or below the arena, drift,
// wrap, bounce off each other and the walls, and slow back to a lazy drift after a kick.
// `objeto_rebotador` parents the family; counting or clearing it includes every member.
//
// Sections: rebounder · bomb and its blast · crate · water bucket · sonidos_rebotador
#include <array>
#include <span>

#include "game/arena/clases.hpp"
#include "game/online/registro/registro_partida.hpp"
#include "game/shell/game.hpp"

namespace game {

/// The bouncing prop. Made anywhere (usually off the arena at (-1000, -1000)); until placed
/// (`jugar` 0) each update step tries one random spot just outside the top or bottom edge.
class objeto_rebotador : public Object, public Sincronizado {
    TB_KIND(objeto_rebotador, Object, 13)
  public:
    /// The rebounder's own look and fields; derived kinds set theirs in `preparar`.
    void on_create() override;
    /// Once per frame: placement, then the drift rules while in play; still once the match ends.
    void on_step() override;
    /// The family's removal: leaves the registry (harmless for the unregistered members).
    void on_destroy() override;
    void on_collision(tb::Instance& other) override;
    [[nodiscard]] std::span<const tb::KindId> collides_with() const override;
    void hash_state(tb::StateHasher& h) const override;

    double jugar = 0; // 0 unplaced, 1 in play
    int parao = 0;    // frames spent above or below the room
    double rotsign = 1;
    int alt_color = 0; // 1: the stage's second look once placed
    int fuego_on = 0;
    int fuego_datta = 2; // 2: no fire behaviour

  protected:
    /// Fields every member sets on creation: shape, depth, spin sign.
    void preparar(tb::SpriteId look, double radio);
    /// One try at a free random spot just above or below the room; true once placed.
    bool colocar();
    /// The bounce rule against another prop: reverse the vertical speed when this prop's x
    /// lies strictly within the other's width, else the horizontal one.
    void rebote(const tb::Instance& other);
    /// The family's touch responses; members that answer a kind differently test it first.
    void tocar_familia(tb::Instance& other);
    double radio_ = 24;
};

/// The bomb: kicked like any prop, homes on the nearest combatant, and blows up when its
/// 900-frame fuse runs below 0, leaving a short deadly blast while no WARNING runs and the
/// match goes on.
class objeto_bomba : public objeto_rebotador {
    TB_KIND(objeto_bomba, objeto_rebotador, 4001)
  public:
    void on_create() override;
    /// The fuse burns here, every frame from creation, placed or not; then the homing pull.
    void on_draw(tb::Canvas& c) override;
    void on_destroy() override;
    void on_collision(tb::Instance& other) override;
    [[nodiscard]] std::span<const tb::KindId> collides_with() const override;
    void hash_state(tb::StateHasher& h) const override;

    static constexpr double radio_bomba = 19;
    int time = 900; // frames left on the fuse
    double scale = 1;
    double angle = 0;
    double chispa = 0; // spark frame

  private:
    tb::SpriteId mecha_ = tb::no_sprite, mecha2_ = tb::no_sprite;
};

/// The blast wave: deadly, grows by 0.3 a frame and is gone once past 4 (11 frames).
class efecto_bomba_onda_expansiva : public objeto_mortal {
    TB_KIND(efecto_bomba_onda_expansiva, objeto_mortal, 25)
  public:
    void on_create() override;
    /// Grows by 3 tenths a frame; gone once past 40 tenths.
    void on_step() override;
    void hash_state(tb::StateHasher& h) const override { h.field("escala", escala_decimas); }
    static constexpr double radio_onda = 16;
    int escala_decimas = 10; // the scale in tenths, so the 11 frames count exactly
};

/// The wooden crate: its sub-image 0 to 4 is its crack stage; broken while no WARNING runs
/// (and not on the LAN client) it leaves one of the two power-up items.
class objeto_caja_madera : public objeto_rebotador {
    TB_KIND(objeto_caja_madera, objeto_rebotador, 4002)
  public:
    void on_create() override;
    void on_draw(tb::Canvas& c) override;
    void on_destroy() override;
    void on_collision(tb::Instance& other) override;
    [[nodiscard]] std::span<const tb::KindId> collides_with() const override;
    void hash_state(tb::StateHasher& h) const override;
    double angle = 0;
};

/// The water bucket of the fire levels (a plain member of the family here).
class objeto_cubo_agua : public objeto_rebotador {
    TB_KIND(objeto_cubo_agua, objeto_rebotador, 4003)
  public:
    void on_create() override;
    int lleno = 1;
};

/// Plays one impact sound chosen by a prop's look; looks without a sound set play nothing.
void sonidos_rebotador(Game& g, tb::SpriteId look);

} // namespace game
