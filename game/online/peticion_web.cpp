/*
 * Joins a base address and a path, posts form fields there, and matches each asynchronous reply to
 * the request field that asked for it. enviar stores the handle and leer consumes it, so the
 * owning screen has to pass its async events through leer for the field to stop waiting.
 */
#include "game/online/peticion_web.hpp"

#include "engine/io/http.hpp"
#include "game/shell/game.hpp"

namespace game {

const std::string& base_servicio(const Game& g, int base) {
    return base == 1 ? g.services.base_servicio_1 : g.services.base_servicio_2;
}

std::string url_de(const Game& g, const Endpoint& e) {
    std::string url = base_servicio(g, e.base);
    url += e.path;
    return url;
}

int peticion_web(Game& g, std::string_view base, std::string_view path,
                 const tb::io::FormFields& fields) {
    std::string url(base);
    url += path;
    // The game always has a service (an offline one when nobody plugged another in).
    return g.services.http->post_form(url, fields);
}

int peticion_web(Game& g, const Endpoint& e, const tb::io::FormFields& fields) {
    return peticion_web(g, base_servicio(g, e.base), e.path, fields);
}

void PeticionWeb::enviar(Game& g, const Endpoint& e, const tb::io::FormFields& fields) {
    handle = peticion_web(g, e, fields);
}

Respuesta PeticionWeb::leer(const tb::AsyncEvent& e) {
    // The test for 0 keeps an idle field from matching an event whose id happens to be 0.
    if (e.kind != tb::AsyncEvent::Kind::Http || handle == 0 || e.id != handle)
        return Respuesta::ninguna;
    Respuesta r = Respuesta::ninguna;
    // Status -1 reads as failed under completa_o_fallida but as ninguna under solo_completa; a
    // positive status other than complete fails only under fallida_si_no_completa.
    if (e.status == tb::io::http_status::complete)
        r = Respuesta::completa;
    else if (lectura == LecturaEstado::fallida_si_no_completa ||
             (lectura == LecturaEstado::completa_o_fallida && e.status < 0))
        r = Respuesta::fallida;
    // An ignored status keeps the handle, so a later event for the same request can still be acted
    // on.
    if (r != Respuesta::ninguna) handle = 0;
    return r;
}

// Joins the lines without a separator: "ab\r\ncd" becomes "abcd".
std::string sin_cr_lf(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text)
        if (ch != '\r' && ch != '\n') out += ch;
    return out;
}

} // namespace game
