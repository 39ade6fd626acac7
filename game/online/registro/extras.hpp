#pragma once
// The 16-bit extra value each synchronised kind sends with its registry entry, as pure
// functions: the host packs, the client unpacks. An unpacked value outside the game's range
// comes back empty and the copy ignores it.
#include <cmath>
#include <cstdint>
#include <optional>

namespace game {

// ---- coins (kind 5): both combatants' carried coins ----------------------------------------
/// Combatant 1's carried coins x 1000 + combatant 2's. Each is saturated (combatant 1 at 64,
/// combatant 2 at 999) so the sum never wraps the field.
[[nodiscard]] constexpr std::uint16_t empaquetar_monedas(int ahorros1, int ahorros2) {
    const int a1 = ahorros1 < 0 ? 0 : (ahorros1 > 64 ? 64 : ahorros1);
    const int a2 = ahorros2 < 0 ? 0 : (ahorros2 > 999 ? 999 : ahorros2);
    return static_cast<std::uint16_t>(a1 * 1000 + a2);
}
struct Monedas {
    int ahorros1 = 0, ahorros2 = 0;
    friend bool operator==(const Monedas&, const Monedas&) = default;
};
[[nodiscard]] constexpr Monedas desempaquetar_monedas(std::uint16_t extra) {
    return {extra / 1000, extra % 1000};
}

// ---- drawn rotations (kinds 7, 10, 13) -------------------------------------------------------
/// Degrees rounded and brought into 0 to 359 (-10 travels as 350, not as 65526).
[[nodiscard]] inline std::uint16_t empaquetar_rotacion(double grados) {
    if (!std::isfinite(grados)) return 0;
    const double r = std::fmod(std::round(grados), 360.0);
    return static_cast<std::uint16_t>(r < 0 ? r + 360 : r);
}
/// The received degrees, applied as they come (our host sends 0 to 359; any other value is
/// still an angle).
[[nodiscard]] constexpr double desempaquetar_rotacion(std::uint16_t extra) {
    return static_cast<double>(extra);
}

// ---- crate (kind 2): its crack stage, the picture frame 0 to 4 -------------------------------
[[nodiscard]] inline std::uint16_t empaquetar_marco(double image_index) {
    if (!std::isfinite(image_index)) return 0;
    const double f = std::floor(image_index);
    return static_cast<std::uint16_t>(f < 0 ? 0 : (f > 4 ? 4 : f));
}
[[nodiscard]] constexpr std::optional<int> desempaquetar_marco(std::uint16_t extra) {
    if (extra > 4) return std::nullopt;
    return static_cast<int>(extra);
}

// ---- prize reel (kind 8): `k`, the prize it shows, 0 to 2 ------------------------------------
[[nodiscard]] constexpr std::uint16_t empaquetar_premio(int k) {
    return static_cast<std::uint16_t>(k < 0 ? 0 : (k > 2 ? 2 : k));
}
[[nodiscard]] constexpr std::optional<int> desempaquetar_premio(std::uint16_t extra) {
    if (extra > 2) return std::nullopt;
    return static_cast<int>(extra);
}

// ---- arithmetic quiz (kind 12) ---------------------------------------------------------------
/// The quiz's question: the right corner `hazar` 1 to 4, the operation `codigo_op_send`
/// (0 "+", 1 "-", 2 "x") and the operands.
struct Pregunta {
    int hazar = 1, codigo_op_send = 0, num1 = 0, num2 = 0;
    friend bool operator==(const Pregunta&, const Pregunta&) = default;
};
inline constexpr int op_resta = 1;
/// `hazar` x 1024 + `codigo_op_send` x 256 + `num1` x 16 + `num2`. Operands get four bits, so
/// `num1` travels mod 16: a subtraction's first operand of 16 to 19 arrives as 0 to 3, which
/// the client reads back (a subtraction's first operand is never below 10).
[[nodiscard]] constexpr std::uint16_t empaquetar_pregunta(const Pregunta& p) {
    const int hazar = p.hazar < 0 ? 0 : (p.hazar > 4 ? 4 : p.hazar);
    const int op = p.codigo_op_send < 0 ? 0 : (p.codigo_op_send > 3 ? 3 : p.codigo_op_send);
    return static_cast<std::uint16_t>(hazar * 1024 + op * 256 + ((p.num1 % 16 + 16) % 16) * 16 +
                                      (p.num2 % 16 + 16) % 16);
}
/// The question, or nothing when its corner is not 1 to 4 or its operation not 0 to 2.
[[nodiscard]] constexpr std::optional<Pregunta> desempaquetar_pregunta(std::uint16_t extra) {
    Pregunta p{extra / 1024, (extra / 256) % 4, (extra / 16) % 16, extra % 16};
    if (p.hazar < 1 || p.hazar > 4 || p.codigo_op_send > 2) return std::nullopt;
    if (p.codigo_op_send == op_resta && p.num1 < 10) p.num1 += 16;
    return p;
}

// ---- tug of war (kind 15): the rope offset `ventaja` + 10000 --------------------------------
[[nodiscard]] constexpr std::uint16_t empaquetar_ventaja(int ventaja) {
    const int v = ventaja + 10000;
    return static_cast<std::uint16_t>(v < 0 ? 0 : (v > 65535 ? 65535 : v));
}
[[nodiscard]] constexpr int desempaquetar_ventaja(std::uint16_t extra) {
    return static_cast<int>(extra) - 10000;
}

} // namespace game
