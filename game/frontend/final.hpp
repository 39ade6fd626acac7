#pragma once
// The two static pages at the end of the front end: the ending `rm_final_del_juego`, which
// reports the finished campaign to the web service and returns to the main menu once the
// report is accepted, and the credits `rm_credits`, which return to the settings.
#include "game/shell/game.hpp"

namespace game {

inline constexpr const char* rm_final_del_juego = "rm_final_del_juego";
inline constexpr const char* rm_credits = "rm_credits";
/// The completion report's path under the first base address.
inline constexpr const char* ruta_informe_final = "/tmb_finished.php";

/// Whether the report's reply accepts it: "Success." anywhere in it.
[[nodiscard]] bool informe_aceptado(std::string_view respuesta);

class ending_of_the_game : public Object {
    TB_KIND(ending_of_the_game, Object, 5060)
  public:
    static constexpr int timer_espera = 0, espera_frames = 480;
    /// Silence, room set-up, the report with the stored account, the spinner, the wait.
    void on_create() override;
    void on_async(const tb::AsyncEvent& e) override;
    void on_alarm(int i) override;
    void on_step() override;
    void on_draw(tb::Canvas& c) override;
    void hash_state(tb::StateHasher& h) const override;
    int salir = 0;
    int post = -1; // the report's handle, -1 when it could not be sent

  private:
    void abrir_fallo();
    tb::Handle spinner_;
};

class credits : public Object {
    TB_KIND(credits, Object, 5061)
  public:
    void on_create() override;
    void on_step() override;
    void on_draw(tb::Canvas& c) override;
};

} // namespace game
