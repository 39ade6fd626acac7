#pragma once
// The LAN packets `online_paquete`: a type byte, then little-endian fields with no padding. The
// client sends one request a frame on each connected screen (type 1 lobby, 2 stage select,
// 3 final handshake, 4 match) and the host answers each. These are the layouts, written and
// read field by field at their offsets; what the handlers do with them is in manejadores_lan.
//
// Values are written rounded to the nearest whole number and saturated to their field. Reading
// refuses a packet of the wrong length, a count that disagrees with the length and a bool byte
// other than 0 or 1: the link is then closed.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/io/lan.hpp"
#include "engine/io/packets.hpp"

namespace game {

inline constexpr std::uint8_t paquete_lobby = 1;
inline constexpr std::uint8_t paquete_escenario = 2;
inline constexpr std::uint8_t paquete_handshake = 3;
inline constexpr std::uint8_t paquete_partida = 4;

inline constexpr std::size_t largo_paquete_lobby = 7; // both ways
inline constexpr std::size_t largo_paquete_sala = 8;  // types 2 and 3, both ways
inline constexpr std::size_t largo_peticion_partida = 134;
inline constexpr std::size_t cabecera_respuesta_partida = 28;
inline constexpr std::size_t largo_entrada_registro = 10;
inline constexpr int max_entradas_respuesta = 32; // one per registry slot
inline constexpr std::size_t largo_respuesta_max =
    cabecera_respuesta_partida + largo_entrada_registro * max_entradas_respuesta; // 348
/// The offset of the answer's entry count.
inline constexpr std::size_t offset_cuenta_entradas = 27;

// ---- framing ---------------------------------------------------------------------------------
/// A request's length by its type byte (7, 8, 8, 134), 0 for an unknown type.
[[nodiscard]] std::size_t largo_peticion(std::span<const std::uint8_t> head);
/// An answer's length: 7, 8, 8, or 28 + 10 n once the count byte is in (`frame_need_more`
/// before); 0 for an unknown type or a count above 32.
[[nodiscard]] std::size_t largo_respuesta(std::span<const std::uint8_t> head);
/// The framing each side gives its links: the host reads requests, the client answers.
[[nodiscard]] tb::io::FrameLengthFn framing_host();
[[nodiscard]] tb::io::FrameLengthFn framing_cliente();

/// Gives a writer room for `n` bytes and empties it, so the packets written into it later
/// allocate nothing (the host's own 348-byte answer buffer, the client's request buffer).
void reservar(tb::io::ByteWriter& w, std::size_t n);

// ---- whole numbers for the fields ------------------------------------------------------------
/// Rounded to the nearest whole number (halves away from zero) and saturated to [lo, hi]; not a
/// number gives 0.
[[nodiscard]] int entero_saturado(double v, int lo, int hi);

// ---- types 1 to 3: the lobby, the stage select, the final handshake --------------------------
struct PaqueteSala {
    std::uint8_t tipo = paquete_lobby;
    /// Types 2 and 3: the stage byte (type 3's request sends 0 as filler). Type 1 has none.
    std::uint8_t escenario = 0;
    std::uint32_t reloj = 0;
    bool hajimaru = false;
    bool handshake_hajimaru = false;
    friend bool operator==(const PaqueteSala&, const PaqueteSala&) = default;
};
void escribir_sala(tb::io::ByteWriter& w, const PaqueteSala& p);
/// Reads a packet of type 1 to 3; false (and `out` unspecified) when it is malformed.
[[nodiscard]] bool leer_sala(std::span<const std::uint8_t> bytes, PaqueteSala& out);

// ---- type 4 request: the client's input ------------------------------------------------------
struct PeticionPartida {
    std::uint32_t reloj = 0;
    double intencion_dir = 0; // degrees
    double intencion_spd = 0; // pixels a frame
    bool enter = false;       // Enter held
    bool boton = false;       // left mouse button or first finger held
    bool izquierda = false, derecha = false, arriba = false, abajo = false;
};
/// Writes the 134 bytes, filler included.
void escribir_peticion_partida(tb::io::ByteWriter& w, const PeticionPartida& p);
/// Reads the first 17 bytes of a 134-byte request (the filler is not read).
[[nodiscard]] bool leer_peticion_partida(std::span<const std::uint8_t> bytes, PeticionPartida& out);

// ---- type 4 answer: the match state ----------------------------------------------------------
struct CombatienteRed {
    double x = 0, y = 0, hspeed = 0, vspeed = 0;
    int powerup = 0;
};
struct EntradaRegistro {
    double x = 0, y = 0;
    double hspeed = 0, vspeed = 0; // pixels a frame; they travel in tenths
    int numero = 0;                // the object's `identidad`, 0 to 255
    int dni = 0;                   // its kind, 0 to 255 as received
    std::uint16_t extra = 0;
};
struct RespuestaPartida {
    std::uint32_t reloj = 0;
    CombatienteRed c1, c2;
    int vidas1 = 0, vidas2 = 0;
    /// `player1`, `player2`, `player1_regreso`, `player2_regreso` exist.
    std::array<bool, 4> existe{};
    bool interrupcion = false; // the host's `se_va_a_haber_una_interrupcion1`
    bool finalizacion = false; // the host's `se_va_a_haber_una_finalizacion1`
    int n = 0;                 // entries in use, 0 to 32
    std::array<EntradaRegistro, max_entradas_respuesta> entradas{};
};
/// Writes 28 + 10 n bytes (n beyond 32 writes 32).
void escribir_respuesta_partida(tb::io::ByteWriter& w, const RespuestaPartida& r);
/// Reads an answer whose length is exactly 28 + 10 n with n at most 32. A `powerup` outside
/// 0 to 2 reads as 0.
[[nodiscard]] bool leer_respuesta_partida(std::span<const std::uint8_t> bytes,
                                          RespuestaPartida& out);

} // namespace game
