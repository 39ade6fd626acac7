#pragma once
// Three small screen objects that teach the controls during a match: the control pictures
// over each figure until its side has used that control, the two halves of a battle on one
// Android device, and the touch tutorial that holds up the first match of a run on Android.
// The level controller makes the first two at "Go" and the tutorial while it sets up.
//
// Sections: control pictures · touch halves · touch tutorial
#include <memory>
#include <vector>

#include "engine/core/steps.hpp"
#include "engine/world/instance.hpp"
#include "game/shell/game.hpp"

namespace game {

struct monigote;

/// Sub-images of both control pictures.
inline constexpr int sub_p1 = 0, sub_p2 = 1, sub_p1_fantasma = 2, sub_p2_fantasma = 3;
/// How far above its figure a control picture stands.
inline constexpr double altura_recordatorio = 128;

/// Draws the side's control picture over each figure whose side has not yet used it (the
/// controller's `recordar_ctrls_*` flags): the keys on the desktop, the finger on Android.
class recordatorio_controles_global : public Object {
    TB_KIND(recordatorio_controles_global, Object, 3011)
  public:
    void on_create() override;
    /// Every draw step: one picture per figure whose flag is still 0.
    void on_draw(tb::Canvas& c) override;

  private:
    tb::SpriteId sprite_ = tb::no_sprite;
};

/// In a battle on one device, the two halves of the display and who steers with each: player
/// 2 on the left in blue, player 1 on the right in red; after 300 frames they fade and leave a
/// dashed line down the middle. Ends at once in any other mode; draws only on Android.
class recordatorio_controles_2J_tactil : public Object {
    TB_KIND(recordatorio_controles_2J_tactil, Object, 3010)
  public:
    void on_create() override;
    void on_alarm(int i) override;
    /// Draws the halves at the current opacity, then fades, then the dividing line.
    void on_draw(tb::Canvas& c) override;
    void hash_state(tb::StateHasher& h) const override;

    static constexpr int timer_fin = 0;
    static constexpr int frames_mitades = 300;
    tb::Decimal<100> alfa{0}; // steps of 0.05, counted exactly
    int subir = 0;            // 0 fading in, 1 holding, 2 fading out
};

/// The touch tutorial: a hand drags a finger and a stick figure follows, twice as far. It
/// suspends every other object until it is closed by a click or a finger lift, allowed only
/// after one whole demonstration the first time (or 10 frames once one was ever watched).
/// Ends at once on the desktop.
class sudden_movements : public Object {
    TB_KIND(sudden_movements, Object, 3012)
  public:
    sudden_movements();
    ~sudden_movements() override;
    void on_create() override;
    void on_alarm(int i) override;
    void on_path_end() override;
    void on_draw(tb::Canvas& c) override;
    void hash_state(tb::StateHasher& h) const override;

    static constexpr int timer_salir = 1, timer_bajar = 11, timer_arrastre = 4, timer_levantar = 5,
                         timer_pausa = 6;
    int salir = 0;
    double hand = -128;
    int hand2 = -1; // -1 waiting, 0 down, 1 resting, 2 dragging, 3 resting, 4 up, 5 pause
    double x3 = 0, y3 = 0;
    double x2 = 0, y2 = 0;

  private:
    std::unique_ptr<monigote> figura_;
    tb::SpriteId granjero_ = tb::no_sprite, mano_ = tb::no_sprite;
    tb::FontId fuente_xl_ = tb::no_font, fuente_sxl_ = tb::no_font;
};

/// The demonstration path: a gentle curve of about 360 px, relative to its start.
[[nodiscard]] std::vector<tb::PathPoint> pth_tutorial();

} // namespace game
