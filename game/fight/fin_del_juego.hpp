#pragma once
// The end-of-match object, as far as the match needs it now: while it exists the match is
// over (props stand still, deadly touches stop killing, ghosts stop reviving). Its screen,
// its verdict and its way out come with the end-of-match screen.
#include "game/shell/game.hpp"

namespace game {

class fin_del_juego : public Object {
    TB_KIND(fin_del_juego, Object, 3020)
  public:
    void on_create() override { depth = -400; }
    void on_draw(tb::Canvas&) override {}
};

} // namespace game
