#pragma once
// The match's kind table: which object the LAN client makes for each kind number `dni`, and how
// a kind's extra value travels. The level controller points its registry at it. Kinds not built
// as synchronised objects yet have no row, so their numbers make a rebounder.
#include "game/arena/bola_pinchos.hpp"
#include "game/arena/interrupciones.hpp"
#include "game/arena/items.hpp"
#include "game/arena/rebotador.hpp"
#include "game/online/registro/tabla_dni.hpp"

namespace game {

/// The interruptions' extras, through their own `extra_a_enviar` / `aplicar_extra` (which check
/// what they receive).
template <class T> std::uint16_t escribir_interrupcion(const T& o, VistaPartida&) {
    return o.extra_a_enviar();
}
template <class T> void aplicar_interrupcion(T& o, std::uint16_t extra, VistaPartida&) {
    o.aplicar_extra(extra);
}

// clang-format off
inline constexpr TablaDni tabla_dni_partida{{
    fila_dni<objeto_rebotador, 0>(),
    fila_dni<objeto_bomba, 1>(),
    fila_dni<objeto_caja_madera, 2, escribir_marco, aplicar_marco>(),
    fila_dni<item_powerup1, 3>(),
    fila_dni<item_powerup2, 4>(),
    fila_dni<coin, 5, escribir_monedas, aplicar_monedas>(),
    fila_dni<objeto_bola_pinchos, 6>(),
    fila_dni<interrupcion1, 7, escribir_interrupcion<interrupcion1>, aplicar_interrupcion<interrupcion1>>(),
    fila_dni<interrupcion3, 8, escribir_interrupcion<interrupcion3>, aplicar_interrupcion<interrupcion3>>(),
    {}, // 9, the coin rush, is not registered: its coins are
    fila_dni<interrupcion4, 10, escribir_interrupcion<interrupcion4>, aplicar_interrupcion<interrupcion4>>(),
    fila_dni<interrupcion9, 11>(),
    fila_dni<interrupcion5, 12, escribir_interrupcion<interrupcion5>, aplicar_interrupcion<interrupcion5>>(),
    fila_dni<interrupcion7, 13, escribir_interrupcion<interrupcion7>, aplicar_interrupcion<interrupcion7>>(),
    fila_dni<interrupcion8b, 14>(),
    fila_dni<interrupcion6, 15, escribir_interrupcion<interrupcion6>, aplicar_interrupcion<interrupcion6>>(),
}};
// clang-format on

} // namespace game
