#pragma once
// The LAN battle's lobby: the role choice, the lobby with its ready flags (packet type 1), the
// host's own-address discovery, the rival screen, the stage select's LAN part (type 2) and the
// final handshake (type 3). The host listens for one client and answers each request as it
// arrives; the client sends one request every frame.
//
// Sections: the link's helpers · role choice · lobby · discovery · rival screen · stage select ·
//           final handshake · rooms
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/io/packets.hpp"
#include "game/online/registro/manejadores_lan.hpp"
#include "game/shell/game.hpp"

namespace game {

namespace room {
inline constexpr std::string_view multijugador_transferir_skin = "rm_multijugador_transferir_skin";
inline constexpr std::string_view multijugador_online_espera3 = "rm_multijugador_online_espera3";
inline constexpr std::string_view select_level = "rm_select_level";
} // namespace room

// ---- the link's helpers -------------------------------------------------------------------
/// The client's clock for its requests: milliseconds since the program started; in test builds
/// it counts frames, so two runs of the same scripts send the same bytes.
[[nodiscard]] std::uint32_t reloj_cliente(Game& g);

/// Sends the client's request in `online_Buffer` on `online_Socket`; `online_Result` keeps the
/// bytes sent, or -1 for a failed send.
void enviar_buffer(Game& g);

/// What a network event meant to a connected screen.
enum class EventoRed {
    nada,     // not this screen's, or handled without news (a connection, another type)
    recibido, // a packet of the screen's type was answered (host) or applied (client)
    perdido,  // the other machine closed the link (or sent a malformed packet, closed here)
};

/// The networking event shared by every connected screen. The host keeps its one client in
/// `online_SocketList` (a second client is refused while one is connected) and answers data
/// with `servidor(bytes, out)`; the client applies data with `cliente(bytes, ahora)`. A
/// malformed packet closes that link.
template <class Servidor, class Cliente>
EventoRed atender_red(Game& g, const tb::AsyncEvent& e, Servidor&& servidor, Cliente&& cliente);

/// Closes the link when the room change asked for this frame leaves the LAN sequence (lobby,
/// rival screen, stage select, handshake, match): the header's settings, gallery and characters
/// buttons leave that way. Called at the end of each connected screen's draw.
void cerrar_si_sale(Game& g);

/// Closes the link and opens "Not connected." (`alert_conexion_perdida`), whose Accept leads
/// back to the role choice.
void conexion_perdida(Game& g);

/// The four-flag rule of the lobby and the final handshake: both sides ready and both have
/// seen the other ready. The host also waits until it has sent an answer carrying both its
/// flags, so the client cannot miss them.
struct BanderasSala {
    PantallaLan s;
    int respuesta_completa = 0; // host: the last answer carried hajimaru and handshake_hajimaru
    /// Once a frame: a side that has seen the other ready says so.
    void actualizar() {
        if (s.other_hajimaru == 1) s.handshake_hajimaru = 1;
    }
    [[nodiscard]] bool listos(bool host) const {
        const bool cuatro = s.hajimaru == 1 && s.handshake_hajimaru == 1 && s.other_hajimaru == 1 &&
                            s.other_handshake_hajimaru == 1;
        return cuatro && (!host || respuesta_completa == 1);
    }
};

// ---- role choice ----------------------------------------------------------------------------
/// `multijugador_online_espera`, made by the version gate: Server and Client, and the header
/// (title 243) whose Back leads to the character list. Client opens the text entry, whose
/// confirmed text becomes `online_ipaddress` and leads to the lobby.
class multijugador_online_espera : public Object {
    TB_KIND(multijugador_online_espera, Object, 6801)
  public:
    static constexpr int ev_back = 15;
    void on_create() override;
    void on_draw(tb::Canvas& c) override;
    void on_user_event(int n) override;
    int abrir_entrada = 0; // 1: create the text entry at the end of this draw
    /// The buttons' centres.
    [[nodiscard]] static double boton_y(const tb::World& w, int k);
};

// ---- lobby ----------------------------------------------------------------------------------
/// `multijugador_online_espera2`: the host listens for one client and shows who joined with
/// Next; the client connects to `online_ipaddress` and shows the server, the ping and Play.
/// Both move on to the rival screen by the four-flag rule. The client's first answer must come
/// within 10 frames, else "Server not found." opens and the link is closed.
class multijugador_online_espera2 : public Object {
    TB_KIND(multijugador_online_espera2, Object, 6802)
  public:
    static constexpr int ev_back = 15;
    static constexpr int espera_respuesta = 10; // frames
    void on_create() override;
    void on_step() override;
    void on_alarm(int i) override;
    void on_async(const tb::AsyncEvent& e) override;
    void on_draw(tb::Canvas& c) override;
    void on_user_event(int n) override;
    void hash_state(tb::StateHasher& h) const override;

