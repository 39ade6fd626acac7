/*
 * Declares the handlers behind the service's POST paths and the table that binds them. For each
 * base the service registers the matching rows, reads and decodes the body, and then either sends
 * the row's malformed text or calls the endpoint with the shared store. An endpoint hands back a
 * Reply, whose status, body and type the service copies into the HTTP response. The gallery
 * picture stands outside the table because it is a GET with its id in the path, so the service
 * registers it separately on base 2.
 */
#pragma once
// The service's endpoints: each takes the decoded form and answers a plain text. The route
// table says under which base each path lies and what a malformed body is answered.
#include "server/store.hpp"
#include "server/text.hpp"

#include <array>
#include <string>
#include <string_view>

namespace tbs {

struct Reply {
    int status = 200;
    // May hold raw bytes as well as text: galeria_imagen puts a whole PNG here and sets the type
    // to image/png.
    std::string body;
    std::string content_type = "text/plain; charset=utf-8";
};

// Gives status 200 whatever the word says, so a refusal such as a wrong password shows only in the
// body, not in the HTTP status.
[[nodiscard]] inline Reply text_reply(std::string_view word) {
    return Reply{200, std::string(word)};
}

using Endpoint = Reply (*)(Store&, const Form&);

// Accounts, records, bonus and version.
Reply procesar_cuenta(Store&, const Form&);
Reply tmb_record(Store&, const Form&);
Reply tmb_record2(Store&, const Form&);
Reply tmb_finished(Store&, const Form&);
Reply tmb_bonus_vidas(Store&, const Form&);
Reply tmb_gastar_bonus_vidas(Store&, const Form&);
Reply tmb_get_version(Store&, const Form&);
// Gallery.
Reply tmb_galeria(Store&, const Form&);
Reply tmb_galeria_get_like(Store&, const Form&);
Reply tmb_get_user_id(Store&, const Form&);
Reply tmb_galeria_set_down(Store&, const Form&);
Reply tmb_galeria_like(Store&, const Form&);
Reply tmb_galeria_report(Store&, const Form&);
Reply tmb_galeria_delete(Store&, const Form&);
Reply tmb_galeria_upload(Store&, const Form&);
/// The picture of gallery character `id` (GET /galeria/<id>.png), 404 when there is none.
Reply galeria_imagen(Store&, std::int64_t id);
// Challenges.
Reply tmb_read_users(Store&, const Form&);
Reply tmb_crear_reto(Store&, const Form&);
Reply tmb_buscar_retos_end(Store&, const Form&);
Reply tmb_buscar_retos_tuturno(Store&, const Form&);
Reply tmb_buscar_retos_suturno(Store&, const Form&);
Reply tmb_reto_tuturno(Store&, const Form&);
Reply tmb_reto_suturno(Store&, const Form&);
Reply tmb_reto_destruirlo(Store&, const Form&);
// Rankings.
Reply tmb_ranking1(Store&, const Form&);
Reply tmb_ranking2(Store&, const Form&);

// The service's handlers keep a reference to their row for as long as they are registered, so rows
// must live in static storage, as the table below does. A new endpoint needs a row there and the
// array's count raised with it, since surplus rows do not compile.
struct Route {
    std::string_view path;
    int base; // 1 or 2
    Endpoint endpoint;
    // Sent through text_reply, so with status 200, and in place of the endpoint, which is then not
    // called.
    std::string_view malformed_reply; // for a body that is not valid form data or UTF-8
};

// clang-format off
inline constexpr std::array<Route, 25> routes{{
    {"/tmb/tmb_record.php",                 1, tmb_record,               "Wrong username."},
    {"/tmb/procesar_cuenta.php",            2, procesar_cuenta,          "Datos vacíos o símbolos prohibidos."},
    {"/tmb/tmb_record2.php",                1, tmb_record2,              "Wrong username."},
    {"/tmb/tmb_reto_tuturno.php",           1, tmb_reto_tuturno,         "Error."},
    {"/tmb/tmb_reto_suturno.php",           1, tmb_reto_suturno,         "Error."},
    {"/tmb_finished.php",                   1, tmb_finished,             "Wrong username."},
    {"/tmb/tmb_get_version.php",            2, tmb_get_version,          "Error."},
    {"/tmb_galeria.php",                    2, tmb_galeria,              "END_OF_FILE"},
    {"/tmb_galeriaGetLike.php",             2, tmb_galeria_get_like,     "Error."},
    {"/tmb/tmb_getUserID.php",              2, tmb_get_user_id,          "Error."},
    {"/tmb_galeriaSetDown.php",             2, tmb_galeria_set_down,     "Error."},
    {"/tmb_galeriaLike.php",                2, tmb_galeria_like,         "Error."},
    {"/tmb/tmb_galeriaReport.php",          2, tmb_galeria_report,       "Error."},
    {"/tmb/tmb_galeriaDelete.php",          2, tmb_galeria_delete,       "Error."},
    {"/tmb_galeriaUpload.php",              2, tmb_galeria_upload,       "Error."},
    {"/tmb/tmb_read_users.php",             1, tmb_read_users,           "[::::]"},
    {"/tmb/tmb_crear_reto.php",             1, tmb_crear_reto,           "[Faltan datos]"},
    {"/tmb/tmb_buscar_retos_end.php",       1, tmb_buscar_retos_end,     "[::::]"},
    {"/tmb/tmb_buscar_retos_tuturno.php",   1, tmb_buscar_retos_tuturno, "[::::]"},
    {"/tmb/tmb_buscar_retos_suturno.php",   1, tmb_buscar_retos_suturno, "[::::]"},
    {"/tmb/tmb_reto_destruirlo.php",        1, tmb_reto_destruirlo,      "Error."},
    {"/tmb_ranking1.php",                   2, tmb_ranking1,             "Error."},
    {"/tmb_ranking2.php",                   2, tmb_ranking2,             "NOT LOGGED IN"},
    {"/tmb/tmb_bonus_vidas.php",            1, tmb_bonus_vidas,          "Wrong username."},
    {"/tmb/tmb_gastar_bonus_vidas.php",     2, tmb_gastar_bonus_vidas,   "Error."},
}};
// clang-format on

} // namespace tbs
