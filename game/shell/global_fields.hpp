#pragma once
// Every shared global by name, in one table: the headless runner prints globals from it and the
// per-frame state hash covers the globals through it, so a global added to `Global` is added
// here once and reaches both (a test compares this table with the struct's declarations).
//
// Each row holds the global's name and a pointer to it as a member of `Global`; a row marked
// secret is never shown in the clear nor put into the state hash (whose replay trails record
// values as text).
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/hash.hpp"
#include "game/shell/global.hpp"

namespace game {

using PartInts = std::array<int, part_slots>;
using PartLevelInts = std::array<std::array<int, levels_per_part>, part_slots>;
/// A global as a member of `Global`, one alternative per type the globals use.
using GlobalMember = std::variant<int Global::*, double Global::*, std::string Global::*,
                                  PartInts Global::*, PartLevelInts Global::*>;

enum class GlobalUse {
    plain,
    secret, // a password: shown as "(hidden)", left out of the state hash
};

struct GlobalField {
    std::string_view name;
    GlobalMember member;
    GlobalUse use = GlobalUse::plain;
};

/// Every member of `Global` but `widget_assets` (a cache of asset ids, not game state), in
/// declaration order.
inline constexpr std::array global_fields = {
    // ScreenGlobals
    GlobalField{"version_actual", &Global::version_actual},
    GlobalField{"game_height", &Global::game_height},
    GlobalField{"game_width", &Global::game_width},
    GlobalField{"publicidad_id", &Global::publicidad_id},
    GlobalField{"intersticial_id", &Global::intersticial_id},

    // SavedGlobals
    GlobalField{"idioma", &Global::idioma},
    GlobalField{"aventura_personaje_elegido", &Global::aventura_personaje_elegido},
    GlobalField{"cuenta_nombre", &Global::cuenta_nombre},
    GlobalField{"cuenta_password", &Global::cuenta_password, GlobalUse::secret},
    GlobalField{"cancion_por_defecto", &Global::cancion_por_defecto},
    GlobalField{"easter_egg_OV", &Global::easter_egg_OV},
    GlobalField{"galeria_first_time", &Global::galeria_first_time},
    GlobalField{"first_time_playing_tmb", &Global::first_time_playing_tmb},
    GlobalField{"aventura_nivel_superado", &Global::aventura_nivel_superado},
    GlobalField{"first_time_mundo_aventura", &Global::first_time_mundo_aventura},
    GlobalField{"easter_egg_hard_mode_cpu", &Global::easter_egg_hard_mode_cpu},
    GlobalField{"volumen_encendido", &Global::volumen_encendido},
    GlobalField{"second_time_sudden_movs", &Global::second_time_sudden_movs},
    GlobalField{"dinero", &Global::dinero},
    GlobalField{"comprado_mundo_aventura", &Global::comprado_mundo_aventura},
    GlobalField{"fecha_abierto_cofre", &Global::fecha_abierto_cofre},
    GlobalField{"sensibilidad_dedo_tactil", &Global::sensibilidad_dedo_tactil},

    // RunGlobals
    GlobalField{"mal_rendimiento", &Global::mal_rendimiento},
    GlobalField{"contador_muertes", &Global::contador_muertes},
    GlobalField{"bonus_vidas_extra_credits", &Global::bonus_vidas_extra_credits},
    GlobalField{"pagina_selector_personajes", &Global::pagina_selector_personajes},
    GlobalField{"turno_elegir_personaje", &Global::turno_elegir_personaje},
    GlobalField{"turno_elegir_editando", &Global::turno_elegir_editando},
    GlobalField{"archivo_editor", &Global::archivo_editor},
    GlobalField{"archivo_player1", &Global::archivo_player1},
    GlobalField{"archivo_player2", &Global::archivo_player2},
    GlobalField{"p1x", &Global::p1x},
    GlobalField{"p1y", &Global::p1y},
    GlobalField{"p2x", &Global::p2x},
    GlobalField{"p2y", &Global::p2y},
    GlobalField{"modo_1_or_2_players", &Global::modo_1_or_2_players},
    GlobalField{"menu_menu", &Global::menu_menu},
    GlobalField{"bg_x_menu", &Global::bg_x_menu},
    GlobalField{"bg_y_menu", &Global::bg_y_menu},
    GlobalField{"remember_scroll_campaing", &Global::remember_scroll_campaing},
    GlobalField{"record_CR_minutos", &Global::record_CR_minutos},
    GlobalField{"record_CR_segundos", &Global::record_CR_segundos},
    GlobalField{"record_CR_milisegundos", &Global::record_CR_milisegundos},
    GlobalField{"escenario_skin", &Global::escenario_skin},
    GlobalField{"modo_juego_nombre", &Global::modo_juego_nombre},
    GlobalField{"sub_modo_juego", &Global::sub_modo_juego},
    GlobalField{"galeria_default_search", &Global::galeria_default_search},
    GlobalField{"galeria_default_page", &Global::galeria_default_page},
    GlobalField{"galeria_default_order", &Global::galeria_default_order},
    GlobalField{"gallery_back_button", &Global::gallery_back_button},
    GlobalField{"acabado_de_encender", &Global::acabado_de_encender},
    GlobalField{"retos_online_visto_del_reves", &Global::retos_online_visto_del_reves},
    GlobalField{"escribiendo_login_paso_aux", &Global::escribiendo_login_paso_aux},
    GlobalField{"hard_extra_mode", &Global::hard_extra_mode},
    GlobalField{"registro_temp_user", &Global::registro_temp_user},
    GlobalField{"registro_temp_pass", &Global::registro_temp_pass, GlobalUse::secret},
    GlobalField{"registro_temp_mail", &Global::registro_temp_mail},
    GlobalField{"servidor_cliente_online", &Global::servidor_cliente_online},
    GlobalField{"aviso_movimientos_bruscos", &Global::aviso_movimientos_bruscos},
    GlobalField{"cuenta_conectada", &Global::cuenta_conectada},
    GlobalField{"transicion_fade_out", &Global::transicion_fade_out},
    GlobalField{"title_screen_come_from", &Global::title_screen_come_from},
    GlobalField{"intro_niveles_combate_o_menu", &Global::intro_niveles_combate_o_menu},

    // SharedRunGlobals
    GlobalField{"previous_room_character_list", &Global::previous_room_character_list},
    GlobalField{"archivo_editor_reduced", &Global::archivo_editor_reduced},
    GlobalField{"aventura_mundo_elegido", &Global::aventura_mundo_elegido},
    GlobalField{"aventura_nivel_elegido", &Global::aventura_nivel_elegido},
    GlobalField{"temp_alert_pm_cost", &Global::temp_alert_pm_cost},
    GlobalField{"temp_alert_pm_i", &Global::temp_alert_pm_i},
    GlobalField{"cancion_sonando_actual", &Global::cancion_sonando_actual},
    GlobalField{"sens_regreso", &Global::sens_regreso},
    GlobalField{"id_reto_elegido", &Global::id_reto_elegido},
    GlobalField{"reto_puntos_J1_comparar", &Global::reto_puntos_J1_comparar},
    GlobalField{"reto_nombre_Jotro", &Global::reto_nombre_Jotro},
    GlobalField{"reto_identidad_para_borrarlo", &Global::reto_identidad_para_borrarlo},
    GlobalField{"reto_puntos_J2_comparar", &Global::reto_puntos_J2_comparar},
    GlobalField{"poder_borrar_reto", &Global::poder_borrar_reto},
    GlobalField{"online_waiting_personaje_elegido", &Global::online_waiting_personaje_elegido},
    GlobalField{"online_ipaddress", &Global::online_ipaddress},
    GlobalField{"online_nombre_rival", &Global::online_nombre_rival},
    GlobalField{"id_skin_reportada", &Global::id_skin_reportada},
    GlobalField{"gallery_downloading_data", &Global::gallery_downloading_data},
    GlobalField{"gallery_downloading_surface", &Global::gallery_downloading_surface},
    GlobalField{"id_skin_para_eliminar", &Global::id_skin_para_eliminar},
    GlobalField{"motivo_skin_reportada", &Global::motivo_skin_reportada},
    GlobalField{"siguiente_record_memory", &Global::siguiente_record_memory},
    GlobalField{"fin_de_juego", &Global::fin_de_juego},
    GlobalField{"colisionando", &Global::colisionando},
    GlobalField{"flag_fail_maletines_inflamables", &Global::flag_fail_maletines_inflamables},
    GlobalField{"flag_zumo_exprimido_a_tope", &Global::flag_zumo_exprimido_a_tope},
    GlobalField{"particula_llama", &Global::particula_llama},
    GlobalField{"escenario_skin_rival", &Global::escenario_skin_rival},
    GlobalField{"online_Ping", &Global::online_Ping},
    GlobalField{"online_Server", &Global::online_Server},
    GlobalField{"online_SocketList", &Global::online_SocketList},
    GlobalField{"online_Socket", &Global::online_Socket},
    GlobalField{"online_Result", &Global::online_Result},
    GlobalField{"online_ipaddressport", &Global::online_ipaddressport},
    GlobalField{"destino_descubrimiento", &Global::destino_descubrimiento},
    GlobalField{"puerto_descubrimiento_min", &Global::puerto_descubrimiento_min},
    GlobalField{"puerto_descubrimiento_max", &Global::puerto_descubrimiento_max},

    // RegistroNivel
    GlobalField{"aventura_resumen", &Global::aventura_resumen},
    GlobalField{"aventura_tiempo", &Global::aventura_tiempo},
    GlobalField{"aventura_reglas_tiempo", &Global::aventura_reglas_tiempo},
    GlobalField{"aventura_nplayers", &Global::aventura_nplayers},
    GlobalField{"aventura_vidasP1", &Global::aventura_vidasP1},
    GlobalField{"aventura_vidasP2", &Global::aventura_vidasP2},
    GlobalField{"aventura_proximo_nombre", &Global::aventura_proximo_nombre},
    GlobalField{"aventura_monedas", &Global::aventura_monedas},
    GlobalField{"aventura_proteger", &Global::aventura_proteger},
    GlobalField{"aventura_ITpinchos", &Global::aventura_ITpinchos},
    GlobalField{"aventura_objetos_inmediatos", &Global::aventura_objetos_inmediatos},
    GlobalField{"aventura_ITbombas", &Global::aventura_ITbombas},
    GlobalField{"aventura_ITrebotadores", &Global::aventura_ITrebotadores},
    GlobalField{"aventura_ITcajas", &Global::aventura_ITcajas},
    GlobalField{"aventura_ITrandom", &Global::aventura_ITrandom},
    GlobalField{"aventura_oscuridad", &Global::aventura_oscuridad},
    GlobalField{"aventura_incendio", &Global::aventura_incendio},
    GlobalField{"aventura_futbol", &Global::aventura_futbol},
    GlobalField{"aventura_ladrillos", &Global::aventura_ladrillos},
    GlobalField{"aventura_ladrillo_vidas", &Global::aventura_ladrillo_vidas},
    GlobalField{"aventura_estanteria", &Global::aventura_estanteria},
    GlobalField{"aventura_jaulas", &Global::aventura_jaulas},
    GlobalField{"aventura_ojo", &Global::aventura_ojo},
    GlobalField{"aventura_tel_number", &Global::aventura_tel_number},
    GlobalField{"aventura_contar_loops", &Global::aventura_contar_loops},
    GlobalField{"aventura_separar", &Global::aventura_separar},
    GlobalField{"aventura_XdeFuego", &Global::aventura_XdeFuego},
    GlobalField{"aventura_crear_powerup", &Global::aventura_crear_powerup},
    GlobalField{"aventura_doble_invertido", &Global::aventura_doble_invertido},
    GlobalField{"aventura_crear_maletas_inflamables", &Global::aventura_crear_maletas_inflamables},
    GlobalField{"aventura_spawn_moviles", &Global::aventura_spawn_moviles},
    GlobalField{"aventura_spawn_pizarra_matematica", &Global::aventura_spawn_pizarra_matematica},
    GlobalField{"aventura_exprimidor", &Global::aventura_exprimidor},
    GlobalField{"aventura_boss", &Global::aventura_boss},
    GlobalField{"aventura_flag_victoria_excepcional", &Global::aventura_flag_victoria_excepcional},
    GlobalField{"temp_timeangle_eye", &Global::temp_timeangle_eye},
    GlobalField{"aventura_cosas_quemandose", &Global::aventura_cosas_quemandose},
    GlobalField{"aventura_goles_entrados", &Global::aventura_goles_entrados},
};

/// Calls f(field, value) for each row, value being the global itself (const when `g` is).
template <class G, class F> void visit_globals(G& g, F&& f) {
    for (const GlobalField& field : global_fields)
        std::visit([&](auto member) { f(field, g.*member); }, field.member);
}

/// The row of that name, or nullptr.
[[nodiscard]] const GlobalField* find_global_field(std::string_view name);

/// A global's value as one line of text: numbers as they read back; text as it is, but for
/// backslashes and control characters (`\\`, `\n`, `\r`, `\t`, `\xHH`), so a name typed by a player
/// can never start a line of its own; arrays as comma-separated values, arrays of arrays with
/// their rows separated by ';'. A secret gives "(hidden)".
[[nodiscard]] std::string global_text(const Global& g, const GlobalField& field);
/// The same by name; nullopt for a name that is not a global.
[[nodiscard]] std::optional<std::string> global_text(const Global& g, std::string_view name);

/// Adds every global but the secret ones to a state hash, each value under its name; texts by
/// their content.
void hash_globals(const Global& g, tb::StateHasher& h);

} // namespace game
