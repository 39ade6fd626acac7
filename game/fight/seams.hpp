#pragma once
// The routines and objects of the CPU, touch steering, the control hints and the LAN link
// that the match calls, in one place; the LAN link is still a stand-in.
#include "game/fight/ia_luchas.hpp"
#include "game/fight/recordatorios.hpp"
#include "game/fight/tactil.hpp"
#include "game/shell/game.hpp"

namespace game {

/// The LAN battle's per-frame link; idle until the LAN match work drives it.
class online_play_controller : public Object {
    TB_KIND(online_play_controller, Object, 6001)
  public:
    void on_draw(tb::Canvas&) override {}
};

} // namespace game
