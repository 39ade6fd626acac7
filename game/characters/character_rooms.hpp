#pragma once
// The rooms of the character list and the character editor.
#include "game/shell/game.hpp"

namespace game {

/// Registers rm_character_list, rm_character_list_simple, rm_galeria_online (the upload
/// picker) and rm_character_editor, each with its controller; enters none. A room already
/// registered under one of these names is replaced.
void register_character_rooms(Game& game);

} // namespace game
