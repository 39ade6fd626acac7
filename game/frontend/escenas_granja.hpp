#pragma once
// The farm's cut-scene `rm_escena_granja`: an earthquake, then the ground caves in to a V in
// the middle; hens roll into the pit, late hens rush in from both sides, the farmers sink.
#include "game/frontend/escenas.hpp"

namespace game {

/// The timeline: sky, the pit's bottom `y3` and the ground line, the shake, the hens.
class CTRL_escenaGranja : public EscenaCTRL {
    TB_KIND(CTRL_escenaGranja, EscenaCTRL, 5320)
  public:
    static constexpr int timer_temblor = 0, timer_fin_temblor = 1, timer_gallinas = 2,
                         timer_fin = 3;
    void on_create() override;
    void on_alarm(int i) override;
    void on_step() override;
    /// Draws the sky and deepens the pit by 4 px a frame.
    void on_draw(tb::Canvas& c) override;
    void hash_state(tb::StateHasher& h) const override;
    /// The ground line at x: floor(y3 - |x - middle| x inclinado).
    [[nodiscard]] double suelo(double x) const;

    double inclinado = 0.7;
    double y3 = -300;
    int temblar = 0;
    ViewShake temblor;
};

/// The ground line of the room's farm controller at x, or far above everything without one.
[[nodiscard]] double suelo_granja(const tb::World& w, double x);

/// A farmer: sinks with the ground once it lies more than 15 px below the figure's origin.
class granjero_deco : public ActorEscena {
    TB_KIND(granjero_deco, ActorEscena, 5321)
  public:
    granjero_deco() : ActorEscena(0) {}
    void on_create() override;
    void on_draw(tb::Canvas& c) override;
    bool hundiendose = false;
};

/// A hen of the first eight: waits at its height until the ground sinks under it, then rolls
/// into the pit; removed at the middle.
class gallina_deco : public Object {
    TB_KIND(gallina_deco, Object, 5322)
  public:
    void on_create() override;
    void on_draw(tb::Canvas& c) override;
    bool rodando = false;
    double sentido = 1; // +1 toward the right
};

/// A late hen, rushing to the middle at 4 x `factor` px a frame.
class gallina_deco2 : public Object {
    TB_KIND(gallina_deco2, Object, 5323)
  public:
    void on_create() override;
    void on_draw(tb::Canvas& c) override;
    double factor = 1;
    double sentido = 1;
};

/// A piece of grass ground whose 12 strips break into the pit one by one.
class suelo_cesped_deco : public Object {
    TB_KIND(suelo_cesped_deco, Object, 5324)
  public:
    void on_create() override;
    void on_draw(tb::Canvas& c) override;

  private:
    tb::SpriteId fondo_ = tb::no_sprite;
};

/// A cloud drifting right and coming round again.
class cloud_deco : public Object {
    TB_KIND(cloud_deco, Object, 5325)
  public:
    void on_create() override;
    void on_step() override;
};

void poblar_escena_granja(tb::World& w);

} // namespace game
