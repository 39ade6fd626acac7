#pragma once
// The match's rooms: `rm_play` (1072 x 603) with the level controller and the fade from
// black, and in test builds `rm_fight_review`, which starts any battle or campaign level.
#include <string_view>

#include "game/shell/game.hpp"

namespace game {

inline constexpr int rm_play_ancho = 1072, rm_play_alto = 603;

/// Registers `rm_play` (and `rm_fight_review` in test builds), stand-ins for the rooms the end
/// of a match leads to, and plugs in the level table as `Game::get_nivel`. A room already
/// registered under a name stays.
void register_match_rooms(Game& game);

/// Whether a text is one of the six mode strings.
[[nodiscard]] bool es_modo_de_juego(std::string_view modo);

/// What the way into a match leaves behind for `rm_play`: the mode, the first two character
/// folders as the picks (writing the four default characters first when there are none), the
/// campaign part and level of a level id ("3-5"), and the level record from `get_nivel`.
/// False, and nothing changed, for a mode that is not one of the six.
bool preparar_partida(Game& game, std::string_view modo, std::string_view nivel);

#ifdef TUMBOLT_TEST_BUILD
/// The fight review (test builds): pick a mode, or the campaign and a level id, and play it.
/// Up and Down choose the row, Left and Right the campaign level, Enter or a click starts.
class fight_review : public Object {
    TB_KIND(fight_review, Object, 3900)
  public:
    void on_create() override;
    void on_step() override;
    void on_draw(tb::Canvas& c) override;
    void on_user_event(int n) override;
    int fila = 0;  // the chosen row
    int nivel = 0; // the campaign level, 0 to 63 ("1-1" to "8-8")

  private:
    void empezar(int row);
};
#endif

} // namespace game
