/*
 * Closes the LAN link for the current role and reports whether one is open, with -1 as the closed
 * mark.
 */
#include "game/shell/enlace_lan.hpp"

namespace game {

void cerrar_conexion(Game& g) {
    Global& gl = g.global;
    tb::io::Lan* lan = g.services.lan;
    if (gl.servidor_cliente_online == 0) {
        if (lan && gl.online_Server >= 0) lan->close(gl.online_Server);
        if (lan && gl.online_SocketList >= 0) lan->close(gl.online_SocketList);
        gl.online_Server = -1;
        gl.online_SocketList = -1;
    } else {
        if (lan && gl.online_Socket >= 0) lan->close(gl.online_Socket);
        gl.online_Socket = -1;
    }
    // With the ids already at -1, a second call closes nothing and only empties the buffer again.
    gl.online_Buffer = {};
}

bool enlace_abierto(const Global& g) {
    return g.servidor_cliente_online == 0 ? g.online_Server >= 0 : g.online_Socket >= 0;
}

} // namespace game
