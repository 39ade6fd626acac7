#pragma once
// The title screen `rm_titlescreen`, run by `CTRL_titlescreen`: the game's name as sixteen
// letter pieces (TUMBOLT over FRAGILE KO), Play, the maker's four links, quit, sound, full
// screen or touch sensitivity, the account badge, the version line and the three trophies.
// Clicking letter pieces spells code words; Play makes everything drop before the main menu.
//
// Sections: letter table · code words · pieces and copies · trophies · controller
#include <array>
#include <string>
#include <string_view>

#include "game/shell/game.hpp"

namespace game {

inline constexpr const char* rm_titlescreen = "rm_titlescreen";

// ---- letter table ---------------------------------------------------------------------------
/// One letter object: its letter and how it drops (gravity in px per frame per frame, spin in
/// degrees per frame, counterclockwise).
struct LetraTitulo {
    char letra;
    double gravedad;
    double giro;
};
// clang-format off
inline constexpr std::array<LetraTitulo, 13> letras_titulo{{
    {'B', 0.6, +1},   // title_letra1
    {'F', 0.4, -0.5}, // title_letra2
    {'R', 0.5, +0.5}, // title_letra3
    {'A', 0.5, +1},   // title_letra4
    {'G', 0.3, -1},   // title_letra5
    {'I', 0.4, +2},   // title_letra6
    {'E', 0.3, -1},   // title_letra7
    {'K', 0.3, +2},   // title_letra8
    {'T', 0.5, -1},   // title_letra9 (twice)
    {'U', 0.4, +2},   // title_letra10
    {'O', 0.3, -4},   // title_letra11 (twice; its gravity gains a random 0-0.1 every frame)
    {'M', 0.4, -1},   // title_letra12
    {'L', 0.4, -0.5}, // title_letra13 (twice)
}};
// clang-format on

/// The sixteen pieces, by letter object (1-13), left to right: the upper row spells TUMBOLT,
/// the lower row FRAGILE KO.
inline constexpr std::array<int, 7> fila_superior{9, 10, 12, 1, 11, 13, 9};
inline constexpr std::array<int, 9> fila_inferior{2, 3, 4, 5, 6, 13, 7, 8, 11};

// ---- code words -----------------------------------------------------------------------------
enum class Efecto { extra_dificil, ninguno };
struct PalabraClave {
    std::string_view palabra;
    Efecto efecto;
    int dialogo; // object number of its dialog
};
// clang-format off
inline constexpr std::array<PalabraClave, 5> palabras_clave{{
    {"MOLT",   Efecto::extra_dificil, 253}, // alert_easter1
    {"FAIL",   Efecto::ninguno,       254}, // alert_easter2
    {"KORB",   Efecto::ninguno,       255}, // alert_easter3
    {"GALERI", Efecto::ninguno,       256}, // alert_easter4
    {"GALLER", Efecto::ninguno,       257}, // alert_easter5
}};
// clang-format on

// ---- pieces and copies ----------------------------------------------------------------------
/// What drops after Play: `caer` 1 adds the gravity to the downward speed and turns by the
/// spin every frame; it ends once it is its picture's height below the room.
class objeto_que_cae : public Object {
    TB_KIND(objeto_que_cae, Object, 5020)
  public:
    void on_step() override;
    void on_draw(tb::Canvas& c) override;
    int caer = 0;
    double gravedad = 0, giro = 0;
    tb::SpriteId dibujo = tb::no_sprite;
    int cuadro = 0;
    double escala = 1;
};

/// A letter piece: white while it can be clicked, grey once clicked.
class letras_parent : public objeto_que_cae {
    TB_KIND(letras_parent, objeto_que_cae, 5021)
  public:
    void on_step() override;
    void on_draw(tb::Canvas& c) override;
    char letra = '?';
    int objeto = 1; // its letter object, 1-13
    bool gris = false;
    bool gravedad_temblorosa = false; // the O's gravity wobbles
};

// The thirteen letter objects; `crear_letra` makes any of them.
// clang-format off
class title_letra1 : public letras_parent { TB_KIND(title_letra1, letras_parent, 5031) };
class title_letra2 : public letras_parent { TB_KIND(title_letra2, letras_parent, 5032) };
class title_letra3 : public letras_parent { TB_KIND(title_letra3, letras_parent, 5033) };
class title_letra4 : public letras_parent { TB_KIND(title_letra4, letras_parent, 5034) };
class title_letra5 : public letras_parent { TB_KIND(title_letra5, letras_parent, 5035) };
class title_letra6 : public letras_parent { TB_KIND(title_letra6, letras_parent, 5036) };
class title_letra7 : public letras_parent { TB_KIND(title_letra7, letras_parent, 5037) };
class title_letra8 : public letras_parent { TB_KIND(title_letra8, letras_parent, 5038) };
class title_letra9 : public letras_parent { TB_KIND(title_letra9, letras_parent, 5039) };
class title_letra10 : public letras_parent { TB_KIND(title_letra10, letras_parent, 5040) };
class title_letra11 : public letras_parent { TB_KIND(title_letra11, letras_parent, 5041) };
class title_letra12 : public letras_parent { TB_KIND(title_letra12, letras_parent, 5042) };
class title_letra13 : public letras_parent { TB_KIND(title_letra13, letras_parent, 5043) };
// clang-format on

/// An inert picture of a title button that takes its place when Play is pressed.
class title_button_drop : public objeto_que_cae {
    TB_KIND(title_button_drop, objeto_que_cae, 5022)
  public:
    int numero = 1; // 1 Play, 2-5 the links, 6 quit, 7 sound, 8 full screen
};

// ---- trophies -------------------------------------------------------------------------------
/// A trophy, shown when its condition held on entry; a click opens its dialog.
class trofeo_base : public objeto_que_cae {
    TB_KIND(trofeo_base, objeto_que_cae, 5023)
  public:
    void on_create() override;
    void on_step() override;
    void on_draw(tb::Canvas& c) override;
    bool mostrado = false;

