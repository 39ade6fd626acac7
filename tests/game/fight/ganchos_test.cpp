// The routines the match plugs into the game for other screens: the challenge result makes the
// end of match's confetti and loser's veil by name.
#include <gtest/gtest.h>

#include "game/fight/fin_del_juego.hpp"
#include "game/fight/match_rooms.hpp"
#include "tests/support/game_harness.hpp"

namespace {

TEST(MatchHooks, OtherScreensMakeTheEndOfMatchCelebrationByName) {
    tbtest::GameHarness h;
    game::register_match_rooms(*h.game);
    auto& hooks = h.game->hooks.objetos_por_nombre;
    ASSERT_TRUE(hooks.contains("confeti") && hooks.contains("tristeza_perdedor"));
    const tb::Handle c = hooks.find("confeti")->second(h.world(), 100, -80);
    const tb::Handle t = hooks.find("tristeza_perdedor")->second(h.world(), 0, 0);
    EXPECT_NE(h.world().get<game::confeti>(c), nullptr);
    EXPECT_NE(h.world().get<game::tristeza_perdedor>(t), nullptr);
}

} // namespace
