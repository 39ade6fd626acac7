#pragma once
// The interruption review (test builds): a CPU battle whose timer 7 is forced to the chosen
// interruption, so each of the nine can be played, rendered and looked at.
#include "game/shell/game.hpp"

namespace game {

/// Registers `rm_interrupciones_review` in test builds; does nothing otherwise.
void register_interrupciones_review(Game& game);

#ifdef TUMBOLT_TEST_BUILD
/// Up and Down choose the interruption (1 to 9), Enter or a click starts a "2J-Combate-CPU"
/// battle in which every WARNING leads to it.
class interrupciones_review : public Object {
    TB_KIND(interrupciones_review, Object, 4190)
  public:
    void on_step() override;
    void on_draw(tb::Canvas& c) override;
    void on_user_event(int n) override;
    int fila = 0; // interruption fila + 1

  private:
    void empezar(int k);
};
#endif

} // namespace game
