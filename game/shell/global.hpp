#pragma once
// Every shared global of the game, with its default. There are no C++ globals: each Game owns
// one `Global`, so a test can build a fresh game and two games never share state.
//
// The globals are grouped by who owns them; each group is its own struct so start-up can give
// a whole group its defaults in one step (`static_cast<RunGlobals&>(g) = {}`), while game code
// reaches every field flat: `global.idioma`, `global.aventura_tiempo`.
//
// Numbers: whole numbers and 0/1 flags are `int`, the touch gain is `double`. Rooms are held by
// name ("rm_menu"), so a global can name a room before the rooms are registered.
//
// Sections: screen · saved · run-only · other subsystems' run-only state · level record · Global
#include "engine/io/lan.hpp"
#include "engine/io/packets.hpp"
#include <array>
#include <string>

#include "game/shell/widget_assets.hpp"

namespace game {

/// Slots of the arrays indexed by campaign part; the campaign uses the first 8.
inline constexpr int part_slots = 25;
inline constexpr int levels_per_part = 8;

// ---- build and screen ----------------------------------------------------------------------
struct ScreenGlobals {
    std::string version_actual = "1.3";
    int game_height = 603;
    int game_width = 1072;       // start-up computes it from the display, at least 900
    std::string publicidad_id;   // banner unit (a build setting, set by start-up)
    std::string intersticial_id; // interstitial unit (a build setting, set by start-up)
};

// ---- saved in partida.sav ------------------------------------------------------------------
struct SavedGlobals {
    int idioma = 0;                         // 0 Spanish, 1 English
    std::string aventura_personaje_elegido; // campaign character's folder id, "" none
    std::string cuenta_nombre;              // web-service account, "" none
    std::string cuenta_password;            // kept in the credential store, never in the file
    int cancion_por_defecto = 0;            // battle theme: 0, 2, 3 or 4
    int easter_egg_OV = 0;
    int galeria_first_time = 0;
    int first_time_playing_tmb = 0; // 0 until the first start went to the language choice
    std::array<std::array<int, levels_per_part>, part_slots> aventura_nivel_superado{};
    std::array<int, part_slots> first_time_mundo_aventura{};
    int easter_egg_hard_mode_cpu = 0;
    int volumen_encendido = 1;
    int second_time_sudden_movs = 0;
    int dinero = 0;                                        // 0 to 999
    std::array<int, part_slots> comprado_mundo_aventura{}; // only slots 5-7 are sold and saved
    int fecha_abierto_cofre = -1;        // local date of the last chest (YYYYMMDD), -1 never
    double sensibilidad_dedo_tactil = 2; // touch steering gain, 0 to 4
};

// ---- run-only, reset by start-up -----------------------------------------------------------
struct RunGlobals {
    int mal_rendimiento = 0;  // 1: performance gate closed until the next room set-up
    int contador_muertes = 0; // matches ended since the last advert break
    int bonus_vidas_extra_credits = 0;
    // Character list.
    int pagina_selector_personajes = 0;
    int turno_elegir_personaje = 0; // 0 player 1, 1 player 2, 2 all picked
    int turno_elegir_editando = 0;
    std::string archivo_editor;  // folder path of the character in the editor, "" new
    std::string archivo_player1; // folder ids of the two picks
    std::string archivo_player2;
    int p1x = -1, p1y = -1, p2x = -1, p2y = -1;
    int modo_1_or_2_players = 2;
    // Menus.
    int menu_menu = 0;                   // 0 main, 1 battles, 2 time trials
    double bg_x_menu = 0, bg_y_menu = 0; // tiled menu background offset, carried between rooms
    double remember_scroll_campaing = 64;
    // Account's best time trial, split as t div 3600, (t mod 3600) div 60, t mod 60.
    int record_CR_minutos = 0, record_CR_segundos = 0, record_CR_milisegundos = 0;
    int escenario_skin = 0;        // stage 0 to 7
    std::string modo_juego_nombre; // the mode string
    std::string sub_modo_juego;    // the challenge sub-mode
    // Gallery.
    std::string galeria_default_search;
    int galeria_default_page = 0;
    int galeria_default_order = 0;
    std::string gallery_back_button = "rm_menu";
    int acabado_de_encender = 0; // 0 until the title screen first opens in this run
    int retos_online_visto_del_reves = 1;
    int escribiendo_login_paso_aux = 0; // login/registration entry step: 0 name, 1 password, 2 mail
    int hard_extra_mode = 0;
    std::string registro_temp_user, registro_temp_pass, registro_temp_mail;
    // Set again by start-up's later steps (their defaults are the same).
    int servidor_cliente_online = 0; // LAN role: 0 host, 1 client
    int aviso_movimientos_bruscos = 0;
    int cuenta_conectada = 0;
    int transicion_fade_out = 0; // 1: the next room opens from black
    int title_screen_come_from = 0;
    int intro_niveles_combate_o_menu = 0;
};

// ---- run-only state the other subsystems share through globals ------------------------------
// Not in start-up's tables; they take these defaults with the run-only globals, so a restart
// after erasing the save finds them fresh too.
struct SharedRunGlobals {
    // Dialog action codes and the character editor.
    std::string previous_room_character_list = "rm_character_list";
    std::string archivo_editor_reduced; // bare folder id picked in the list's edit mode
    // Front end: campaign choice, part sale, match music, sensitivity screen's way back.
    int aventura_mundo_elegido = 1; // part 1 to 8
    int aventura_nivel_elegido = 0; // level index 0 to 7
    int temp_alert_pm_cost = 0;
    int temp_alert_pm_i = 0;
    int cancion_sonando_actual = 4; // the match music (start-up's level clear sets 4)
    std::string sens_regreso = "rm_configuracion";
    // Challenges.
    std::string id_reto_elegido;
    double reto_puntos_J1_comparar = 0; // the rival's time to beat, frames
    std::string reto_nombre_Jotro;
    std::string reto_identidad_para_borrarlo; // the finished challenge whose result is viewed
    double reto_puntos_J2_comparar = 0;
    int poder_borrar_reto = 0;
    // LAN battle.
    std::string online_waiting_personaje_elegido;
    std::string online_ipaddress;
    std::string online_nombre_rival;
    // Gallery report.
    std::string id_skin_reportada;
    // Gallery character page: the clicked slot's record (its 13 entries joined by '$', which
    // no entry holds), its picture as the PNG bytes it loaded, and the id to delete.
    std::string gallery_downloading_data;
    std::string gallery_downloading_surface;
    std::string id_skin_para_eliminar;
    std::string motivo_skin_reportada;
    // Rankings: the global ranking text as the first screen received it, for the second.
    std::string siguiente_record_memory;
    // Match state the level controller resets when a match is set up.
    int fin_de_juego = 0; // 1 once the end of the match has been judged
    int colisionando = 0; // the combatants' bump lock
    int flag_fail_maletines_inflamables = 0;
    int flag_zumo_exprimido_a_tope = 0;
    // The game's flame particle type (the burning props'), -1 until first made.
    int particula_llama = -1;
};

// ---- the LAN link ----------------------------------------------------------------------------
/// The link's globals that the packet handlers write.
struct GlobalesLan {
    int escenario_skin_rival = 0; // the stage the other machine last reported
    int online_Ping = 0;          // the client's round trip, milliseconds
};

/// The LAN battle's link, made by the lobby and closed by `cerrar_conexion`: ids of the game's
/// LAN service (-1 none), never the sockets themselves. The request buffer `online_Buffer` is
/// a member of `Global` itself.
struct EnlaceLan {
    int online_Server = -1;     // host: the TCP listener
    int online_SocketList = -1; // host: its connected client's link; the list holds one at most
    int online_Socket = -1;     // client: its socket
    int online_Result = 0;      // bytes of the client's last send, -1 a failed one
    int online_ipaddressport = 63258; // the TCP port (test builds may change it)
    // The own-address discovery's broadcast: the whole local network in shipped builds, the
    // loopback network in test builds (whose sockets refuse anything else).
    std::string destino_descubrimiento{tb::io::loopback_only_build ? "127.255.255.255"
                                                                   : "255.255.255.255"};
    int puerto_descubrimiento_min = 49152;
    int puerto_descubrimiento_max = 65535;
};

// ---- the campaign level record --------------------------------------------------------------
/// The level globals that `get_nivel` fills for a level id; every call resets them all first,
/// so these defaults are also the "no row" record. Never saved.
struct RegistroNivel {
    std::string aventura_resumen;
    int aventura_tiempo = 0; // seconds on the level clock, 0 none
    std::string aventura_reglas_tiempo = "Malo";
    int aventura_nplayers = 1;
    int aventura_vidasP1 = 0;
    int aventura_vidasP2 = 0;
    std::string aventura_proximo_nombre;
    int aventura_monedas = 0;
    int aventura_proteger = 0;
    int aventura_ITpinchos = 0;
    int aventura_objetos_inmediatos = 0;
    int aventura_ITbombas = 0;
    int aventura_ITrebotadores = 0;
    int aventura_ITcajas = 0;
    int aventura_ITrandom = 0;
    int aventura_oscuridad = 0;
    int aventura_incendio = 0;
    int aventura_futbol = 0;
    int aventura_ladrillos = 0;
    int aventura_ladrillo_vidas = 0;
    int aventura_estanteria = 0;
    int aventura_jaulas = 0;
    int aventura_ojo = 0;
    int aventura_tel_number = 0;
    int aventura_contar_loops = 0;
    int aventura_separar = 0;
    int aventura_XdeFuego = 0;
    int aventura_crear_powerup = 0;
    int aventura_doble_invertido = 0;
    int aventura_crear_maletas_inflamables = 0;
    int aventura_spawn_moviles = 0;
    int aventura_spawn_pizarra_matematica = 0;
    int aventura_exprimidor = 0;
    int aventura_boss = 0;
    int aventura_flag_victoria_excepcional = 0;
    double temp_timeangle_eye = 0; // the eye's turn count when beaten, read by its shrink
    double aventura_cosas_quemandose = 0; // derived: aventura_ITrebotadores / 2
    double aventura_goles_entrados = 0;   // derived: aventura_ITrebotadores - 1
};

/// Every shared global. Start-up gives each group its defaults in its own step.
struct Global : ScreenGlobals,
                SavedGlobals,
                RunGlobals,
                SharedRunGlobals,
                GlobalesLan,
                EnlaceLan,
                RegistroNivel {
    [[nodiscard]] RegistroNivel& registro_nivel() { return *this; }
    [[nodiscard]] const RegistroNivel& registro_nivel() const { return *this; }

    // The LAN client's one request buffer (the host writes its answers into it too); bytes in
    // flight, not game state.
    tb::io::ByteWriter online_Buffer;

    // widgets
    WidgetAssets widget_assets; // ids the shared widgets draw with, looked up once (a cache)
};

} // namespace game
