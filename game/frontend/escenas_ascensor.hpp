#pragma once
// The lift's cut-scene `rm_escena_ascensor`: two neighbours jump, each landing jolts the lift
// and sets the oranges hopping; at last the lift gives way and everything drops down the
// shaft, the view following the fruit bag as it sheds oranges.
#include "game/frontend/escenas.hpp"

namespace game {

/// The lift's room is tall enough for the bag's drop; the lift's floor top; the oranges' rest
/// and bounce limits.
inline constexpr int ascensor_alto = 3000;
inline constexpr double ascensor_suelo_y = 492, naranja_y = 470, naranja_min_x = 360,
                        naranja_max_x = 690;

/// The timeline: the cabin, the lift's shake (view and backdrop together) and the give-way.
class escena_ascensor_deco : public EscenaCTRL {
    TB_KIND(escena_ascensor_deco, EscenaCTRL, 5430)
  public:
    static constexpr int timer_ceder = 0;
    void on_create() override;
    void on_alarm(int i) override;
    void on_step() override;
    void on_draw(tb::Canvas& c) override;
    void hash_state(tb::StateHasher& h) const override;
    /// A landing's jolt: the 16-px shake from rest, dropping 1 px after each return.
    void sacudir();
    /// The lift gives way.
    void ceder();

    int temblar = 0;
    bool cedido = false;
    ViewShake vista;
};

/// A neighbour: jumps when told; its landings jolt the lift until it gives way.
class vecino_simpatico_deco : public ActorEscena {
    TB_KIND(vecino_simpatico_deco, ActorEscena, 5431)
  public:
    static constexpr int timer_saltar = 0, timer_aterrizaje = 1;
    vecino_simpatico_deco() : ActorEscena(7) {}
    void on_create() override;
    void on_alarm(int i) override;
    void on_step() override;
    void on_draw(tb::Canvas& c) override;
    void hash_state(tb::StateHasher& h) const override;
    /// Jumps if it is not moving vertically.
    void saltar();

    int first = 0;
    int saa = 0;
    int aterrizajes = 0;
};

/// An orange: lands at y 470 while the lift stands, bounces between the cabin's sides, hops at
/// the neighbours' landings (its own side's, or either once it has landed).
class ascensor_naranja_deco : public Object {
    TB_KIND(ascensor_naranja_deco, Object, 5432)
  public:
    void on_create() override;
    void on_step() override;
    void hash_state(tb::StateHasher& h) const override;
    /// A neighbour on the left (or right) side has landed.
    void brincar(bool vecino_izquierdo);
    [[nodiscard]] bool en_reposo() const { return vspeed == 0 && gravity == 0; }

    bool izquierda = true;
    bool aterrizada = false;
    bool cae = false;
};

/// A small orange shed by the dropping bag.
class ascensor_naranja_deco2 : public Object {
    TB_KIND(ascensor_naranja_deco2, Object, 5433)
  public:
    void on_create() override;
    void on_step() override;
};

/// The fruit bag: after the give-way it drops, sheds oranges, leads the view and ends the
/// scene by its height.
class bolsa_fruteria_deco_ascensor : public Object {
    TB_KIND(bolsa_fruteria_deco_ascensor, Object, 5434)
  public:
    void on_create() override;
    void on_step() override;
    void hash_state(tb::StateHasher& h) const override;
    bool cae = false;
    int cuenta = 0;
};

/// The bag's front, over the oranges inside it.
class bolsa_fruteria_deco_ascensor2 : public Object {
    TB_KIND(bolsa_fruteria_deco_ascensor2, Object, 5435)
  public:
    void on_create() override;
    void on_draw(tb::Canvas& c) override;
};

class suelo_ascensor_deco : public Object {
    TB_KIND(suelo_ascensor_deco, Object, 5436)
  public:
    void on_create() override;
    void on_step() override;
};

void poblar_escena_ascensor(tb::World& w);

} // namespace game
