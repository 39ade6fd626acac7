#pragma once
// The two version checks: the gate in front of LAN battles, which lets the player on to the
// role choice only on the desktop build and only when the service names the running version
// exactly, and the title screen's version label. Both post the same empty request and compare
// its whole text with `version_actual` (no trimming: "1.3\n" is another version).
//
// Sections: rules · gate · role choice stand-in · label
#include <string>
#include <string_view>

#include "game/online/peticion_web.hpp"
#include "game/shell/game.hpp"

namespace game {

// ---- rules ---------------------------------------------------------------------------------
/// What the gate does with a complete version reply.
enum class Veredicto { pasar, desactualizada };
[[nodiscard]] Veredicto veredicto_version(std::string_view reply, std::string_view version_actual);

/// The label's text for a complete reply: the update notice when the service names another
/// version ("IOException" is no version), else the label as it stands.
[[nodiscard]] std::string mensaje_version(const Game& g, std::string_view reply,
                                          const std::string& mensaje);

// ---- gate ----------------------------------------------------------------------------------
/// In `rm_multijugador_online_espera`, once each time the room opens. On the desktop build it
/// asks the service; on the phone build it opens "Online mode only available in Windows
/// version." one frame after the room opens. While it waits it draws the header (title
/// "Online multiplayer") whose Back leads to the character list. A matching version creates
/// the role choice; another answer opens "Please update"; a failed request opens "Not
/// connected.", whose Accept leads to the main menu, so the player is never left on a bare
/// background.
class multijugador_online_check_version : public Object {
    TB_KIND(multijugador_online_check_version, Object, 6501)
  public:
    static constexpr int ev_back = 15;
    void on_create() override;
    void on_alarm(int i) override;
    void on_async(const tb::AsyncEvent& e) override;
    void on_draw(tb::Canvas& c) override;
    void on_user_event(int n) override;

    PeticionWeb post{LecturaEstado::completa_o_fallida};
    tb::Handle spinner;      // turns while the service is asked
    int eleccion_creada = 0; // 1 once the role choice stands in the room
    int crear_objeto = -1;   // dialog to open at the end of the draw step

  private:
    void crear_eleccion();
};

// ---- role choice stand-in ------------------------------------------------------------------
/// Takes the role choice's place until the LAN lobby plugs its own in: the header with Back to
/// the character list, so the way on is recorded and the player is never stuck.
class eleccion_rol_provisional : public Object {
    TB_KIND(eleccion_rol_provisional, Object, 6502)
  public:
    void on_draw(tb::Canvas& c) override;
    void on_user_event(int n) override;
};

// ---- label ---------------------------------------------------------------------------------
/// Placed by the title screen, which draws `mensaje`: "Version 1.3", or "Update (1.3 -> x)"
/// once the service names another version x. A failure or "IOException" keeps the plain label.
class controlador_actualizaciones_vers : public Object {
    TB_KIND(controlador_actualizaciones_vers, Object, 6503)
  public:
    void on_create() override;
    void on_async(const tb::AsyncEvent& e) override;
    void on_draw(tb::Canvas&) override {}

    PeticionWeb post{LecturaEstado::solo_completa};
    std::string mensaje;
};

} // namespace game
