#pragma once
// Words and separators that the game and our web service (server/) must agree on. Header only:
// the service includes it without linking any game code.
#include <string_view>

namespace game::wire {

/// Ends the character part of an upload's `data` field; the keywords follow it. The service
/// splits `data` at the last occurrence, so a name may hold anything.
inline constexpr std::string_view separador_tags = "@@TAGS@#";
/// Most keywords one gallery character carries.
inline constexpr int max_tags = 7;

/// Gallery list: records separated by '#', fields by '$', keywords each followed by '|'; the
/// element below ends the list, and alone it means "no results".
inline constexpr char galeria_separador_registros = '#';
inline constexpr char galeria_separador_campos = '$';
inline constexpr char galeria_separador_tags = '|';
inline constexpr std::string_view galeria_fin = "END_OF_FILE";

/// Challenge and user lists: entries separated by ';', fields by '|', ended by "[::::]".
inline constexpr char retos_separador_entradas = ';';
inline constexpr char retos_separador_campos = '|';
inline constexpr std::string_view retos_fin = "[::::]";

/// Ranking texts: rows separated by '#'.
inline constexpr char ranking_separador_filas = '#';

// Reply words the game compares with whole replies.
inline constexpr std::string_view reply_good = "GOOD";
inline constexpr std::string_view reply_success = "Success.";
inline constexpr std::string_view reply_correcto = "Correcto";
inline constexpr std::string_view reply_correcto_creado = "Correcto.";
inline constexpr std::string_view reply_error = "Error.";
inline constexpr std::string_view reply_wrong_password = "Wrong password.";
inline constexpr std::string_view reply_wrong_username = "Wrong username.";
inline constexpr std::string_view reply_io_exception = "IOException";
inline constexpr std::string_view reply_registrado = "Gracias por registrarte.";
inline constexpr std::string_view reply_nombre_repetido = "Nombre repetido";
inline constexpr std::string_view reply_correo_repetido = "Correo repetido";
inline constexpr std::string_view reply_datos_prohibidos = "Datos vacíos o símbolos prohibidos.";
inline constexpr std::string_view reply_faltan_datos = "[Faltan datos]";
inline constexpr std::string_view reply_be_more_precise = "[Be more precise]";
inline constexpr std::string_view reply_not_logged_in = "NOT LOGGED IN";
/// What the like-state and ownership requests answer when the answer is no.
inline constexpr std::string_view reply_no = "NO";

/// Ports of our own service on 127.0.0.1, under which the two bases lie.
inline constexpr int puerto_servicio_1 = 48731;
inline constexpr int puerto_servicio_2 = 48732;

} // namespace game::wire
