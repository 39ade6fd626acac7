#pragma once
// The bonus lives: a one-time gift of the service to an account. Before a campaign part's
// boss battle the offer room asks whether the account still has it, offers it, and on Yes
// the spend dialog spends it on the service and gives player 1 three extra lives in that
// battle (`bonus_vidas_extra_credits`). Every way out leads to the part's opening scene.
#include "game/online/peticion_web.hpp"
#include "game/shell/dialogs/boton_base.hpp"
#include "game/shell/game.hpp"

namespace game {

/// The check and the offer, in `rm_gastar_bonus_vidas`. With no stored account it passes on
/// at once; otherwise it waits at most 180 frames for a reply containing "Success.", and every
/// other outcome passes on silently, as if there were no bonus.
class ctrl_bonus_credits_lives : public Object {
    TB_KIND(ctrl_bonus_credits_lives, Object, 6711)
  public:
    static constexpr int timer_limite = 0;
    void on_create() override;
    void on_alarm(int i) override;
    void on_async(const tb::AsyncEvent& e) override;
    /// The offer's text and its Yes and No while it shows; Yes opens the spend dialog at the
    /// end of the step.
    void on_draw(tb::Canvas& c) override;

    PeticionWeb post{LecturaEstado::completa_o_fallida};
    tb::Handle spinner;
    int mostrando_oferta = 0;
    int crear_objeto = -1;

  private:
    void ir_a_intro();
};

/// Dialog 267 over the offer: "Connecting..." with no option while it spends the bonus; then
/// either the bonus is active (Accept sets the flag and goes on to the scene, from black) or
/// "An error has ocurred" (Accept closes it and the offer shows again).
class alert_activando_bonus_vidas : public boton_base {
    TB_KIND(alert_activando_bonus_vidas, boton_base, 267)
  public:
    void on_async(const tb::AsyncEvent& e) override;
    void on_destroy() override;

    PeticionWeb post{LecturaEstado::completa_o_fallida};
    int activado = 0; // 1 once the service spent the bonus

  protected:
    void crear() override;
    void opcion(int k) override;
};

} // namespace game
