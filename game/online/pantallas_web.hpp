#pragma once
// What the web screens share: the drifting menu background, the waiting spinner and the way
// on to a campaign part's opening scene.
#include <string>

#include "engine/world/world.hpp"
#include "game/shell/game.hpp"

namespace game::web {

/// The shared menu background, drifting 0.5 px a frame right and down from the offset the
/// screen before left in `bg_x_menu`, `bg_y_menu`.
void fondo_menu(Game& g);
/// Stores the background's offset back for the next screen.
void guardar_fondo_menu(Game& g);

/// The centre of the view.
struct Punto {
    double x, y;
};
[[nodiscard]] Punto centro_vista(const tb::World& w);

/// Creates the spinner `loading_effect` at (x, y).
[[nodiscard]] tb::Handle crear_spinner(Game& g, double x, double y);
/// Removes the spinner if it still exists, and forgets it.
void quitar_spinner(Game& g, tb::Handle& spinner);

/// The room of campaign part `aventura_mundo_elegido`'s opening scene (`get_intro` of the part
/// minus 1). While no cut-scene is plugged in, the match itself follows, as it would after
/// the scene.
[[nodiscard]] std::string sala_intro_parte(const Game& g);

} // namespace game::web
