// Bosses 1-8 played from the level's start to the win by the boss pilot, on input alone: the
// test moves no object and sets no field once the fight runs. Player 1 starts with spare
// lives, since these fights prove the puzzles, not the dodging.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "tests/game/fight/match_fixture.hpp"
#include "tests/support/boss_pilot.hpp"
#include "tests/support/replay.hpp"

namespace {

struct Pelea {
    int jefe;
    int presupuesto; // frames
};

class PeleaBoss : public ::testing::TestWithParam<Pelea> {};

TEST_P(PeleaBoss, PilotWinsTheFight) {
    const Pelea pelea = GetParam();
    tbtest::Partida p("Aventura", [&](game::Global& g) {
        g.aventura_boss = pelea.jefe;
        g.aventura_vidasP1 = 99;
        g.aventura_vidasP2 = 2;
        g.escenario_skin = pelea.jefe - 1;
        g.aventura_mundo_elegido = pelea.jefe;
        g.aventura_nivel_elegido = 7;
    });
    p.h.world().rng().reseed(1234);
    tbtest::PilotoBoss piloto(p.h);
    int f = 0;
    for (; f < pelea.presupuesto && !p.w().any<game::fin_del_juego>(); ++f)
        piloto.paso();
    if (const char* v = std::getenv("TUMBOLT_RECORD_REPLAYS");
        v && std::string_view(v) == "1" && pelea.jefe == 2) {
        // Boss 2's fight, the shortest, is kept as a replay; its trail is recorded by the
        // replay test.
        tbtest::ReplayFile r;
        r.comments = {
            "# Boss 2's fight played by the boss pilot from the level's start to the win."};
        r.scene = "Aventura-2-8";
        r.seed = 1234;
        r.frames = f + 60;
        r.input = piloto.guion;
        std::ofstream(std::filesystem::path(TUMBOLT_SOURCE_DIR) / "tests" / "replays" /
                          "jefe2.partida",
                      std::ios::binary)
            << r.format();
    }
    ASSERT_TRUE(p.w().any<game::fin_del_juego>())
        << "boss " << pelea.jefe << " still has " << p.ctrl().vidas2 + 1 << " hits left";
    p.h.step(2);
    EXPECT_LT(p.ctrl().vidas2, 0);
    EXPECT_GE(p.ctrl().vidas1, 0);
    EXPECT_EQ(p.w().first<game::fin_del_juego>()->aventura_win, 1);
    EXPECT_EQ(p.g().aventura_nivel_superado[static_cast<std::size_t>(pelea.jefe - 1)][7], 1);
    EXPECT_EQ(p.g().contador_muertes, 10);
    if (pelea.jefe == 8) {
        // The last boss beaten: the end screen's Exit leads on to the ending.
        auto& fin = *p.w().first<game::fin_del_juego>();
        ASSERT_TRUE(p.h.run_until(300, [&] { return fin.avanzar == 2; }));
        p.h.step();
        p.h.click(536, 500);
        EXPECT_EQ(p.h.room(), "rm_final_del_juego");
    }
}

INSTANTIATE_TEST_SUITE_P(Jefes, PeleaBoss,
                         ::testing::Values(Pelea{1, 30000}, Pelea{2, 30000}, Pelea{3, 60000},
                                           Pelea{4, 70000}, Pelea{5, 40000}, Pelea{6, 60000},
                                           Pelea{7, 60000}, Pelea{8, 120000}));

} // namespace
