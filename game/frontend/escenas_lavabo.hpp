#pragma once
// The bathroom's cut-scene `rm_escena_lavabo`: two figures on two toilets; each toilet breaks
// wind, the figures tremble, a round hole opens in the floor, the toilets burst into 24
// fragments each, a rubber duck jumps off its shelf and the figures drop through the hole.
#include "game/frontend/escenas.hpp"

namespace game {

class CTRL_escenaLavabo : public EscenaCTRL {
    TB_KIND(CTRL_escenaLavabo, EscenaCTRL, 5330)
  public:
    void on_create() override;
    void on_alarm(int i) override;
    void on_step() override;
    void on_draw(tb::Canvas& c) override;
    void hash_state(tb::StateHasher& h) const override;
    /// The seated figures' trembling offset this frame (0 or -2).
    [[nodiscard]] double temblor_figuras() const;

    double y3 = -300;
    int cagada = 0;
    int temblar = 0; // 1 the figures, 10 the view, 0 and 5 nothing
    int fotograma = 0;
    ViewShake temblor;
};

/// A seated figure, drawn from its own pieces: head, the top of the doodle, the seated body.
class caganer_lavabo_deco : public ActorEscena {
    TB_KIND(caganer_lavabo_deco, ActorEscena, 5331)
  public:
    static constexpr int timer_reaccion = 0;
    caganer_lavabo_deco() : ActorEscena(1) {}
    void on_create() override;
    void on_alarm(int i) override;
    void on_step() override;
    void on_draw(tb::Canvas& c) override;
    int reaccion = 0; // 1 after its exclamation, 2 dropping
};

/// A toilet, paired at creation with the nearest seated figure.
class vater_lavabo_deco : public Object {
    TB_KIND(vater_lavabo_deco, Object, 5332)
  public:
    static constexpr int timer_reventar = 0;
    void on_create() override;
    void on_alarm(int i) override;
    /// Its puff of smoke and the fart `sonido`.
    void soltar(const char* sonido);
    [[nodiscard]] double centro_x() const;
    [[nodiscard]] double centro_y() const;
    tb::Handle figura{};
};

/// A 20 x 20 piece of a burst toilet.
class vater_lavabo_deco2 : public Object {
    TB_KIND(vater_lavabo_deco2, Object, 5333)
  public:
    static constexpr int timer_salir = 0;
    vater_lavabo_deco2(int i = 0, int j = 0, double cx = 0, double cy = 0)
        : col(i), fila(j), centro_x(cx), centro_y(cy) {}
    void on_create() override;
    void on_alarm(int i) override;
    void on_step() override;
    void on_draw(tb::Canvas& c) override;
    int col, fila;
    double centro_x, centro_y;
};

/// An exclamation mark that removes itself after 30 frames (the aeroplane reuses it).
class exclamacion : public Object {
    TB_KIND(exclamacion, Object, 5334)
  public:
    void on_create() override;
    void on_alarm(int i) override;
};

/// The bathroom's placed pieces: floor, plain walls of two kinds, the duck's wall, ceiling.
class pieza_lavabo : public Object {
    TB_KIND(pieza_lavabo, Object, 5335)
  public:
    /// The piece's box in the room.
    [[nodiscard]] tb::Aabb caja() const;
};
class suelo_lavabo_deco : public pieza_lavabo {
    TB_KIND(suelo_lavabo_deco, pieza_lavabo, 5336)
  public:
    void on_create() override;
    void on_draw(tb::Canvas& c) override;
};
/// The wall piece the fragments bounce off.
class paredes_lavabo_deco : public pieza_lavabo {
    TB_KIND(paredes_lavabo_deco, pieza_lavabo, 5337)
  public:
    void on_create() override;
};
/// The wall piece the soaps settle on.
class paredes_lavabo_deco2 : public pieza_lavabo {
    TB_KIND(paredes_lavabo_deco2, pieza_lavabo, 5338)
  public:
    void on_create() override;
};
class paredes_lavabo_deco3 : public pieza_lavabo {
    TB_KIND(paredes_lavabo_deco3, pieza_lavabo, 5339)
  public:
    void on_create() override;
    void on_draw(tb::Canvas& c) override;
};
class techo_lavabo_deco : public pieza_lavabo {
    TB_KIND(techo_lavabo_deco, pieza_lavabo, 5340)
  public:
    void on_create() override;
    void on_draw(tb::Canvas& c) override;
};

class patito_goma_escena2 : public Object {
    TB_KIND(patito_goma_escena2, Object, 5341)
  public:
    void on_create() override;
    void on_step() override;
    void saltar();
    bool saltando = false, devuelto = false;
};

class estante_lavabo_esc2 : public Object {
    TB_KIND(estante_lavabo_esc2, Object, 5342)
  public:
    void on_create() override;
    void on_step() override;
    int fase = 0; // 0 still, 1 tipping, 2 turning back, 3 settled
};

class jabon_banyo : public Object {
    TB_KIND(jabon_banyo, Object, 5343)
  public:
    void on_create() override;
    void on_step() override;
    void lanzar();
    [[nodiscard]] virtual double inclinacion() const { return 10; }
};
class jabon_banyo2 : public jabon_banyo {
    TB_KIND(jabon_banyo2, jabon_banyo, 5344)
  public:
    void on_create() override;
    [[nodiscard]] double inclinacion() const override { return 13; }
};

/// Whether `box` overlaps a piece that stops the fragments and soaps: wall pieces, and floor
/// pieces lying wholly more than 250 px from the middle (so nothing stops over the hole).
[[nodiscard]] bool solido_lavabo(const tb::World& w, const tb::Aabb& box);

void poblar_escena_lavabo(tb::World& w);

} // namespace game
