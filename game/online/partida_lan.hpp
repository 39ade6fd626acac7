#pragma once
// The LAN match's link: what `online_play_controller` does on each machine. The client sends
// its input every frame and copies every answer; the host answers every request with the match
// state. A lost link (300 silent frames while the match runs, or a closed connection at any
// time) closes the link and says so.
#include "game/online/registro/vista_partida.hpp"
#include "game/shell/game.hpp"

namespace game {

/// Frames without news from the other machine after which the match gives the link up.
inline constexpr int frames_enlace_perdido = 300;

/// `gestionar_powerups(player, value)`: on the client, starts on `player1` (1) or `player2` (2)
/// the power-up the host granted, with its 600-frame countdown (and the fire ring's block);
/// nothing for value 0, for the ghosts (3, 4) or when the combatant already has one.
void gestionar_powerups(tb::World& w, int jugador, int valor);

/// The match as the packet handlers see it: the real combatants, ghosts and level controller.
class VistaPartidaReal : public VistaPartida {
  public:
    explicit VistaPartidaReal(tb::World& w) : w_(w) {}
    tb::World& world() override { return w_; }
    RegistroPartida* registro() override;
    tb::Instance* figura(Figura f) override;
    void crear_figura(Figura f) override;
    int powerup(int jugador) override;
    void set_powerup(int jugador, int valor) override;
    void gestionar_powerups(int jugador, int valor) override {
        game::gestionar_powerups(w_, jugador, valor);
    }
    int* ahorros(int jugador) override;
    void set_entrada_red(Figura f, const EntradaRed& e) override;
    int& vidas1() override;
    int& vidas2() override;
    int& se_va_a_haber_una_interrupcion1() override;
    int& se_va_a_haber_una_interrupcion2() override;
    int& se_va_a_haber_una_finalizacion1() override;
    void iniciar_warning() override;
    bool fin_del_juego_existe() override;
    void crear_fin_del_juego() override;

  private:
    tb::World& w_;
};

/// Plugs the play controller's step and networking event into the match.
void enchufar_partida_lan(Game& game);

} // namespace game
