#pragma once
// What the LAN match handlers reach of a match: the combatants and their ghosts, the level
// controller's lives and flags, the end of the match and the power-up mirroring. The LAN play
// controller binds it to the real objects; tests bind it to stand-ins.
#include "engine/world/world.hpp"
#include "game/online/registro/registro_partida.hpp"
#include "game/online/registro/tabla_dni.hpp"

namespace game {

/// The four figures an answer speaks of, in the order the copy rules walk them.
enum class Figura { player1 = 0, player2 = 1, player1_regreso = 2, player2_regreso = 3 };
inline constexpr int figuras = 4;

/// The network input of the host's combatant 2 (or its ghost), as the client last sent it.
struct EntradaRed {
    int bool_enter_online = 0;
    int dedo_en_pantalla_wifi = 0;
    int bool_left_online = 0, bool_right_online = 0, bool_up_online = 0, bool_down_online = 0;
};

class VistaPartida {
  public:
    virtual ~VistaPartida() = default;
    [[nodiscard]] virtual tb::World& world() = 0;
    /// The level controller's registry, or nullptr when there is no controller.
    [[nodiscard]] virtual RegistroPartida* registro() = 0;

    // ---- figures ----
    /// The figure's object, or nullptr when it does not exist.
    [[nodiscard]] virtual tb::Instance* figura(Figura f) = 0;
    /// Creates the figure at the room's origin (the copy rules place it next).
    virtual void crear_figura(Figura f) = 0;
    /// `powerup` of `player1` (1) or `player2` (2); 0 when it does not exist.
    [[nodiscard]] virtual int powerup(int jugador) = 0;
    virtual void set_powerup(int jugador, int valor) = 0;
    /// `gestionar_powerups(player, value)`.
    virtual void gestionar_powerups(int jugador, int valor) = 0;
    /// `ahorros` of combatant 1 or 2, or nullptr when that combatant does not exist.
    [[nodiscard]] virtual int* ahorros(int jugador) = 0;
    /// Stores the client's input in a figure's network fields.
    virtual void set_entrada_red(Figura f, const EntradaRed& e) = 0;

    // ---- the level controller (only called while registro() is not nullptr) ----
    [[nodiscard]] virtual int& vidas1() = 0;
    [[nodiscard]] virtual int& vidas2() = 0;
    [[nodiscard]] virtual int& se_va_a_haber_una_interrupcion1() = 0;
    [[nodiscard]] virtual int& se_va_a_haber_una_interrupcion2() = 0;
    [[nodiscard]] virtual int& se_va_a_haber_una_finalizacion1() = 0;
    /// Sets the controller's timer 8 (the WARNING step) to 1 frame.
    virtual void iniciar_warning() = 0;

    // ---- the end of the match ----
    [[nodiscard]] virtual bool fin_del_juego_existe() = 0;
    virtual void crear_fin_del_juego() = 0;
};

} // namespace game
