#pragma once
// The eight LAN packet handlers, one pair a connected screen: the host's answers and the
// client's readers of types 1 to 3 (lobby, stage select, final handshake) and type 4 (the match
// state and its copy rules). Each first checks the type: a packet of another type is dropped
// without an answer. A malformed packet is refused, changes nothing, and the caller closes the
// link. A host handler leaves its answer in the caller's buffer, for the caller to send on the
// socket the request came from.
#include <cstdint>
#include <span>
#include <string>

#include "engine/io/packets.hpp"
#include "game/online/registro/paquetes.hpp"
#include "game/online/registro/vista_partida.hpp"
#include "game/shell/global.hpp"

namespace game {

enum class ResultadoPaquete {
    respondido, // host: the answer is in the buffer; send it
    aplicado,   // client: the answer has been applied
    ignorado,   // another screen's type: no answer, nothing changed
    rechazado,  // malformed: nothing changed; close the link
};

/// The fields of the connected screen that owns the handlers.
struct PantallaLan {
    std::string nombre_rival;
    int rival_nivel_elegido = 0;
    int hajimaru = 0, handshake_hajimaru = 0;
    int other_hajimaru = 0, other_handshake_hajimaru = 0;
    int escenario_definitivo = 0;
};

/// The stages a stage byte may name; any other keeps the stage held before.
inline constexpr int escenarios = 8;

// ---- host ------------------------------------------------------------------------------------
ResultadoPaquete online_paquete_server_1(std::span<const std::uint8_t> p, PantallaLan& s, Global& g,
                                         GlobalesLan& lan, tb::io::ByteWriter& out);
ResultadoPaquete online_paquete_server_1b(std::span<const std::uint8_t> p, PantallaLan& s,
                                          Global& g, GlobalesLan& lan, tb::io::ByteWriter& out);
ResultadoPaquete online_paquete_server_1c(std::span<const std::uint8_t> p, PantallaLan& s,
                                          Global& g, GlobalesLan& lan, tb::io::ByteWriter& out);
/// The match: stores the client's input on `player2` (or its ghost), then writes the match
/// state with one entry per occupied registry slot. The received direction is brought into 0 to
/// 359 and the speed into 0 to 64 px a frame. `out` should have room for 348 bytes reserved, so
/// answering allocates nothing.
ResultadoPaquete online_paquete_server_2(std::span<const std::uint8_t> p, VistaPartida& v,
                                         tb::io::ByteWriter& out);

/// The host's writer: the match state an answer to a request carrying `reloj` holds, read from
/// the figures and the registry now.
[[nodiscard]] RespuestaPartida respuesta_partida(VistaPartida& v, std::uint32_t reloj);
/// The mirror hash of an answer: its registry entries sorted by number, extra left out, as the
/// writer encodes them. Host and client compare these to check the copies follow the host.
[[nodiscard]] std::uint64_t hash_espejo(const RespuestaPartida& r);

// ---- client (`ahora` is the client's clock, milliseconds since it started) ---------------
ResultadoPaquete online_paquete_client_1(std::span<const std::uint8_t> p, PantallaLan& s, Global& g,
                                         GlobalesLan& lan, std::uint32_t ahora);
ResultadoPaquete online_paquete_client_1b(std::span<const std::uint8_t> p, PantallaLan& s,
                                          Global& g, GlobalesLan& lan, std::uint32_t ahora);
ResultadoPaquete online_paquete_client_1c(std::span<const std::uint8_t> p, PantallaLan& s,
                                          Global& g, GlobalesLan& lan, std::uint32_t ahora);
/// The match: the copy rules (lives, the interruption and finish flags, the four figures, the
/// registry's copies).
ResultadoPaquete online_paquete_client_2(std::span<const std::uint8_t> p, VistaPartida& v,
                                         GlobalesLan& lan, std::uint32_t ahora);

/// The client's request of the match, built from its own combatant and input, into its one
/// reused buffer (rewound first).
void escribir_peticion(tb::io::ByteWriter& buffer, const PeticionPartida& p);

} // namespace game
