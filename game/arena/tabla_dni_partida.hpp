#pragma once
// The match's kind table: which object the LAN client makes for each kind number `dni`, and how
// a kind's extra value travels. The level controller points its registry at it. Kinds not built
// as synchronised objects yet have no row, so their numbers make a rebounder.
#include "game/arena/bola_pinchos.hpp"
#include "game/arena/items.hpp"
#include "game/arena/rebotador.hpp"
#include "game/online/registro/tabla_dni.hpp"

namespace game {

// clang-format off
inline constexpr TablaDni tabla_dni_partida{{
    fila_dni<objeto_rebotador, 0>(),
    fila_dni<objeto_bomba, 1>(),
    fila_dni<objeto_caja_madera, 2, escribir_marco, aplicar_marco>(),
    fila_dni<item_powerup1, 3>(),
    fila_dni<item_powerup2, 4>(),
    fila_dni<coin, 5, escribir_monedas, aplicar_monedas>(),
    fila_dni<objeto_bola_pinchos, 6>(),
    {}, {}, {}, {}, {}, {}, {}, {}, {},
}};
// clang-format on

} // namespace game
