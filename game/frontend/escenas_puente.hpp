#pragma once
// The rope bridge's cut-scene `rm_escena_puente`: storm clouds darken the sky, light bulbs
// rain down, the first bulb on a plank snaps the bridge, its halves swing down from their
// anchors and the mountaineers drop.
#include "game/frontend/escenas.hpp"

namespace game {

/// Anchors of the two halves and the bridge's middle (its curves are drawn 96 px right of
/// where they are computed).
inline constexpr double puente_medio = 546, ancla_izq_x = 240, ancla_der_x = 854, ancla_y = 482;

class CTRLescenaPuente : public EscenaCTRL {
    TB_KIND(CTRLescenaPuente, EscenaCTRL, 5350)
  public:
    static constexpr int timer_nubes = 0, timer_sonido = 1, timer_bombillas = 2, timer_fin = 3;
    void on_create() override;
    void on_alarm(int i) override;
    void on_step() override;
    void on_draw(tb::Canvas& c) override;
    void hash_state(tb::StateHasher& h) const override;
    /// The bridge snaps: planks swing, mountaineers raise their arms and drop 20 frames later.
    void romper();
    /// The view shake, once.
    void temblar();

    double desplazado = 96;
    int lluvia = 0;
    int locura = 0;
    int temblor = 0;
    int osc = 0;
    Milesimas osc2{-0.5};
    ViewShake vista;
};

class montanyero_deco_bridge : public ActorEscena {
    TB_KIND(montanyero_deco_bridge, ActorEscena, 5351)
  public:
    static constexpr int timer_caer = 0;
    montanyero_deco_bridge() : ActorEscena(2) {}
    void on_create() override;
    void on_alarm(int i) override;
    void on_draw(tb::Canvas& c) override;
    [[nodiscard]] double desvio_lado() const override { return -32; }
    int subimagen = 0;
};

class baldosa_puente : public Object {
    TB_KIND(baldosa_puente, Object, 5352)
  public:
    static constexpr int timer_columpio = 0;
    void on_create() override;
    void on_alarm(int i) override;
    void on_step() override;
    bool columpio = false;
    double dir = 0, dist = 0, ancla_x = 0;
};

class cuerdas_puente_deco : public Object {
    TB_KIND(cuerdas_puente_deco, Object, 5353)
  public:
    void on_create() override;
    void on_draw(tb::Canvas& c) override;
    bool rotas = false;
    double dir_izq = 0, dir_der = 0, largo_izq = 0, largo_der = 0;
};

class palo_aguanta_puente_deco : public Object {
    TB_KIND(palo_aguanta_puente_deco, Object, 5354)
  public:
    void on_create() override;
};

class nube_puente_deco : public Object {
    TB_KIND(nube_puente_deco, Object, 5355)
  public:
    void on_create() override;
    void on_step() override;
    Milesimas velocidad{10};
    double sentido = 1;
};

class bombillas_deco_puente : public Object {
    TB_KIND(bombillas_deco_puente, Object, 5356)
  public:
    void on_create() override;
    void on_step() override;
    double giro = 1;
};

class bombillas_deco_puente_rota : public Object {
    TB_KIND(bombillas_deco_puente_rota, Object, 5357)
  public:
    void on_create() override;
    void on_draw(tb::Canvas& c) override;
    double i = 0;
    tb::Twentieths alfa{1};
};

class suelo_cesped_bridge_deco : public Object {
    TB_KIND(suelo_cesped_bridge_deco, Object, 5358)
  public:
    void on_create() override;
};

void poblar_escena_puente(tb::World& w);

} // namespace game
