// The phone-shop, mine, aeroplane and lift cut-scenes: the rules their timelines hang on.
#include <set>

#include "game/frontend/escenas.hpp"
#include "game/frontend/escenas_ascensor.hpp"
#include "game/frontend/escenas_avion.hpp"
#include "game/frontend/escenas_mina.hpp"
#include "game/frontend/escenas_moviles.hpp"
#include "game/shell/fades.hpp"
#include "tests/game/frontend/frontend_fixture.hpp"

namespace {

using namespace game;

// Fixture for the four later scenes. The generator is seeded before each test, so the random parts
// of a scene repeat and exact frame numbers can be checked.
class Mundos : public fe::FrontendTest {
  protected:
    Mundos() { h.world().rng().reseed(2024); }
    [[nodiscard]] double vista_y() { return h.world().views[0].y; }
    template <class T> T& uno() {
        T* p = h.world().first<T>();
        // ASSERT_NE needs a function returning void, so this records the failure with EXPECT_NE;
        // use it for objects the room is known to hold.
        EXPECT_NE(p, nullptr);
        return *p;
    }
    /// Steps until the room changes; the frames stepped, or -1 within `max`.
    int hasta_relevo(int max = 3000) {
        // Copied before stepping, to compare with the room after each frame.
        const std::string antes = room();
        for (int n = 1; n <= max; ++n) {
            step();
            if (room() != antes) return n;
        }
        return -1;
    }
};

// ---- phone shop ---------------------------------------------------------------------------------

TEST_F(Mundos, PhoneShopTurnsPassInOrderAndTheCrashComesOnce) {
    // Records the first frame of each event over 1100 frames and compares them afterwards. Each
    // turn is started by the end of the one before, so they come one frame apart: hung up in 361,
    // ringing in 362; hung up in 603, the old phone moving in 604.
    entrar(rm_escena_moviles);
    tb::World& w = h.world();
    hombre_telefono_scene *izq = nullptr, *der = nullptr;
    w.each<hombre_telefono_scene>(
        [&](hombre_telefono_scene& c) { (c.izquierda ? izq : der) = &c; });
    ASSERT_TRUE(izq && der);
    auto& viejo = uno<movil_antiguo_deco>();
    // The crash height, 20 px above where the shop floor started. The floor's ystart is used, so
    // the line stays put even if the floor moves.
    const double linea = uno<suelo_tienda_moviles_deco>().ystart - 20;
    // 0 means not seen yet, which works because the frames count from 1.
    int cuelga_izq = 0, suena_der = 0, cuelga_der = 0, arranca = 0, choque = 0, cruce = 0;
    // Sets of the distinct view heights, so a shake shows up as exactly its two positions, rest
    // and full swing.
    std::set<double> durante_vibracion, tras_choque;
    for (int f = 1; f <= 1100; ++f) {
        step();
        if (!cuelga_izq && izq->bajar) cuelga_izq = f;
        if (!suena_der && der->llamadas) suena_der = f;
        if (!cuelga_der && der->bajar) cuelga_der = f;
        if (!arranca && viejo.image_speed > 0) arranca = f;
        if (!cruce && viejo.y > linea) cruce = f;
        // choques is a count, so the check after the loop can also show that a second fall through
        // the line added nothing.
        if (!choque && viejo.choques) choque = f;
        if (f >= 624 && f < 894) durante_vibracion.insert(vista_y());
        if (choque) tras_choque.insert(vista_y());
        // Between the vibrations the view is back at rest.
        if ((f >= 690 && f < 744) || (f >= 810 && f < 864)) {
            EXPECT_EQ(vista_y(), 0) << f;
        }
        // Whatever the old phone does after the crash, it never crashes again.
        if (f == 960) viejo.y = linea - 100;
    }
    EXPECT_EQ(cuelga_izq, 361);
    EXPECT_EQ(suena_der, 362);
    EXPECT_EQ(cuelga_der, 603);
    EXPECT_EQ(arranca, 604);
    // Its step sees the move of the frame before: the crash is in the next frame's step.
    EXPECT_EQ(choque, cruce + 1);
    EXPECT_EQ(viejo.choques, 1);
    // The vibration moves the view by 2 px only, while the crash moves it by 20.
    EXPECT_EQ(durante_vibracion, (std::set<double>{0, 2}));
    EXPECT_EQ(tras_choque, (std::set<double>{0, 20}));
    // Once the old phone is far below, the shake is over and the view at rest.
    EXPECT_EQ(viejo.fin, 1);
    EXPECT_EQ(vista_y(), 0);
    // 44 frames remain: 1100 + 44 = 1144, the frame of this scene's hand-over, which lifting the
    // old phone has not delayed.
    EXPECT_EQ(hasta_relevo(), 1144 - 1100);
}

TEST_F(Mundos, PhoneShopOnlyTheCampaignsRightCustomerShowsTheMouth) {
    // The same timeline in two modes; the left customer hides the mouth in both, and the right one
    // shows it only in the campaign.
    for (const char* modo : {"Aventura", "2J-Combate-Offline"}) {
        SCOPED_TRACE(modo);
        h.global().modo_juego_nombre = modo;
        entrar(rm_escena_moviles);
        hombre_telefono_scene *izq = nullptr, *der = nullptr;
        h.world().each<hombre_telefono_scene>(
            [&](hombre_telefono_scene& c) { (c.izquierda ? izq : der) = &c; });
        ASSERT_TRUE(izq && der);
        step(270);
        EXPECT_EQ(izq->hablar, 1);
        EXPECT_FALSE(izq->muestra_boca());
        // 510 is counted from the start of the scene, so the 270 frames already stepped are taken
        // off.
        step(510 - 270);
        EXPECT_EQ(der->hablar, 1);
        EXPECT_EQ(der->muestra_boca(), std::string(modo) == "Aventura");
    }
}

// ---- mine ---------------------------------------------------------------------------------------

TEST_F(Mundos, MineShakeStartsWithTheFirstRockAndMinersDropTogether) {
    // Two rules are checked frame by frame: the shake starts in the very step after a rock is
    // found touching the floor, and once the floor is lost all miners start falling in the same
    // frame.
    entrar(rm_escena_mina);
    tb::World& w = h.world();
    auto& ctrl = uno<ctrl_escena_mina>();
    minero_deco_escena* izq = nullptr;
    w.each<minero_deco_escena>([&](minero_deco_escena& m) {
        if (m.izquierda) izq = &m;
    });
    ASSERT_NE(izq, nullptr);
    // The left miner stands on floor that never sinks.
    auto* bajo_izq = static_cast<escena_suelo_mina_deco*>(
        w.instance_position(izq->x, mina_suelo_y + 1, escena_suelo_mina_deco::kind_info.id));
    ASSERT_NE(bajo_izq, nullptr);
    int n = 0;
    // perdido_antes carries the loss of the floor into the next frame, where its effect is
    // checked; visto makes that happen only once.
    bool perdido_antes = false, visto = false;
    while (room() == rm_escena_mina && n < 1500) {
        const bool temblaba = ctrl.temblar == 1;
        // Sampled before the step, since the controller decides from the positions the rocks hold
        // when the frame begins.
        const bool roca_en_suelo = [&] {
            bool si = false;
            w.each<escena_mina_diamante2>([&](escena_mina_diamante2& r) {
                si = si || w.place_meeting(r, r.x, r.y, escena_suelo_mina_deco::kind_info.id);
            });
            return si;
        }();
        step();
        ++n;
        // Leaves before the checks, because ctrl and bajo_izq belong to the room that has just
        // been left.
        if (room() != rm_escena_mina) break;
        // It starts in the frame a rock first touches the floor.
        if (!temblaba) {
            EXPECT_EQ(ctrl.temblar == 1, roca_en_suelo) << n;
        }
        if (ctrl.temblar == 1) {
            EXPECT_TRUE(ctrl.vista.encendida()) << n;
        }
        if (perdido_antes) {
            w.each<minero_deco_escena>(
                [&](minero_deco_escena& m) { EXPECT_EQ(m.gravity, 0.5) << n; });
            // The left miner falls although the piece under him has not moved: the drop follows
            // from the lost floor, not from losing his own support.
            EXPECT_EQ(bajo_izq->y, bajo_izq->ystart);
            perdido_antes = false;
        }
        if (ctrl.suelo_perdido && !visto) perdido_antes = visto = true;
    }
    EXPECT_EQ(room(), rm_play);
}

// Runs the mine twice with one seed, the second time without the left miner. Equal lengths show
// that the ending does not hang on him.
TEST_F(Mundos, MineEndsTheSameWithoutTheLeftMiner) {
    int relevo[2] = {0, 0};
    for (const int sin_izq : {0, 1}) {
        h.world().rng().reseed(99);
        entrar(rm_escena_mina);
        if (sin_izq)
            h.world().each<minero_deco_escena>([](minero_deco_escena& m) {
                if (m.izquierda) m.instance_destroy();
            });
        relevo[sin_izq] = hasta_relevo();
        EXPECT_EQ(room(), rm_play);
    }
    EXPECT_GT(relevo[0], 600);
    EXPECT_EQ(relevo[0], relevo[1]);
}

// ---- aeroplane ----------------------------------------------------------------------------------

TEST_F(Mundos, PlaneLockersWaitForBothPhonesAndLandingsRestartTheShake) {
    // The lockers open only after both passengers are done with their phones, so the first alarm,
    // by frame 460, leaves them shut and a later one opens them once. In between, a suitcase
    // landing must restart the shake with its own smaller amplitude.
    entrar(rm_escena_avion);
    tb::World& w = h.world();
    auto& ctrl = uno<CTRLescenaAvion>();
    step(136);
    EXPECT_EQ(ctrl.temblar, 30);
    step(4);
    step(460 - 140);
    // The first alarm found the right passenger waiting: nothing opened.
    w.each<taquillas_avion_deco>([](taquillas_avion_deco& t) {
        EXPECT_EQ(t.aperturas, 0);
        // -1 is an idle timer: no opening is even pending.
        EXPECT_EQ(t.alarm[taquillas_avion_deco::timer_abrir], -1);
    });
    EXPECT_EQ(ctrl.esperado, 0);
    step(560 - 460);
    // Frame 560: the second alarm's 30-px shake runs. A suitcase lands just now.
    ASSERT_GT(ctrl.temblar, 20);
    // 2 px above its landing height and already falling, so it lands almost at once, while the
    // stronger shake is still running.
    auto* m = w.spawn<maleta_avion_deco>(546, avion_maleta_y - 2);
    m->gravity = 0.5;
    m->vspeed = 2;
    while (!m->aterrizada)
        step();
    // The landing took the view back to offset 0 and replaced the larger amplitude with 4.
    EXPECT_EQ(ctrl.vista.desplazamiento(), 0);
    EXPECT_EQ(ctrl.vista.amplitud(), 4);
    std::set<double> ys;
    for (int i = 0; i < 8; ++i) {
        step();
        ys.insert(vista_y());
    }
    // Within 8 frames the view must have reached the new swing, at full size or one pixel less.
    EXPECT_TRUE(ys.contains(4) || ys.contains(3)) << *ys.rbegin();
    step(600 - 570);
    w.each<taquillas_avion_deco>([](taquillas_avion_deco& t) { EXPECT_EQ(t.aperturas, 1); });
    EXPECT_EQ(ctrl.esperado, 1);
}

TEST_F(Mundos, PlaneFloorBurstsInOneFrameAndTheLeftPassengerEndsIt) {
    // The floor wears out by one point of life a frame: 625 + 399 = 1024 is the 400th frame of
    // wear. All the pieces must go in that same frame.
    entrar(rm_escena_avion);
    tb::World& w = h.world();
    const int piezas = w.count<suelo_avion_deco>();
    ASSERT_GT(piezas, 10);
    int f = 0;
    // Ends at the first change in the number of pieces, so finding 0 afterwards means that none
    // was left for a later frame.
    while (w.count<suelo_avion_deco>() == piezas && f < 1500) {
        step();
        ++f;
    }
    EXPECT_EQ(w.count<suelo_avion_deco>(), 0) << f;
    // The wear starts in frame 625; the 400th point of life goes in frame 1024.
    EXPECT_EQ(f, 1024);
    // The passengers and seats drop from that frame on.
    step();
    w.each<turista_telefono_avion>([](turista_telefono_avion& t) { EXPECT_GT(t.gravity, 0); });
    w.each<silla_avion_deco>([](silla_avion_deco& s) { EXPECT_GT(s.gravity, 0); });
    // The room does not change with the burst: more than 90 frames remain for the fall.
    EXPECT_GT(hasta_relevo(), 90);
    EXPECT_EQ(room(), rm_play);
}

// ---- lift ---------------------------------------------------------------------------------------

TEST_F(Mundos, LiftOrangesHopByTheSideRule) {
    // A landing makes an orange hop when it lies on the neighbour's own side, or on the other side
    // if it has already landed. The six cases cover the combinations that matter: left neighbour,
    // right orange, not landed gives no hop; the same orange once landed does hop.
    entrar(rm_escena_ascensor);
    tb::World& w = h.world();
    vecino_simpatico_deco *izq = nullptr, *der = nullptr;
    w.each<vecino_simpatico_deco>(
        [&](vecino_simpatico_deco& v) { (v.izquierda ? izq : der) = &v; });
    ASSERT_TRUE(izq && der);
    std::vector<ascensor_naranja_deco*> nar;
    w.each<ascensor_naranja_deco>([&](ascensor_naranja_deco& n) { nar.push_back(&n); });
    ASSERT_GE(nar.size(), 4U);
    struct Caso {
        bool vecino_izq, naranja_izq, aterrizada, brinca;
    };
    const Caso casos[] = {{true, true, false, true}, {true, false, false, false},
                          {true, false, true, true}, {false, true, false, false},
                          {false, true, true, true}, {false, false, false, true}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.vecino_izq << c.naranja_izq << c.aterrizada);
        // All oranges are put back for each case, since the one before may have left them in the
        // air.
        for (auto* n : nar) {
            n->x = c.naranja_izq ? 400 : 650;
            n->izquierda = c.naranja_izq;
            n->y = naranja_y;
            n->hspeed = n->vspeed = n->gravity = 0;
            n->aterrizada = c.aterrizada;
        }
        vecino_simpatico_deco* v = c.vecino_izq ? izq : der;
        // An alarm of 1 runs out in the next step, which brings on the landing without waiting for
        // a real jump.
        v->alarm[vecino_simpatico_deco::timer_aterrizaje] = 1;
        step();
        EXPECT_EQ(nar[0]->vspeed < 0, c.brinca);
        // The hop goes outwards, 2 px a frame towards the orange's own side.
        EXPECT_EQ(nar[0]->hspeed, c.brinca ? (c.naranja_izq ? -2 : 2) : 0);
        // The jolt: the lift's 16-px shake from rest.
        EXPECT_EQ(uno<escena_ascensor_deco>().temblar, 16);
    }
}

