#pragma once
// Stand-ins for the routines and objects of the CPU, touch steering, the control hints and
// the LAN link that the match calls. Each does the least the match needs until its own part
// replaces it.
#include "game/shell/game.hpp"

namespace game {

class player_model;
class player2_regreso;

/// The CPU routine of a CPU combatant, every update step while the match runs. Stand-in: the
/// CPU lets its body coast (`detenido` 1), and its side's control hint is no longer needed.
void ctrl_ia_hard(player_model& p);
/// The CPU routine of the CPU's ghost. Stand-in: it revives as soon as its spot is clear.
void ia_luchas_volver(player2_regreso& g);
/// Touch steering of a body and the respawn key a finger lift presses; desktop stand-ins.
void mover_raton(Object& body);
void clicar_raton(Object& body, int tecla);

/// The control hints and the sudden-movement notice: they decide to leave at once for now.
class recordatorio_controles_2J_tactil : public Object {
    TB_KIND(recordatorio_controles_2J_tactil, Object, 3010)
  public:
    void on_create() override { instance_destroy(); }
};
class recordatorio_controles_global : public Object {
    TB_KIND(recordatorio_controles_global, Object, 3011)
  public:
    void on_create() override { instance_destroy(); }
};
class sudden_movements : public Object {
    TB_KIND(sudden_movements, Object, 3012)
  public:
    void on_create() override { instance_destroy(); }
};

/// The LAN battle's per-frame link; idle until the LAN match work drives it.
class online_play_controller : public Object {
    TB_KIND(online_play_controller, Object, 6001)
  public:
    void on_draw(tb::Canvas&) override {}
};

} // namespace game
