#pragma once
// The two ranking screens of the time trial, shown one after the other from the main menu:
// the global ranking as the service writes it, then the player's own place in it. Each shows
// a spinner until its reply, and any click leads on, before the reply too.
//
// Sections: rules · global ranking · own ranking
#include <string>
#include <string_view>

#include "game/online/peticion_web.hpp"
#include "game/shell/game.hpp"

namespace game {

namespace room {
inline constexpr std::string_view ranking1 = "rm_ranking1";
inline constexpr std::string_view ranking2 = "rm_ranking2";
} // namespace room

// ---- rules ---------------------------------------------------------------------------------
/// How the own-ranking screen reads a complete, non-empty reply.
struct LecturaRanking {
    enum class Tipo {
        no_conectado, // "NOT LOGGED IN": back to the main menu
        fila,         // a row of the global ranking text, or no row at all
        tabla,        // a table of its own, row 10 framed
    };
    Tipo tipo = Tipo::tabla;
    int fila = 10; // the framed row; 0 frames none
};
/// "NOT LOGGED IN" with fewer than 20 digits is the logged-out answer; fewer than 3 digits
/// read together give the row in the global text (no digit at all: the global text without
/// a frame); anything else is a table with its 10th row framed.
[[nodiscard]] LecturaRanking leer_ranking_propio(std::string_view reply);

/// The framed row's rectangle: rows are 46 px apart from y 96, and the frame reaches 10 px
/// beyond a text block `ancho` wide whose left edge is `izquierda`.
struct MarcoFila {
    double x1, y1, x2, y2;
};
[[nodiscard]] constexpr MarcoFila marco_fila(int fila, double izquierda, double ancho) {
    return {izquierda - 10, 96.0 + (fila - 1) * 46.0, izquierda + ancho + 10,
            96.0 + fila * 46.0 + 2};
}

/// "RANKING" and the ranking text (rows 46 px apart, one block centred with its lines
/// left-aligned), with a frame around row `fila` when it is 1 or more.
void dibujar_ranking(Game& g, tb::Canvas& c, std::string_view texto, int fila);

// ---- global ranking ------------------------------------------------------------------------
class ranking1 : public Object {
    TB_KIND(ranking1, Object, 6701)
  public:
    void on_create() override;
    /// Any release of the left button or a finger goes to the own ranking.
    void on_step() override;
    void on_async(const tb::AsyncEvent& e) override;
    void on_draw(tb::Canvas& c) override;

    PeticionWeb post{LecturaEstado::solo_completa};
    tb::Handle spinner;
    int mostrando = 0; // 1 once the text came
};

// ---- own ranking ---------------------------------------------------------------------------
class ranking2 : public Object {
    TB_KIND(ranking2, Object, 6702)
  public:
    void on_create() override;
    /// Any release of the left button or a finger goes back to the main menu, from black.
    void on_step() override;
    void on_async(const tb::AsyncEvent& e) override;
    void on_draw(tb::Canvas& c) override;

    PeticionWeb post{LecturaEstado::solo_completa};
    tb::Handle spinner;
    int mostrando = 0;
    int fila = 10;     // the framed row
    std::string texto; // the text shown

  private:
    void al_menu();
};

} // namespace game
