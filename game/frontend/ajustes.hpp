#pragma once
// The settings screens: `rm_configuracion` (language, campaign character, account, battle
// theme, credits, erasing the save, sound, full screen or touch sensitivity), the touch
// sensitivity slider `rm_sensibilidad_tactil` and the first-run language choice
// `rm_intro_idioma`. None saves by itself: the next room set-up writes every setting.
#include <string>

#include "game/shell/game.hpp"

namespace game {

inline constexpr const char* rm_configuracion = "rm_configuracion";
inline constexpr const char* rm_sensibilidad_tactil = "rm_sensibilidad_tactil";
inline constexpr const char* rm_intro_idioma = "rm_intro_idioma";

/// The touch gain is kept in hundredths within 0.01-3.99, as the save file holds it: the
/// knob's position on its 400-px track, in pixels from its left end, is the gain in
/// hundredths. (0.00 would save as a 0, which reloads as the default 2.)
inline constexpr int sensibilidad_min = 1, sensibilidad_max = 399;
[[nodiscard]] double sensibilidad_de_posicion(double px_desde_L);
/// The gain as the screen shows it: up to two decimals, no trailing zeros.
[[nodiscard]] std::string texto_sensibilidad(double s);

class configuracion : public Object {
    TB_KIND(configuracion, Object, 5050)
  public:
    static constexpr int ev_back = 15;
    void on_create() override;
    void on_draw(tb::Canvas& c) override;
    void on_user_event(int n) override;
    std::string header_title;
    int crear_objeto = -1;

  private:
    tb::SpriteId banderas_ = tb::no_sprite, banderas_hl_ = tb::no_sprite;
};

class ctrl_menu_sensibilidad : public Object {
    TB_KIND(ctrl_menu_sensibilidad, Object, 5051)
  public:
    static constexpr int ev_back = 15;
    void on_create() override;
    void on_draw(tb::Canvas& c) override;
    void on_user_event(int n) override;
    std::string header_title;
    /// The track's left end L.
    [[nodiscard]] double extremo_izquierdo() const;

  private:
    tb::Handle bolita_;
};

/// The slider's knob: a press on it starts following the pointer, any release stops it.
class bolita_tactil_select : public Object {
    TB_KIND(bolita_tactil_select, Object, 5052)
  public:
    void on_create() override;
    void on_step() override;
    void on_draw(tb::Canvas& c) override;
    bool siguiendo = false;
    double extremo = 0; // L, the track's left end
    /// Back to the middle of the track (the Default button).
    void centrar();

  private:
    tb::SpriteId dibujo_ = tb::no_sprite;
};

class control_intro_idioma : public Object {
    TB_KIND(control_intro_idioma, Object, 5053)
  public:
    static constexpr int timer_ir = 11;
    void on_create() override;
    void on_draw(tb::Canvas& c) override;
    void on_alarm(int i) override;
    bool abierta = true;

  private:
    tb::SpriteId banderas_ = tb::no_sprite, banderas_hl_ = tb::no_sprite;
};

} // namespace game
