/*
 * Creates the match's interruptions by number, registers them, and resumes the match through the
 * room's CTRL_nivel when one is refused or ends. Both paths go through reanudar_interrupcion, so
 * an object calls terminar_interrupcion to resume and be destroyed, or the bare resume when it has
 * to live on.
 */
#include "game/arena/interrupciones.hpp"

#include "game/fight/ctrl_nivel.hpp"
#include "game/fight/partida.hpp"

namespace game {

// ---- base helpers ------------------------------------------------------------------------------

bool en_host_u_offline(const Global& g) {
    return !is_lan_client(g);
}

bool interrupcion_admitida(Object& self, Sincronizado& datos, int dni, bool reanudar) {
    // The kind has to be in place before add_to_array enters the object under it.
    datos.dni = dni;
    if (add_to_array(self, datos)) return true;
    if (reanudar) reanudar_interrupcion(self.world());
    return false;
}

void reanudar_interrupcion(tb::World& w) {
    // In a room with no controller there is nothing to resume and the call does nothing.
    if (CTRL_nivel* c = ctrl_nivel(w)) c->reanudar_partida();
}

void terminar_interrupcion(Object& self) {
    reanudar_interrupcion(self.world());
    self.instance_destroy();
}

// ---- making an interruption --------------------------------------------------------------------

void crear_interrupcion(tb::World& w, int k) {
    switch (k) {
    case 1:
        w.create<interrupcion1>(0, 0);
        break;
    case 2:
        w.create<interrupcion2>(0, 0);
        break;
    case 4:
        w.create<interrupcion4>(0, 0);
        break;
    case 5:
        w.create<interrupcion5>(0, 0);
        break;
    case 6:
        w.create<interrupcion6>(0, 0);
        break;
    case 7:
        w.create<interrupcion7>(0, 0);
        break;
    case 8:
        w.create<interrupcion8>(0, 0);
        break;
    case 9:
        w.create<interrupcion9>(0, 0);
        break;
    // 3 ends up here along with numbers outside 1 to 9, and nothing is created.
    default:
        break;
    }
}

bool hay_interrupcion(const tb::World& w) {
    return w.any<interrupcion1>() || w.any<interrupcion2>() || w.any<interrupcion3>() ||
           w.any<interrupcion4>() || w.any<interrupcion5>() || w.any<interrupcion6>() ||
           w.any<interrupcion7>() || w.any<interrupcion8>() || w.any<interrupcion9>();
}

} // namespace game
