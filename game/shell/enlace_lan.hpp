#pragma once
// Closing the LAN battle's link. Every way out of the LAN screens but the next screen of the
// sequence closes it first.
#include "game/shell/game.hpp"

namespace game {

/// `cerrar_conexion`: closes the link of this machine's role. The host closes its listener (and
/// with it the client's link) and drops its socket list; the client closes its socket. Both
/// release the request buffer. The other role's ids are left as they are.
void cerrar_conexion(Game& g);

/// Whether this machine is in a LAN battle's link now (a listener or a socket open).
[[nodiscard]] bool enlace_abierto(const Global& g);

} // namespace game
