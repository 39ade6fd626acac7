#pragma once
// The CPU opponent: rules evaluated afresh every frame for player 2 in battles against the CPU
// and in the campaign duels, and for player 2's ghost in those modes. Each frame picks one aim
// by a fixed priority (a hazard to flee, a prize or the rival to reach, a safe spot, a random
// nudge) and gives the velocity one steering step toward or away from it. Apart from
// `detenido` and the velocity itself nothing is kept from one frame to the next.
//
// Sections: steering step · wander · combatant · ghost
#include "engine/world/instance.hpp"

namespace game {

class player_model;
class player2_regreso;

/// Thresholds of the fighting rules, in room pixels and fuse frames.
inline constexpr double ia_huir_pinchos = 200, ia_huir_bomba = 200, ia_huir_bomba_armado = 160;
inline constexpr int ia_mecha_peligrosa = 180;
inline constexpr double ia_volver_pinchos = 200, ia_volver_bomba = 120;
/// The steering step's push per frame and its bound.
inline constexpr double ia_empuje = 1.5, ia_tope = 8;

/// One axis of the steering step: the new speed on an axis where the CPU stands at `propia`
/// and its target at `objetivo`. `signo` > 0 approaches, < 0 flees, 0 leaves the speed alone;
/// an equal coordinate leaves it alone too. The bound of 8 holds only in the push's direction,
/// so a faster speed from a bump is cut by a push its own way and only lowered by one against.
[[nodiscard]] constexpr double paso_eje(double velocidad, double propia, double objetivo,
                                        double signo) {
    if (signo == 0 || objetivo == propia) return velocidad;
    const bool arriba = (objetivo > propia) == (signo > 0); // push toward larger coordinates
    if (arriba) {
        velocidad += ia_empuje;
        return velocidad > ia_tope ? ia_tope : velocidad;
    }
    velocidad -= ia_empuje;
    return velocidad < -ia_tope ? -ia_tope : velocidad;
}

/// The steering step on both axes: toward (tx, ty) when `signo` is positive, away when
/// negative. Callers pass 8 or -8; only the sign counts.
void move_towards_point2(tb::Instance& self, double tx, double ty, double signo);

/// The CPU's routine for one frame of its combatant; the combatant's update step calls it while
/// the match runs, after the drag and before the speed cap and wrap.
void ctrl_ia_hard(player_model& p);
/// The fighting rules, while no interruption is under way; `ia_luchas_aux` is their tail.
void ia_luchas(player_model& p);
void ia_luchas_aux(player_model& p);
/// One reaction per versus interruption.
void ia_luchas_interrupcion1(player_model& p);
void ia_luchas_interrupcion2(player_model& p);
void ia_luchas_interrupcion3(player_model& p);
void ia_luchas_interrupcion4(player_model& p);
void ia_luchas_interrupcion5(player_model& p);
void ia_luchas_interrupcion6(player_model& p);
void ia_luchas_interrupcion7(player_model& p);
void ia_luchas_interrupcion8(player_model& p);
void ia_luchas_interrupcion9(player_model& p);

/// The routine of the CPU's ghost, every update step while the match has not ended.
void ia_luchas_volver(player2_regreso& g);
/// The revive rules the ghost's routine ends in: flee a near hazard, else revive on a clear
/// spot, else a random step.
void ia_luchas_volver_aux(player2_regreso& g);

} // namespace game
