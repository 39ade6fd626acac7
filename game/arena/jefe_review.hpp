#pragma once
// Review rooms for headless renders of the boss fights (test builds only): rm_jefe_review_1
// to _8 start level N-8 and hurt the boss once, 300 frames after the level starts, so the
// hurt flash can be looked at (tumbolt_headless --room rm_jefe_review_1 --png 310).
#ifdef TUMBOLT_TEST_BUILD
#include "game/shell/game.hpp"

namespace game {

class jefe_review : public Object {
    TB_KIND(jefe_review, Object, 4290)
  public:
    explicit jefe_review(int n) : jefe(n) {}
    void on_create() override;
    void on_step() override;
    int jefe = 1;
    int frames = 0;
    static constexpr int frame_golpe = 300;
};

void register_jefe_review_rooms(Game& game);

/// Adds rm_jefe_review_<first> to rm_jefe_review_<last>, each not there yet: a play room whose
/// `crear(w, n)` makes room n's review object, then the scenery, the level control and the
/// fade in.
void add_jefe_review_rooms(Game& game, int first, int last, void (*crear)(tb::World& w, int n));

} // namespace game
#endif
