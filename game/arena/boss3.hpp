#pragma once
// Boss 3 of the brainstorm: behind a shield and with its fire lit it sends waves of rocks;
// then a bomb's blast breaks the shield, a kicked water bucket puts the fire out and a lit
// bulb kicked into the wet boss is the hit.
#include "game/arena/bosses.hpp"
#include "game/arena/clases.hpp"

namespace game {

class boss3 : public boss_base {
    TB_KIND(boss3, boss_base, 83)
  public:
    void on_alarm(int i) override;
    void on_collision(tb::Instance& other) override;
    [[nodiscard]] std::span<const tb::KindId> collides_with() const override;
    void hash_state(tb::StateHasher& h) const override;

    static constexpr int timer_escudo = 0, timer_olas = 1, timer_bomba = 3, timer_esperar_bomba = 4,
                         timer_cubo = 5, timer_fin_cubo = 6, timer_bombilla = 7,
                         timer_fin_bombilla = 8;

    int fuego_on = 1;
    int electrocutado = 0;
    int minigota = 0;
    int decay = 0, decax = 0;

  protected:
    [[nodiscard]] int texto_nombre() const override { return 98; }
    [[nodiscard]] int primer_ciclo() const override { return 1; }
    void dibujar_antes(tb::Canvas& c) override;
    void dibujar_despues(tb::Canvas& c) override;

  private:
    void ola();
};

/// The shield: four mirrored copies of its picture fading in; a blast wave breaks it.
class boss3b : public boss_cuerpo {
    TB_KIND(boss3b, boss_cuerpo, 84)
  public:
    void on_create() override;
    void on_draw(tb::Canvas& c) override;
    void on_collision(tb::Instance& other) override;
    [[nodiscard]] std::span<const tb::KindId> collides_with() const override;
    int alfa_decimas = 0;
};

/// A rock drifting 2 px right and 2 px down, turning clockwise. Deadly; removed once 64 px
/// past the bottom or the side it drifts to.
class boss3c : public objeto_mortal {
    TB_KIND(boss3c, objeto_mortal, 4240)
  public:
    void on_create() override;
    void on_step() override;
    void on_draw(tb::Canvas& c) override;
    double angle = 0;
    int sentido = 1; // 1 to the right, -1 to the left
};

/// The mirror rock, drifting left and turning counterclockwise.
class boss3c2 : public boss3c {
    TB_KIND(boss3c2, boss3c, 4241)
  public:
    void on_create() override;
};

/// A drop falling from the wet boss: it falls, fades and goes.
class efecto_gota : public Object {
    TB_KIND(efecto_gota, Object, 4245)
  public:
    void on_create() override;
    void on_step() override;
    void on_draw(tb::Canvas& c) override;
    int vida = 30;
};

} // namespace game
