/*
 * Hands network numbers to synchronised objects and, on the LAN host, records them in the level
 * controller's slots. Creation goes through `add_to_array`, which finds the registry, applies the
 * object cap, picks a number and may fill a slot; destruction goes through `delete_from_array`,
 * which frees that slot and with it the number. A slot's handle, number and kind are set and
 * emptied together, so either the handle or the number can tell whether it is free.
 */
#include "game/online/registro/registro_partida.hpp"

namespace game {

int RegistroPartida::ocupados() const {
    int n = 0;
    for (int numero : array_identidad_numerica)
        n += numero != -1 ? 1 : 0;
    return n;
}

// Empty slots hold -1, so asking for -1 finds the first empty slot, not an object.
int RegistroPartida::slot_de_numero(int numero) const {
    for (int s = 0; s < slots_registro; ++s)
        if (array_identidad_numerica[static_cast<std::size_t>(s)] == numero) return s;
    return -1;
}

int RegistroPartida::slot_de(tb::Handle h) const {
    for (int s = 0; s < slots_registro; ++s)
        if (array_identidad_instance[static_cast<std::size_t>(s)] == h) return s;
    return -1;
}

int RegistroPartida::slot_libre() const {
    for (int s = 0; s < slots_registro; ++s)
        if (array_identidad_instance[static_cast<std::size_t>(s)].is_none()) return s;
    return -1;
}

// Handles and kinds stay out of the hash, and slot order counts: the same numbers in other slots
// are added in another order.
void RegistroPartida::hash_state(tb::StateHasher& h) const {
    h.field("obstaculo_id", obstaculo_id);
    for (int numero : array_identidad_numerica)
        h.add(numero);
}

RegistroPartida* registro_partida(const tb::World& w) {
    const tb::KindId k = w.kind_by_name("CTRL_nivel");
    if (k == tb::no_kind) return nullptr;
    // A cross-cast from the instance to its sibling base; it gives null if the controller does not
    // derive from `ConRegistroPartida`.
    auto* ctrl = dynamic_cast<ConRegistroPartida*>(w.first(k));
    return ctrl ? &ctrl->registro_partida() : nullptr;
}

bool en_partida_lan(const Global& g) {
    return g.modo_juego_nombre == "2J-Combate-Online";
}
bool es_host_lan(const Global& g) {
    return en_partida_lan(g) && g.servidor_cliente_online == 0;
}

namespace {
// The host's next number: the counter wraps at 256 (an entry carries one byte) and skips the
// numbers registered objects still hold, so no two listed objects ever share one.
int numero_libre_lan(const RegistroPartida& r) {
    // The double modulo brings a negative counter into range too: -1 gives 255, and 256 gives 0.
    int n = ((r.obstaculo_id % numeros_lan) + numeros_lan) % numeros_lan;
    // At most 32 numbers are held, so a free one turns up within 33 tries.
    while (r.slot_de_numero(n) != -1)
        n = (n + 1) % numeros_lan;
    return n;
}
} // namespace

bool add_to_array(Object& self, Sincronizado& datos) {
    RegistroPartida* r = registro_partida(self.world());
    if (!r) return true;
    const Global& g = self.global();
    const bool lan = en_partida_lan(g);
    // The count already includes the new object, so the 17th is the first one removed. It leaves
    // before taking a number, so the counter does not move.
    if (lan && !r->creando_copia && self.world().instance_count() > cap_objetos_lan) {
        self.instance_destroy();
        return false;
    }
    if (es_host_lan(g)) {
        datos.identidad = numero_libre_lan(*r);
        // Continues after the number actually given, which may lie past the counter if held ones
        // were skipped: with 5 and 6 held, a counter of 5 gives 7 and becomes 8.
        r->obstaculo_id = (datos.identidad + 1) % numeros_lan;
        if (const int s = r->slot_libre(); s != -1)
            r->ocupar(s, self.id(), datos.identidad, datos.dni);
    } else {
        // Off the host the counter neither wraps nor skips, and no slot is filled here.
        datos.identidad = r->obstaculo_id++;
    }
    return true;
}

void delete_from_array(const tb::Instance& self) {
    RegistroPartida* r = registro_partida(self.world());
    if (!r) return;
    // Objects that never got a slot are not found, so destroying them changes nothing here.
    if (const int s = r->slot_de(self.id()); s != -1) r->vaciar(s);
}

} // namespace game
