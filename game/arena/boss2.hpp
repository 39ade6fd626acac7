#pragma once
// Boss 2 of the bathroom: a paper tape shuts player 1 out of the top, flies cross the lower
// half, shots come at player 1, a flood rises and leaves it dirty; then a fly swarm chases it,
// and leading the swarm into the boss is the hit. A flush from above ends the cycle.
#include "game/arena/bosses.hpp"
#include "game/arena/clases.hpp"

namespace game {

class boss2 : public boss_base {
    TB_KIND(boss2, boss_base, 74)
  public:
    void on_alarm(int i) override;
    void on_collision(tb::Instance& other) override;
    [[nodiscard]] std::span<const tb::KindId> collides_with() const override;
    void hash_state(tb::StateHasher& h) const override;

    static constexpr int timer_moscas = 0, timer_disparos = 1, timer_tripa = 2, timer_riada = 3,
                         timer_enjambre = 4, timer_cisterna = 5, timer_cinta = 8;

    int cagando = 0;
    double scale_caca = 0.1;
    int scroll_caca = 0;
    int sucio = 0;
    double alfa_sucio = 0;

  protected:
    [[nodiscard]] int texto_nombre() const override { return 97; }
    [[nodiscard]] int primer_ciclo() const override { return 1; }
    void dibujar_antes(tb::Canvas& c) override;
    void dibujar_despues(tb::Canvas& c) override;
};

/// A shot: heads for player 1 at 7 px a frame, growing and spinning. Deadly.
class boss2b : public objeto_mortal {
    TB_KIND(boss2b, objeto_mortal, 4230)
  public:
    void on_create() override;
    void on_step() override;
    void on_draw(tb::Canvas& c) override;
    int escala_decimas = 1;
    int signo = 1, giro = 2;

  protected:
    /// Where it aims beside the target (the side shots aim 80 px off and 16 px above).
    virtual double desvio_x() const { return 0; }
    virtual double desvio_y() const { return 0; }
    virtual bool con_sonido() const { return true; }
};
class boss2bL : public boss2b {
    TB_KIND(boss2bL, boss2b, 4231)
  protected:
    double desvio_x() const override { return -80; }
    double desvio_y() const override { return -16; }
    bool con_sonido() const override { return false; }
};
class boss2bR : public boss2b {
    TB_KIND(boss2bR, boss2b, 4232)
  protected:
    double desvio_x() const override { return 80; }
    double desvio_y() const override { return -16; }
    bool con_sonido() const override { return false; }
};

/// The rising flood: waves and a brown body from below; it dirties player 1 once it covers the
/// room and washes the tape away.
class boss2c : public Object {
    TB_KIND(boss2c, Object, 4233)
  public:
    void on_create() override;
    void on_alarm(int i) override;
    void on_draw(tb::Canvas& c) override;
    void hash_state(tb::StateHasher& h) const override;
    double scroll = 0;
    int alfa_centesimas = 70;
    int bajar = 0;
    int hecho = 0; // the room was covered once

  protected:
    virtual void cubrir();
};

/// The flush: the flood's mirror from above; it cleans player 1 once past the bottom.
class boss2f : public boss2c {
    TB_KIND(boss2f, boss2c, 4234)
  public:
    void on_create() override;
    void on_draw(tb::Canvas& c) override;

  protected:
    void cubrir() override;
};

/// A fly crossing the lower half. Deadly.
class boss2d : public objeto_mortal {
    TB_KIND(boss2d, objeto_mortal, 4235)
  public:
    void on_create() override;
    void on_step() override;
};

/// The fly swarm: chases player 1 at 4 px a frame, hovers without one. Harmless; it hurts the
/// boss.
class boss2e : public Object {
    TB_KIND(boss2e, Object, 4236)
  public:
    void on_create() override;
    void on_step() override;
    void on_destroy() override;
};

/// The paper tape: unrolls across y = 232 with a bar that shuts the top of the arena at once.
class boss2g : public Object {
    TB_KIND(boss2g, Object, 4237)
  public:
    void on_create() override;
    void on_step() override;
    void on_draw(tb::Canvas& c) override;
    void on_destroy() override;
    tb::Handle barrera{};
    static constexpr double tira_y = 232, ancho_pieza = 92;
};

} // namespace game
