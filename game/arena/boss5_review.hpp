#pragma once
// Review rooms for headless renders of bosses 4 and 5 (test builds only): each starts level
// N-8 and, once the countdown is over, skips the boss's clock to the scene to look at.
//   rm_jefe_review_4: the cheese out in the arena and the rat coming for it
//                     (tumbolt_headless --room rm_jefe_review_4 --png 420)
//   rm_jefe_review_5: the breakout wall, its blocks at the four crack stages in turn, and the
//                     two phones (--png 410)
#ifdef TUMBOLT_TEST_BUILD
#include "game/shell/game.hpp"

namespace game {

class jefe_review45 : public Object {
    TB_KIND(jefe_review45, Object, 4291)
  public:
    explicit jefe_review45(int n) : jefe(n) {}
    void on_create() override;
    void on_step() override;
    int jefe = 4;
    int frames = 0;
    static constexpr int frame_escena = 300;
};

/// Adds the two review rooms (once).
void register_jefe_review45_rooms(Game& game);

} // namespace game
#endif
