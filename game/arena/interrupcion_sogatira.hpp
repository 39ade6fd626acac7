#pragma once
// Interruption 6 of the battles: both combatants are caged on either side of a spike column
// down the middle, joined by a rope. Each pull moves the rope, the cages and both combatants
// toward the puller; the one dragged into the spikes breaks apart, and 5 frames later the match
// resumes.
//
// Pull cycle, one step a frame: 0 check (count pulls, move the rope) · 2 reset (combatants and
// cages onto the anchors) · 3 wait two frames (the combatants steer themselves).
//
// Sections: pull rule · interrupcion6 · interrupcion6b (cage wall) · interrupcion6c (column) ·
// interrupcion6c_die (its remains)
#include <array>
#include <cstdint>

#include "engine/core/steps.hpp"
#include "game/arena/clases.hpp"
#include "game/online/registro/registro_partida.hpp"

namespace game {

/// The side of a cage wall piece; the walls are 3 pieces long.
inline constexpr double pieza_jaula = 100;
/// The pitch of the column's spikes, and how many.
inline constexpr double paso_pinchos = 72;
inline constexpr int pinchos_columna = 10;

/// One check's rope change for the pulls taken (`tira2`: player 2 pulled, toward the left), with
/// the weights of before this frame's pulls.
[[nodiscard]] int cambio_tirones(bool tira2, bool tira1, double beneficia1, double beneficia2);
/// The weights from the counts after a check: the side ahead 1 and the other 0, level both 1;
/// a count above 15 multiplies its own weight by 1.5.
struct Pesos {
    double beneficia1 = 0, beneficia2 = 0;
};
[[nodiscard]] Pesos pesos_tirones(int nclicks1, int nclicks2);

class interrupcion6 : public Object, public Sincronizado {
    TB_KIND(interrupcion6, Object, 4107)
  public:
    /// Revives the ghosts (player 2 first), places and stops both combatants, builds the cages
    /// and the column, flashes.
    void on_create() override;
    /// Once per frame while the tug runs: arming, the pull cycle, the weights; the end.
    void on_step() override;
    void on_alarm(int i) override;
    /// The rope grips at each combatant.
    void on_draw(tb::Canvas& c) override;
    void on_destroy() override;
    void hash_state(tb::StateHasher& h) const override;

    /// The registry's extra: `ventaja` + 10000.
    [[nodiscard]] std::uint16_t extra_a_enviar() const;
    /// A copy on the LAN client follows the host's `ventaja`; one past half the room is ignored.
    void aplicar_extra(std::uint16_t extra);

    static constexpr int timer_fin = 0, timer_volver = 1;

    int ventaja = 0;
    int turno = 0;
    int nclicks1 = 0, nclicks2 = 0; // player 2's, player 1's
    double beneficia1 = 0, beneficia2 = 0;
    int rel1 = 0, rel2 = 0;
    int salir = 0;
    double ultima_x1 = 0, ultima_x2 = 0; // player 1's, player 2's
    std::array<tb::Handle, 8> paredes{};
    std::array<double, 8> paredes_x{};
    tb::Handle columna{};

  private:
    void terminar();
    void colocar();
};

/// A cage wall: no behaviour; a combatant bounces off it by its own rule.
class interrupcion6b : public Object {
    TB_KIND(interrupcion6b, Object, 60)
  public:
    void on_create() override;
    void on_draw(tb::Canvas& c) override;
};

/// The spike column down the middle (deadly); it also draws the rope.
class interrupcion6c : public objeto_mortal {
    TB_KIND(interrupcion6c, objeto_mortal, 4112)
  public:
    void on_create() override;
    void on_draw(tb::Canvas& c) override;
};

/// The column's remains: its spikes stretched and fading for 19 frames; harmless.
class interrupcion6c_die : public Object {
    TB_KIND(interrupcion6c_die, Object, 4113)
  public:
    void on_create() override;
    void on_draw(tb::Canvas& c) override;
    tb::Twentieths factor = 1;
};

/// Draws the ten spikes of the column at x, stretched by xs and at opacity a.
void dibujar_pinchos_columna(Game& g, tb::Canvas& c, double x, double xs, double a);

} // namespace game
