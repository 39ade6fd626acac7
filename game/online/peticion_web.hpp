#pragma once
// The web request convention every screen of the game follows: one asynchronous form post
// to an endpoint of the web service, its handle kept in a field of the screen, and the
// plain-text reply read by that field alone. Replies reach every live object; a field acts
// only on the reply to its own latest request, and a screen that was left never sees its
// replies (its objects are gone). There are no retries and no queue of our own; the HTTP
// layer's total time-out turns a silent service into a failure.
//
// Sections: endpoints · sending · status readings · reply words
#include <string>
#include <string_view>

#include "engine/io/async.hpp"
#include "engine/io/http.hpp"

namespace game {

class Game;

// ---- endpoints ---------------------------------------------------------------------------
/// An endpoint: its path and which of the two base addresses it lies under (1 or 2).
struct Endpoint {
    std::string_view path;
    int base;
};

/// Every endpoint of the web service, with its base. The bodies' fields are given where
/// each screen sends them.
namespace endpoint {
// clang-format off
inline constexpr Endpoint record                 {"/tmb/tmb_record.php", 1};
inline constexpr Endpoint procesar_cuenta        {"/tmb/procesar_cuenta.php", 2};
inline constexpr Endpoint record2                {"/tmb/tmb_record2.php", 1};
inline constexpr Endpoint reto_tuturno           {"/tmb/tmb_reto_tuturno.php", 1};
inline constexpr Endpoint reto_suturno           {"/tmb/tmb_reto_suturno.php", 1};
inline constexpr Endpoint finished               {"/tmb_finished.php", 1};
inline constexpr Endpoint get_version            {"/tmb/tmb_get_version.php", 2};
inline constexpr Endpoint galeria                {"/tmb_galeria.php", 2};
inline constexpr Endpoint galeria_imagenes       {"/galeria/", 2};
inline constexpr Endpoint galeria_get_like       {"/tmb_galeriaGetLike.php", 2};
inline constexpr Endpoint get_user_id            {"/tmb/tmb_getUserID.php", 2};
inline constexpr Endpoint galeria_set_down       {"/tmb_galeriaSetDown.php", 2};
inline constexpr Endpoint galeria_like           {"/tmb_galeriaLike.php", 2};
inline constexpr Endpoint galeria_report         {"/tmb/tmb_galeriaReport.php", 2};
inline constexpr Endpoint galeria_delete         {"/tmb/tmb_galeriaDelete.php", 2};
inline constexpr Endpoint galeria_upload         {"/tmb_galeriaUpload.php", 2};
inline constexpr Endpoint read_users             {"/tmb/tmb_read_users.php", 1};
inline constexpr Endpoint crear_reto             {"/tmb/tmb_crear_reto.php", 1};
inline constexpr Endpoint buscar_retos_end       {"/tmb/tmb_buscar_retos_end.php", 1};
inline constexpr Endpoint buscar_retos_tuturno   {"/tmb/tmb_buscar_retos_tuturno.php", 1};
inline constexpr Endpoint buscar_retos_suturno   {"/tmb/tmb_buscar_retos_suturno.php", 1};
inline constexpr Endpoint reto_destruirlo        {"/tmb/tmb_reto_destruirlo.php", 1};
inline constexpr Endpoint ranking1               {"/tmb_ranking1.php", 2};
inline constexpr Endpoint ranking2               {"/tmb_ranking2.php", 2};
inline constexpr Endpoint bonus_vidas            {"/tmb/tmb_bonus_vidas.php", 1};
inline constexpr Endpoint gastar_bonus_vidas     {"/tmb/tmb_gastar_bonus_vidas.php", 2};
// clang-format on
} // namespace endpoint

/// The base address `base_servicio_1` (1) or `base_servicio_2` (anything else) of the game.
[[nodiscard]] const std::string& base_servicio(const Game& g, int base);
/// The endpoint's whole address: its base followed by its path.
[[nodiscard]] std::string url_de(const Game& g, const Endpoint& e);

// ---- sending -------------------------------------------------------------------------------
/// `peticion_web`: one form post of `fields` (form-encoded, in their order; none is an empty
/// body) to `base` + `path`. Returns the request's handle; the reply, or its failure, arrives
/// later as an asynchronous event carrying that handle. Never blocks.
int peticion_web(Game& g, std::string_view base, std::string_view path,
                 const tb::io::FormFields& fields);
int peticion_web(Game& g, const Endpoint& e, const tb::io::FormFields& fields);

// ---- status readings -----------------------------------------------------------------------
/// The three ways a screen reads a reply's status, fixed per request field.
enum class LecturaEstado {
    completa_o_fallida,     // 0 complete and below 0 failed are acted on; above 0 is ignored
    solo_completa,          // only 0 is acted on: a failure leaves the screen waiting
    fallida_si_no_completa, // 0 complete; every other status counts as failed
};

/// What a reply means to one request field.
enum class Respuesta { ninguna, completa, fallida };

/// One request field of a screen (`post`, `post0`, `post2`): the handle of its latest request
/// and how it reads statuses. Sending again replaces the handle, so only the latest request's
/// reply is acted on; a reply acted on clears it, so it is never acted on twice.
class PeticionWeb {
  public:
    explicit constexpr PeticionWeb(LecturaEstado l) : lectura(l) {}
    /// Sends the post and keeps its handle.
    void enviar(Game& g, const Endpoint& e, const tb::io::FormFields& fields = {});
    /// The reply `e` as this field reads it: `ninguna` for anything that is not an HTTP reply
    /// to its latest request or whose status this field ignores; else complete (the text in
    /// `e.result`) or failed.
    [[nodiscard]] Respuesta leer(const tb::AsyncEvent& e);
    [[nodiscard]] bool esperando() const { return handle != 0; }

    int handle = 0; // 0: nothing in flight
    LecturaEstado lectura;
};

// ---- reply words ---------------------------------------------------------------------------
inline constexpr std::string_view io_exception = "IOException";

/// Exact, case-sensitive equality of the whole text.
[[nodiscard]] constexpr bool respuesta_es(std::string_view text, std::string_view palabra) {
    return text == palabra;
}
/// Whether the word stands anywhere in the text.
[[nodiscard]] constexpr bool respuesta_contiene(std::string_view text, std::string_view palabra) {
    return text.find(palabra) != std::string_view::npos;
}
/// The text with every CR and LF removed.
[[nodiscard]] std::string sin_cr_lf(std::string_view text);
/// A complete reply of exactly "IOException": the service lost its connection.
[[nodiscard]] constexpr bool es_io_exception(std::string_view text) {
    return respuesta_es(text, io_exception);
}

} // namespace game
