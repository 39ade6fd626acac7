#pragma once
// The rooms of the web screens: the account screens, the LAN version gate, the rankings and
// the bonus-lives offer, each with its controller.
#include "game/shell/game.hpp"

namespace game {

/// Registers rm_load_data (replacing the shell's stand-in), rm_load_data_pre,
/// rm_load_data_reg, rm_multijugador_online_espera, rm_ranking1, rm_ranking2 and
/// rm_gastar_bonus_vidas; plugs the bonus spend dialog (267) into the objects made by number;
/// and registers stand-ins for the rooms these screens lead to that nobody has built yet
/// (rm_configuracion, rm_play), only when absent. Enters none.
void register_online_rooms(Game& game);

} // namespace game
