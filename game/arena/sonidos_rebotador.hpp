#pragma once
// The impact sounds of the props: a fixed table of fifteen looks, each naming a set of sounds
// of which one is played at random. A look not in the table plays nothing.
#include <array>
#include <span>
#include <string_view>

namespace game {

// clang-format off
inline constexpr std::array<std::string_view, 1> sonidos_balon{{"sfx_ball_kick"}};
inline constexpr std::array<std::string_view, 1> sonidos_cubo{{"sfx_golpear_metal_cubo"}};
inline constexpr std::array<std::string_view, 4> sonidos_choque{{"sfx_bump1", "sfx_bump2", "sfx_bump3", "sfx_bump4"}};
inline constexpr std::array<std::string_view, 5> sonidos_blandos{{"sfx_golpe_blando1", "sfx_golpe_blando2", "sfx_golpe_blando3", "sfx_golpe_blando4", "sfx_golpe_blando5"}};
inline constexpr std::array<std::string_view, 3> sonidos_cristal{{"sfx_golpe_cristal1", "sfx_golpe_cristal2", "sfx_golpe_cristal3"}};
inline constexpr std::array<std::string_view, 3> sonidos_gema{{"sfx_golpe_gema1", "sfx_golpe_gema2", "sfx_golpe_gema3"}};
inline constexpr std::array<std::string_view, 3> sonidos_maleta{{"sfx_golpe_maleta1", "sfx_golpe_maleta2", "sfx_golpe_maleta3"}};
inline constexpr std::array<std::string_view, 3> sonidos_naranja{{"sfx_golpe_naranja1", "sfx_golpe_naranja2", "sfx_golpe_naranja3"}};
inline constexpr std::array<std::string_view, 3> sonidos_limon{{"sfx_golpe_limon1", "sfx_golpe_limon2", "sfx_golpe_limon3"}};
inline constexpr std::array<std::string_view, 3> sonidos_queso{{"sfx_golpe_queso1", "sfx_golpe_queso2", "sfx_golpe_queso3"}};

struct SonidosDeAspecto {
    std::string_view aspecto;
    std::span<const std::string_view> sonidos;
};
inline constexpr std::array<SonidosDeAspecto, 15> sonidos_por_aspecto{{
    {"spr_objeto_rebotador",       sonidos_balon},
    {"spr_cubo_de_agua",           sonidos_cubo},
    {"spr_vasoZumoRebotadorBoss8", sonidos_choque},
    {"spr_gallina_deco",           sonidos_blandos},
    {"spr_rata_deco",              sonidos_blandos},
    {"spr_mierda_deco",            sonidos_blandos},
    {"spr_bombilla_lluvia_deco",     sonidos_cristal},
    {"spr_bombilla_lluvia_deco_off", sonidos_cristal},
    {"spr_smartphone_deco3_big",     sonidos_cristal},
    {"spr_diamante_deco",          sonidos_gema},
    {"spr_rubi_deco",              sonidos_gema},
    {"spr_maleta_avion_deco",      sonidos_maleta},
    {"spr_orange_ascensor_deco",   sonidos_naranja},
    {"spr_lemon_ascensor_deco",    sonidos_limon},
    {"spr_queso_deco",             sonidos_queso},
}};
// clang-format on

/// The sound set of a look by its picture's name; empty for a look without one.
[[nodiscard]] constexpr std::span<const std::string_view> sonidos_de(std::string_view aspecto) {
    for (const SonidosDeAspecto& s : sonidos_por_aspecto)
        if (s.aspecto == aspecto) return s.sonidos;
    return {};
}

} // namespace game
