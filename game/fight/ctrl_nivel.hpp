#pragma once
// The one controller of a match, placed in `rm_play`: its creation sets up the mode (lives,
// combatants, walls, campaign content), timer 11 counts 3-2-1-Go, and its other timers spawn
// props and hazards and run the interruption cycle of the battles.
//
// Timers: 0 props top-up · 1 random hazard and prop · 2 crate · 3 spike balls · 4 bombs ·
// 5 releases the bump lock · 6 the two prize boxes · 7 starts the interruption · 8 the
// WARNING · 9 the boss arena's bottom barrier · 11 the countdown.
//
// Sections: mode table · CTRL_nivel
#include <array>
#include <string>
#include <string_view>

#include "engine/draw/canvas.hpp"
#include "game/online/registro/registro_partida.hpp"
#include "game/shell/game.hpp"

namespace game {

/// What a mode sets up (the campaign takes its lives and timers from the level record).
struct ModoPartida {
    std::string_view nombre;
    int vidas1, vidas2;
    bool dos_jugadores;
    bool reloj;
    // Timers started at Go: 0, 1, 2 and 8 (battles), 3 (time trials).
    bool t0, t1, t2, t8, t3;
};

// clang-format off
inline constexpr std::array<ModoPartida, 5> modos_partida{{
    {"2J-Combate-Offline", 7, 7, true,  false, true,  true,  true,  true,  false},
    {"2J-Combate-CPU",     7, 7, true,  false, true,  true,  true,  true,  false},
    {"2J-Combate-Online",  7, 7, true,  false, false, true,  true,  true,  false},
    {"1J-Contrareloj",     0, 0, false, true,  false, false, false, false, true},
    {"2J-Contrareloj",     0, 0, false, true,  false, false, false, false, true},
}};
// clang-format on

/// The row of a battle or time-trial mode; nullptr for "Aventura" and anything else.
[[nodiscard]] const ModoPartida* modo_partida(std::string_view nombre);

/// Where the modes put their combatants (W the room width).
inline constexpr double p1_x_combate = 720, p_y = 320;
[[nodiscard]] inline double p2_x_combate(double W) {
    return W - 720;
}

/// The lap levels' tint for a lap count (its sign ignored).
[[nodiscard]] tb::Color tinte_vueltas(int cuenta);

struct Vista;

/// The number-to-music table: the match music by sound number.
[[nodiscard]] std::string_view cancion(int numero);

class CTRL_nivel : public Object, public ConRegistroPartida {
    TB_KIND(CTRL_nivel, Object, 3000)
  public:
    ~CTRL_nivel() override;
    /// The match set-up, in order (see the .cpp).
    void on_create() override;
    void on_alarm(int i) override;
    /// The camera: while the view is narrower than 1072 px it follows the two sides.
    void on_step() override;
    /// After every update: the countdown, the HUD with its clocks and checks, the lives check,
    /// the pause keys and the WARNING banner (see ctrl_nivel_hud.cpp).
    void on_draw(tb::Canvas& c) override;
    void hash_state(tb::StateHasher& h) const override;

    /// The resume operation every interruption runs when it ends.
    void reanudar_partida();

    static constexpr int timer_props = 0, timer_azar = 1, timer_caja = 2, timer_pinchos = 3,
                         timer_bombas = 4, timer_colisionando = 5, timer_cajas_premio = 6,
                         timer_interrupcion = 7, timer_warning = 8, timer_barrera = 9,
                         timer_cuenta = 11;

    int vidas1 = 0, vidas2 = 0, maxvidas1 = 0, maxvidas2 = 0;
    int ready = 4;
    double tam_semaforo = 1, alf_semaforo = 1;
    int warning = 0;
    double time_warning = 0;
    tb::SurfaceId warning_rectangle = tb::no_surface;
    std::string name1, name2;
    int minutos = 0, segundos = 0, milisegundos = 0;
    std::string numero_telefono, modelo_telefono;
    int nloops = 0, nlaaps = 0;
    double punto_central = 0;
    int recordar_ctrls_P1 = 0, recordar_ctrls_P2 = 0, recordar_ctrls_P1R = 0,
        recordar_ctrls_P2R = 0;
    /// The match registry: `array_identidad_instance`, `array_identidad_numerica`,
    /// `obstaculo_id`, emptied on creation and pointed at the match's kind table.
    RegistroPartida registro;
    RegistroPartida& registro_partida() override { return registro; }
    int se_va_a_haber_una_interrupcion1 = 0, se_va_a_haber_una_interrupcion2 = 0,
        se_va_a_haber_una_finalizacion1 = 0;
    int mins_p2 = 0, segs_p2 = 0, mili_p2 = 0;
    /// The interruption picked by the last timer 7 (1 to 9; 0 none yet).
    int ultima_interrupcion = 0;

  private:
    /// The HUD's pictures and fonts, looked up once at creation.
    struct RecursosHud {
        tb::SpriteId corazon = tb::no_sprite, corazon_amarillo = tb::no_sprite,
                     warning = tb::no_sprite;
        tb::FontId fnt_ready_go = tb::no_font, fnt_title_menus = tb::no_font;
    };
    RecursosHud hud_;
    void cargar_recursos_hud();
    void contenido_aventura();
    void crear_combatientes();
    void al_empezar();
    void empezar_warning();
    void empezar_interrupcion();
    void liberar_banner();
    /// 600 + random(240) and the like: the random part is floored.
    [[nodiscard]] int retraso(int base, int azar);
    [[nodiscard]] int contar_props() const;
    void hud_corazones(tb::Canvas& c, const Vista& v);
    void hud_contrarreloj(tb::Canvas& c, const Vista& v);
    void hud_aventura(tb::Canvas& c, const Vista& v);
    void contar_hacia_arriba();
    void contar_hacia_abajo();
    void comprobar_objetivos(tb::Canvas& c, const Vista& v);
    void dibujar_banner(tb::Canvas& c, const Vista& v);
};

} // namespace game
