#pragma once
// The aeroplane's cut-scene `rm_escena_avion`: two passengers switch their phones on in turn,
// each time an alarm bangs, the cabin shakes and the plane dives; then the lockers burst open
// and rain suitcases, the floor wears through and bursts, and everything drops out.
#include "game/frontend/escenas.hpp"

namespace game {

/// The floor's top, where a suitcase rests (y 460), and the cabin's layout.
inline constexpr double avion_suelo_y = 480, avion_maleta_y = 460, avion_vidas_suelo = 400;

/// The timeline: the cabin, its shake, the floor's wear and the end of the floor.
class CTRLescenaAvion : public EscenaCTRL {
    TB_KIND(CTRLescenaAvion, EscenaCTRL, 5410)
  public:
    static constexpr int timer_desgaste = 0, timer_carteles_izq = 1, timer_carteles_der = 2,
                         timer_nubes = 3, timer_fin = 4;
    void on_create() override;
    void on_alarm(int i) override;
    void on_step() override;
    void on_draw(tb::Canvas& c) override;
    void hash_state(tb::StateHasher& h) const override;
    /// An alarm's bang: the 30-px shake, dropping 1 px after each return.
    void sacudir(double a);
    /// The lockers open for the first time: the floor starts wearing 60 frames later.
    void taquillas_abiertas();

    int temblar = 0;
    int esperado = 0;
    int adios = 0;
    ViewShake vista;
};

/// A passenger: raises its phone, sets off an alarm, lowers it; the left one passes the turn
/// on, calls the lockers and, once it has dropped far below, ends the scene.
class turista_telefono_avion : public ActorEscena {
    TB_KIND(turista_telefono_avion, ActorEscena, 5411)
  public:
    static constexpr int timer_movil = 0, timer_alarma = 1, timer_bajar = 2, timer_ordenes = 3,
                         timer_taquillas = 4;
    turista_telefono_avion() : ActorEscena(6) {}
    void on_create() override;
    void on_alarm(int i) override;
    void on_step() override;
    void on_draw(tb::Canvas& c) override;
    void hash_state(tb::StateHasher& h) const override;
    /// Starts the phone: raising now, the alarm 45 frames later.
    void empezar();

    int pic = 0;
    double mov_movil = 0;
    int imagensita = 1;
    int sacabo = 0;
};

/// An alarm: a bang, a dive of the backdrop for 180 frames, and the lockers once both
/// passengers have used their phones.
class escena_avion_alarma : public Object {
    TB_KIND(escena_avion_alarma, Object, 5412)
  public:
    static constexpr int timer_comprobar = 0, duracion = 180;
    void on_create() override;
    void on_alarm(int i) override;
    void on_step() override;
    void on_draw(tb::Canvas& c) override { (void)c; }
    int frames = 0;
};

class suelo_avion_deco : public Object {
    TB_KIND(suelo_avion_deco, Object, 5413)
  public:
    void on_create() override;
    void on_step() override;
    void on_draw(tb::Canvas& c) override;
    void hash_state(tb::StateHasher& h) const override;
    int vidas = 400;
};

class suelo_avion_fondo_deco : public Object {
    TB_KIND(suelo_avion_fondo_deco, Object, 5414)
  public:
    void on_create() override;
};

class silla_avion_deco : public Object {
    TB_KIND(silla_avion_deco, Object, 5415)
  public:
    void on_create() override;
    void on_step() override;
    double giro = 2;
};

/// An overhead locker: told to open, it opens after 1-15 frames and rains suitcases.
class taquillas_avion_deco : public Object {
    TB_KIND(taquillas_avion_deco, Object, 5416)
  public:
    static constexpr int timer_abrir = 0, timer_maleta = 1;
    void on_create() override;
    void on_alarm(int i) override;
    void abrir();
    int aperturas = 0;
};

class taquillas_avion_deco2 : public Object {
    TB_KIND(taquillas_avion_deco2, Object, 5417)
  public:
    void on_create() override;
};

class maleta_avion_deco : public Object {
    TB_KIND(maleta_avion_deco, Object, 5418)
  public:
    void on_create() override;
    void on_step() override;
    double giro = 1;
    bool aterrizada = false;
};

class nube_sube_avion_deco : public Object {
    TB_KIND(nube_sube_avion_deco, Object, 5419)
  public:
    void on_create() override;
    void on_step() override;
};

class prohibido_telefonos_deco_plane : public Object {
    TB_KIND(prohibido_telefonos_deco_plane, Object, 5420)
  public:
    void on_create() override;
    void on_step() override;
    void soltar();
    double giro = 0;
};

void poblar_escena_avion(tb::World& w);

} // namespace game
