#pragma once
// The kind table: for each kind number `dni` 0 to 15, the object the LAN client creates for an
// entry it does not hold yet, and how the kind's extra value is written by the host and applied
// by the client. The match fills one row per kind as the kind exists (`fila_dni`), in one
// constexpr table the level controller points its registry at. A kind without a row, and any
// number outside 0 to 15, gives the rebounder (row 0).
//
// Sections: names · rows · ready-made extras · lookups
#include <array>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "engine/world/world.hpp"
#include "game/online/registro/extras.hpp"
#include "game/online/registro/registro_partida.hpp"

namespace game {

class VistaPartida;

// ---- names -----------------------------------------------------------------------------------
/// The object each kind number stands for. Kind 9, the coin rush, never registers.
// clang-format off
inline constexpr std::array<std::string_view, kinds_dni> nombres_dni{{
    "objeto_rebotador",   // 0
    "objeto_bomba",       // 1
    "objeto_caja_madera", // 2
    "item_powerup1",      // 3
    "item_powerup2",      // 4
    "coin",               // 5
    "objeto_bola_pinchos",// 6
    "interrupcion1",      // 7
    "interrupcion3",      // 8
    "interrupcion2",      // 9
    "interrupcion4",      // 10
    "interrupcion9",      // 11
    "interrupcion5",      // 12
    "interrupcion7",      // 13
    "interrupcion8b",     // 14
    "interrupcion6",      // 15
}};
// clang-format on

// ---- rows ------------------------------------------------------------------------------------
using CrearDniFn = tb::Handle (*)(tb::World&, double x, double y);
/// The extra the host writes for a registered object of the row's kind.
using EscribirExtraFn = std::uint16_t (*)(const tb::Instance&, VistaPartida&);
/// What the client does with a received extra on its copy of the row's kind.
using AplicarExtraFn = void (*)(tb::Instance&, std::uint16_t, VistaPartida&);

struct FilaDni {
    std::string_view nombre{};
    tb::KindId kind = tb::no_kind;
    CrearDniFn crear = nullptr;         // nullptr: no row yet
    EscribirExtraFn escribir = nullptr; // nullptr: the extra is 0
    AplicarExtraFn aplicar = nullptr;   // nullptr: the extra changes nothing
};
using TablaDni = std::array<FilaDni, kinds_dni>;

/// The row of kind `Dni` for the object kind `T`, with the kind's extra: `Escribir` is
/// `std::uint16_t (const T&, VistaPartida&)` and `Aplicar` is
/// `void (T&, std::uint16_t, VistaPartida&)`, or nullptr for a kind with no extra. The row
/// refuses (at compile time) a kind whose name is not the one the number stands for.
template <class T, int Dni, auto Escribir = nullptr, auto Aplicar = nullptr>
constexpr FilaDni fila_dni() {
    static_assert(Dni >= 0 && Dni < kinds_dni);
    static_assert(std::string_view(T::kind_info.name) == nombres_dni[Dni],
                  "this kind number stands for another object");
    FilaDni f{nombres_dni[Dni], T::kind_info.id,
              [](tb::World& w, double x, double y) { return w.create<T>(x, y); }};
    if constexpr (!std::is_null_pointer_v<decltype(Escribir)>)
        f.escribir = [](const tb::Instance& o, VistaPartida& v) -> std::uint16_t {
            return Escribir(static_cast<const T&>(o), v);
        };
    if constexpr (!std::is_null_pointer_v<decltype(Aplicar)>)
        f.aplicar = [](tb::Instance& o, std::uint16_t e, VistaPartida& v) {
            Aplicar(static_cast<T&>(o), e, v);
        };
    return f;
}

// ---- ready-made extras -----------------------------------------------------------------------
// For the rows whose extra is one field of the object: `Campo` is a pointer to that member.

/// The crate: its picture frame (the crack stage 0 to 4).
std::uint16_t escribir_marco(const tb::Instance& o, VistaPartida&);
void aplicar_marco(tb::Instance& o, std::uint16_t extra, VistaPartida&);
/// The coin: both combatants' carried coins, read from and written to the match's view.
std::uint16_t escribir_monedas(const tb::Instance&, VistaPartida& v);
void aplicar_monedas(tb::Instance&, std::uint16_t extra, VistaPartida& v);

/// A drawn rotation in degrees (the giant object, the laser cross, the rocket).
template <class T, auto Campo> std::uint16_t escribir_rotacion(const T& o, VistaPartida&) {
    return empaquetar_rotacion(static_cast<double>(o.*Campo));
}
template <class T, auto Campo> void aplicar_rotacion(T& o, std::uint16_t extra, VistaPartida&) {
    o.*Campo = desempaquetar_rotacion(extra);
}
/// The prize reel's `k`.
template <class T, auto Campo> std::uint16_t escribir_premio(const T& o, VistaPartida&) {
    return empaquetar_premio(static_cast<int>(o.*Campo));
}
template <class T, auto Campo> void aplicar_premio(T& o, std::uint16_t extra, VistaPartida&) {
    if (const auto k = desempaquetar_premio(extra)) o.*Campo = *k;
}
/// The tug of war's `ventaja`.
template <class T, auto Campo> std::uint16_t escribir_ventaja(const T& o, VistaPartida&) {
    return empaquetar_ventaja(static_cast<int>(o.*Campo));
}
template <class T, auto Campo> void aplicar_ventaja(T& o, std::uint16_t extra, VistaPartida&) {
    o.*Campo = desempaquetar_ventaja(extra);
}
/// The quiz: `hazar`, `codigo_op_send`, `num1`, `num2`; the copy then rebuilds its question
/// from them one frame later (its timer 7).
inline constexpr int timer_pregunta = 7;
template <class T, auto Hazar, auto Op, auto Num1, auto Num2>
std::uint16_t escribir_pregunta(const T& o, VistaPartida&) {
    return empaquetar_pregunta({static_cast<int>(o.*Hazar), static_cast<int>(o.*Op),
                                static_cast<int>(o.*Num1), static_cast<int>(o.*Num2)});
}
template <class T, auto Hazar, auto Op, auto Num1, auto Num2>
void aplicar_pregunta(T& o, std::uint16_t extra, VistaPartida&) {
    const auto p = desempaquetar_pregunta(extra);
    if (!p) return;
    o.*Hazar = p->hazar;
    o.*Op = p->codigo_op_send;
    o.*Num1 = p->num1;
    o.*Num2 = p->num2;
    o.alarm[timer_pregunta] = 1;
}

// ---- lookups ---------------------------------------------------------------------------------
/// `get_dni`: the row of a kind number. Any value outside 0 to 15, and a kind without a row
/// yet, gives the rebounder's row (which may itself be empty while the rebounder is missing).
[[nodiscard]] const FilaDni& get_dni(const TablaDni& tabla, int dni);

/// Creates the object of a kind number at (x, y) through the table; nobody when the table has
/// no row for it nor for the rebounder.
tb::Handle crear_por_dni(const TablaDni& tabla, tb::World& w, int dni, double x, double y);

/// The extra the host writes for a registered object: by its own kind's row, when the object
/// is of that row's kind; else 0.
[[nodiscard]] std::uint16_t extra_de(const TablaDni& tabla, const tb::Instance& o, int dni,
                                     VistaPartida& v);
/// Applies a received extra to a copy, by the copy's own kind.
void aplicar_extra(const TablaDni& tabla, tb::Instance& copia, int dni, std::uint16_t extra,
                   VistaPartida& v);

} // namespace game
