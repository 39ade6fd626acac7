#pragma once
// Interruption 5 of the battles, and the mechanic of campaign level 7-5: a blackboard at the
// top shows a small sum, difference or product; four coloured circles in the corners show an
// answer each. On the 600th frame every combatant farther than 100 px from the right circle's
// centre breaks apart. 720 frames after creation the quiz shrinks out; 10 frames later it hands
// the match back (not in the campaign).
//
// Its clock counts whole frames: `time` is the frames left / 60, so the verdict falls on frame
// 600 exactly, where steps of 1/60 would drift.
//
// Sections: question helpers · interrupcion5
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/steps.hpp"
#include "game/online/registro/extras.hpp"
#include "game/online/registro/registro_partida.hpp"
#include "game/shell/game.hpp"

namespace game {

/// Shown on the board while a question is held back.
inline constexpr std::string_view texto_oculto = "\xC2\xBF\xC2\xBF??";
inline constexpr int frames_pizarra = 600;
/// A combatant this far from the right circle's centre, or nearer, survives.
inline constexpr double radio_salvado = 100;

/// The right result of a question; the operator sign for its code.
[[nodiscard]] int resultado_pregunta(const Pregunta& p);
[[nodiscard]] std::string_view signo_operacion(int codigo_op_send);
/// Whether the operands fit the operator's ranges (+ 0-11 each; - 10-19 and 0-9; x 0-10 each).
[[nodiscard]] bool pregunta_valida(const Pregunta& p);
/// Whether a question is held back: both operands below 5, outside a LAN battle.
[[nodiscard]] bool pregunta_oculta(const Pregunta& p, std::string_view modo);
/// The board's text: "7 x 3", a line break, "= ???".
[[nodiscard]] std::string texto_pregunta(const Pregunta& p);
/// The pairs (1,2), (1,3), (1,4), (2,3), (2,4), (3,4) in order: where the two answers are equal
/// and one is the right circle, the other becomes the right result + 1.
void reparar_choques(std::array<int, 4>& sol, int hazar, int sol_real);
/// The centre of circle n (1 to 4) in a room of w x h.
[[nodiscard]] std::array<double, 2> centro_circulo(int n, double w, double h);

class interrupcion5 : public Object, public Sincronizado {
    TB_KIND(interrupcion5, Object, 4106)
  public:
    /// Moves to the board's place, draws a question and the answers, plays the board's sound.
    void on_create() override;
    /// Drawing and logic, one step: board, text, circles, clock, then the clock's logic.
    void on_draw(tb::Canvas& c) override;
    void on_alarm(int i) override;
    void on_destroy() override;
    void hash_state(tb::StateHasher& h) const override;

    /// The registry's extra: the packed question.
    [[nodiscard]] std::uint16_t extra_a_enviar() const;
    /// A copy on the LAN client rebuilds its question from the host's; a corner, operator or
    /// operand out of range is ignored and the copy keeps what it had.
    void aplicar_extra(std::uint16_t extra);

    static constexpr int timer_salida = 0, timer_fin = 1, timer_acierto = 2;

    std::string op = "+";
    int codigo_op_send = 0;
    int num1 = 0, num2 = 0, sol_real = 0;
    std::array<int, 4> sol{}; // sol1 to sol4, the answers in the circles
    int hazar = 1;
    std::string texto, texto2;
    int trolleo = 0;
    int frames_restantes = frames_pizarra;
    double time = 10; // frames left / 60
    std::array<int, 4> vis{1, 1, 1, 1};
    int radio_f = 0;
    int entrada_f = 0; // 0 growing in, 2 shrinking out
    int kill = 0;
    tb::Tenths escala = 0.1, alfa = 0;

  private:
    void veredicto();
    void poner_pregunta(const Pregunta& p);
};

} // namespace game
