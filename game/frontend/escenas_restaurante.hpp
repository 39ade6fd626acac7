#pragma once
// The restaurant's cut-scene `rm_escena_restaurante`: a rat runs at the cheese and jumps, the
// cheese rolls out of the room, paintings tilt and lamps swing, a swarm of rats pours out, the
// view shakes harder and harder, the floor cracks and everything drops out of the room. The
// cheese runs the timeline.
#include <vector>

#include "game/frontend/escenas.hpp"

namespace game {

/// The two paths, relative to where their runner stands: the rat's jump, and the cheese's roll
/// out past the room's left edge.
[[nodiscard]] std::vector<tb::PathPoint> pth_rata_salto();
[[nodiscard]] std::vector<tb::PathPoint> pth_queso();

class queso_deco : public EscenaCTRL {
    TB_KIND(queso_deco, EscenaCTRL, 5370)
  public:
    static constexpr int timer_mover = 0, timer_enjambre = 1, timer_fin = 2;
    void on_create() override;
    void on_alarm(int i) override;
    void on_step() override;
    void on_path_end() override;
    void on_draw(tb::Canvas& c) override;
    void hash_state(tb::StateHasher& h) const override;
    /// The path this cheese rolls along (tests give it another length).
    std::vector<tb::PathPoint> camino = pth_queso();

    Milesimas temblor{1};
    int temblar = 0;
    int rotar = 0;
    int lol = 0;
    bool enjambre = false;
    ViewShake vista;
};

/// The cheese's x, or far right of the room while there is none.
[[nodiscard]] double x_queso(const tb::World& w);

class hombre_comiendo_deco : public ActorEscena {
    TB_KIND(hombre_comiendo_deco, ActorEscena, 5371)
  public:
    hombre_comiendo_deco() : ActorEscena(3) {}
    void on_create() override;
    void on_step() override;
    void on_draw(tb::Canvas& c) override;
    bool cayendo = false;
};

class agujero_rata_deco : public Object {
    TB_KIND(agujero_rata_deco, Object, 5372)
  public:
    static constexpr int timer_primera = 0, timer_enjambre = 1;
    void on_create() override;
    void on_alarm(int i) override;
    void empezar_enjambre();
};

/// What both kinds of rat share: the fade-in growth and the tinted drawing.
class rata_base : public Object {
    TB_KIND(rata_base, Object, 5373)
  public:
    void on_draw(tb::Canvas& c) override;
    Milesimas alfa{0.2};
    Milesimas escala{0.2};
    int gris = 10;

  protected:
    void crecer(double limite);
};

class rata_deco : public rata_base {
    TB_KIND(rata_deco, rata_base, 5374)
  public:
    void on_create() override;
    void on_step() override;
    void on_path_end() override;
    int fase = 0; // 0 running, 1 braking, 2 stopped, 3 jumping, 4 running away
};

class rata_deco2 : public rata_base {
    TB_KIND(rata_deco2, rata_base, 5375)
  public:
    static constexpr int timer_salto = 0;
    void on_create() override;
    void on_alarm(int i) override;
    void on_step() override;
    double limite = 1;
    double altura_suelo = 0;
    bool girando = false;
    double giro = 0;
};

class suelo_restaurante : public Object {
    TB_KIND(suelo_restaurante, Object, 5376)
  public:
    void on_create() override;
    void on_step() override;
    void on_draw(tb::Canvas& c) override;
    bool agrietando = false;
    bool cayendo = false;
    Milesimas grietas{0};
};

/// Whether the room's floor has started to drop.
[[nodiscard]] bool suelo_cayendo(const tb::World& w);

class mesa_restaurante : public Object {
    TB_KIND(mesa_restaurante, Object, 5377)
  public:
    void on_create() override;
    void on_step() override;
    void on_draw(tb::Canvas& c) override;
};

class silla_restaurante : public Object {
    TB_KIND(silla_restaurante, Object, 5378)
  public:
    void on_create() override;
    void on_step() override;
    bool cayendo = false;
};

/// A painting: once the cheese is out of the room it tilts by `paso` a frame up to `tope`.
class cuadro_deco : public Object {
    TB_KIND(cuadro_deco, Object, 5379)
  public:
    explicit cuadro_deco(int sub = 0, double p = 0.1, double t = 10)
        : sub_(sub), paso(p), tope(t) {}
    void on_create() override;
    void on_step() override;
    int sub_;
    Milesimas paso, tope, angulo{0};
    int inclinando = -1; // frames since it started tilting, -1 not yet
};
class cuadro1_deco : public cuadro_deco {
    TB_KIND(cuadro1_deco, cuadro_deco, 5380)
  public:
    cuadro1_deco() : cuadro_deco(0, 0.1, 10) {}
};
class cuadro2_deco : public cuadro_deco {
    TB_KIND(cuadro2_deco, cuadro_deco, 5381)
  public:
    cuadro2_deco() : cuadro_deco(1, 0.07, 6) {}
    void on_step() override;
};
class cuadro3_deco : public cuadro_deco {
    TB_KIND(cuadro3_deco, cuadro_deco, 5382)
  public:
    cuadro3_deco() : cuadro_deco(2, -0.1, -6) {}
};

class lampara_techo_deco : public Object {
    TB_KIND(lampara_techo_deco, Object, 5383)
  public:
    static constexpr int timer_caer = 0;
    void on_create() override;
    void on_alarm(int i) override;
    void on_step() override;
    void on_draw(tb::Canvas& c) override;
    double i = 0;
    bool meciendo = false;
};

/// The wall behind: wallpaper and wainscot, reaching past both sides.
class pared_restaurante : public Object {
    TB_KIND(pared_restaurante, Object, 5384)
  public:
    void on_create() override;
    void on_draw(tb::Canvas& c) override;
};

void poblar_escena_restaurante(tb::World& w);

} // namespace game
