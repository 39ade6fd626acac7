// Touch steering on Android: the relative drag, the gain and its floor, the lift cap, the
// halves of a battle on one device with their slot order, the LAN client's intention, the
// confused figure, and the respawn key a ghost's finger lift presses.
#include <gtest/gtest.h>

#include "game/fight/tactil.hpp"
#include "tests/game/fight/match_fixture.hpp"

namespace {

using tbtest::Partida;

tbtest::GameOptions android() {
    tbtest::GameOptions o;
    o.platform = tb::io::Platform::Android;
    return o;
}

// A match on Android after Go; `toque` scripts touch lines relative to the next frame.
struct Tactil {
    explicit Tactil(const char* modo, double ganancia = 2)
        : p(
              modo, [ganancia](game::Global& g) { g.sensibilidad_dedo_tactil = ganancia; },
              android()) {
        p.hasta_go();
    }
    /// Runs script lines ("+1 touch 0 down 800 300") then steps as far as the last of them.
    void toques(std::initializer_list<std::pair<int, std::string>> lineas) {
        const auto f = p.h.frame();
        std::string s;
        int ultimo = 0;
        for (const auto& [d, l] : lineas) {
            s += std::to_string(f + d) + " " + l + "\n";
            ultimo = std::max(ultimo, d);
        }
        p.h.script(s);
        p.h.step(ultimo);
    }
    /// Sets a figure's speeds and runs its touch steering again on this frame's snapshot.
    static void otra_vez(tb::Instance& o, double h, double v) {
        o.hspeed = h;
        o.vspeed = v;
        game::mover_raton(static_cast<game::Object&>(o));
    }
    Partida p;
};

TEST(Touch, ADragOfOnePixelAtGainTwoGivesSpeedTwoAndAStillFingerChangesNothing) {
    Tactil t("2J-Combate-CPU");
    t.toques({{1, "touch 0 down 800 300"}, {2, "touch 0 move 801 300"}});
    game::player1& p1 = *t.p.p1();
    EXPECT_DOUBLE_EQ(p1.hspeed, 2) << "one view pixel to the right";
    EXPECT_EQ(t.p.ctrl().recordar_ctrls_P1, 1);
    Tactil::otra_vez(p1, 5, -3); // the anchor already follows the finger
    EXPECT_EQ(p1.hspeed, 5);
    EXPECT_EQ(p1.vspeed, -3);
}

TEST(Touch, AnyMovementGivesAtLeastHalfAPixelAFrame) {
    Tactil t("2J-Combate-CPU", 0);
    t.toques({{1, "touch 0 down 800 300"}, {2, "touch 0 move 800 303"}});
    EXPECT_DOUBLE_EQ(t.p.p1()->vspeed, 0.5) << "downward at gain 0";
}

TEST(Touch, ALiftCapsTheSpeedAtSixteenOnlyAboveIt) {
    Tactil t("2J-Combate-CPU");
    t.toques({{1, "touch 0 down 800 300"}, {2, "touch 0 up"}});
    game::player1& p1 = *t.p.p1();
    EXPECT_EQ(p1.first_time_pressed, 0);
    Tactil::otra_vez(p1, 12, 16);
    EXPECT_NEAR(p1.speed(), 16, 1e-9);
    EXPECT_NEAR(p1.hspeed / p1.vspeed, 12.0 / 16, 1e-9) << "same direction";
    Tactil::otra_vez(p1, 6, 8);
    EXPECT_EQ(p1.hspeed, 6);
    EXPECT_EQ(p1.vspeed, 8);
}

TEST(Touch, ThisSideOfTheDisplayOnlyAndSlotZeroFirst) {
    Tactil t("2J-Combate-Offline");
    // Two fingers on the right half: only slot 0 steers player 1; player 2 sees neither.
    t.toques({{1, "touch 0 down 800 300"}, {1, "touch 1 down 900 300"}});
    game::player1& p1 = *t.p.p1();
    game::player2& p2 = *t.p.p2();
    t.toques({{1, "touch 1 move 950 350"}});
    Tactil::otra_vez(p1, 5, 5);
    EXPECT_EQ(p1.hspeed, 5) << "slot 1 does not steer a side that slot 0 steers";
    Tactil::otra_vez(p2, 5, 5);
    EXPECT_EQ(p2.hspeed, 5);
    // Slot 0 lifted on the right: player 1 does not look at slot 1 this frame.
    t.toques({{1, "touch 0 up"}, {1, "touch 1 move 990 390"}});
    EXPECT_EQ(p1.first_time_pressed, 0);
    Tactil::otra_vez(p1, 5, 5);
    EXPECT_EQ(p1.hspeed, 5);
}

TEST(Touch, TheMiddleColumnSteersNeitherSideAndTheLeftHalfSteersPlayerTwo) {
    Tactil t("2J-Combate-Offline");
    const double medio = t.p.g().game_width / 2.0;
    const std::string x = std::to_string(static_cast<int>(medio));
    t.toques({{1, "touch 0 down " + x + " 300"}, {2, "touch 0 move " + x + " 340"}});
    EXPECT_EQ(t.p.p1()->first_time_pressed, 0);
    EXPECT_EQ(t.p.p2()->first_time_pressed, 0);
    t.toques({{1, "touch 0 up"}, {2, "touch 0 down 100 300"}, {3, "touch 0 move 100 310"}});
    EXPECT_DOUBLE_EQ(t.p.p2()->vspeed, 20);
    EXPECT_EQ(t.p.ctrl().recordar_ctrls_P2, 1);
}

TEST(Touch, TheLanClientSetsOnlyTheIntentionAndAConfusedFigureIgnoresTheFinger) {
    Tactil t("2J-Combate-Offline");
    t.toques({{1, "touch 0 down 100 300"}, {2, "touch 0 move 100 310"}});
    game::player2& p2 = *t.p.p2();
    t.p.g().modo_juego_nombre = "2J-Combate-Online"; // read at each call
    t.p.g().servidor_cliente_online = 1;
    t.toques({{1, "touch 0 move 110 310"}});
    EXPECT_DOUBLE_EQ(p2.intencion_spd, 20);
    EXPECT_DOUBLE_EQ(p2.intencion_dir, 0);
    t.p.g().modo_juego_nombre = "2J-Combate-CPU";
    t.p.g().servidor_cliente_online = 0;
    game::player1& p1 = *t.p.p1();
    p1.dar_confusion(); // for 600 frames
    t.toques({{1, "touch 0 down 800 300"}, {2, "touch 0 move 850 300"}});
    EXPECT_EQ(p1.first_time_pressed, 0) << "not even anchored";
}

TEST(Touch, AGhostsFingerLiftPressesItsRespawnKeyAndARedGhostClearsIt) {
    Tactil t("2J-Combate-CPU");
    auto* f = t.p.w().spawn<game::player1_regreso>(536, 300);
    const tb::Handle h = f->id();
    t.toques({{1, "touch 0 down 800 300"}, {3, "touch 0 up"}});
    EXPECT_TRUE(t.p.w().exists(h)) << "the press shows in the next frame";
    t.p.h.step();
    EXPECT_FALSE(t.p.w().exists(h)) << "revived by the lift";
    EXPECT_EQ(t.p.ctrl().recordar_ctrls_P1R, 1);

    auto* rojo = t.p.w().spawn<game::player1_regreso>(-100, 300); // inside the wall
    const tb::Handle hr = rojo->id();
    t.toques({{1, "touch 0 down 800 300"}, {2, "touch 0 up"}});
    t.p.h.step(); // the blocked ghost marks Enter released
    rojo->x = 300;
    t.p.h.step(2);
    EXPECT_TRUE(t.p.w().exists(hr)) << "the lift on red does not linger";
    EXPECT_FALSE(t.p.w().input().keyboard_check(tb::vk_enter));
}

TEST(Touch, NothingOnTheDesktop) {
    Partida p("2J-Combate-CPU");
    p.hasta_go();
    p.h.script(std::to_string(p.h.frame() + 1) + " touch 0 down 800 300\n" +
               std::to_string(p.h.frame() + 2) + " touch 0 move 900 300\n");
    p.h.step(2);
    EXPECT_EQ(p.p1()->first_time_pressed, 0);
}

} // namespace
