#pragma once
// What the nine versus interruptions share: where they come from (the controller's timer 7, or
// the campaign at Go for the laser cross and the quiz), which of their steps run only on the
// host or offline, and the end that hands the match back through `reanudar_partida`.
//
// Families, one file each: interrupcion_gigante (1 giant object, 2 coin rush) ·
// interrupcion_ruletas (3 prize reels) · interrupcion_laser (4 laser cross) · interrupcion_pizarra
// (5 quiz) · interrupcion_sogatira (6 tug of war) · interrupcion_cazadores (7 rocket, 8 fireworks,
// 9 curse).
//
// Sections: base helpers · making an interruption
#include "game/online/registro/registro_partida.hpp"
#include "game/shell/game.hpp"

namespace game {

/// Whether the match's deciding steps run here: every mode except the LAN client.
[[nodiscard]] bool en_host_u_offline(const Global& g);

/// Enters an interruption (or a registered companion) in the match registry as kind `dni`, in its
/// create handler. The registry refuses only in a full LAN match, and then destroys the object;
/// a refused interruption hands the match back at once when `reanudar` is set (so the cycle and
/// the top-ups go on). Returns whether it was kept.
[[nodiscard]] bool interrupcion_admitida(Object& self, Sincronizado& datos, int dni,
                                         bool reanudar = true);

/// The resume step of an interruption that ends: `reanudar_partida` on the controller (the
/// controller keeps its host-only part to itself), then the object goes.
void terminar_interrupcion(Object& self);
/// The resume step alone (for interruptions that go on a later frame or that are many objects).
void reanudar_interrupcion(tb::World& w);

/// Makes interruption k (1, 2, 4 to 9) at (0, 0); the two reels of 3 are the controller's own
/// (timer 6), one frame later.
void crear_interrupcion(tb::World& w, int k);
/// Whether any of the nine (or a companion that keeps one running) is in the room.
[[nodiscard]] bool hay_interrupcion(const tb::World& w);

} // namespace game

#include "game/arena/interrupcion_cazadores.hpp"
#include "game/arena/interrupcion_gigante.hpp"
#include "game/arena/interrupcion_laser.hpp"
#include "game/arena/interrupcion_pizarra.hpp"
#include "game/arena/interrupcion_ruletas.hpp"
#include "game/arena/interrupcion_sogatira.hpp"
