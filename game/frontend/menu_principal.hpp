#pragma once
// The main menu `rm_menu`, run by `menuscreenCTRL`: three pages (main, battles, time trials)
// that slide sideways, and the routing of every mode. The routing is a table of data
// (`rutas_menu`) read by one function, so the screen and its tests walk the same rows.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "game/shell/game.hpp"

namespace game {

inline constexpr const char* rm_menu = "rm_menu";

/// Destinations of the menu (`next_menu`).
inline constexpr int destino_campana = 0, destino_offline = 1, destino_cpu = 2, destino_online = 3,
                     destino_practicar = 4, destino_retos = 5, destino_titulo = 6;

/// Which rows of a destination apply.
enum class CondicionRuta { siempre, sin_personaje, con_personaje, desconectado, conectado };

/// One row of the routing table.
struct RutaMenu {
    int destino;
    const char* modo; // the mode string set, nullptr: left as it was
    CondicionRuta condicion;
    const char* sala; // the room gone to, nullptr: the menu stays
    int dialogo;      // the dialog opened instead (its object number), -1: none
    bool quitar_banner;
    bool guardar_fondo; // the background offset is stored
};

// clang-format off
inline constexpr std::array<RutaMenu, 10> rutas_menu{{
    {destino_campana,   "Aventura",           CondicionRuta::sin_personaje, "rm_character_list", -1, true,  true},
    {destino_campana,   "Aventura",           CondicionRuta::con_personaje, "rm_menu_aventura",  -1, false, false},
    {destino_offline,   "2J-Combate-Offline", CondicionRuta::siempre,       "rm_character_list", -1, true,  true},
    {destino_cpu,       "2J-Combate-CPU",     CondicionRuta::siempre,       "rm_character_list", -1, true,  true},
    {destino_online,    "2J-Combate-Online",  CondicionRuta::siempre,       "rm_character_list", -1, true,  true},
    {destino_practicar, "1J-Contrareloj",     CondicionRuta::desconectado,  nullptr, 239, false, true},  // alert_mas_para_usuarios_reg
    {destino_practicar, "1J-Contrareloj",     CondicionRuta::conectado,     "rm_character_list", -1, true,  true},
    {destino_retos,     nullptr,              CondicionRuta::desconectado,  nullptr, 238, false, false}, // alert_solo_para_usuarios_reg
    {destino_retos,     nullptr,              CondicionRuta::conectado,     "rm_lista_retos",    -1, true,  false},
    {destino_titulo,    nullptr,              CondicionRuta::siempre,       "rm_titlescreen",    -1, true,  true},
}};
// clang-format on

/// The row for a destination, given whether a campaign character exists and whether an
/// account is logged in; none for a destination outside 0-6.
[[nodiscard]] std::optional<RutaMenu> ruta_menu(int destino, bool hay_personaje, bool conectado);

/// Whether `aventura_personaje_elegido` names a character folder that exists under Players.
[[nodiscard]] bool hay_personaje_campana(const Game& g);

class menuscreenCTRL : public Object {
    TB_KIND(menuscreenCTRL, Object, 5001)
  public:
    static constexpr int ev_back = 15, ev_fin_fade = 10, timer_ranking = 7;
    /// Music, room set-up, background, pick state cleared, fade-in; on Android the banner.
    void on_create() override;
    /// The page slide.
    void on_step() override;
    /// Page and buttons, the cover fade, the header; from the title the cover again.
    void on_draw(tb::Canvas& c) override;
    /// 15 Back; 10 the routing of `next_menu`.
    void on_user_event(int n) override;
    /// 7 leaves for the ranking.
    void on_alarm(int i) override;
    void hash_state(tb::StateHasher& h) const override;

    std::string header_title;
    int trans_flag = 6;
    double trans_alpha = 1;
    double trans_x = 0;
    int trans_menu = 0;
    int next_menu = 0;
    int come_from = 0;

  private:
    void dibujar_pagina(tb::Canvas& c);
    tb::SpriteId iconos_ = tb::no_sprite, nplayers_ = tb::no_sprite;
};

} // namespace game
