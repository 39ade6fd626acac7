#pragma once
// The campaign level menu `rm_menu_aventura2`, run by `ctrl_menu_aventura2`: the chosen part's
// eight levels as a grid of cards, 4 across and 2 down, with locks, crowns and the level's
// picture. A tap on an open card loads the level's record and asks whether to start it.
#include <array>
#include <string>

#include "game/characters/monigote.hpp"
#include "game/shell/game.hpp"

namespace game {

/// The levels (indices 0-7) that must all be passed before level i opens, as a bit mask: three
/// levels in any order, the duel, three levels in any order, the boss.
// clang-format off
inline constexpr std::array<unsigned, 8> requisitos_nivel{{
    0b0000'0000, 0b0000'0000, 0b0000'0000, // 1, 2, 3: never locked
    0b0000'0111,                           // 4 (the duel): 1, 2 and 3
    0b0000'1000, 0b0000'1000, 0b0000'1000, // 5, 6, 7: 4
    0b0111'0000,                           // 8 (the boss): 5, 6 and 7
}};
// clang-format on

/// 1 when level i (0-7) of part `aventura_mundo_elegido` is locked, else 0. A part or level
/// outside the campaign reads as locked.
[[nodiscard]] int get_candado(const Global& g, int i);

/// The level id of level index i of part p: "3-5".
[[nodiscard]] std::string id_nivel(int parte, int i);

class ctrl_menu_aventura2 : public Object {
    TB_KIND(ctrl_menu_aventura2, Object, 5202)
  public:
    static constexpr int ev_back = 15, ev_fin_fade = 10;
    static constexpr double decay = 18;
    static constexpr double carta_ancho = 200, carta_alto = 224;
    /// Clears the bonus lives; music, room set-up, background, fade-in. No banner here.
    void on_create() override;
    /// The cards (taps in any transition state), crowns, pictures, locks; the cover fade, the
    /// header; a tapped card's question opens after the frame's drawing.
    void on_draw(tb::Canvas& c) override;
    /// 15 Back in any state; 10 back to the part menu.
    void on_user_event(int n) override;
    void hash_state(tb::StateHasher& h) const override;

    /// The grid's horizontal offset, centring it at the view width `w`.
    [[nodiscard]] static double decax_de(double w);
    /// Top-left corner of card i.
    [[nodiscard]] double carta_x(int i) const { return decax + 20 + 220 * (i % 4); }
    [[nodiscard]] static double carta_y(int i) { return 80 + decay + 240 * (i / 4); }

    int crear = 0;
    double decax = 0;
    std::string header_title;
    int trans_flag = 6;
    double trans_alpha = 1;
    int next_menu = 0;
    monigote figura;                      // the figure fields the cards' pictures draw with
    std::array<std::string, 8> ids;       // the cards' level ids, "3-5"
    std::array<std::string, 8> etiquetas; // the cards' labels, "Level 3-5"

  private:
    void tocar(int i);
    tb::SpriteId corona_ = tb::no_sprite, candado_ = tb::no_sprite;
};

} // namespace game
