#pragma once
// The routines and objects of the CPU, touch steering, the control hints and the LAN link
// that the match calls, in one place; the online part plugs in the LAN link's real work.
#include "game/fight/ia_luchas.hpp"
#include "game/fight/recordatorios.hpp"
#include "game/fight/tactil.hpp"
#include "game/shell/game.hpp"

namespace game {

/// The LAN battle's per-frame link, one on each machine for the match and its result screen.
/// What it does each frame and with each network event is the online part's
/// (`hooks.online_play_paso`, `hooks.online_play_red`); without them it stays idle.
class online_play_controller : public Object {
    TB_KIND(online_play_controller, Object, 6001)
  public:
    /// The round trip starts at 0.
    void on_create() override { global().online_Ping = 0; }
    /// Once per frame, before motion: the client sends its input; both count silent frames.
    void on_step() override {
        if (game().hooks.online_play_paso) game().hooks.online_play_paso(world(), sin_noticias);
    }
    void on_async(const tb::AsyncEvent& e) override {
        if (game().hooks.online_play_red) game().hooks.online_play_red(world(), sin_noticias, e);
    }
    void on_draw(tb::Canvas&) override {}
    void hash_state(tb::StateHasher& h) const override { h.field("sin_noticias", sin_noticias); }
    int sin_noticias = 0; // frames since the last answer (client) or request (host)
};

} // namespace game
