#pragma once
// What every room does first, and the performance gate that decorative drawing asks.
namespace game {

class Game;

/// Room set-up: opens the performance gate, fits view 0, the drawing surface and the window to
/// the logical screen, forgets input held from the previous room and writes the save file.
/// Called first in the create handler of every room's controller.
void resoluciones(Game& game);

/// 1 while decorative drawing may go ahead: the frame rate of the last second is within 10 of
/// 60. The first slow measurement closes the gate for the rest of the room, even if the rate
/// recovers; the next room set-up opens it again. Game logic never depends on it.
[[nodiscard]] int buen_rendimiento(Game& game);

/// Menu screens start the menu music in a loop when they are created, unless it already plays
/// (so it runs on unbroken from screen to screen).
void iniciar_musica_menu(Game& game);

} // namespace game