    BanderasSala b;
    int saliendo_sin_conex = 0;
    int crear_alerta = 0; // 1: open "Server not found." at the end of this draw
    [[nodiscard]] bool es_host() const { return global().servidor_cliente_online == 0; }
    /// Where the ready button is drawn.
    [[nodiscard]] double boton_y() const;
};

// ---- discovery ------------------------------------------------------------------------------
/// `multijugador_get_IPadress`, the host's own address: a UDP listener on a port drawn from
/// the cosmetic stream and one broadcast of a random 32-byte nonce to it; the datagram that
/// brings the nonce back names the address it came from. Draws text 251 with the address and
/// text 252 near the bottom.
class multijugador_get_IPadress : public Object {
    TB_KIND(multijugador_get_IPadress, Object, 6803)
  public:
    void on_create() override;
    void on_destroy() override;
    ~multijugador_get_IPadress() override;
    void on_async(const tb::AsyncEvent& e) override;
    void on_draw(tb::Canvas& c) override;

    std::string my_ip;
    int escucha = -1; // the UDP listener, -1 when it could not open
    int puerto = 0;
    std::array<std::uint8_t, 32> nonce{};

  private:
    void cerrar();
};

// ---- rival screen ---------------------------------------------------------------------------
/// The rival's twelve lines, joined by '%'.
[[nodiscard]] std::string texto_rival();
/// `online_temp_skin_data`: the first 12 '%'-separated pieces, one a line, as `data.txt` of
/// `Temp0` or `Temp1` (by role); the file is replaced whole. False when it could not be written.
bool online_temp_skin_data(Game& g, std::string_view text);
/// `online_temp_skin_surface`: the built-in rival doodle as that folder's `surface.png`.
bool online_temp_skin_surface(Game& g);

/// `multijugador_transferir_skin`: writes the rival and goes on to the stage select at once.
class multijugador_transferir_skin : public Object {
    TB_KIND(multijugador_transferir_skin, Object, 6804)
  public:
    void on_create() override;
};

// ---- stage select ---------------------------------------------------------------------------
/// The stage select's LAN part, placed beside `select_level` in a LAN battle (it removes itself
/// otherwise): the client sends a type-2 request every frame and takes the host's stage from
/// each answer; the host answers with its own. A closed link opens "Not connected.".
class select_level_lan : public Object {
    TB_KIND(select_level_lan, Object, 6806)
  public:
    static constexpr int profundidad_ultima = -100000;
    void on_create() override;
    void on_step() override;
    void on_async(const tb::AsyncEvent& e) override;
    void on_draw(tb::Canvas& c) override;
    PantallaLan s;
};

// ---- final handshake ------------------------------------------------------------------------
/// `multijugador_online_espera3`: both sides ready from the start; the four-flag rule leads to
/// the match. The host plays its own stage and sends it; the client adopts it before the match.
class multijugador_online_espera3 : public Object {
    TB_KIND(multijugador_online_espera3, Object, 6805)
  public:
    static constexpr int ev_back = 15;
    void on_create() override;
    void on_step() override;
    void on_async(const tb::AsyncEvent& e) override;
    void on_draw(tb::Canvas& c) override;
    void on_user_event(int n) override;
    BanderasSala b;
};

// ---- rooms ----------------------------------------------------------------------------------
/// The lobby's rooms, the stage select's LAN part and the seams (the version gate's role choice).
void register_lan_rooms(Game& game);

// ---- template ---------------------------------------------------------------------------------
template <class Servidor, class Cliente>
EventoRed atender_red(Game& g, const tb::AsyncEvent& e, Servidor&& servidor, Cliente&& cliente) {
    if (e.kind != tb::AsyncEvent::Kind::Network) return EventoRed::nada;
    Global& gl = g.global;
    tb::io::Lan* lan = g.services.lan;
    using Net = tb::AsyncEvent::Net;
    if (gl.servidor_cliente_online == 0) {
        if (gl.online_Server < 0) return EventoRed::nada;
        int& cliente_id = gl.online_SocketList;
        switch (e.net) {
        case Net::Connect:
            if (e.server != gl.online_Server) return EventoRed::nada;
            if (cliente_id < 0)
                cliente_id = e.socket;
            else if (lan && e.socket != cliente_id)
                lan->close(e.socket); // one client at a time
            return EventoRed::nada;
        case Net::Disconnect:
            if (cliente_id < 0 || e.socket != cliente_id) return EventoRed::nada;
            cliente_id = -1;
            return EventoRed::perdido;
        case Net::Data: {
            if (cliente_id < 0 || e.socket != cliente_id) return EventoRed::nada;
            const ResultadoPaquete r =
                servidor(std::span<const std::uint8_t>(e.bytes), gl.online_Buffer);
            if (r == ResultadoPaquete::respondido) {
                if (lan) (void)lan->send(e.socket, gl.online_Buffer.bytes());
                return EventoRed::recibido;
            }
            if (r == ResultadoPaquete::rechazado) {
                if (lan) lan->close(e.socket);
                cliente_id = -1;
                return EventoRed::perdido;
            }
            return EventoRed::nada;
        }
        default:
            return EventoRed::nada;
        }
    }
    if (gl.online_Socket < 0 || e.socket != gl.online_Socket) return EventoRed::nada;
    if (e.net == Net::Disconnect) return EventoRed::perdido;
    if (e.net != Net::Data) return EventoRed::nada;
    const ResultadoPaquete r = cliente(std::span<const std::uint8_t>(e.bytes), reloj_cliente(g));
    if (r == ResultadoPaquete::aplicado) return EventoRed::recibido;
    if (r == ResultadoPaquete::rechazado) return EventoRed::perdido;
    return EventoRed::nada;
}

} // namespace game
