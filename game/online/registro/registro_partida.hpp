#pragma once
// The match registry: 32 slots on the level controller in which every synchronised arena object
// enters itself on creation (`add_to_array`) and which it leaves on destruction
// (`delete_from_array`). The LAN host lists the registered objects in every match-state answer;
// in every other mode, and on the LAN client, the same calls only hand out numbers.
//
// The registry sits below the match library (the match's kinds call it), so it finds the level
// controller by its kind name and asks it for its registry through `ConRegistroPartida`.
#include <array>

#include "engine/world/world.hpp"
#include "game/shell/game.hpp"

namespace game {

struct FilaDni;
inline constexpr int slots_registro = 32;
/// Kinds that travel: 0 to 15.
inline constexpr int kinds_dni = 16;
/// The LAN cap: a new synchronised object is refused when the room then holds more objects.
inline constexpr int cap_objetos_lan = 16;
/// An entry carries its number in one byte, so the host's numbers wrap here.
inline constexpr int numeros_lan = 256;

/// The registry fields of `CTRL_nivel`, made empty and reset when the controller is created.
struct RegistroPartida {
    /// The object in each slot, or nobody (an empty handle where the game would store -1).
    std::array<tb::Handle, slots_registro> array_identidad_instance{};
    /// The network number of the object in the same slot, or -1.
    std::array<int, slots_registro> array_identidad_numerica = vacios();
    /// The kind `dni` of the object in each slot, or -1: kept with the slot so that writing and
    /// applying an answer need not ask each object for it.
    std::array<int, slots_registro> array_dni = vacios();
    /// The next network number to hand out.
    int obstaculo_id = 0;
    /// The match's kind table (which object each `dni` makes, and how its extra travels); the
    /// controller points it at the match's table. Without one, nothing can be created by kind.
    const std::array<FilaDni, kinds_dni>* tabla = nullptr;
    /// True while the client's type-4 handler creates a copy: the host already applied the
    /// LAN cap, so the copy skips it.
    bool creando_copia = false;

    /// The number of slots whose number is not -1.
    [[nodiscard]] int ocupados() const;
    /// The first slot holding `numero`, or -1.
    [[nodiscard]] int slot_de_numero(int numero) const;
    /// The first slot holding `h`, or -1.
    [[nodiscard]] int slot_de(tb::Handle h) const;
    /// The first empty slot, or -1.
    [[nodiscard]] int slot_libre() const;
    /// The counter and the slots' numbers, for the controller's state hash.
    void hash_state(tb::StateHasher& h) const;
    void vaciar(int slot) {
        array_identidad_instance[static_cast<std::size_t>(slot)] = tb::noone;
        array_identidad_numerica[static_cast<std::size_t>(slot)] = -1;
        array_dni[static_cast<std::size_t>(slot)] = -1;
    }
    /// Puts an object, its number and its kind into a slot.
    void ocupar(int slot, tb::Handle h, int numero, int dni) {
        array_identidad_instance[static_cast<std::size_t>(slot)] = h;
        array_identidad_numerica[static_cast<std::size_t>(slot)] = numero;
        array_dni[static_cast<std::size_t>(slot)] = dni;
    }

  private:
    static constexpr std::array<int, slots_registro> vacios() {
        std::array<int, slots_registro> a{};
        a.fill(-1);
        return a;
    }
};

/// What the level controller offers the registry: it derives from this beside `Object` and
/// hands back the registry it holds.
class ConRegistroPartida {
  public:
    virtual ~ConRegistroPartida() = default;
    [[nodiscard]] virtual RegistroPartida& registro_partida() = 0;
};

/// The registry of the room's level controller (`CTRL_nivel`), or nullptr when there is none.
[[nodiscard]] RegistroPartida* registro_partida(const tb::World& w);

/// The two fields every synchronised object carries beside `Object`.
class Sincronizado {
  public:
    virtual ~Sincronizado() = default;
    /// Its kind, 0 to 15, set on creation before it registers.
    int dni = 0;
    /// Its network number, handed out by `add_to_array`; -1 until then.
    int identidad = -1;
    /// Both fields, for the object's state hash.
    void hash_sincronizado(tb::StateHasher& h) const {
        h.field("dni", dni);
        h.field("identidad", identidad);
    }
};

/// `add_to_array`, for an object in its create handler, after it has set its `dni`. Without a
/// controller it does nothing. In a LAN match a room holding more than 16 objects (the new one
/// included) removes the new one through its ordinary destruction, unless it is a copy the
/// client's handler is making. Otherwise the object takes the next number, and on the LAN host
/// the first empty slot (none left: it stays unregistered).
/// Returns whether the object still exists: a creator whose object was removed returns at once.
[[nodiscard]] bool add_to_array(Object& self, Sincronizado& datos);
template <class T> [[nodiscard]] bool add_to_array(T& self) {
    return add_to_array(static_cast<Object&>(self), static_cast<Sincronizado&>(self));
}

/// `delete_from_array`, for an object in its destroy handler: empties the first slot holding
/// it. Without a controller it does nothing.
void delete_from_array(const tb::Instance& self);

/// Whether this machine runs a LAN battle, and whether it is its host.
[[nodiscard]] bool en_partida_lan(const Global& g);
[[nodiscard]] bool es_host_lan(const Global& g);

} // namespace game
