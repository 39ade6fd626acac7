#pragma once
// The nine versus interruptions as stand-ins: each lives a fixed time with the fields the CPU
// reads, shows a panel naming itself, then runs the controller's `reanudar_partida` (the
// laser cross and the quiz only outside the campaign, where they are also hazards from Go).
//
// Sections: base · 1 giant object · 2 coin rush · 3 prize boxes · 4 laser cross · 5 quiz ·
// 6 tug of war · 7 rocket · 8 fireworks · 9 curse
#include <array>
#include <span>
#include <string>

#include "engine/core/handle.hpp"
#include "game/shell/game.hpp"

namespace game {

/// Frames a stand-in interruption runs.
inline constexpr int duracion_interrupcion = 600;

class interrupcion_base : public Object {
    TB_KIND(interrupcion_base, Object, 4100)
  public:
    void on_create() override;
    void on_alarm(int i) override;
    void on_draw(tb::Canvas& c) override;
    static constexpr int timer_fin = 0;

  protected:
    [[nodiscard]] virtual const char* nombre() const { return ""; }
    /// Whether its end resumes the match here (the laser and the quiz not in the campaign).
    [[nodiscard]] virtual bool reanuda() const { return true; }
    /// What it does when its time is up, before it resumes the match and goes.
    virtual void terminar() {}
};

class interrupcion1 : public interrupcion_base {
    TB_KIND(interrupcion1, interrupcion_base, 4101)
  public:
    void on_create() override;
    void on_step() override { y += 4; }

  protected:
    [[nodiscard]] const char* nombre() const override { return "Objeto gigante"; }
};

/// The coin rush: both carried counts start at 0; the one carrying more at the end gets the
/// fire ring.
class interrupcion2 : public interrupcion_base {
    TB_KIND(interrupcion2, interrupcion_base, 4102)
  public:
    void on_create() override;

  protected:
    [[nodiscard]] const char* nombre() const override { return "Monedas"; }
    void terminar() override;
};

/// One of the two prize boxes: the first combatant to touch it takes its prize (ring or
/// confusion) and the box goes; the last box to go resumes the match.
class interrupcion3 : public Object {
    TB_KIND(interrupcion3, Object, 54)
  public:
    void on_create() override;
    void on_alarm(int i) override;
    void on_draw(tb::Canvas& c) override;
    void on_collision(tb::Instance& other) override;
    void on_destroy() override;
    [[nodiscard]] std::span<const tb::KindId> collides_with() const override;
    int bajar = 0;
    int premio = 1; // 1 fire ring, 2 confusion
};

class interrupcion4 : public interrupcion_base {
    TB_KIND(interrupcion4, interrupcion_base, 4104)
  public:
    void on_create() override;

  protected:
    [[nodiscard]] const char* nombre() const override { return "Laser"; }
    [[nodiscard]] bool reanuda() const override;
    void terminar() override;
};

/// A safe spot of the laser cross.
class interrupcion4c : public Object {
    TB_KIND(interrupcion4c, Object, 4105)
  public:
    void on_draw(tb::Canvas& c) override;
};

class interrupcion5 : public interrupcion_base {
    TB_KIND(interrupcion5, interrupcion_base, 4106)
  public:
    void on_create() override;
    void on_step() override;
    std::string texto = "\xC2\xBF\xC2\xBF??"; // hidden until 5 seconds are left
    double time = 10;                         // seconds left
    int hazar = 1;                            // the corner of the right answer, 1 to 4
    std::string pregunta;

  protected:
    [[nodiscard]] const char* nombre() const override { return "Mates"; }
    [[nodiscard]] bool reanuda() const override;
};

/// The tug of war: turns ghosts back into combatants and fences them in with cage walls.
class interrupcion6 : public interrupcion_base {
    TB_KIND(interrupcion6, interrupcion_base, 4107)
  public:
    void on_create() override;

  protected:
    [[nodiscard]] const char* nombre() const override { return "Tira y afloja"; }
    void terminar() override;
};

class interrupcion6b : public Object {
    TB_KIND(interrupcion6b, Object, 60)
  public:
    void on_create() override;
    void on_draw(tb::Canvas& c) override;
};

class interrupcion7 : public interrupcion_base {
    TB_KIND(interrupcion7, interrupcion_base, 4108)
  public:
    void on_create() override;

  protected:
    [[nodiscard]] const char* nombre() const override { return "Cohete"; }
};

class interrupcion8 : public interrupcion_base {
    TB_KIND(interrupcion8, interrupcion_base, 4109)
  public:
    void on_create() override;

  protected:
    [[nodiscard]] const char* nombre() const override { return "Fuegos"; }
    void terminar() override;
};

/// A firework rocket of the launcher: rises and wraps.
class interrupcion8b : public Object {
    TB_KIND(interrupcion8b, Object, 4110)
  public:
    void on_create() override;
    void on_step() override;
    void on_draw(tb::Canvas& c) override;
};

class interrupcion9 : public interrupcion_base {
    TB_KIND(interrupcion9, interrupcion_base, 4111)
  public:
    void on_create() override;
    tb::Handle objetivo{}; // the combatant holding the curse; none while nobody holds it

  protected:
    [[nodiscard]] const char* nombre() const override { return "Maldicion"; }
};

/// Makes interruption k (1, 2, 4 to 9) at (0, 0); 3 is the controller's two boxes.
void crear_interrupcion(tb::World& w, int k);

} // namespace game
