#pragma once
// The end-screen review (test builds): rooms that play a short match and end it on their own,
// so the end screens can be rendered headless and looked at.
//   rm_fin_review_contrarreloj  a logged-in time trial whose record the service accepts
//   rm_fin_review_exito         campaign level 1-1 won (every coin taken)
//   rm_fin_review_fracaso       campaign level 1-1 lost (the player breaks)
//   rm_fin_review_combate       a CPU battle won by player 1
#ifdef TUMBOLT_TEST_BUILD
#include <string>
#include <vector>

#include "game/shell/game.hpp"

namespace game {

/// Answers every post at the next poll as the service does on success: "Success." for the
/// record, "Correcto" for a challenge.
class ServicioAceptaTodo : public tb::io::Http {
  public:
    int post_form(const std::string& url, const tb::io::FormFields&) override;
    int get(const std::string&) override { return 0; }
    void poll(const std::function<void(tb::AsyncEvent)>& sink) override;

  private:
    std::vector<std::pair<int, std::string>> pendientes_;
    int siguiente_ = 1;
};

class fin_review : public Object {
    TB_KIND(fin_review, Object, 3901)
  public:
    enum class Escenario { contrarreloj, exito, fracaso, combate };
    explicit fin_review(Escenario e) : escenario(e) {}
    ~fin_review() override;
    /// Sets the match up (before the controller is made in the same room).
    void on_create() override;
    /// Ends the match two seconds after Go.
    void on_step() override;
    void on_draw(tb::Canvas&) override {}

    Escenario escenario;
    int tras_go = 0;

  private:
    ServicioAceptaTodo servicio_;
    tb::io::Http* anterior_ = nullptr;
};

/// Registers the review rooms.
void register_fin_review_rooms(Game& game);

} // namespace game
#endif