TEST_F(Mundos, LiftGivesWayThenTheViewFollowsTheBagAndItsHeightEndsTheScene) {
    // Follows the lift from giving way to the hand-over. From then on nothing lands or shakes any
    // more, and the view is led by the falling bag, whose height decides when the fade and the
    // hand-over come.
    entrar(rm_escena_ascensor);
    tb::World& w = h.world();
    auto& ctrl = uno<escena_ascensor_deco>();
    auto& bolsa = uno<bolsa_fruteria_deco_ascensor>();
    int f = 0;
    while (!ctrl.cedido && f < 900) {
        step();
        ++f;
    }
    ASSERT_TRUE(ctrl.cedido) << f;
    // The scrolling background stops with the lift.
    EXPECT_EQ(w.backgrounds[0].vspeed, 0);
    // A neighbour passing its landing height now lands no more.
    auto& v = uno<vecino_simpatico_deco>();
    // 5 px above the starting height and falling at 3 px a frame, the neighbour passes it in the
    // second frame; the landing timer must still stay idle.
    v.y = v.ystart - 5;
    v.vspeed = 3;
    step();
    EXPECT_EQ(v.alarm[vecino_simpatico_deco::timer_aterrizaje], -1);
    step(3);
    EXPECT_EQ(ctrl.temblar, 0);
    EXPECT_TRUE(ctrl.vista.en_reposo());
    // The view moves down only, never faster than the bag, never sideways.
    const double vx = w.views[0].x;
    double antes = vista_y();
    bool fundido = false;
    while (room() == rm_escena_ascensor && f < 2000) {
        // Both values are taken before the step: the speed the bag will have in it, and the height
        // the controller will find.
        const double vb = bolsa.vspeed + bolsa.gravity, yb = bolsa.y;
        step();
        ++f;
        // The hand-over comes once the bag is lower than 200 px above the room's bottom.
        if (room() != rm_escena_ascensor) {
            // Together with the check below this fixes the exact frame: the room changes in the
            // first step that begins with the bag past the limit, not earlier and not later.
            EXPECT_GT(yb, ascensor_alto - 200);
            break;
        }
        EXPECT_LE(yb, ascensor_alto - 200);
        EXPECT_GE(vista_y(), antes);
        // While the bag is still rising the bound is 0, so the view waits. The small margin is for
        // rounding.
        EXPECT_LE(vista_y() - antes, std::max(vb, 0.0) + 1e-9);
        EXPECT_EQ(w.views[0].x, vx);
        antes = vista_y();
        // The fade, once the bag is lower than 500 px above it.
        const bool hay = w.any<ctrl_fade_in>();
        // fundido keeps the expectation true once the fade has been seen, and until then the fade
        // must match the bag's height exactly.
        EXPECT_EQ(hay, yb > ascensor_alto - 500 || fundido) << yb;
        fundido = hay;
    }
    EXPECT_EQ(room(), rm_play);
    // The view really travelled down the shaft, more than 1500 px, so the checks above were not
    // met by a view that stood still.
    EXPECT_GT(antes, 1500);
}

} // namespace
