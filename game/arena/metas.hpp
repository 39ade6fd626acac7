#pragma once
// The campaign's goal props: the brick block, the bookshelf and its books, the staring eye,
// the football goal, the three cages with their keys and the star, the darkness round player 1,
// the digit keys of the phone levels and the elevator car. The level controller makes them
// from the level record and judges the goals they report.
#include <array>
#include <string>

#include "game/arena/rebotador.hpp"

namespace game {

// ---- brick block ----------------------------------------------------------------------------

/// What a hit does to the block: removal (-1) or its next crack stage, by its toughness
/// `aventura_ladrillo_vidas`; at stage 3 any hit removes it.
[[nodiscard]] int etapa_tras_golpe(int vidas, int etapa);

/// The brick block, broken by bomb blasts or a kicked old phone; its sub-image is its crack
/// stage, 0 to 3.
class objeto_bloque_ladrillos : public objeto_rebotador {
    TB_KIND(objeto_bloque_ladrillos, objeto_rebotador, 4302)
  public:
    void on_create() override;
    void on_draw(tb::Canvas& c) override;
    void on_alarm(int i) override;
    void on_collision(tb::Instance& other) override;
    [[nodiscard]] std::span<const tb::KindId> collides_with() const override;
    void hash_state(tb::StateHasher& h) const override;
    int wait = 0; // 1 for the 20 frames after an old phone's hit

  private:
    void golpe(bool con_explosion);
};

// ---- bookshelf and books ----------------------------------------------------------------------

class objeto_estanteria : public objeto_rebotador {
    TB_KIND(objeto_estanteria, objeto_rebotador, 4303)
  public:
    void on_create() override;
    void on_draw(tb::Canvas& c) override;
    void hash_state(tb::StateHasher& h) const override;
    std::array<int, 3> libros{}; // libro1, libro2, libro3: 1 once shelved
};

/// A book; its sub-image 0, 1 or 2 tells which, set by the controller.
class objeto_libro1 : public objeto_rebotador {
    TB_KIND(objeto_libro1, objeto_rebotador, 4304)
  public:
    void on_create() override;
    void on_draw(tb::Canvas& c) override;
    void on_collision(tb::Instance& other) override;
};

// ---- staring eye ------------------------------------------------------------------------------

class eye_stare : public objeto_rebotador {
    TB_KIND(eye_stare, objeto_rebotador, 4301)
  public:
    void on_create() override;
    /// The pupil follows player 1 and counts its turns through 0 degrees.
    void on_draw(tb::Canvas& c) override;
    void hash_state(tb::StateHasher& h) const override;
    int angle2 = 0; // the pupil's direction, whole degrees 0 to 359
    double angle3 = 0;
    int timeangle = 0; // net turns, in hundredths so the decay reaches 0 exactly
};

/// The beaten eye spinning away: 90 frames.
class eye_shrinking : public Object {
    TB_KIND(eye_shrinking, Object, 4314)
  public:
    void on_create() override;
    void on_step() override;
    int resto = 100; // scale and opacity in hundredths
};

// ---- football goal ----------------------------------------------------------------------------

/// The football goal: holds its place and rocks by 0.05 degrees a frame between -5 and 5.
class porteria : public objeto_rebotador {
    TB_KIND(porteria, objeto_rebotador, 4309)
  public:
    void on_create() override;
    void on_step() override;
    void on_destroy() override;
    void hash_state(tb::StateHasher& h) const override;
    int modo = 0;     // 0 turning counterclockwise, 1 clockwise
    int balanceo = 0; // the rocking in twentieths of a degree

  private:
    tb::Handle sensor_{};
};

// ---- cages, keys and star ---------------------------------------------------------------------

/// One rocking step of a goal or cage, in twentieths of a degree between -100 and 100.
void balancear(int& balanceo, int& modo);

class jaula : public objeto_rebotador {
    TB_KIND(jaula, objeto_rebotador, 4315)
  public:
    void on_create() override;
    void on_draw(tb::Canvas& c) override;
    void on_destroy() override;
    void hash_state(tb::StateHasher& h) const override;
    int modo = 0;
    int balanceo = 0;
    int color = 0; // 0 red, 1 green, 2 blue
};

class jaulaR : public jaula {
    TB_KIND(jaulaR, jaula, 4305)
  public:
    void on_create() override;
};
class jaulaG : public jaula {
    TB_KIND(jaulaG, jaula, 4306)
  public:
    void on_create() override;
};
class jaulaB : public jaula {
    TB_KIND(jaulaB, jaula, 4307)
  public:
    void on_create() override;
};

/// A key: in play at once where it was made; it opens only the cage of its own colour.
class llave : public objeto_rebotador {
    TB_KIND(llave, objeto_rebotador, 4316)
  public:
    void on_create() override;
    void on_draw(tb::Canvas& c) override;
    void on_collision(tb::Instance& other) override;
    void hash_state(tb::StateHasher& h) const override;
    int color = 0;
    double angle = 0;
};

class llaveR : public llave {
    TB_KIND(llaveR, llave, 4308)
  public:
    void on_create() override;
};
class llaveG : public llave {
    TB_KIND(llaveG, llave, 4310)
  public:
    void on_create() override;
};
class llaveB : public llave {
    TB_KIND(llaveB, llave, 4311)
  public:
    void on_create() override;
};

/// The star of the last cage: a combatant's touch wins the level.
class chapuza_estrella : public Object {
    TB_KIND(chapuza_estrella, Object, 4312)
  public:
    void on_create() override;
    void on_collision(tb::Instance& other) override;
    [[nodiscard]] std::span<const tb::KindId> collides_with() const override;
};

// ---- darkness ---------------------------------------------------------------------------------

struct Rect {
    double x1, y1, x2, y2;
};
/// The four black fills round the hole at (x, y): left, right, above, below.
[[nodiscard]] std::array<Rect, 4> rectangulos_oscuridad(double x, double y, double vx, double vw,
                                                        double room_h);

/// Hides everything farther than 192 px sideways or 193 px up and down from player 1;
/// nothing while player 1 is a ghost.
class control_oscuridadTOTAL : public Object {
    TB_KIND(control_oscuridadTOTAL, Object, 4321)
  public:
    void on_create() override;
    void on_draw(tb::Canvas& c) override;
    static constexpr double ancho_hueco = 192, alto_hueco = 193;
};

// ---- digit keys -------------------------------------------------------------------------------

/// A digit key: player 1 standing on its home spot types `caracter` once a visit.
class objeto_bloque_numeros : public Object {
    TB_KIND(objeto_bloque_numeros, Object, 4322)
  public:
    void on_create() override;
    void on_step() override;
    void on_draw(tb::Canvas& c) override;
    void hash_state(tb::StateHasher& h) const override;
    std::string caracter;
    int pulsado = 0;
};

// ---- elevator car -----------------------------------------------------------------------------

/// Crosses the room at 8 px a frame from the edge it starts beyond, gone 136 px past the other.
class ascensor : public Object {
    TB_KIND(ascensor, Object, 4317)
  public:
    void on_create() override;
    void on_step() override;
};

} // namespace game
