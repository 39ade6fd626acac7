#pragma once
// Time-trial challenges between two accounts: the challenge list `rm_lista_retos` (results,
// your turn, waiting), the rival search `rm_reto_buscar_oponente` with the question that
// creates a challenge, the result screen `rm_reto_resultado` and the main menu's badge. The
// runs themselves are time trials that the end of the match posts.
//
// Sections: list rules · challenge list · rival search · creation question · result screen ·
// badge
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/online/peticion_web.hpp"
#include "game/shell/dialogs/boton_base.hpp"
#include "game/shell/game.hpp"

namespace game {

// ---- list rules ----------------------------------------------------------------------------
/// One entry of a challenge list: id, rival's name and up to two numbers (times or state).
struct EntradaReto {
    std::string id;
    std::string rival;
    std::string campo2, campo3; // as the list's table says; campo3 "" in the waiting list
};
enum class ListaRetos { resultados, tu_turno, esperando };

/// A challenge list reply: entries separated by ';' read until "[::::]" or the end. An entry
/// with the wrong number of fields (4, 4 and 3), an id that is no number, or a time or state
/// that is no number, is skipped.
[[nodiscard]] std::vector<EntradaReto> leer_lista_retos(std::string_view reply, ListaRetos tipo);

struct UsuarioEncontrado {
    std::string nombre, id;
};
/// The user search reply: "[Be more precise]" finds nobody; else entries "name|id" until
/// "[::::]" or the end; an entry without both fields or with an id that is no number is
/// skipped.
[[nodiscard]] std::vector<UsuarioEncontrado> leer_usuarios(std::string_view reply);

/// A time in frames as minutes:seconds:ff, or "--:--:--" for a rival who has not played.
[[nodiscard]] std::string tiempo_reto(std::string_view frames);

/// Whether a list of n entries is taller than a view of `alto` px and can be dragged.
[[nodiscard]] constexpr bool se_arrastra(int n, double alto) {
    return alto < 284 + 70.0 * n;
}

// ---- challenge list ------------------------------------------------------------------------
class lista_retos : public Object {
    TB_KIND(lista_retos, Object, 6901)
  public:
    void on_create() override;
    void on_async(const tb::AsyncEvent& e) override;
    void on_draw(tb::Canvas& c) override;
    /// Back: the main menu.
    void on_user_event(int n) override;

    [[nodiscard]] int entradas() const {
        return static_cast<int>(resultados.size() + tu_turno.size() + esperando.size());
    }
    /// Heights of the parts of the content, with the scroll.
    [[nodiscard]] double y_buscar() const { return 130 + scroll; }
    [[nodiscard]] double y_fila(ListaRetos lista, std::size_t k) const;

    PeticionWeb post_end{LecturaEstado::solo_completa};
    PeticionWeb post_tuturno{LecturaEstado::solo_completa};
    PeticionWeb post_suturno{LecturaEstado::solo_completa};
    std::vector<EntradaReto> resultados, tu_turno, esperando;
    double scroll = 0;
    bool arrastrando = false;
    double ultimo_y = 0;
    int clicado = 0;
    std::size_t newi = 0; // the your-turn entry the Play question is about
    int crear_objeto = -1;
    std::string header_title;
};

// ---- rival search --------------------------------------------------------------------------
/// Asks for the rival's name in the text entry, then creates the search.
class buscar_usuarios_escribir : public Object {
    TB_KIND(buscar_usuarios_escribir, Object, 6902)
  public:
    void on_create() override;
    void on_alarm(int i) override;
    void on_draw(tb::Canvas&) override {}

    std::string busqueda;
};

/// Posts the search and lists the users found; a click asks whether to challenge one.
class buscar_usuarios : public Object {
    TB_KIND(buscar_usuarios, Object, 6903)
  public:
    void on_create() override;
    void on_async(const tb::AsyncEvent& e) override;
    void on_draw(tb::Canvas& c) override;
    /// Back: the challenge list.
    void on_user_event(int n) override;

    PeticionWeb post{LecturaEstado::solo_completa};
    std::string busqueda;
    std::vector<UsuarioEncontrado> encontrados;
    int leido = 0;
    int clicado = 0;
    std::size_t elegido = 0;
    int crear_objeto = -1;
    std::string header_title;
};

// ---- creation question (215) ---------------------------------------------------------------
/// "Do you want to challenge <name>?": Yes creates the challenge (pressing again while the
/// request travels does nothing), then the list; the two refusal words first show a system
/// message box. No clears the click flags and closes.
class pregunta_agregar_reto : public boton_base {
    TB_KIND(pregunta_agregar_reto, boton_base, 215)
  public:
    PeticionWeb post{LecturaEstado::solo_completa};
    UsuarioEncontrado usuario;
    void on_async(const tb::AsyncEvent& e) override;

  protected:
    void crear() override;
    void opcion(int k) override;
};

// ---- result screen -------------------------------------------------------------------------
class ctrl_reto_resultado : public Object {
    TB_KIND(ctrl_reto_resultado, Object, 6904)
  public:
    static constexpr int timer_luto = 9, timer_fiesta = 10;
    void on_create() override;
    void on_alarm(int i) override;
    void on_async(const tb::AsyncEvent& e) override;
    void on_draw(tb::Canvas& c) override;

    PeticionWeb post{LecturaEstado::completa_o_fallida};
    double propio = 0, rival = 0;
    int visto_del_reves = 1;
    int salida = 0;   // 1: Exit shows
    int resuelto = 0; // 1: the delete was answered, whatever it said
};

// ---- badge ---------------------------------------------------------------------------------
class menuscreenCTRL;
/// Placed in the main menu: lights when a result or a turn waits, with a red ring every 180
/// frames; "IOException" removes it; logged out it removes itself at once. It shows at the
/// corner of the Time Trial entry (first page) or of the Challenges entry (time-trial page),
/// sliding with the pages, and hides while the menu's cover fade shows.
class notificaciones_retos : public Object {
    TB_KIND(notificaciones_retos, Object, 6905)
  public:
    void on_create() override;
    void on_alarm(int i) override;
    void on_async(const tb::AsyncEvent& e) override;
    void on_draw(tb::Canvas& c) override;

    PeticionWeb post_end{LecturaEstado::solo_completa};
    PeticionWeb post_tuturno{LecturaEstado::solo_completa};
    int encendido = 0;

  private:
    [[nodiscard]] const menuscreenCTRL* menu() const;
    /// Where the badge shows now, false while it must not show.
    bool lugar(double& bx, double& by) const;
};

} // namespace game
