#pragma once
// Screen transitions and the waiting spinner: the menu cover fade, the fade to black and from
// black that `transicion_fade_out` joins across a room change, and `loading_effect`.
// Opacities that move by 0.1 (0.05 for the spinner) are stepped in whole tenths (twentieths),
// so a fade takes exactly its number of frames.
#include "game/shell/game.hpp"

namespace game {

/// Menu screens' transition states (`trans_flag`); 1, 2, -1 and -2 are page slides that a
/// screen steps itself.
inline constexpr int trans_idle = 0, trans_cover = 5, trans_uncover = 6;

/// The menu cover fade, once per draw step of `screen`, after its page and before its header.
/// Covering (5) raises user event 10 on `screen` on the eleventh call from 0; uncovering (6)
/// ends on the tenth call from 1. The cover, the room's first background layer tiled at its
/// offset, is drawn only while the performance gate is open; the states run either way.
void draw_background_fade(Object& screen, int& trans_flag, double& trans_alpha);

/// Depth of the black covers: above everything else in the room.
inline constexpr double depth_black_cover = -1e9;

/// Fade to black, made by a screen about to leave; the room stays black until it is left.
class ctrl_fade_in : public Object {
    TB_KIND(ctrl_fade_in, Object, 1001)
  public:
    void on_create() override;
    void on_draw(tb::Canvas& c) override;
    double alpha = 0;
};

/// Fade from black, placed in the rooms that can open from black: it uncovers the room in ten
/// frames when the room before set `transicion_fade_out`, and otherwise removes itself at once.
class ctrl_fade_out : public Object {
    TB_KIND(ctrl_fade_out, Object, 1002)
  public:
    void on_create() override;
    void on_draw(tb::Canvas& c) override;
    double alpha = 1;
};

/// The waiting spinner: six balls turning on a 32-pixel ring. It starts at opacity -2, so a
/// wait shorter than 40 frames shows nothing; it then fades in over 20 frames.
class loading_effect : public Object {
    TB_KIND(loading_effect, Object, 1003)
  public:
    void on_create() override;
    void on_draw(tb::Canvas& c) override;
    double alfa = -2;
    double rad = 32;
    double angle = 0;

  private:
    tb::SpriteId ball_ = tb::no_sprite;
};

} // namespace game
