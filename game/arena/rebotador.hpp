#pragma once
// The rebounder family: props that place themselves just above or below the arena, drift,
// wrap, bounce off each other and the walls, and slow back to a lazy drift after a kick.
// `objeto_rebotador` parents the family; counting or clearing it includes every member.
//
// Sections: rebounder · bomb and its blast · crate · water bucket · sonidos_rebotador
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/world/contacts.hpp"
#include "game/arena/clases.hpp"
#include "game/online/registro/registro_partida.hpp"
#include "game/shell/game.hpp"

namespace game {

/// The stage's look for a rebounder: its look, and the one it takes once placed with
/// `alt_color` 1 (the same on most stages). A stage outside 0-7 reads as stage 0.
struct LookEscenario {
    std::string_view look, alt;
};
inline constexpr std::array<LookEscenario, 8> looks_escenario{{
    {"spr_gallina_deco", "spr_gallina_deco"},
    {"spr_mierda_deco", "spr_mierda_deco"},
    {"spr_bombilla_lluvia_deco", "spr_bombilla_lluvia_deco"},
    {"spr_rata_deco", "spr_rata_deco"},
    {"spr_smartphone_deco3_big", "spr_smartphone_deco3_big"},
    {"spr_diamante_deco", "spr_rubi_deco"},
    {"spr_maleta_avion_deco", "spr_maleta_avion_deco"},
    {"spr_orange_ascensor_deco", "spr_lemon_ascensor_deco"},
}};
[[nodiscard]] constexpr const LookEscenario& look_escenario(int escenario) {
    return looks_escenario[escenario >= 0 && escenario < 8 ? static_cast<std::size_t>(escenario)
                                                           : 0];
}

/// The bouncing prop. Made anywhere (usually off the arena at (-1000, -1000)); until placed
/// (`jugar` 0) each update step tries one random spot just outside the top or bottom edge.
/// It wears its stage's look (the football in football levels); in fire levels it burns with
/// flames (bulbs and phones burn unseen) until a water bucket douses it.
class objeto_rebotador : public Object, public Sincronizado {
    TB_KIND(objeto_rebotador, Object, 13)
  public:
    /// The rebounder's own look and fields; derived kinds set theirs in `preparar`. In a fire
    /// level it burns and brings its own water bucket.
    void on_create() override;
    /// Once per frame: placement, then the drift rules while in play, the fire check and the
    /// flames; still once the match ends.
    void on_step() override;
    /// Timer 5 (set by a bucket's pour): the flame emitter is released.
    void on_alarm(int i) override;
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
    int fuego_datta = 2; // 2: no fire behaviour; 0 burning, 1 once its doused spark showed
    /// The flame emitter (fire levels): 4 flame particles a frame while it burns; released,
    /// it emits no more and the flames in the air die out by themselves.
    bool emisor_llamas = false;
    static constexpr int timer_soltar_llamas = 5;

  protected:
    /// Fields every member sets on creation: shape, depth, spin sign.
    void preparar(tb::SpriteId look, double radio);
    /// One try at a free random spot just above or below the room; true once placed.
    bool colocar();
    /// The bounce rule against another prop: reverse the vertical speed when this prop's x
    /// lies strictly within the other's width, else the horizontal one. Against another prop of
    /// the family, while the same contact goes on from the frame before, it bounces again only
    /// if it still moves toward the other on that axis, so the two come apart.
    void rebote(const tb::Instance& other);
    /// The family's touch responses; members that answer a kind differently test it first.
    void tocar_familia(tb::Instance& other);
    double radio_ = 24;

  private:
    /// The rebounder's steps 7 and 8: a doused bulb or phone sparks once; burning, it flames.
    void fuego();
    /// A side wall it still overlaps once put back: it turns away and steps out toward the room.
    void salir_de_pared(const tb::Instance& pared);
    tb::ContactMemory toques_; // the props bounced off in this frame and the one before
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

/// The water bucket: full (sub-image 0) until it pours once into a burning prop of another
/// look, or into boss 3's fire, at a touch where either moves faster than 3; then it stays,
/// empty (sub-image 1), until the match ends. It bounces off props without a sound.
class objeto_cubo_agua : public objeto_rebotador {
    TB_KIND(objeto_cubo_agua, objeto_rebotador, 4003)
  public:
    void on_create() override;
    void on_collision(tb::Instance& other) override;
    [[nodiscard]] std::span<const tb::KindId> collides_with() const override;
    void hash_state(tb::StateHasher& h) const override;
    int lleno = 1; // 1 full, 0 empty: mirrors the sub-image

  private:
    /// The pour's shared test: full, the bucket's own look, in play, either faster than 3.
    [[nodiscard]] bool puede_verter(const tb::Instance& other) const;
    void vaciar();
};

/// Plays one impact sound chosen by a prop's look; looks without a sound set play nothing.
void sonidos_rebotador(Game& g, tb::SpriteId look);

/// One frame of a loose prop's drift: it turns by its speed times `rotsign`, wraps around the
/// room, slows after a kick, and an axis that has stopped sets off again.
void deriva_suelta(tb::Instance& i, double rotsign);

} // namespace game
