#pragma once
// Interruptions 7, 8 and 9 of the battles, the three that hunt the combatants.
//
// 7, `interrupcion7`: a rocket drifts in, turns toward a combatant, shakes and dashes at it,
// again and again for 900 frames, then explodes (deadly).
// 8, `interrupcion8`: a launcher sends up to six fireworks `interrupcion8b` straight across the
// room for 600 frames (deadly); once none is left the match resumes.
// 9, `interrupcion9`: a curse latches onto the first combatant that touches it, circles it and
// passes on to whoever touches it next; on frame 901 it strikes its holder. Its clock counts
// whole frames: `time` is the frames left / 60.
//
// Sections: interrupcion7 · interrupcion8, interrupcion8b · interrupcion9
#include <cstdint>

#include "game/arena/clases.hpp"
#include "game/arena/estela.hpp"
#include "game/online/registro/registro_partida.hpp"

namespace game {

/// Spots the rocket tries a frame while it looks for a clear way in.
inline constexpr int intentos_entrada_cohete = 200;
inline constexpr int max_fuegos = 6;
inline constexpr int frames_maldicion = 900;

class interrupcion7 : public objeto_mortal, public Sincronizado {
    TB_KIND(interrupcion7, objeto_mortal, 4108)
  public:
    /// Looks for a clear entry above or below the room, starts drifting in, registers.
    void on_create() override;
    /// Drawing and motion: braking, turning toward the aim, the side edges, the wrap, the shake,
    /// the trail.
    void on_draw(tb::Canvas& c) override;
    void on_step() override;
    void on_alarm(int i) override;
    void on_destroy() override;
    void hash_state(tb::StateHasher& h) const override;

    /// The registry's extra: the picture's angle, 0 to 359.
    [[nodiscard]] std::uint16_t extra_a_enviar() const;
    void aplicar_extra(std::uint16_t extra);

    /// Turns the picture 5 degrees toward the aim: first down if the aim is smaller, then up if
    /// it is now larger (so it never turns across 0).
    static double girar_hacia(double angulo, double objetivo);

    static constexpr int timer_apuntar = 0, timer_prueba = 1, timer_embestir = 2, timer_frenar = 3,
                         timer_fin = 4, timer_reanudar = 5;

    double new_dir = 0;
    int bajar_speed = 0;
    int temblar = 0;
    double temblar2 = 0;
    int fuego = 0;
    int entrando = 0; // 1 while no clear entry has been found yet

  private:
    bool buscar_entrada();
    void empezar(double ent_y);
    Estela estela_{400};
};

class interrupcion8 : public Object {
    TB_KIND(interrupcion8, Object, 4109)
  public:
    void on_create() override;
    void on_alarm(int i) override;
    void on_draw(tb::Canvas&) override {}
    static constexpr int timer_lanzar = 0, timer_fin = 1;
    int acabar = 0;
};

class interrupcion8b : public objeto_mortal, public Sincronizado {
    TB_KIND(interrupcion8b, objeto_mortal, 4110)
  public:
    void on_create() override;
    void on_step() override;
    void on_draw(tb::Canvas& c) override;
    void on_collision(tb::Instance& other) override;
    void on_destroy() override;
    [[nodiscard]] std::span<const tb::KindId> collides_with() const override;
    void hash_state(tb::StateHasher& h) const override;

  private:
    Estela estela_{64};
};

class interrupcion9 : public Object, public Sincronizado {
    TB_KIND(interrupcion9, Object, 4111)
  public:
    void on_create() override;
    /// Chases or circles, blinks, emits.
    void on_step() override;
    /// Draws itself and its sparks, counts the clock down, strikes, draws the clock.
    void on_draw(tb::Canvas& c) override;
    void on_alarm(int i) override;
    void on_collision(tb::Instance& other) override;
    void on_destroy() override;
    [[nodiscard]] std::span<const tb::KindId> collides_with() const override;
    void hash_state(tb::StateHasher& h) const override;

    static constexpr int timer_gracia = 0, timer_fin = 1;

    tb::Handle objetivo{}; // the holder; none while nobody holds it
    int parpadeo = 0, parp = 0;
    int angulo = 0;
    double radio = 130;
    int frames_restantes = frames_maldicion;
    double time = 15; // frames left / 60
    int finish = 0;
    double main_x = 0, main_y = 0;
    int oculta = 0; // 1 while not shown (the blink, or after the strike)

  private:
    void golpear();
    Estela chispas_{256};
};

} // namespace game
