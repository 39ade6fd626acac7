#pragma once
// Mechanics of the later campaign levels: the mirror figure that copies player 1 through the
// room's centre, the flammable briefcases, the display of the sorting levels and the juicer with
// its intake and gauge.
#include "game/arena/rebotador.hpp"

namespace game {

/// Player 1's point reflection through the room's centre; its touch of anything deadly breaks
/// player 1.
class monigote_reflejo_invertido : public Object {
    TB_KIND(monigote_reflejo_invertido, Object, 4324)
  public:
    void on_create() override;
    void on_step() override;
    void on_collision(tb::Instance& other) override;
    [[nodiscard]] std::span<const tb::KindId> collides_with() const override;
};

/// Makes a briefcase every 40, 50 or 60 frames, the first 270 frames after the level starts.
class CTRLmaletines_inflamables : public Object {
    TB_KIND(CTRLmaletines_inflamables, Object, 4325)
  public:
    void on_create() override;
    void on_alarm(int i) override;
};

/// A briefcase crossing the room straight up or down; burnt by the fire ring, or escaping,
/// which loses the level.
class maletines_inflamables : public Object {
    TB_KIND(maletines_inflamables, Object, 4329)
  public:
    void on_create() override;
    void on_step() override;
    void on_destroy() override;
    void on_collision(tb::Instance& other) override;
    [[nodiscard]] std::span<const tb::KindId> collides_with() const override;
    void hash_state(tb::StateHasher& h) const override;
    int fail = 0;
};

/// A burnt briefcase spinning away, grey, for 90 frames.
class maletines_inflamables_sequeman : public Object {
    TB_KIND(maletines_inflamables_sequeman, Object, 4330)
  public:
    void on_create() override;
    void on_step() override;
    int giro = 1;
    int resto = 100; // scale and opacity in hundredths
};

/// The sorting levels' arrows and the dashed line down the middle.
class ctrl_separar : public Object {
    TB_KIND(ctrl_separar, Object, 4323)
  public:
    void on_create() override;
    void on_draw(tb::Canvas& c) override;
    tb::Color color1 = tb::c_white, color2 = tb::c_white;
};

/// The juicer: any prop of the family that touches it is squeezed into the gauge.
class exprimidor : public Object {
    TB_KIND(exprimidor, Object, 4326)
  public:
    void on_create() override;
    void on_step() override;
    void on_destroy() override;
    void on_collision(tb::Instance& other) override;
    [[nodiscard]] std::span<const tb::KindId> collides_with() const override;
    tb::Handle intake{}, gauge{};
};

/// The juicer's intake: squeezes only props above and right of it.
class exprimidor2 : public Object {
    TB_KIND(exprimidor2, Object, 4331)
  public:
    void on_create() override;
    void on_collision(tb::Instance& other) override;
    [[nodiscard]] std::span<const tb::KindId> collides_with() const override;
};

/// The gauge: five squeezed props fill it, which wins the juicer levels.
class exprimidor3 : public Object {
    TB_KIND(exprimidor3, Object, 4332)
  public:
    void on_create() override;
    void on_draw(tb::Canvas& c) override;
    void hash_state(tb::StateHasher& h) const override;
    int i = 0;
    int maxi = 5;
    int relleno = 0; // the shown fill, in tenths of a pixel
    int chorro = 0;  // the stream's width, in tenths
};

/// Boss 8's invisible hole cover: stands at the juicer's place and ends once the juicer is gone.
class tapa_agujeros_invisibleB8 : public Object {
    TB_KIND(tapa_agujeros_invisibleB8, Object, 4333)
  public:
    void on_step() override;
};

/// Squeezes `prop` into the first gauge: removed in an orange burst, counted, with its sounds.
void exprimir(tb::World& w, tb::Instance& prop);

} // namespace game
