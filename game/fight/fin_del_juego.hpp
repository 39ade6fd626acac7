#pragma once
// The end of a match: `fin_del_juego` judges the result once, stops the match, posts a time
// trial's record and a challenge's run time, plays the win or loss effects and offers the way
// out of the play room. `confeti` and `tristeza_perdedor` are the winner's confetti and the
// loser's overlay. While an end object exists the combatants, the clocks and the arena stand
// still.
//
// Timers: 9 the loser's overlay · 10 the confetti (again every 30 frames) · 11 the result
// effect, one frame after creation.
//
// Sections: verdict rules · fin_del_juego · confeti · tristeza_perdedor
#include <string>
#include <string_view>

#include "game/shell/game.hpp"

namespace game {

// ---- verdict rules ----------------------------------------------------------------------------

/// What the campaign verdict reads: the level record, the lives and clock copied from the
/// controller, and what the arena left.
struct DatosVeredicto {
    const RegistroNivel* nivel = nullptr;
    int vidas1 = 0, vidas2 = 0;
    int segundos = 0, milisegundos = 0;
    std::string_view numero_telefono, modelo_telefono;
    int nloops = 0, nlaaps = 0;
    int flag_separar = 0;
    int monedas_restantes = 0;
    int flag_fail_maletines_inflamables = 0;
    int flag_zumo_exprimido_a_tope = 0;
};

/// The first row (1 to 17) of the campaign's win table that holds; 0 when none does (a loss).
[[nodiscard]] int fila_victoria(const DatosVeredicto& d);
/// The row of the boss: besides the win it marks an advert break due (`contador_muertes` 10).
inline constexpr int fila_boss = 14;

/// Where the end screen's Exit leads, by the first rule that holds, with the rule's own
/// changes to the globals (the challenge result's sub-mode, the advert break's counter).
[[nodiscard]] std::string_view salida_fin(Global& g, int aventura_win);

/// The clock form of a time: minutes, ":", two-digit seconds, ":", two-digit floor(frames / 2.5).
[[nodiscard]] std::string texto_reloj(int minutos, int segundos, int milisegundos);

// ---- fin_del_juego ----------------------------------------------------------------------------

class fin_del_juego : public Object {
    TB_KIND(fin_del_juego, Object, 3020)
  public:
    /// Steps 1 to 7 for every end object; the first of a match also judges it (step 8), and a
    /// later one removes itself.
    void on_create() override;
    void on_alarm(int i) override;
    /// Replies to the record and challenge posts.
    void on_async(const tb::AsyncEvent& e) override;
    /// The result text, the record stamp and the buttons.
    void on_draw(tb::Canvas& c) override;
    void hash_state(tb::StateHasher& h) const override;

    static constexpr int timer_tristeza = 9, timer_confeti = 10, timer_efecto = 11;
    static constexpr std::string_view ruta_record = "/tmb/tmb_record2.php";
    static constexpr std::string_view ruta_tuturno = "/tmb/tmb_reto_tuturno.php";
    static constexpr std::string_view ruta_suturno = "/tmb/tmb_reto_suturno.php";

    int avanzar = 2;
    int nuevo_record = 0;
    /// 1 once "Success." confirmed the new record: only then does it show as saved.
    int record_guardado = 0;
    int vict = 0;
    int aventura_win = 0;
    int flag_separar = 1;
    int vidas1 = 0, vidas2 = 0;
    std::string name1, name2;
    int minutos = 0, segundos = 0, milisegundos = 0;
    std::string modelo_telefono, numero_telefono;
    int nloops = 0, nlaaps = 0;
    long long totalAhora = 0;
    int post = 0, post2 = 0;
    double scale_f = 4, alfa_f = 0, angle_f = 90;
    /// Posts still awaiting their final outcome (a reply, a failure or the time-out).
    int pendientes = 0;
    /// The winner's coin has been given (one a match).
    bool moneda_dada = false;

  private:
    void juzgar();
    void juzgar_aventura();
    void juzgar_contrarreloj();
    [[nodiscard]] int enviar(std::string_view ruta, const tb::io::FormFields& campos);
    void respuesta_final();
    void dibujar_resultado(tb::Canvas& c);
    void dibujar_botones(tb::Canvas& c);
    void salir();
    [[nodiscard]] bool separar_bien_colocados() const;
};

// ---- confeti ----------------------------------------------------------------------------------

/// One falling piece of the winner's confetti.
class confeti : public Object {
    TB_KIND(confeti, Object, 3021)
  public:
    void on_create() override;
    void on_alarm(int i) override;
    void on_step() override;
    int contador = 0;

  private:
    void nueva_deriva();
};

// ---- tristeza_perdedor ------------------------------------------------------------------------

/// The loser's overlay: a blue shade over the top 240 px of the arena, darkest at the top.
class tristeza_perdedor : public Object {
    TB_KIND(tristeza_perdedor, Object, 3022)
  public:
    void on_create() override;
    void on_draw(tb::Canvas& c) override;
};

} // namespace game
