#pragma once
// Start-up: the object `variables` in the first room gives every shared global its default,
// restores the save file, sizes the screen and leaves for the first real screen.
#include <string_view>

#include "game/shell/game.hpp"

namespace game {

/// The first room of the program; nothing is drawn in it.
inline constexpr std::string_view rm_inicio = "rm_inicio";

/// Start-up, in its create handler; the room is left at the end of that frame.
class variables : public Object {
    TB_KIND(variables, Object, 1000)
    void on_create() override;
    void on_draw(tb::Canvas&) override {}
};

/// A developer's check of the picture path: when made, writes the first image of the title's
/// first letter as "sol.png" in the working folder. The game itself never makes it.
class test : public Object {
    TB_KIND(test, Object, 1006)
    void on_create() override;
    void on_draw(tb::Canvas&) override {}
};

/// The fifteen steps of start-up, in their order (the create handler of `variables`).
void iniciar_juego(Game& game);

/// The logical screen width for a display of w x h pixels: 603 x w / h to the nearest whole
/// number, an exact half going up, and never below 900. An unknown size gives 900.
[[nodiscard]] int calcular_game_width(int w, int h);

/// What `get_nivel` does for an id without a row of the level table: every field of the level
/// record back to its default and, unless the id is "X_X", the campaign theme as the match music
/// and player 1's character for player 2. The game's default until the level table plugs in.
void get_nivel_sin_tabla(Game& game, std::string_view id);

/// Starts the game again from start-up, at the end of this frame.
void reiniciar_juego(Game& game);
/// Deletes the save file and the stored password, then starts again: with no file, start-up
/// takes the first-run road to the language choice. Character folders are untouched.
void borrar_partida_y_reiniciar(Game& game);

} // namespace game
