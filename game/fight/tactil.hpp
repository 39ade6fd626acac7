#pragma once
// Touch steering on Android: a combatant or a ghost is steered by dragging a finger anywhere on
// its part of the display. Each frame in which the finger moved, the figure takes the
// direction of that movement and a speed of its length times the gain (a relative drag; the
// finger need not touch the figure). A ghost's finger lift also presses the side's respawn
// key. On the desktop, and for a confused figure, nothing happens.
//
// Touch slot 0 is input device 0 (the mouse or the first finger), slot 1 is device 1. The
// engine already gives positions in logical screen pixels, so the halves of a battle on one
// device are the halves of the game width, letterbox included.
#include "game/shell/game.hpp"

namespace game {

/// A touch position in view pixels, whole: the engine's positions are logical already.
[[nodiscard]] double mouse_translate_x(double x);
[[nodiscard]] double mouse_translate_y(double y);

/// The speed a drag of `d` view pixels gives at gain `ganancia`: never below 0.5.
[[nodiscard]] double velocidad_arrastre(double d, double ganancia);
/// The speed a lifted finger leaves a figure with at most.
inline constexpr double tope_al_soltar = 16;

/// Touch steering of a combatant or a ghost, from their draw steps.
void mover_raton(Object& figura);
/// As `mover_raton` (for ghosts), pressing `tecla` on a finger lift; the figure's own side
/// decides the half, so no side argument is taken.
void clicar_raton(Object& figura, int tecla);

} // namespace game
