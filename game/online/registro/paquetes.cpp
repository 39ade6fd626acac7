/*
 * Turns the LAN match structs into byte packets and back, and tells the link layer how long each
 * packet is. A framing function sees the bytes received so far and gives the total length, a
 * request for more bytes, or 0 for a packet it does not accept; a reader then takes the complete
 * packet. Doubles pass through `entero_saturado` before being narrowed. Writers append fields
 * without clearing the buffer, and readers take them in the same order, so any layout change must
 * touch the writer, the reader and the length constants together.
 */
#include "game/online/registro/paquetes.hpp"

#include <cmath>

namespace game {

using tb::io::ByteReader;
using tb::io::ByteWriter;

std::size_t largo_peticion(std::span<const std::uint8_t> head) {
    if (head.empty()) return tb::io::frame_need_more;
    switch (head[0]) {
    case paquete_lobby:
        return largo_paquete_lobby;
    case paquete_escenario:
    case paquete_handshake:
        return largo_paquete_sala;
    case paquete_partida:
        return largo_peticion_partida;
    default:
        return 0;
    }
}

std::size_t largo_respuesta(std::span<const std::uint8_t> head) {
    if (head.empty()) return tb::io::frame_need_more;
    // Types 1 to 3 are the same length in both directions, and an unknown type gets its 0 from the
    // request table too.
    if (head[0] != paquete_partida) return largo_peticion(head);
    // The count is the last header byte, at index 27, so at least 28 bytes must have arrived
    // before it can be read.
    if (head.size() <= offset_cuenta_entradas) return tb::io::frame_need_more;
    const std::size_t n = head[offset_cuenta_entradas];
    // Checked before the length is worked out, so a count byte of 200 is refused instead of making
    // the link wait for 2028 bytes. A count of 3 gives 28 + 10 * 3 = 58.
    if (n > static_cast<std::size_t>(max_entradas_respuesta)) return 0;
    return cabecera_respuesta_partida + largo_entrada_registro * n;
}

tb::io::FrameLengthFn framing_host() {
    return [](std::span<const std::uint8_t> head) { return largo_peticion(head); };
}
tb::io::FrameLengthFn framing_cliente() {
    return [](std::span<const std::uint8_t> head) { return largo_respuesta(head); };
}

void reservar(ByteWriter& w, std::size_t n) {
    // The writer keeps its capacity when cleared.
    w.clear();
    // Writing `n` zero bytes makes the buffer grow now; the second clear drops the bytes but not
    // the room.
    for (std::size_t i = 0; i < n; ++i)
        w.u8(0);
    w.clear();
}

int entero_saturado(double v, int lo, int hi) {
    // Comparisons with NaN are false, so without this test it would slip past both limits into
    // `lround`, whose result is then unspecified. The 0 is returned even when it lies outside [lo,
    // hi].
    if (std::isnan(v)) return 0;
    // Limits are tested before rounding, so infinities and huge values never reach the conversion
    // to int. With limits 0 and 255, 300.7 gives 255 and 254.6 rounds to 255.
    if (v <= lo) return lo;
    if (v >= hi) return hi;
    return static_cast<int>(std::lround(v));
}

namespace {
std::int16_t s16_de(double v) {
    return static_cast<std::int16_t>(entero_saturado(v, INT16_MIN, INT16_MAX));
}
std::int8_t s8_de(double v) {
    return static_cast<std::int8_t>(entero_saturado(v, INT8_MIN, INT8_MAX));
}
// Registry speeds travel in tenths of a pixel a frame.
std::int8_t decimas_de(double v) {
    // Scaling comes before rounding, which keeps one decimal: 3.14 becomes 31 and is read back as
    // 3.1. The signed byte limits the speed to -12.8 up to 12.7.
    return s8_de(v * 10);
}
} // namespace

// ---- types 1 to 3 ----------------------------------------------------------------------------

void escribir_sala(ByteWriter& w, const PaqueteSala& p) {
    w.u8(p.tipo);
    // The lobby packet has no stage byte, so its clock starts at offset 1 instead of 2.
    if (p.tipo != paquete_lobby) w.u8(p.escenario);
    w.u32(p.reloj);
    w.flag(p.hajimaru);
    w.flag(p.handshake_hajimaru);
}

bool leer_sala(std::span<const std::uint8_t> bytes, PaqueteSala& out) {
    ByteReader r(bytes);
    out.tipo = r.u8("type");
    if (!r.ok() || out.tipo < paquete_lobby || out.tipo > paquete_handshake) return false;
    // The type must be known first because it decides the exact size expected. Fields already read
    // stay in `out` on failure, so callers must not use it then.
    if (bytes.size() != (out.tipo == paquete_lobby ? largo_paquete_lobby : largo_paquete_sala))
        return false;
    out.escenario = out.tipo == paquete_lobby ? 0 : r.u8("stage");
    out.reloj = r.u32("clock");
    out.hajimaru = r.flag("hajimaru");
    out.handshake_hajimaru = r.flag("handshake_hajimaru");
    return r.ok() && r.remaining() == 0;
}

// ---- type 4 request --------------------------------------------------------------------------

void escribir_peticion_partida(ByteWriter& w, const PeticionPartida& p) {
    w.u8(paquete_partida);
    w.u32(p.reloj);
    w.s16(s16_de(p.intencion_dir));
    w.s16(s16_de(p.intencion_spd));
    // These two buttons take two bytes each, unlike the one-byte direction flags below; the reader
    // expects the same widths.
    w.u16(p.enter ? 1 : 0);
    w.u16(p.boton ? 1 : 0);
    w.flag(p.izquierda);
    w.flag(p.derecha);
    w.flag(p.arriba);
    w.flag(p.abajo);
    // Filler, every field 1, so the request is as long as the longest answer it may get back.
    for (int i = 0; i < 4; ++i)
        w.flag(true);
    w.u8(1);
    for (int i = 0; i < 3; ++i)
        w.u16(1);
    for (int i = 0; i < 6; ++i)
        w.flag(true);
    for (int i = 0; i < 10; ++i) {
        w.u32(1);
        w.u32(1);
        w.u16(1);
    }
}

bool leer_peticion_partida(std::span<const std::uint8_t> bytes, PeticionPartida& out) {
    if (bytes.size() != largo_peticion_partida) return false;
    ByteReader r(bytes);
    if (r.u8("type") != paquete_partida) return false;
    out.reloj = r.u32("clock");
    out.intencion_dir = r.s16("intencion_dir");
    out.intencion_spd = r.s16("intencion_spd");
    out.enter = r.u16_in("enter", 0, 1) == 1;
    out.boton = r.u16_in("button", 0, 1) == 1;
    out.izquierda = r.flag("left");
    out.derecha = r.flag("right");
    out.arriba = r.flag("up");
    out.abajo = r.flag("down");
    // No check for leftover bytes here, since the 117 filler bytes after the first 17 stay unread.
    return r.ok();
}

// ---- type 4 answer ---------------------------------------------------------------------------

void escribir_respuesta_partida(ByteWriter& w, const RespuestaPartida& r) {
    // The count byte and the loop share this clamped value, so the length the client derives
    // matches the entries written: -1 writes none and 40 writes 32.
    const int n = r.n < 0 ? 0 : (r.n > max_entradas_respuesta ? max_entradas_respuesta : r.n);
    w.u8(paquete_partida);
    w.u32(r.reloj);
    w.s16(s16_de(r.c1.x));
    w.s16(s16_de(r.c1.y));
    w.s16(s16_de(r.c2.x));
    w.s16(s16_de(r.c2.y));
    // Combatant speeds travel as whole pixels, so 3.4 arrives as 3; only registry entries use
    // tenths.
    w.s8(s8_de(r.c1.hspeed));
    w.s8(s8_de(r.c1.vspeed));
    w.s8(s8_de(r.c2.hspeed));
    w.s8(s8_de(r.c2.vspeed));
    w.s8(s8_de(r.c1.powerup));
    w.s8(s8_de(r.c2.powerup));
    w.s8(s8_de(r.vidas1));
    w.s8(s8_de(r.vidas2));
    for (bool e : r.existe)
        w.flag(e);
    w.flag(r.interrupcion);
    w.flag(r.finalizacion);
    w.u8(static_cast<std::uint8_t>(n));
    for (int i = 0; i < n; ++i) {
        const EntradaRegistro& e = r.entradas[static_cast<std::size_t>(i)];
        w.s16(s16_de(e.x));
        w.s16(s16_de(e.y));
        w.s8(decimas_de(e.hspeed));
        w.s8(decimas_de(e.vspeed));
        // Saturates instead of wrapping, so a number of -1 would travel as 0.
        w.u8(static_cast<std::uint8_t>(entero_saturado(e.numero, 0, 255)));
        w.u8(static_cast<std::uint8_t>(entero_saturado(e.dni, 0, 255)));
        w.u16(e.extra);
    }
}

namespace {
// A power-up byte outside 0 to 2 reads as none.
int powerup_de(std::int8_t v) {
    return (v >= 0 && v <= 2) ? v : 0;
}
} // namespace

bool leer_respuesta_partida(std::span<const std::uint8_t> bytes, RespuestaPartida& out) {
    if (bytes.size() < cabecera_respuesta_partida) return false;
    ByteReader r(bytes);
    if (r.u8("type") != paquete_partida) return false;
    out.reloj = r.u32("clock");
    out.c1.x = r.s16("x1");
    out.c1.y = r.s16("y1");
    out.c2.x = r.s16("x2");
    out.c2.y = r.s16("y2");
    out.c1.hspeed = r.s8("hspeed1");
    out.c1.vspeed = r.s8("vspeed1");
    out.c2.hspeed = r.s8("hspeed2");
    out.c2.vspeed = r.s8("vspeed2");
    out.c1.powerup = powerup_de(r.s8("powerup1"));
    out.c2.powerup = powerup_de(r.s8("powerup2"));
    out.vidas1 = r.s8("vidas1");
    out.vidas2 = r.s8("vidas2");
    out.existe[0] = r.flag("player1");
    out.existe[1] = r.flag("player2");
    out.existe[2] = r.flag("player1_regreso");
    out.existe[3] = r.flag("player2_regreso");
    out.interrupcion = r.flag("interruption");
    out.finalizacion = r.flag("finish");
    out.n = r.u8_in("entries", 0, max_entradas_respuesta);
    // Must come before `out.n` is used, because the count sizes the packet and bounds the index
    // into `entradas`.
    if (!r.ok()) return false;
    if (bytes.size() !=
        cabecera_respuesta_partida + largo_entrada_registro * static_cast<std::size_t>(out.n))
        return false;
    // Entries from `out.n` onwards keep whatever `out` held before, so only the first `n` are
    // meaningful.
    for (int i = 0; i < out.n; ++i) {
        EntradaRegistro& e = out.entradas[static_cast<std::size_t>(i)];
        e.x = r.s16("x");
        e.y = r.s16("y");
        e.hspeed = r.s8("hspeed") / 10.0;
        e.vspeed = r.s8("vspeed") / 10.0;
        e.numero = r.u8("number");
        e.dni = r.u8("dni");
        e.extra = r.u16("extra");
    }
    return r.ok() && r.remaining() == 0;
}

} // namespace game
