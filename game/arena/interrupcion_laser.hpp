#pragma once
// Interruption 4 of the battles, and the hazard of campaign levels 6-3 and 8-2: two laser beams
// crossing at the room's centre turn around it on a schedule of speed ramps. For 138 frames
// only aiming lines show and the beams stand far outside the room; from the 139th they stand at
// the centre and are deadly. Four safe spots between them turn with them. After 1200 frames
// (host or offline) the beams fade for 30 frames and the cross ends.
//
// Sections: interrupcion4 (first beam, the schedule) · interrupcion4b (second beam and box) ·
// interrupcion4c (safe spots)
#include <cstdint>

#include "engine/core/steps.hpp"
#include "game/arena/clases.hpp"
#include "game/online/registro/registro_partida.hpp"

namespace game {

/// Where the beams wait while they warm up, and while they fade.
inline constexpr double laser_espera = -1900, laser_apagado = -1700;
/// Half the beam's deadly length along its angle, and half its thickness.
inline constexpr double laser_medio_largo = 700, laser_medio_grueso = 12;

/// What a beam shares with the other: its brightness and phase, its glow and aiming line.
class laser_haz : public objeto_mortal {
    TB_KIND(laser_haz, objeto_mortal, 4115)
  public:
    tb::Twentieths appear = -6; // brightness; 1 while live
    int app2 = 0;               // 0 warming up, 1 live, 2 fading

  protected:
    void preparar_haz();
    /// The glow and the aiming line at angle a, then the brightness step; returns true on the
    /// frame the beam turns live.
    bool dibujar_haz(tb::Canvas& c, double a);
    /// Moves the beam to where it stands in its phase, at angle a.
    void situar(double a);
};

class interrupcion4 : public laser_haz, public Sincronizado {
    TB_KIND(interrupcion4, laser_haz, 4104)
  public:
    void on_create() override;
    void on_draw(tb::Canvas& c) override;
    void on_alarm(int i) override;
    void on_destroy() override;
    void hash_state(tb::StateHasher& h) const override;

    /// The registry's extra: the angle, 0 to 359.
    [[nodiscard]] std::uint16_t extra_a_enviar() const;
    /// A copy on the LAN client takes the host's angle; it never turns it itself.
    void aplicar_extra(std::uint16_t extra);

    static constexpr int timer_fin = 0, timer_rampa = 1, timer_final = 2;
    enum class Rampa { Subir, Bajar, VolverA1 };

    double x2 = 0, y2 = 0; // the centre
    double angulo = 0;     // degrees, counterclockwise
    tb::Tenths rot_speed = 1;
    int rot_direction = 1;
    Rampa rampa = Rampa::Subir;

  private:
    void paso_rampa();
    void programar(Rampa r, int frames);
};

class interrupcion4b : public laser_haz {
    TB_KIND(interrupcion4b, laser_haz, 4103)
  public:
    void on_create() override;
    /// Follows the first beam at its angle + 90; explodes and goes once the first is gone.
    void on_draw(tb::Canvas& c) override;
};

/// A safe spot: 200 px from the centre at the first beam's angle + `dir`.
class interrupcion4c : public Object {
    TB_KIND(interrupcion4c, Object, 4105)
  public:
    void on_step() override;
    void on_draw(tb::Canvas&) override {}
    /// Puts the spot where it belongs for the first beam's angle.
    void situar(double angulo);
    double dir = 45;
};

} // namespace game
