#pragma once
// The arena walls: invisible boxes that never move. The side wall and the bar are solid (the
// clear-spot tests and the push-outs see them); the lap wall is not, so combatants pass it.
#include "game/shell/game.hpp"

namespace game {

/// Side wall, the wall picture scaled 2 x 10 (200 x 1000 from its top-left corner); the controller
/// puts one at (-200, -200) and one at (room width, -200).
class borde_pantalla_solido : public Object {
    TB_KIND(borde_pantalla_solido, Object, 22)
  public:
    void on_create() override;
    void on_draw(tb::Canvas&) override {}
};

/// Lap wall of the horizontal lap levels: the side wall's box, not solid; only props and
/// spike balls turn back on it.
class borde_pantalla_solidoBE : public Object {
    TB_KIND(borde_pantalla_solidoBE, Object, 23)
  public:
    void on_create() override;
    void on_draw(tb::Canvas&) override {}
};

/// Floor or ceiling bar of the boss arenas, the wall picture scaled 16 x 2, which
/// always stands at x -300 whatever x it was made at.
class borde_pantalla_solido2 : public Object {
    TB_KIND(borde_pantalla_solido2, Object, 24)
  public:
    void on_create() override;
    void on_draw(tb::Canvas&) override {}
};

} // namespace game
