#pragma once
// Interruptions 1 and 2 of the battles.
//
// 1, `interrupcion1`: the current stage's look at six times its size drops through the arena at
// 4 px a frame (deadly), turning unless it is the lift, crying once as it comes in; 91 frames
// after it has passed 400 px below the room it hands the match back.
// 2, `interrupcion2`: both carried counts start at 0 and 10 to 20 coins scatter; once none is
// left the counts show, a circle or cross settles on each combatant, and the richer one gets
// the fire ring.
//
// Sections: stage looks · interrupcion1 · interrupcion2
#include <array>
#include <cstdint>
#include <string_view>

#include "engine/core/steps.hpp"
#include "game/arena/clases.hpp"
#include "game/online/registro/registro_partida.hpp"

namespace game {

/// The giant object of a stage: its look, whether it animates, whether it turns, its cry.
struct AspectoGigante {
    std::string_view sprite;
    double image_speed;
    bool gira;
    std::string_view grito;
};

// clang-format off
inline constexpr std::array<AspectoGigante, 8> aspectos_gigantes{{
    {"spr_gallina_deco",             0,   true,  "sfx_chicken_cry_gigantic"},
    {"spr_mierda_deco",              0,   true,  "sfx_shit_gigantic"},
    {"spr_bombilla_lluvia_deco",     0,   true,  "sfx_bulb_gigantic"},
    {"spr_rata_deco",                0,   true,  "sfx_rat_gigantic"},
    {"spr_movil_antiguo_deco2",      0.1, true,  "sfx_mobile_gigantic"},
    {"spr_diamante_deco",            0,   true,  "sfx_diamantesito_gigantesito"},
    {"spr_movil_antiguo_deco2",      0.1, true,  "sfx_mobile_gigantic"},
    {"spr_ascensor_gigantesquisimo", 0,   false, "sfx_ascensorito_gigantesito"},
}};
// clang-format on

/// The row of a stage; a stage outside 0-7 takes the farm's.
[[nodiscard]] constexpr const AspectoGigante& aspecto_gigante(int escenario_skin) {
    return aspectos_gigantes[escenario_skin >= 0 && escenario_skin < 8
                                 ? static_cast<std::size_t>(escenario_skin)
                                 : 0];
}

/// The columns the giant object drops down, whatever the room's width.
inline constexpr std::array<double, 4> columnas_gigante{160, 340, 520, 740};

class interrupcion1 : public objeto_mortal, public Sincronizado {
    TB_KIND(interrupcion1, objeto_mortal, 4101)
  public:
    /// Registers, takes the stage's look at six times its size, picks its column and sense.
    void on_create() override;
    /// Once per frame: turns, cries once past y -400, counts the fade once below the room.
    void on_step() override;
    void on_draw(tb::Canvas& c) override;
    void on_destroy() override;
    void hash_state(tb::StateHasher& h) const override;

    /// The registry's extra: the rotation, 0 to 359.
    [[nodiscard]] std::uint16_t extra_a_enviar() const;
    /// A copy on the LAN client takes the host's rotation.
    void aplicar_extra(std::uint16_t extra);

    int sentido = 1;         // +1 or -1
    int grito = 0;           // 1 once the cry has played
    tb::Hundredths fade = 1; // counts the 91 frames below the room
    int escenario = 0;       // the stage whose look it took
};

class interrupcion2 : public Object {
    TB_KIND(interrupcion2, Object, 4102)
  public:
    /// Zeroes both counts; on the host or offline scatters the coins.
    void on_create() override;
    void on_step() override;
    void on_alarm(int i) override;
    void on_draw(tb::Canvas& c) override;
    void hash_state(tb::StateHasher& h) const override;

    static constexpr int timer_cuenta = 0, timer_premio = 1;

    int can = 0; // 0 coins out · 1 counting down · 2 mark 1 coming · 3 mark 2 coming · 4 shown
    int p1savings = 0, p2savings = 0;
    tb::Tenths escala1 = 4, escala2 = 4;
    tb::Twentieths alfa1 = 0, alfa2 = 0;

  private:
    void leer_cuentas();
    /// The sound of one side's result: a cross (fewer coins) or a circle.
    void sonido_resultado(bool pierde);
};

/// The number of coins a rush scatters in a mode: 10 in a LAN battle, else 13, 15, 18 or 20.
[[nodiscard]] int monedas_de_la_fiebre(std::string_view modo, tb::Random& r);

} // namespace game
