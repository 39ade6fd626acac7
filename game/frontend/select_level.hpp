#pragma once
// The stage select `rm_select_level`, run by `select_level`: eight stage buttons (the last
// three locked until their campaign part is bought), a preview of the chosen stage and Start,
// which sets the match music and goes on to the stage's cut-scene.
#include <array>
#include <string>

#include "game/shell/game.hpp"
#include "game/shell/text_ids.hpp"

namespace game {

inline constexpr const char* rm_select_level = "rm_select_level";
inline constexpr const char* rm_multijugador_online_espera = "rm_multijugador_online_espera";
inline constexpr const char* rm_multijugador_online_espera3 = "rm_multijugador_online_espera3";

/// One stage: its button label and the campaign part slot that must be bought (-1: none).
struct EtapaSelect {
    int texto;
    int parte_comprada;
};
// clang-format off
inline constexpr std::array<EtapaSelect, 8> etapas_select{{
    {txt::stage_farm,       -1},
    {txt::stage_bathroom,   -1},
    {txt::stage_brainstorm, -1},
    {txt::stage_restaurant, -1},
    {txt::stage_phone_shop, -1},
    {txt::stage_mine,        5},
    {txt::stage_plane,       6},
    {txt::stage_elevator,    7},
}};
// clang-format on

/// Whether this is a LAN battle, where the host chooses, the client follows, Start goes to the
/// final handshake and Back closes the link.
[[nodiscard]] bool en_lan(const Global& g);
/// Whether stage `k` (0-7) may be chosen now.
[[nodiscard]] bool etapa_abierta(const Global& g, int k);

class select_level : public Object {
    TB_KIND(select_level, Object, 5310)
  public:
    static constexpr int ev_back = 15, ev_fin_fade = 10;
    static constexpr int destino_atras = 0, destino_empezar = 1;
    /// The level record cleared, the menu music, room set-up, background, stage 0, fade-in.
    void on_create() override;
    /// Preview, stage buttons, Start, the cover fade, the header.
    void on_draw(tb::Canvas& c) override;
    /// 15 Back; 10 leaves for the chosen destination.
    void on_user_event(int n) override;
    void hash_state(tb::StateHasher& h) const override;

    std::string header_title;
    int trans_flag = 6;
    double trans_alpha = 1;
    int next_menu = 0;

    /// Layout: the centre of stage button k, of the preview and of Start, for a room `w` wide.
    [[nodiscard]] static double boton_x(double w) { return w / 2 - 200; }
    [[nodiscard]] static double boton_y(int k) { return 122 + 62.0 * k; }
    [[nodiscard]] static double vista_x(double w) { return w / 2 + 215; }
    static constexpr double vista_y = 280, empezar_y = 470;

  private:
    tb::SpriteId miniaturas_ = tb::no_sprite, candado_ = tb::no_sprite;
};

} // namespace game
