#pragma once
// The front end's rooms: the language choice, the title screen, the main menu, the chest,
// settings, touch sensitivity, the ending and the credits, each with its controller and a
// fade from black; and stand-ins for the rooms these screens lead to that later work builds.
#include "game/shell/game.hpp"

namespace game {

/// Registers the rooms, replacing the shell's placeholders of the language choice, the title
/// screen and the main menu; stand-ins (the ranking, the challenge list, the login and
/// registration entries, the campaign part menu, the stage select, the gallery, the LAN lobby)
/// only where no room of that name exists. Plugs in the coin adder seam. Call after the shell
/// and the characters have registered theirs.
void register_frontend_rooms(Game& game);

} // namespace game
