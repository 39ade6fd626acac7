// The control hints: the pictures over each figure until its side has used that control, the
// touch halves of a battle on one Android device, and the touch tutorial's closing rules.
#include <gtest/gtest.h>

#include "engine/core/maths.hpp"
#include "game/fight/recordatorios.hpp"
#include "tests/game/fight/match_fixture.hpp"

namespace {

using tbtest::Partida;

// Same options as the default harness except for the platform, on which the touch pictures and the
// tutorial depend.
tbtest::GameOptions android() {
    tbtest::GameOptions o;
    o.platform = tb::io::Platform::Android;
    return o;
}

// The sub-images of a sprite drawn in the next frame.
std::vector<int> dibujados(Partida& p, std::string_view sprite) {
    const tb::SpriteId s = p.h.sprites.find(sprite);
    // The canvas is cleared and exactly one frame is run, so each call also moves the match on by
    // a frame. The result keeps the drawing order, which the comparisons below rely on.
    p.h.canvas.clear();
    p.h.step();
    std::vector<int> out;
    for (const auto& i : p.h.canvas.all<tb::cmd::Image>())
        if (i.image.kind == tb::ImageRef::Kind::Sprite && i.image.id == s)
            out.push_back(i.image.subimg);
    return out;
}

TEST(ControlHints, EachPictureUntilItsSideUsedTheControlAndNoneInALanBattle) {
    Partida p("2J-Combate-Offline");
    p.hasta_go();
    EXPECT_EQ(dibujados(p, "spr_recordatorio_controles"), (std::vector<int>{0, 1}));
    // One frame of Left is enough to retire picture 0 for good, while player 2's picture stays
    // until that side acts.
    p.mantener("Left", 1, 2);
    p.h.step();
    EXPECT_EQ(dibujados(p, "spr_recordatorio_controles"), (std::vector<int>{1}));
    p.w().spawn<game::player1_regreso>(300, 300);
    p.w().spawn<game::player2_regreso>(700, 300);
    EXPECT_EQ(dibujados(p, "spr_recordatorio_controles"), (std::vector<int>{1, 2, 3}));

    Partida lan("2J-Combate-Online");
    lan.hasta_go();
    EXPECT_TRUE(dibujados(lan, "spr_recordatorio_controles").empty());
}

TEST(ControlHints, TheCpuSidesPicturesGoFromItsFirstStepAndAndroidShowsTheFinger) {
    Partida p("2J-Combate-CPU", {}, android());
    p.hasta_go();
    p.w().spawn<game::player2_regreso>(700, 300)->x = -100; // blocked: it stays a ghost
    // Only player 1's picture remains. The CPU's figure has already moved, and its ghost adds
    // none.
    EXPECT_EQ(dibujados(p, "spr_recordatorio_controles_tactil"), (std::vector<int>{0}));
    EXPECT_TRUE(dibujados(p, "spr_recordatorio_controles").empty());
}

TEST(TouchHalves, OnlyOfflineOnAndroidFadingInHoldingThenOutToTheLine) {
    for (const char* modo : {"2J-Combate-CPU", "Aventura"}) {
        Partida p(modo, {}, android());
        p.hasta_go();
        EXPECT_FALSE(p.w().any<game::recordatorio_controles_2J_tactil>()) << modo;
    }
    {
        Partida p("2J-Combate-Offline");
        p.hasta_go();
        auto* m = p.w().first<game::recordatorio_controles_2J_tactil>();
        ASSERT_NE(m, nullptr);
        p.h.step(30);
        // The object exists on the desktop too but never becomes visible: after 30 frames it is
        // still at 0, while on Android 20 frames are enough to reach 1.
        EXPECT_EQ(m->alfa, 0) << "nothing on the desktop";
    }
    Partida p("2J-Combate-Offline", {}, android());
    p.hasta_go(); // the Go frame drew it once
    auto* m = p.w().first<game::recordatorio_controles_2J_tactil>();
    ASSERT_NE(m, nullptr);
    // With the frame already drawn these make 19, one short of full. Each frame adds 0.05, so the
    // twentieth reaches 1 and subir moves from 0 to 1.
    p.h.step(18);
    EXPECT_EQ(m->subir, 0);
    p.h.step();
    EXPECT_EQ(m->alfa, 1) << "in 20 frames";
    EXPECT_EQ(m->subir, 1);
    p.h.step(280); // frame 299 of its life
    EXPECT_EQ(m->subir, 1);
    p.h.step();
    EXPECT_EQ(m->subir, 2) << "held to frame 300";
    EXPECT_EQ(m->alfa, 0.95) << "and fading already";
    // From 0.95, 17 steps of 0.05 lead to 0.1. The next frame is expected to give 0, not 0.05, so
    // the fade drops its last small step and the line takes over.
    p.h.step(17);
    EXPECT_EQ(m->alfa, 0.1);
    p.h.canvas.clear();
    p.h.step();
    EXPECT_EQ(m->alfa, 0) << "out in about 19 frames";
    const auto lineas = p.h.canvas.all<tb::cmd::Line>();
    ASSERT_EQ(lineas.size(), 7U) << "a dash every 100 px down 603";
    EXPECT_DOUBLE_EQ(lineas[0].alpha, 0.4);
    EXPECT_DOUBLE_EQ(lineas[0].width, 8);
}

// A tutorial made now, as the controller makes it in a new run.
game::sudden_movements* tutorial(Partida& p) {
    return p.w().spawn<game::sudden_movements>(0, 0);
}

// A full click in two frames. The tutorial reacts to the release, so both steps are needed before
// the result can be checked.
void soltar(Partida& p) {
    const auto f = p.h.frame();
    p.h.script(std::to_string(f + 1) + " button down left\n" + std::to_string(f + 2) +
               " button up left\n");
    p.h.step(2);
}

TEST(TouchTutorial, ClosableOnlyAfterOneWholeDemonstrationTheFirstTime) {
    Partida p("2J-Combate-Offline", {}, android());
    const int ready = p.ctrl().ready;
    auto* t = tutorial(p);
    // The handle is kept because the tutorial destroys itself when it closes; the pointer must not
    // be read after that, but the handle can still be asked about.
    const tb::Handle h = t->id();
    EXPECT_TRUE(p.w().any_suspended()) << "the countdown waits";
    soltar(p);
    EXPECT_TRUE(p.w().exists(h)) << "a release before it may close does nothing";
    ASSERT_TRUE(p.h.run_until(600, [&] { return t->salir == 1; }));
    EXPECT_EQ(p.g().second_time_sudden_movs, 1);
    EXPECT_GT(p.h.frame(), 300U) << "a whole demonstration: hand down, drag, hand up, pause";
    soltar(p);
    EXPECT_FALSE(p.w().exists(h));
    EXPECT_FALSE(p.w().any_suspended());
    EXPECT_EQ(p.ctrl().ready, ready) << "the countdown starts only now";
}

TEST(TouchTutorial, TenFramesOnceSeenAndOfferedOncePerRunEndingAtOnceOnTheDesktop) {
    Partida p(
        "2J-Combate-Offline", [](game::Global& g) { g.second_time_sudden_movs = 1; }, android());
    auto* t = tutorial(p);
    p.h.step(9);
    EXPECT_EQ(t->salir, 0);
    p.h.step();
    EXPECT_EQ(t->salir, 1);

    // The fixture sets this flag to 1 to keep the tutorial out of other tests. The adjustment runs
    // later but before the room is entered, so 0 brings it back.
    Partida a(
        "2J-Combate-Offline", [](game::Global& g) { g.aviso_movimientos_bruscos = 0; }, android());
    ASSERT_TRUE(a.w().any<game::sudden_movements>()) << "the controller makes it as it sets up";
    a.h.step(100);
    // The tutorial suspended the countdown for all 100 frames, so ready still has its starting
    // value of 4 once everything is resumed.
    a.w().resume_all();
    EXPECT_EQ(a.ctrl().ready, 4) << "the countdown has not started";

    Partida d("2J-Combate-Offline", [](game::Global& g) { g.aviso_movimientos_bruscos = 0; });
    EXPECT_FALSE(d.w().any<game::sudden_movements>());
    EXPECT_EQ(d.g().aviso_movimientos_bruscos, 1) << "offered once per run, on every system";
}

TEST(TouchTutorial, TheDemonstrationPathIsAGentleCurveOfAbout360Pixels) {
    const auto pts = game::pth_tutorial();
    double largo = 0;
    // Adds up the straight pieces between neighbouring points, starting at the second, so an empty
    // path gives 0 and fails the check.
    for (std::size_t i = 1; i < pts.size(); ++i)
        largo += tb::point_distance(pts[i - 1].x, pts[i - 1].y, pts[i].x, pts[i].y);
    EXPECT_NEAR(largo, 360, 20);
}

} // namespace
