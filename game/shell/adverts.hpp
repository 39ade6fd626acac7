#pragma once
// The interstitial advert on phones, and the advert waiting room that a campaign match passes
// through after several matches. Elsewhere there are no adverts: the interstitial object is
// gone at once and the waiting room goes on at its first step.
#include "game/shell/game.hpp"

namespace game {

/// Exists while an interstitial is loading and may still be shown; screens that wait for the
/// advert only test whether one exists.
class publicidad_intersticial : public Object {
    TB_KIND(publicidad_intersticial, Object, 1004)
  public:
    static constexpr int poll_timer = 0, give_up_timer = 5;
    static constexpr int poll_frames = 10, give_up_frames = 240;
    void on_create() override;
    /// Timers fire in index order, so at frame 240 the poll comes before the give-up and an
    /// advert ready then is still shown.
    void on_alarm(int i) override;
    void on_draw(tb::Canvas&) override {}
};

/// The advert waiting room's controller: a spinner until no interstitial exists, then the
/// campaign level menu.
class ctrl_intermedio_tras_x_muertes : public Object {
    TB_KIND(ctrl_intermedio_tras_x_muertes, Object, 1005)
  public:
    void on_create() override;
    void on_step() override;
    void on_draw(tb::Canvas&) override {}
};

} // namespace game
