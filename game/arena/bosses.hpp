#pragma once
// The bosses of the campaign's eighth levels and the barriers that close their arena.
//
// A boss stands at the top middle, names itself under its hearts, throws volleys and then sets
// up a puzzle through which player 1 hurts it; `vidas2` of the controller holds its hits left,
// so the third hit wins. Every boss body (and boss 3's shield) is a `boss_cuerpo`: player 1's
// ghost steps back from one, and a live combatant bounces off it.
//
// Sections: boss body · boss base · barriers
#include "game/characters/carpeta_personaje.hpp"
#include "game/shell/game.hpp"

namespace game {

/// What every boss body is for the combatants: a body that a ghost steps back from and a live
/// combatant bounces off. Not solid, not deadly.
class boss_cuerpo : public Object {
    TB_KIND(boss_cuerpo, Object, 4200)
  public:
    void on_create() override;
};

/// The shared boss: name, look, hurt flash, sway, volley counters and the hit.
class boss_base : public boss_cuerpo {
    TB_KIND(boss_base, boss_cuerpo, 4201)
  public:
    /// Writes the name into `name2` and arms the first cycle.
    void on_create() override;
    /// Timer 10 ends the hurt flash.
    void on_alarm(int i) override;
    /// The disc, the figure (its look fetched on the first frame), the sway, the disc again,
    /// with each boss's own pictures before and after the figure.
    void on_draw(tb::Canvas& c) override;
    void hash_state(tb::StateHasher& h) const override;

    static constexpr int timer_herido = 10, timer_ciclo = 11;
    static constexpr int frames_herido = 30;
    static constexpr double radio_disco = 100;

    int hurt = 0;
    int loading = 0;
    double mov_brazos = 0;
    int mov_brazos2 = 0; // 0 growing, 1 shrinking
    int ntridentes = 0, itridentes = 0;
    int npinchos = 0, ipinchos = 0;
    aspecto_personaje aspecto;

    /// The hits taken so far, 0 to 2: 2 - `vidas2`.
    [[nodiscard]] int k() const;
    /// `vidas2` of the controller (2 with no controller).
    [[nodiscard]] int vidas2() const;
    /// The shared hit: sound, `vidas2` minus 1, the 30-frame flash, the object removed.
    void golpe(tb::Instance* quien);

  protected:
    /// The boss's name (its text id) and the delay of its first cycle.
    [[nodiscard]] virtual int texto_nombre() const = 0;
    [[nodiscard]] virtual int primer_ciclo() const { return 300; }
    virtual void dibujar_antes(tb::Canvas& c) { (void)c; }
    virtual void dibujar_despues(tb::Canvas& c) { (void)c; }
    /// One sway step: +0.5 until past 5, then -0.5 until past -5.
    void mecer();

  private:
    tb::SpriteId piezas_ = tb::no_sprite;
};

/// The target of an aiming projectile: player 1's ghost if there is one, else player 1, else
/// nothing.
[[nodiscard]] tb::Instance* objetivo_boss(const tb::World& w);

/// Makes boss N (1 to 8) at (x, y); nothing for any other N.
tb::Handle crear_boss(tb::World& w, int n, double x, double y);

/// The camera shake of a barrier's arrival: n px left, 3 frames later n px back and n minus
/// 1, 3 frames later the next, until n reaches 0 (60 frames from 10). Moves the first view.
class barrera_base : public Object {
    TB_KIND(barrera_base, Object, 4209)
  public:
    void on_alarm(int i) override;
    void hash_state(tb::StateHasher& h) const override;
    int temblor = 10; // the shake's amplitude
    int moviendo = 1; // 1 while sliding in
    static constexpr int ancho_tira = 128, alto_tira = 48;

  protected:
    /// Arrival: the sound, the stop, the shake one frame later.
    void llegar(double x_final);
    tb::SpriteId tira_ = tb::no_sprite;
};

/// The top barrier: slides in from the right edge to x = 0 with the ceiling bar in place.
class barrera_bosses : public barrera_base {
    TB_KIND(barrera_bosses, barrera_base, 4210)
  public:
    void on_create() override;
    void on_draw(tb::Canvas& c) override;
};

/// The bottom barrier, made 60 frames after the top one: slides in from the left to
/// x = room_width - 32 with the floor bar in place.
class barrera_bosses2 : public barrera_base {
    TB_KIND(barrera_bosses2, barrera_base, 4211)
  public:
    void on_create() override;
    void on_draw(tb::Canvas& c) override;
};

} // namespace game
