#pragma once
// The mine's cut-scene `rm_escena_mina`: two miners hack at the wall, each knocks a diamond
// loose; the mountain rumbles, rocks rain down, the floor gives way and the miners drop.
#include "game/frontend/escenas.hpp"

namespace game {

/// The floor's top, where a landed diamond rests (y 420) on it, and the band of floor that
/// gives way.
inline constexpr double mina_suelo_y = 436, mina_hundido_desde = 256, mina_hundido_hasta = 800;

/// The timeline: the backdrop and the tunnel, the rumble, the rock rain and the steady shake.
class ctrl_escena_mina : public EscenaCTRL {
    TB_KIND(ctrl_escena_mina, EscenaCTRL, 5400)
  public:
    static constexpr int timer_temblor = 0, timer_lluvia = 1, timer_fin = 2;
    void on_create() override;
    void on_alarm(int i) override;
    void on_step() override;
    void on_draw(tb::Canvas& c) override;
    void hash_state(tb::StateHasher& h) const override;
    /// The first rock on the floor: the middle of the floor goes down, the steady shake starts.
    void hundir_suelo();

    int temblar = 0;
    bool suelo_perdido = false; // a floor piece has gone below the room
    ViewShake vista;
};

/// A miner: swings its pickaxe `tirar` times, knocks the nearest diamond loose; the right one
/// then starts the rumble and, once it has dropped out of the room, the end.
class minero_deco_escena : public ActorEscena {
    TB_KIND(minero_deco_escena, ActorEscena, 5401)
  public:
    static constexpr int timer_temblor = 0;
    minero_deco_escena() : ActorEscena(5) {}
    void on_create() override;
    void on_alarm(int i) override;
    void on_step() override;
    void on_draw(tb::Canvas& c) override;
    void hash_state(tb::StateHasher& h) const override;

    double mov_pico = -98;
    int tirar = 6;
    int pic = 1;
    int espera = 0; // frames left holding up or pausing
    int ninicial = 0;
    int sacabo = 0;
};

/// A diamond in the wall; knocked loose, it jumps toward the middle, lands with a shake of its
/// own (8 px dropping to 0) and falls again when the floor under it goes.
class escena_mina_diamante : public Object {
    TB_KIND(escena_mina_diamante, Object, 5402)
  public:
    void on_create() override;
    void on_step() override;
    void hash_state(tb::StateHasher& h) const override;
    /// Out of the wall, toward the middle.
    void soltar();

    bool suelto = false;
    bool aterrizado = false;
    ViewShake vista;
};

/// A rock of the rock rain.
class escena_mina_diamante2 : public Object {
    TB_KIND(escena_mina_diamante2, Object, 5403)
  public:
    void on_create() override;
    void on_step() override;
    double giro = 1;
};

/// A floor piece; the middle ones sink at 10 px a frame once a rock hits the floor.
class escena_suelo_mina_deco : public Object {
    TB_KIND(escena_suelo_mina_deco, Object, 5404)
  public:
    void on_create() override;
    void on_step() override;
};

void poblar_escena_mina(tb::World& w);

} // namespace game
