#pragma once
// The action codes a closing dialog runs: room changes, the editor's operations, deleting a
// character, starting a challenge or a level, buying a part, logging out, erasing the save
// file and quitting. One table, indexed by code.
#include <string_view>

namespace game {

class boton_base;

inline constexpr int codigos_accion = 39; // codes 0 .. 38

/// Runs action `code` with the closing dialog as the current object. Any other code does nothing.
void message_end(boton_base& self, int code);

/// The rooms the codes lead to.
namespace room {
inline constexpr std::string_view character_editor = "rm_character_editor";
inline constexpr std::string_view character_list = "rm_character_list";
inline constexpr std::string_view galeria_online = "rm_galeria_online";
inline constexpr std::string_view galeria_online_view = "rm_galeria_online_view";
inline constexpr std::string_view galeria_online_upload = "rm_galeria_online_upload";
inline constexpr std::string_view multijugador_online_espera = "rm_multijugador_online_espera";
inline constexpr std::string_view multijugador_online_espera2 = "rm_multijugador_online_espera2";
inline constexpr std::string_view configuracion = "rm_configuracion";
inline constexpr std::string_view menu = "rm_menu";
inline constexpr std::string_view load_data = "rm_load_data";
inline constexpr std::string_view load_data_pre = "rm_load_data_pre";
inline constexpr std::string_view load_data_reg = "rm_load_data_reg";
inline constexpr std::string_view titlescreen = "rm_titlescreen";
inline constexpr std::string_view play = "rm_play";
inline constexpr std::string_view gastar_bonus_vidas = "rm_gastar_bonus_vidas";
} // namespace room

} // namespace game
