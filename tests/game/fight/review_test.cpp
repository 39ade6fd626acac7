// The fight review room and the way into a match that it shares with the headless runner.
#include <gtest/gtest.h>

#include "tests/game/fight/match_fixture.hpp"

namespace {

TEST(FightReview, PicksAModeAndEntersThePlayRoom) {
    tbtest::GameHarness h;
    game::register_match_rooms(*h.game);
    h.world().enter_room(h.world().room_id("rm_fight_review"));
    // Press and release fall on successive frames. One Down and then Enter must land on
    // 2J-Combate-CPU, so reordering the modes offered in the room can break this script.
    h.script("2 key down Down\n3 key up Down\n4 key down Enter\n5 key up Enter\n");
    ASSERT_TRUE(h.run_until(10, [&] { return h.room() == "rm_play"; }));
    EXPECT_EQ(h.global().modo_juego_nombre, "2J-Combate-CPU");
    ASSERT_NE(h.world().first<game::CTRL_nivel>(), nullptr);
    EXPECT_EQ(h.world().first<game::player2>()->controlable, 0) << "the CPU steers player 2";
}

TEST(FightReview, PreparingAMatchSetsTheModeTheLevelAndRefusesUnknownModes) {
    tbtest::GameHarness h;
    std::string pedido;
    // The hook is replaced by a recorder: pedido holds the last level id asked for.
    h.game->get_nivel = [&](game::Game&, std::string_view id) { pedido = std::string(id); };
    EXPECT_TRUE(game::preparar_partida(*h.game, "Aventura", "3-5"));
    EXPECT_EQ(pedido, "3-5");
    // From "3-5" the part is kept 1-based as 3, while the level becomes index 4 and the skin index
    // 2.
    EXPECT_EQ(h.global().aventura_mundo_elegido, 3);
    EXPECT_EQ(h.global().aventura_nivel_elegido, 4);
    EXPECT_EQ(h.global().escenario_skin, 2);
    EXPECT_TRUE(game::preparar_partida(*h.game, "2J-Combate-Offline", ""));
    EXPECT_EQ(pedido, "X_X") << "a battle clears the level record as the stage select does";
    // A room name is not a mode, and the refusal has to leave the mode of the previous call in
    // place.
    EXPECT_FALSE(game::preparar_partida(*h.game, "rm_menu", ""));
    EXPECT_EQ(h.global().modo_juego_nombre, "2J-Combate-Offline");
}

} // namespace
