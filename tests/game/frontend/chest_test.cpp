// Coins and the daily chest: the date rule, the prize given whole at the tap and saved with the
// date, the tap square, the interstitial, the coins' timing and the one coin per result screen.
#include <fstream>

#include "game/frontend/monedas.hpp"
#include "game/shell/adverts.hpp"
#include "game/shell/save_file.hpp"
#include "tests/game/frontend/frontend_fixture.hpp"

namespace {

using game::ctrl_menu_cofresito;

class Chest : public fe::FrontendTest {
  protected:
    // The clock is set before any room is entered, so no test depends on the real date. As a
    // number this day is 20261205.
    explicit Chest(tbtest::GameOptions o = {}) : FrontendTest(o) { hoy(2026, 12, 5); }
    void hoy(int y, int m, int d) { h.clock.now = {y, m, d, 12, 0, 0}; }
    ctrl_menu_cofresito& cofre() { return *h.world().first<ctrl_menu_cofresito>(); }
    [[nodiscard]] double cx() const { return h.world().room_width / 2.0; }
    // Offsets are measured from the middle of the room, whose height is 603.
    void tocar(double dx = 0, double dy = 0) { click(cx() + dx, 603 / 2.0 + dy); }
    /// Line n (1-based) of the save file.
    [[nodiscard]] std::string linea(int n) const {
        std::ifstream f(h.save_path());
        std::string l;
        for (int i = 0; i < n && std::getline(f, l); ++i) {
        }
        return l;
    }
};

// A full date must match exactly. A small stored number is compared with the day of the month
// alone, so 5 counts as opened on 20270105 and not on 20270106, while -1 and 0 never match.
TEST(ChestDate, OpenedTodayByTheFullDateOrAnOlderDayOfTheMonth) {
    struct Caso {
        const char* nombre;
        int guardada;
        int hoy;
        bool abierto;
    };
    const Caso casos[] = {
        {"never", -1, 20261205, false},
        {"a short file's 0", 0, 20261205, false},
        {"the same day", 20261205, 20261205, true},
        {"the next day", 20261205, 20261206, false},
        {"the same day of the next month", 20261205, 20270105, false},
        {"an older save's day, the same day", 5, 20270105, true},
        {"an older save's day, another day", 5, 20270106, false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(game::cofre_abierto_hoy(c.guardada, c.hoy), c.abierto) << c.nombre;
}

TEST_F(Chest, TheTapGivesTheWholePrizeAndSavesItWithTheDate) {
    // Even the smallest prize passes the cap: 995 + 10 = 1005, so 999 is expected whichever prize
    // is drawn.
    h.global().dinero = 995;
    entrar("rm_menu_cofre");
    step();
    ASSERT_EQ(cofre().abierto, 0);
    tocar();
    const int premio = cofre().premio;
    EXPECT_TRUE(premio == 10 || premio == 15 || premio == 20);
    EXPECT_EQ(cofre().abierto, 1);
    EXPECT_EQ(h.global().dinero, 999); // capped, never 1000
    // The file is read right after the tap, before any coin has come out. The checks rely on line
    // positions, so a line added to the save above these moves both.
    EXPECT_EQ(linea(237), "999");
    EXPECT_EQ(linea(241), "20261205");
    EXPECT_EQ(h.world().count<game::moneda_sale_cofre>(), 0); // the coins only show, later

    int vistas = 0;
    ASSERT_TRUE(h.run_until(400, [&] {
        vistas = std::max(vistas, cofre().npremio);
        return h.world().any<game::sumador_monedas_menus_indef>();
    }));
    EXPECT_EQ(vistas, premio);
    // The counter shows the whole prize although the cap let the balance rise by only 4.
    EXPECT_EQ(h.world().first<game::sumador_monedas_menus_indef>()->premio, premio);
    EXPECT_EQ(h.global().dinero, 999);
    EXPECT_EQ(cofre().animado, 2);

    // Back on the same day: opened. On the same day of the next month: closed again.
    entrar("rm_menu_cofre");
    step();
    EXPECT_EQ(cofre().abierto, 1);
    // The day of the month is 5 again, so a comparison by day alone would wrongly keep the chest
    // open.
    hoy(2027, 1, 5);
    entrar("rm_menu_cofre");
    step();
    EXPECT_EQ(cofre().abierto, 0);
}

TEST_F(Chest, LeavingMidPrizeKeepsEveryCoin) {
    entrar("rm_menu_cofre");
    step();
    tocar();
    const int premio = cofre().premio;
    // Coins leave at frames 10, 26, 42 and 58 after the tap. Frame 59 is past the fourth and well
    // before the fifth at 74.
    step(10 + 16 * 3 + 1); // four coins out
    EXPECT_EQ(cofre().npremio, 4);
    key(tb::vk_escape, true);
    step();
    key(tb::vk_escape, false);
    ASSERT_TRUE(h.run_until(12, [&] { return room() == "rm_menu"; }));
    EXPECT_EQ(h.global().dinero, premio);
}

TEST_F(Chest, CoinsComeOutOnTimeAndTheLabelFollows) {
    entrar("rm_menu_cofre");
    step();
    tocar();
    const auto tap = h.frame();
    // The prize was drawn and paid at the tap, so changing it now affects only how many coins come
    // out.
    cofre().premio = 20; // the timing of the largest prize
    std::vector<std::uint64_t> salidas;
    int antes = 0;
    ASSERT_TRUE(h.run_until(400, [&] {
        if (cofre().npremio != antes) {
            antes = cofre().npremio;
            salidas.push_back(h.frame() - tap);
        }
        return h.world().any<game::sumador_monedas_menus_indef>();
    }));
    ASSERT_EQ(salidas.size(), 20U);
    EXPECT_EQ(salidas.front(), 10U);
    // The twentieth coin comes at 10 + 19 * 16 = 314, and the counter follows 26 frames later.
    EXPECT_EQ(salidas.back(), 314U);
    EXPECT_EQ(h.frame() - tap, 340U);
}

TEST_F(Chest, OnlyAStrictTapInsideTheSquareOnAClosedChestOpensIt) {
    entrar("rm_menu_cofre");
    step();
    // The edge itself, 160 px from the centre, is outside. The tap at (159, -159) lies about 225
    // px away, which only a square of that half-width accepts.
    tocar(160, 0);
    tocar(0, -160);
    tocar(-160, 0);
    EXPECT_EQ(cofre().abierto, 0);
    tocar(159, -159);
    ASSERT_EQ(cofre().abierto, 1);
    const int dinero = h.global().dinero;
    tocar();
    EXPECT_EQ(h.global().dinero, dinero); // an open chest takes no tap
}

class ChestAndroid : public Chest {
  protected:
    ChestAndroid() : Chest(android()) {}
    static tbtest::GameOptions android() {
        tbtest::GameOptions o;
        o.platform = tb::io::Platform::Android;
        return o;
    }
};

TEST_F(ChestAndroid, NoTapWhileTheInterstitialIsUp) {
    entrar("rm_menu_cofre");
    step();
    tocar();
    EXPECT_EQ(cofre().abierto, 0);
    // The first tap was ignored, not queued, so a new one is needed after the interstitial has
    // gone.
    ASSERT_TRUE(h.run_until(250, [&] { return !h.world().any<game::publicidad_intersticial>(); }));
    tocar();
    EXPECT_EQ(cofre().abierto, 1);
}

TEST_F(Chest, AResultScreenGivesOneCoinAndKeepsItsPlusOne) {
    h.global().dinero = 7;
    entrar("rm_menu");
    // Three calls in one visit must leave one counter and one coin, 7 + 1 = 8. Entering the room
    // again allows a new call, which the cap then holds at 999.
    for (int i = 0; i < 3; ++i) {
        h.game->hooks.sumador_monedas_menus(h.world());
        step(20);
    }
    EXPECT_EQ(h.global().dinero, 8);
    EXPECT_EQ(h.world().count<game::sumador_monedas_menus>(), 1);
    h.global().dinero = 999;
    entrar("rm_menu");
    h.game->hooks.sumador_monedas_menus(h.world());
    EXPECT_EQ(h.global().dinero, 999);
}

TEST_F(Chest, TheMenuIconFadesToBlackAndOpensTheChest) {
    entrar("rm_menu");
    step(12);
    // The icon's centre is 48 px inside an 8 px right margin, at y = 475.
    click(h.world().room_width - 8 - 48, 603 - 128);
    const auto pulsado = h.frame();
    ASSERT_TRUE(h.run_until(20, [&] { return room() == "rm_menu_cofre"; }));
    EXPECT_EQ(h.frame() - pulsado, 10U);
}

} // namespace
