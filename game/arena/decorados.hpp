#pragma once
// The stage backgrounds of the play room: the first object of `rm_play`'s layout sets the
// room's first three background layers from the stage look `escenario_skin`.
#include <array>
#include <string_view>

#include "game/shell/game.hpp"

namespace game {

struct DecoradoEscenario {
    std::string_view capa0; // a scene of its own for every stage
    std::string_view capa1, capa2;
};

// clang-format off
// Layers 1 and 2 come in four pairs: the open-air stages (0, 2), the rooms (1, 3, 4, 7), and
// the mine (5) and the aeroplane (6) each with their own.
inline constexpr std::array<DecoradoEscenario, 8> decorados_escenario{{
    {"bg_escenario0", "bg_decoradoA1", "bg_decoradoA2"}, // farm
    {"bg_escenario1", "bg_decoradoB1", "bg_decoradoB2"}, // bathroom
    {"bg_escenario2", "bg_decoradoA1", "bg_decoradoA2"}, // bridge
    {"bg_escenario3", "bg_decoradoB1", "bg_decoradoB2"}, // restaurant
    {"bg_escenario4", "bg_decoradoB1", "bg_decoradoB2"}, // phone shop
    {"bg_escenario5", "bg_decoradoC1", "bg_decoradoC2"}, // mine
    {"bg_escenario6", "bg_decoradoD1", "bg_decoradoD2"}, // aeroplane
    {"bg_escenario7", "bg_decoradoB1", "bg_decoradoB2"}, // lift
}};
// clang-format on

/// The backdrop of a stage 0 to 7; any other value reads as stage 0, so a bad save value never
/// indexes outside.
[[nodiscard]] constexpr const DecoradoEscenario& decorado_de(int escenario) {
    return decorados_escenario[(escenario >= 0 && escenario < 8) ? escenario : 0];
}

/// Sets the three layers on its creation; no other behaviour.
class draw_decorados : public Object {
    TB_KIND(draw_decorados, Object, 4020)
  public:
    void on_create() override;
    void on_draw(tb::Canvas&) override {}
};

} // namespace game