  protected:
    virtual bool ganado() const = 0;
    virtual int numero_dialogo() const = 0;
    virtual int cuadro_trofeo() const = 0;
};
class trofeo_bonus_aventura : public trofeo_base {
    TB_KIND(trofeo_bonus_aventura, trofeo_base, 5024)
  protected:
    bool ganado() const override { return global().aventura_nivel_superado[7][7] == 1; }
    int numero_dialogo() const override { return 258; } // alert_trofeo1
    int cuadro_trofeo() const override { return 0; }
};
class trofeo_bonus_contrarreloj : public trofeo_base {
    TB_KIND(trofeo_bonus_contrarreloj, trofeo_base, 5025)
  protected:
    bool ganado() const override { return global().record_CR_minutos >= 1; }
    int numero_dialogo() const override { return 259; } // alert_trofeo2
    int cuadro_trofeo() const override { return 1; }
};
class trofeo_bonus_extrahard : public trofeo_base {
    TB_KIND(trofeo_bonus_extrahard, trofeo_base, 5026)
  protected:
    bool ganado() const override { return global().easter_egg_hard_mode_cpu == 1; }
    int numero_dialogo() const override { return 260; } // alert_trofeo3
    int cuadro_trofeo() const override { return 2; }
};

// ---- controller -----------------------------------------------------------------------------
class CTRL_titlescreen : public Object {
    TB_KIND(CTRL_titlescreen, Object, 5027)
  public:
    static constexpr int timer_caer = 0, timer_menu = 5, timer_insignia = 7;
    void on_create() override;
    void on_step() override;
    void on_draw(tb::Canvas& c) override;
    void on_alarm(int i) override;
    void hash_state(tb::StateHasher& h) const override;

    std::string codigo;
    int btn_active = 1;
    int disimulo_d = 10;  // `disimulo` in tenths
    int recuadrito_v = 0; // `recuadrito` in twentieths
    int recuadrar = 0;
    double girao = 0;
    int trans_flag = 6;
    double trans_alpha = 1;
    [[nodiscard]] double disimulo() const { return disimulo_d / 10.0; }
    [[nodiscard]] double recuadrito() const { return recuadrito_v / 20.0; }

    /// Where the letter pieces stand (x shifted by `girao`) and at what scale.
    struct Sitio {
        double x, y, escala;
    };
    [[nodiscard]] static Sitio sitio_pieza(int i, double girao);

  private:
    void pulsar_play();
    void dibujar_botones(tb::Canvas& c);
    void dibujar_insignia(tb::Canvas& c);
    void comprobar_palabras();
    tb::SpriteId play_ = tb::no_sprite, play_hl_ = tb::no_sprite, enlaces_ = tb::no_sprite,
                 enlaces_hl_ = tb::no_sprite, salir_ = tb::no_sprite, salir_hl_ = tb::no_sprite,
                 munyequito_ = tb::no_sprite;
};

/// Creates letter object `objeto` (1-13) at (x, y).
tb::Handle crear_letra(tb::World& w, int objeto, double x, double y);

} // namespace game
