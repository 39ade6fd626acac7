// The CPU opponent: the steering step, the fighting rules' thresholds and priorities, the
// confusion and interruption states, and the CPU's ghost. Rules are called directly on a CPU
// battle after Go with the arena emptied, so each case sees only what it places.
#include <gtest/gtest.h>

#include "game/arena/interrupciones.hpp"
#include "game/fight/ia_luchas.hpp"
#include "game/fight/partida.hpp"
#include "tests/game/fight/match_fixture.hpp"

namespace {

using tbtest::Partida;

constexpr double cx = 536, cy = 300; // where the CPU stands in each case

// A CPU battle after Go with nothing in the arena but the two combatants; the CPU at (cx, cy)
// at rest and player 1 far to its left on the same line.
struct Cpu {
    Partida p{"2J-Combate-CPU"};
    Cpu() {
        p.hasta_go();
        p.w().destroy_all<game::objeto_rebotador>();
        p.w().destroy_all<game::objeto_bola_pinchos>();
        p.w().destroy_all<game::item_powerup>();
        p.w().destroy_all<game::coin>();
        game::player2& c = cpu();
        c.x = cx;
        c.y = cy;
        c.hspeed = c.vspeed = 0;
        c.detenido = 0;
        p.p1()->x = 100;
        p.p1()->y = cy;
    }
    [[nodiscard]] game::player2& cpu() const { return *p.p2(); }
    template <class T> T* poner(double x, double y) const { return p.w().spawn<T>(x, y); }
    game::objeto_bola_pinchos* pinchos(double x, double y) const {
        auto* b = poner<game::objeto_bola_pinchos>(x, y);
        b->jugar = 1;
        return b;
    }
    game::objeto_bomba* bomba(double x, double y, int mecha) const {
        auto* b = poner<game::objeto_bomba>(x, y);
        b->x = x; // it may place itself on creation
        b->y = y;
        b->time = mecha;
        return b;
    }
    /// The speeds after one frame of the fighting rules.
    [[nodiscard]] std::pair<double, double> luchar() const {
        game::ia_luchas(cpu());
        return {cpu().hspeed, cpu().vspeed};
    }
    void reiniciar() const {
        cpu().hspeed = cpu().vspeed = 0;
        cpu().detenido = 0;
    }
    /// Seeds the game's stream so that the next wander draw (below 30 pushes) gives `empuja`.
    void sembrar_vagar(bool empuja) const {
        for (std::uint64_t s = 1;; ++s) {
            p.w().rng().reseed(s);
            tb::Random copia = p.w().rng();
            if ((copia.random(100) < 30) == empuja) {
                p.w().rng().reseed(s);
                return;
            }
        }
    }
};

using Velocidad = std::pair<double, double>;

TEST(SteeringStep, EachAxisByItselfWithTheBoundOnlyInThePushsDirection) {
    struct Caso {
        const char* que;
        double v, propia, objetivo, signo, esperado;
    };
    const Caso casos[] = {
        {"toward the right cuts 10 to 8", 10, 0, 5, 8, 8},
        {"toward the left lowers 10 by 1.5", 10, 0, -5, 8, 8.5},
        {"toward the left bounds -7 at -8", -7, 0, -5, 8, -8},
        {"an equal coordinate leaves the axis", 3, 5, 5, 8, 3},
        {"sign 0 does nothing", 3, 0, 5, 0, 3},
        {"fleeing a larger coordinate lowers", 0, 0, 5, -8, -1.5},
        {"fleeing a smaller coordinate raises", 7.5, 5, 0, -8, 8},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        EXPECT_DOUBLE_EQ(game::paso_eje(c.v, c.propia, c.objetivo, c.signo), c.esperado);
    }
}

TEST(SteeringStep, FleeingStraightAboveChangesOnlyTheVerticalSpeed) {
    Cpu t;
    t.pinchos(cx, cy - 150);
    EXPECT_EQ(t.luchar(), Velocidad(0, 1.5));
    EXPECT_EQ(t.cpu().detenido, 0);
    t.p.w().destroy_all<game::objeto_bola_pinchos>();
    t.reiniciar();
    t.bomba(cx + 100, cy + 100, 100);
    EXPECT_EQ(t.luchar(), Velocidad(-1.5, -1.5)) << "a bomb right and below: left and up";
}

TEST(CpuRules, SpikeBallAndBombThresholds) {
    Cpu t;
    t.pinchos(cx, cy - 199.9);
    EXPECT_EQ(t.luchar(), Velocidad(0, 1.5)) << "199.9: fled";
    t.p.w().first<game::objeto_bola_pinchos>()->y = cy - 200;
    t.reiniciar();
    EXPECT_EQ(t.luchar(), Velocidad(-1.5, 0)) << "200: player 1 chased instead";
    t.p.w().destroy_all<game::objeto_bola_pinchos>();

    // Unarmed, a bomb at 190 to the right: fled below 180 frames of fuse; else the crate above.
    t.poner<game::objeto_caja_madera>(cx, cy - 300)->y = cy - 300;
    t.p.w().first<game::objeto_caja_madera>()->x = cx;
    game::objeto_bomba* b = t.bomba(cx + 190, cy, 179);
    t.reiniciar();
    EXPECT_EQ(t.luchar(), Velocidad(-1.5, 0)) << "fuse 179: fled";
    b->time = 180;
    t.reiniciar();
    EXPECT_EQ(t.luchar(), Velocidad(0, -1.5)) << "fuse 180: on to the crate";
    t.p.w().destroy_all<game::objeto_caja_madera>();

    // Armed: any bomb nearer than 160 is fled, whatever its fuse; farther, player 1 is chased.
    t.cpu().powerup = 1;
    b->time = 900;
    b->x = cx + 150;
    t.reiniciar();
    EXPECT_EQ(t.luchar(), Velocidad(-1.5, 0)) << "armed, 150: fled";
    b->x = cx;
    b->y = cy + 170;
    t.reiniciar();
    EXPECT_EQ(t.luchar(), Velocidad(-1.5, 0)) << "armed, 170: player 1 on the left chased";
    EXPECT_EQ(t.cpu().detenido, 0);
}

TEST(CpuRules, FireItemBeforeConfusionItemBeforeCrate) {
    Cpu t;
    auto* caja = t.poner<game::objeto_caja_madera>(cx, cy);
    caja->x = cx + 50; // nearest of all, to the right
    caja->y = cy;
    t.poner<game::item_powerup2>(cx, cy + 100); // below
    t.poner<game::item_powerup1>(cx, cy - 250); // farthest, above
    t.cpu().detenido = 1;
    EXPECT_EQ(t.luchar(), Velocidad(0, -1.5));
    EXPECT_EQ(t.cpu().detenido, 1) << "heading for a prize leaves the drag as it was";
    t.p.w().destroy_all<game::item_powerup1>();
    t.reiniciar();
    EXPECT_EQ(t.luchar(), Velocidad(0, 1.5)) << "then the confusion item";
    t.p.w().destroy_all<game::item_powerup2>();
    t.reiniciar();
    EXPECT_EQ(t.luchar(), Velocidad(1.5, 0)) << "then the crate";
}

TEST(CpuRules, OnlyFarSpikeBallsChasePlayerOneEvenWithTheRing) {
    Cpu t;
    t.pinchos(cx + 300, cy);
    t.p.p1()->powerup = 1;
    t.cpu().detenido = 1;
    EXPECT_EQ(t.luchar(), Velocidad(-1.5, 0));
    EXPECT_EQ(t.cpu().detenido, 0);
}

TEST(CpuRules, AfterAnyFrameBothHintFlagsOfPlayerTwoAreSet) {
    Cpu t;
    t.p.ctrl().recordar_ctrls_P2 = t.p.ctrl().recordar_ctrls_P2R = 0;
    t.cpu().powerup = 2; // even on the confused path
    game::ctrl_ia_hard(t.cpu());
    EXPECT_EQ(t.p.ctrl().recordar_ctrls_P2, 1);
    EXPECT_EQ(t.p.ctrl().recordar_ctrls_P2R, 1);
}

TEST(CpuStates, ConfusedSlowsThreeToTwoToHalfKeepingItsDirection) {
    Cpu t;
    t.cpu().motion_set(45, 3);
    t.cpu().powerup = 2;
    const double antes = t.cpu().direction();
    for (double esperado : {2.0, 0.5, 0.5}) {
        game::ctrl_ia_hard(t.cpu());
        EXPECT_NEAR(t.cpu().speed(), esperado, 1e-9);
        EXPECT_NEAR(t.cpu().direction(), antes, 1e-9);
        EXPECT_EQ(t.cpu().detenido, 0) << "kept";
    }
}

TEST(CpuStates, WanderIsAThirtyPercentPushElseTheDrag) {
    Cpu t; // nothing in the arena: rule 8
    t.sembrar_vagar(false);
    EXPECT_EQ(t.luchar(), Velocidad(0, 0));
    EXPECT_EQ(t.cpu().detenido, 1);
    t.sembrar_vagar(true);
    tb::Random copia = t.p.w().rng();
    (void)copia.random(100);
    const std::array<double, 5> d{-10, -5, 0, 5, 10};
    const double dx = copia.choose(std::span<const double>(d));
    const double dy = copia.choose(std::span<const double>(d));
    EXPECT_EQ(t.luchar(), Velocidad(1.5 * game::signo(dx), 1.5 * game::signo(dy)));
    EXPECT_EQ(t.cpu().detenido, 0);
}

TEST(CpuStates, QuizWandersWithFiveAndAHalfSecondsAndHeadsForTheCornerFromFive) {
    Cpu t;
    t.p.ctrl().warning = 2;
    auto* q = t.poner<game::interrupcion5>(0, 0);
    q->hazar = 4; // bottom right
    q->texto = "3 + 4";
    q->time = 5.5;
    t.sembrar_vagar(false);
    game::ctrl_ia_hard(t.cpu());
    EXPECT_EQ(Velocidad(t.cpu().hspeed, t.cpu().vspeed), Velocidad(0, 0));
    EXPECT_EQ(t.cpu().detenido, 1) << "wandered";
    q->time = 5;
    game::ctrl_ia_hard(t.cpu());
    EXPECT_EQ(Velocidad(t.cpu().hspeed, t.cpu().vspeed), Velocidad(1.5, 1.5));
    EXPECT_EQ(t.cpu().detenido, 0);
    q->hazar = 1;
    q->texto = "\xC2\xBF\xC2\xBF??";
    t.reiniciar();
    t.sembrar_vagar(false);
    game::ctrl_ia_hard(t.cpu());
    EXPECT_EQ(t.cpu().detenido, 1) << "a hidden question is wandered, whatever the time";
}

TEST(CpuStates, HoldingTheCurseChasesPlayerOneOrItsGhost) {
    Cpu t;
    t.p.ctrl().warning = 2;
    auto* m = t.poner<game::interrupcion9>(0, 0);
    m->objetivo = t.cpu().id();
    game::ctrl_ia_hard(t.cpu());
    EXPECT_EQ(t.cpu().hspeed, -1.5) << "player 1 on the left";
    t.p.p1()->x = 900;
    t.p.p1()->instance_destroy(); // leaves its ghost there, on the right
    ASSERT_NE(t.p.w().first<game::player1_regreso>(), nullptr);
    t.reiniciar();
    game::ctrl_ia_hard(t.cpu());
    EXPECT_EQ(t.cpu().hspeed, 1.5);
    EXPECT_EQ(t.cpu().detenido, 0);

    // Not held, within 400: fled, the drag as it was.
    m->objetivo = tb::Handle{};
    m->x = cx + 300;
    m->y = cy;
    t.reiniciar();
    t.cpu().detenido = 1;
    game::ctrl_ia_hard(t.cpu());
    EXPECT_EQ(t.cpu().hspeed, -1.5);
    EXPECT_EQ(t.cpu().detenido, 1);
}

TEST(CpuStates, WarningWithNoInterruptionYetWanders) {
    Cpu t;
    t.p.ctrl().warning = 1;
    t.pinchos(cx, cy - 50); // not looked at during the banner
    t.sembrar_vagar(false);
    game::ctrl_ia_hard(t.cpu());
    EXPECT_EQ(Velocidad(t.cpu().hspeed, t.cpu().vspeed), Velocidad(0, 0));
    EXPECT_EQ(t.cpu().detenido, 1);
}

TEST(CpuGhost, RevivesAtOnceWithNoHazardNearAndOnlyMovesDuringTheLaser) {
    Cpu t;
    auto* g = t.poner<game::player2_regreso>(cx, cy + 200);
    const int antes = t.p.w().count<game::player2>();
    const tb::Handle h = g->id();
    t.pinchos(cx, cy + 300); // 100 below: fled upward
    game::ia_luchas_volver(*g);
    ASSERT_TRUE(t.p.w().exists(h));
    EXPECT_EQ(g->vspeed, -1.5);
    t.p.w().destroy_all<game::objeto_bola_pinchos>();

    t.poner<game::interrupcion4>(0, 0);
    g->hspeed = g->vspeed = 0;
    game::ia_luchas_volver(*g);
    EXPECT_TRUE(t.p.w().exists(h)) << "no revival under the laser";
    EXPECT_NE(g->hspeed, 0) << "toward the nearest safe spot";
    t.p.w().destroy_all<game::interrupcion4>();

    game::ia_luchas_volver(*g);
    EXPECT_FALSE(t.p.w().exists(h));
    EXPECT_EQ(t.p.w().count<game::player2>(), antes + 1);
}

TEST(CpuGhost, RunsFromArmedPlayerOneAndReviveRulesLookAtBombsOnlyWithoutSpikeBalls) {
    Cpu t;
    auto* g = t.poner<game::player2_regreso>(cx, cy);
    t.p.p1()->powerup = 1; // on the left
    game::ia_luchas_volver(*g);
    EXPECT_EQ(g->hspeed, 1.5);
    t.p.p1()->powerup = 0;
    g->hspeed = 0;
    t.pinchos(cx, cy + 250);   // far enough
    t.bomba(cx + 50, cy, 500); // near, but not looked at while a spike ball exists
    const tb::Handle h = g->id();
    game::ia_luchas_volver(*g);
    EXPECT_FALSE(t.p.w().exists(h));
}

} // namespace
