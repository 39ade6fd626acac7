#pragma once
// The account screens: the login screen `load_data` (silent during start-up, with alerts
// afterwards), the login entry `load_data_pre` and the registration `load_data_reg`. The two
// entry screens ask through the shell's text entry, which finds them by their kind names and
// stores what is typed in the account and registration globals.
//
// Sections: rules · login screen · login entry · registration
#include <optional>
#include <string_view>

#include "game/online/peticion_web.hpp"
#include "game/shell/game.hpp"

namespace game {

// ---- rules ---------------------------------------------------------------------------------
/// The login reply as a record in frames: a whole decimal number of 1 to 9 digits and nothing
/// else. Anything else (an error page, "12ab", a blank line) is none, and the login screen
/// takes it as a lost connection rather than logging the player in with a record of 0.
[[nodiscard]] std::optional<int> leer_record(std::string_view text);

/// The record split as the character list and the end of match read it.
struct RecordPartido {
    int minutos, segundos, frames;
};
[[nodiscard]] constexpr RecordPartido partir_record(int frames) {
    return {frames / 3600, (frames % 3600) / 60, frames % 60};
}

/// The dialog (object number) that answers a registration reply: one per known refusal,
/// `alert_registro_malo3` for "IOException" and every other text.
[[nodiscard]] int dialogo_registro(std::string_view reply);

// ---- login screen --------------------------------------------------------------------------
/// Posts the stored account one frame after the room opens, reads the record and logs in.
/// During start-up (`acabado_de_encender` 0) it says nothing and goes on to the title whatever
/// the answer; only a failed request shows "Not connected." first. After start-up every
/// outcome has its alert. From frame 120 of waiting a spinner and "taking too long" show.
class load_data : public Object {
    TB_KIND(load_data, Object, 6601)
  public:
    static constexpr int timer_enviar = 0, timer_tardando = 7;
    void on_create() override;
    void on_alarm(int i) override;
    void on_async(const tb::AsyncEvent& e) override;
    /// The "taking too long" text while the spinner exists, then a requested dialog.
    void on_draw(tb::Canvas& c) override;

    PeticionWeb post{LecturaEstado::completa_o_fallida};
    tb::Handle spinner;
    int crear_objeto = -1; // dialog to open at the end of the draw step

  private:
    void acabar_espera();
};

// ---- login entry ---------------------------------------------------------------------------
/// Asks the user name, then the password, 10 frames apart (counted while no entry is open),
/// and goes to the login screen, which posts the new pair with alerts. The typed pair replaces
/// the stored account at once.
class load_data_pre : public Object {
    TB_KIND(load_data_pre, Object, 6602)
  public:
    void on_create() override;
    void on_alarm(int i) override;
};

// ---- registration --------------------------------------------------------------------------
/// Asks user name, password and e-mail (pre-filled with what was typed last time), posts them
/// and reports the service's answer in an alert; every alert but success restarts the room.
/// Escape or Backspace held while no entry or dialog is open leaves for the settings.
class load_data_reg : public Object {
    TB_KIND(load_data_reg, Object, 6603)
  public:
    void on_create() override;
    void on_step() override;
    void on_alarm(int i) override;
    void on_async(const tb::AsyncEvent& e) override;
    void on_draw(tb::Canvas& c) override;

    PeticionWeb post{LecturaEstado::completa_o_fallida};
    tb::Handle spinner;
    int crear_objeto = -1;
};

} // namespace game
