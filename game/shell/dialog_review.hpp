#pragma once
// The dialog review room (test builds only): a busy menu page that opens one dialog, or the
// text entry, over itself, so the headless runner can show how they look. The dialog's number
// comes from TUMBOLT_REVIEW_DIALOG (default 212, a two-option question); for the text entry
// (182) TUMBOLT_REVIEW_ROUTE picks the screen that asks: login_user, login_pass, reg_user,
// reg_pass (prefilled), reg_mail, report, lan or rival (default login_pass).
#ifdef TUMBOLT_TEST_BUILD
#include <string>

#include "engine/world/world.hpp"
#include "game/shell/game.hpp"

namespace game {

class dialog_review : public Object {
    TB_KIND(dialog_review, Object, 1910)
  public:
    /// Sizes the room to the screen, reads the choice and opens it after two frames.
    void on_create() override;
    /// The page; on the opening frame the dialog is created last, over the whole page.
    void on_draw(tb::Canvas& c) override;
    void on_alarm(int i) override;

    int numero = 212;
    std::string ruta = "login_pass";

  private:
    /// Creates the stand-in screen of `ruta` (and its step) for the text entry to find.
    void abrir_pantalla();
    bool abrir_ = false;
};

/// Registers the room `rm_dialog_review`.
tb::RoomId add_dialog_review_room(tb::World& w);

} // namespace game
#endif
