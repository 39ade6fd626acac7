// The campaign's goal props and mechanics: their rules one by one, every campaign level entered
// as the menus do and stepped idle and on random keys, and a player's play driven through each
// kind of level until it is judged won.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/maths.hpp"
#include "game/arena/boss5.hpp"
#include "game/arena/boss7.hpp"
#include "game/arena/campana.hpp"
#include "game/fight/match_rooms.hpp"
#include "game/fight/niveles.hpp"
#include "game/fight/partida.hpp"
#include "tests/game/fight/match_fixture.hpp"

namespace {

using tbtest::Partida;
constexpr double W = 1072, H = 603;

// A campaign level entered as the level menu does: mode, part and level, stage, a character.
class Nivel {
  public:
    // The order matters: the sprites are parsed and the rooms registered first, then
    // preparar_partida writes the level's settings, and the match room is entered last so that it
    // is built from them. The rooms in salidas are stood in beforehand, so that leaving the match
    // has somewhere to go.
    explicit Nivel(std::string_view id) : id_(id) {
        (void)h.sprites.parse(tb::io::read_text_file(std::filesystem::path(TUMBOLT_ASSET_DIR) /
                                                     "sprites" / "manifest")
                                  .value_or(""));
        game::register_match_rooms(*h.game);
        h.stand_in_rooms(salidas);
        h.global().aviso_movimientos_bruscos = 1;
        EXPECT_TRUE(game::preparar_partida(*h.game, "Aventura", id));
        h.world().enter_room(h.world().room_id("rm_play"));
    }
    [[nodiscard]] tb::World& w() const { return h.world(); }
    [[nodiscard]] game::Global& g() const { return h.global(); }
    [[nodiscard]] bool en_partida() const { return h.room() == "rm_play"; }
    // Gives null both when the match room has been left and when player 1 is missing from it, for
    // instance while his ghost is out. The drivers test for null before moving him.
    [[nodiscard]] game::player1* p1() const {
        return en_partida() ? w().first<game::player1>() : nullptr;
    }
    [[nodiscard]] bool ganado() const {
        // Turns the two digits of the id into zero-based indexes: "3-6" gives part 2 and level 5.
        // This relies on ids of one digit, a separator and one digit.
        const int parte = id_[0] - '1', nivel = id_[2] - '1';
        return g().aventura_nivel_superado[static_cast<std::size_t>(parte)]
                                          [static_cast<std::size_t>(nivel)] == 1;
    }
    /// Steps until the level is judged; `jugada` plays each frame while it runs.
    bool jugar(int frames, const std::function<void(Nivel&)>& jugada) {
        // The loop ends at the frame limit, on leaving the match room or when the end object
        // appears. The room is checked first, since the objects looked up in the body belong to
        // it.
        for (int i = 0; i < frames && en_partida() && !w().any<game::fin_del_juego>(); ++i) {
            // The driver acts only once the level's countdown has reached -1, and before the step,
            // so the positions and speeds it sets are what that step sees.
            if (jugada && w().first<game::CTRL_nivel>()->ready == -1) jugada(*this);
            h.step();
            // The canvas records what is drawn, so it is emptied now and then to keep a run of
            // thousands of frames from piling up commands.
            if (i % 256 == 0) h.canvas.clear();
        }
        return ganado();
    }

    static constexpr const char* salidas[] = {"rm_menu_aventura2", "rm_menu_aventura_adv",
                                              "rm_final_del_juego", "rm_menu"};
    std::string id_;
    tbtest::GameHarness h;
};

/// Removes everything deadly, so a driver proves the goal, not the dodging.
void sin_peligros(Nivel& n) {
    // Spiked balls are removed, but bombs stay because the brick driver needs one. Their time is
    // put back to 900 on each call, so a driver that calls this every frame keeps them from going
    // off until it sets the time itself.
    n.w().destroy_all<game::objeto_bola_pinchos>();
    n.w().each<game::objeto_bomba>([](game::objeto_bomba& b) { b.time = 900; });
}

void hacia(tb::Instance& i, double tx, double ty, double v) {
    const double d = tb::point_distance(i.x, i.y, tx, ty);
    const double dir = tb::point_direction(i.x, i.y, tx, ty);
    // The move is cut to the distance left, so nothing overshoots: 10 px away at speed 4 it goes
    // 4, 4 and 2. The speed fields still get the full v, even on arrival, because shelves and
    // fires judge a touch by its speed.
    const double paso = std::min(v, d);
    i.x += tb::lengthdir_x(paso, dir);
    i.y += tb::lengthdir_y(paso, dir);
    i.hspeed = tb::lengthdir_x(v, dir);
    i.vspeed = tb::lengthdir_y(v, dir);
}

void sin_temporizadores(Partida& p) {
    // Turns off the controller's alarms, so what they would bring into the level cannot disturb a
    // scene that the test sets up by hand.
    p.ctrl().alarm.fill(-1);
}

// ---- brick block ------------------------------------------------------------------------------

TEST(Ladrillo, TheLadderByToughness) {
    struct Caso {
        int vidas, etapa, despues;
    };
    // -1: removed. Toughness 1 breaks at once, 2 jumps to the last stage, 4 climbs stage by stage.
    constexpr Caso casos[] = {{1, 0, -1}, {2, 0, 3}, {2, 3, -1}, {4, 0, 1},
                              {4, 1, 2},  {4, 2, 3}, {4, 3, -1}, {0, 0, 1}};
    // The last row has toughness 0, which climbs one stage at a time as 4 does. The values printed
    // on failure name the row, as one loop covers them all.
    for (const Caso& c : casos)
        EXPECT_EQ(game::etapa_tras_golpe(c.vidas, c.etapa), c.despues) << c.vidas << " " << c.etapa;
}

TEST(Ladrillo, ABlastIsUsedUpAndAPhoneHitsOnceEveryTwentyFrames) {
    for (int vidas : {1, 2, 4}) {
        Partida p("Aventura", [&](game::Global& g) { g.aventura_ladrillo_vidas = vidas; });
        p.hasta_go();
        sin_temporizadores(p);
        auto* b = p.w().spawn<game::objeto_bloque_ladrillos>(500, 300);
        p.h.step();
        // The block is put back in place and given a speed of 0.5, well below the 3 that makes a
        // touch count, so the blasts are what wears it down.
        b->x = 500, b->y = 300, b->hspeed = b->vspeed = 0.5;
        int golpes = 0;
        // The limit of six is above the highest expected count of four, so a block that refused to
        // break would fail the check below and not loop forever.
        while (p.w().any<game::objeto_bloque_ladrillos>() && golpes < 6) {
            // The handle, not the pointer: a used-up blast is freed within the step.
            const tb::Handle onda = p.w().create<game::efecto_bomba_onda_expansiva>(b->x, b->y);
            p.h.step();
            ++golpes;
            EXPECT_FALSE(p.w().get(onda)) << "used up by the block";
        }
        // Follows the ladder: toughness 1 breaks on the first blast, 2 goes from stage 0 to 3 and
        // then breaks, and 4 passes stages 1, 2 and 3 and breaks on the fourth.
        EXPECT_EQ(golpes, vidas == 4 ? 4 : vidas) << vidas;
    }
    Partida p("Aventura", [](game::Global& g) { g.aventura_ladrillo_vidas = 4; });
    p.hasta_go();
    sin_temporizadores(p);
    auto* b = p.w().spawn<game::objeto_bloque_ladrillos>(500, 300);
    auto* movil = p.w().spawn<game::boss5g>(500, 300);
    // Gives the moving object a circle of 10 px centred on itself, so that it overlaps the block
    // once both are at the same point.
    movil->set_shape(tb::Shape::circle(0, 0, 10));
    p.h.step();
    for (int f = 0; f < 40; ++f) {
        // Both are put back at the same point each frame, so they touch without a break and the
        // block is fast enough throughout. What limits the damage is then the cooldown alone, and
        // two hits leave the block at stage 2.
        b->x = movil->x = 500;
        b->y = movil->y = 300;
        b->hspeed = 4, b->vspeed = 0; // faster than 3
        p.h.step();
    }
    // Hits on the first frame, the 21st and the 41st at most: a 20-frame cooldown.
    EXPECT_EQ(b->image_index, 2);
}

// ---- books ------------------------------------------------------------------------------------

TEST(Libros, ASlowTouchIsNotShelvedAFastOneIs) {
    Partida p("Aventura");
    p.hasta_go();
    sin_temporizadores(p);
    auto* e = p.w().spawn<game::objeto_estanteria>(200, 300);
    auto* l = p.w().spawn<game::objeto_libro1>(200, 200);
    // The book's image picks the shelf counter it fills: image 2 ends up in the third entry of
    // libros.
    l->image_index = 2;
    const tb::Handle libro = l->id(); // a shelved book is freed within the step
    p.h.step();
    // Both props are put into play by hand after their first step, since shelving is tested
    // between a shelf and a book that are in play.
    e->jugar = l->jugar = 1;
    for (int f = 0; f < 5; ++f) {
        e->x = 200, e->y = 300, e->hspeed = e->vspeed = 1;
        // The book moves at about 2.2, the root of 1 + 4, and the shelf at about 1.4, so neither
        // is above 3 although they overlap for five frames.
        l->x = 200, l->y = 230, l->hspeed = 1, l->vspeed = 2; // speeds at or below 3
        p.h.step();
    }
    ASSERT_TRUE(p.w().get(libro)) << e->speed();
    EXPECT_EQ(e->libros, (std::array<int, 3>{0, 0, 0}));
    // The same spot with the vertical speed raised to 6 gives about 6.1. Speed is the one thing
    // that changed from the slow case, so it must be what shelves the book.
    l->x = 200, l->y = 230, l->vspeed = 6;
    p.h.step();
    EXPECT_FALSE(p.w().get(libro));
    EXPECT_EQ(e->libros, (std::array<int, 3>{0, 0, 1}));
}

// ---- eye --------------------------------------------------------------------------------------

// Player 1 circling the eye at 3 degrees a frame, `vueltas` turns one way.
// The eye is looked up by handle each frame: a won eye is freed within the step.
void rodear(Partida& p, game::eye_stare& ojo0, double& a, double vueltas, double sentido) {
    const tb::Handle h = ojo0.id();
    // At 3 degrees a frame a full turn takes 120 frames, so half a turn is 60. The loop also ends
    // as soon as the handle stops resolving, which is how a beaten eye shows itself.
    for (int f = 0; f < static_cast<int>(vueltas * 120) && p.w().get(h); ++f) {
        auto& ojo = *p.w().get<game::eye_stare>(h);
        // The angle is the caller's variable, so one call picks up where the last one stopped.
        // Starting again at 0 would make player 1 jump around the eye and spoil the count.
        a += 3 * sentido;
        // The eye is pinned in place, so the angle to player 1 changes by the 3 degrees given here
        // and not by its own drift.
        ojo.x = 500, ojo.y = 300, ojo.hspeed = ojo.vspeed = 0.5;
        p.p1()->x = 500 + tb::lengthdir_x(200, a);
        p.p1()->y = 300 + tb::lengthdir_y(200, a);
        p.p1()->hspeed = p.p1()->vspeed = 0;
        p.h.step();
    }
}

TEST(Ojo, TurnsCountThroughZeroAndFourWinWhileThreeAndOneBackLeaveTwo) {
    Partida p("Aventura", [](game::Global& g) { g.aventura_vidasP1 = 3; });
    p.hasta_go();
    sin_temporizadores(p);
    auto* ojo = p.w().spawn<game::eye_stare>(500, 300);
    double a = 0;
    ojo->angle2 = 0;
    rodear(p, *ojo, a, 0.5, 1); // settle on player 1
    // The count is taken after half a turn, once the eye has found player 1, and the later check
    // uses the difference. Whatever the settling added does not matter.
    const int antes = ojo->timeangle;
    rodear(p, *ojo, a, 3, 1);
    rodear(p, *ojo, a, 1, -1);
    // Three turns one way and one back leave two, and the difference of 200 puts a turn at 100.
    // The count must go down as well as up, and the eye is not yet beaten.
    EXPECT_EQ(ojo->timeangle - antes, 200);
    EXPECT_EQ(p.g().aventura_flag_victoria_excepcional, 0);

    // 300 frames without player 1 take three turns back to exactly 0.
    ojo->timeangle = 300;
    tb::Handle h1 = p.p1()->id();
    p.w().get(h1)->instance_destroy();
    p.h.step(); // the ghost is not player 1
    // With the step before it, this makes 300 frames without player 1. The count falls by one a
    // frame, so 300 reaches exactly 0 at the end.
    for (int f = 0; f < 299; ++f) {
        ojo->x = 500, ojo->y = 300;
        // Player 1 may come back while the frames pass, and the eye would then start following him
        // again, so he is removed whenever he shows up.
        if (auto* q = p.p1()) q->instance_destroy();
        p.h.step();
    }
    EXPECT_EQ(ojo->timeangle, 0);
}

TEST(Ojo, FourNetTurnsBeatIt) {
    Partida p("Aventura", [](game::Global& g) { g.aventura_vidasP1 = 3; });
    p.hasta_go();
    sin_temporizadores(p);
    auto* ojo = p.w().spawn<game::eye_stare>(500, 300);
    double a = 0;
    ojo->angle2 = 0;
    // Turns the other way from the test above and offers six turns, more than the four needed.
    // rodear stops by itself once the eye is gone.
    rodear(p, *ojo, a, 6, -1);
    EXPECT_FALSE(p.w().any<game::eye_stare>());
    EXPECT_EQ(p.g().aventura_flag_victoria_excepcional, 1);
    // The number of turns keeps its direction as a sign, so the test compares its size.
    EXPECT_EQ(std::abs(p.g().temp_timeangle_eye), 4);
    EXPECT_TRUE(p.w().any<game::eye_shrinking>());
    p.h.step(91); // spinning away for 90 frames after the one it came in
    EXPECT_FALSE(p.w().any<game::eye_shrinking>());
}

// ---- cages ------------------------------------------------------------------------------------

TEST(Jaulas, AWrongKeyNeverOpensAndTheChainEndsInTheStarWithOneEndObject) {
    Partida p("Aventura", [](game::Global& g) {
        g.aventura_jaulas = 1;
        g.aventura_vidasP1 = 3;
        g.aventura_tiempo = 60;
    });
    p.hasta_go();
    sin_temporizadores(p);
    // The red key, however fast, against the green and blue cages.
    auto* llave = p.w().first<game::llaveR>();
    ASSERT_TRUE(llave);
    for (int f = 0; f < 10; ++f) {
        // The two cages have different types, so they are cast to their common base to share one
        // loop. Both are put on the key in each frame, which gives the wrong colours ten chances
        // to open.
        for (auto* j : {static_cast<game::jaula*>(p.w().first<game::jaulaG>()),
                        static_cast<game::jaula*>(p.w().first<game::jaulaB>())}) {
            j->x = 300, j->y = 300;
        }
        // The red cage is kept far from the scene. Otherwise the red key could open its own cage
        // and the count of three would say nothing about the wrong ones.
        p.w().first<game::jaulaR>()->x = 900;
        p.w().first<game::jaulaR>()->y = 100;
        llave->x = 300, llave->y = 300, llave->hspeed = 8;
        p.h.step();
    }
    EXPECT_EQ(p.w().count<game::jaula>(), 3);
    // Each live key onto its own cage.
    for (int paso = 0; paso < 3; ++paso) {
        // Takes whichever key is in the room, as opening one cage brings the next key. The null
        // check reports the pass on which that chain broke.
        auto* k = p.w().first<game::llave>();
        ASSERT_TRUE(k) << paso;
        game::jaula* objetivo = nullptr;
        // Finds the cage by the key's colour, so the test does not depend on the order in which
        // the keys appear.
        p.w().each<game::jaula>([&](game::jaula& j) {
            if (j.color == k->color) objetivo = &j;
        });
        ASSERT_TRUE(objetivo);
        k->x = objetivo->x, k->y = objetivo->y, k->hspeed = 6;
        p.h.step();
    }
    EXPECT_EQ(p.w().count<game::jaula>(), 0);
    auto* star = p.w().first<game::chapuza_estrella>();
    ASSERT_TRUE(star);
    const double sx = star->x, sy = star->y; // the star goes on the first touch
    for (int f = 0; f < 5; ++f) {            // standing on it
        p.p1()->x = sx, p.p1()->y = sy;
        p.h.step();
    }
    // Player 1 stayed on the star's spot for five frames, yet a single end object is allowed. A
    // touch that counted on each frame would have made several.
    EXPECT_EQ(p.w().count<game::fin_del_juego>(), 1);
    EXPECT_FALSE(p.w().any<game::chapuza_estrella>());
}

// ---- darkness ---------------------------------------------------------------------------------

TEST(Oscuridad, BlackBeyond192And193PxAndNothingWhilePlayer1IsAGhost) {
    // The hole reaches 192 px to either side and 193 px up and down. Around (500, 300) that gives
    // 500 - 192 = 308, 500 + 192 = 692, 300 - 193 = 107 and 300 + 193 = 493.
    const auto r = game::rectangulos_oscuridad(500, 300, 0, W, H);
    EXPECT_EQ(r[0].x2, 308);
    EXPECT_EQ(r[1].x1, 692);
    EXPECT_EQ(r[2].y2, 107);
    EXPECT_EQ(r[3].y1, 493);
    // The fills on the right and at the bottom must run to the room's edges, or a lit strip would
    // remain there.
    EXPECT_EQ(r[1].x2, W);
    EXPECT_EQ(r[3].y2, H);

    Partida p("Aventura", [](game::Global& g) { g.aventura_oscuridad = 1; });
    p.hasta_go();
    sin_temporizadores(p);
    // The fill left of the hole ends 192 px left of player 1.
    const auto negros = [&] {
        std::vector<tb::cmd::Rect> v;
        // Keeps just the opaque black rectangles that span the full height, which are the fills
        // beside the hole. The left one is drawn first, so it is the first in the list.
        for (const auto& r : p.h.canvas.all<tb::cmd::Rect>())
            if (r.top == tb::c_black && r.alpha == 1 && r.y1 == 0 && r.y2 == H) v.push_back(r);
        return v;
    };
    p.h.canvas.clear();
    p.h.step();
    const auto v = negros();
    ASSERT_FALSE(v.empty());
    EXPECT_DOUBLE_EQ(v[0].x2, p.p1()->x - 192);
    p.w().destroy_all<game::player1>();
    // The canvas still holds the dark frame drawn before, so it is cleared to leave only what is
    // drawn once player 1 is gone.
    p.h.canvas.clear();
    p.h.step();
    EXPECT_TRUE(negros().empty()) << "a ghost sees everything";
}

// ---- digit keys -------------------------------------------------------------------------------

TEST(Teclas, OneDigitAVisitAndTheEightAtItsSpot) {
    Partida p("Aventura", [](game::Global& g) { g.aventura_tel_number = 1; });
    p.hasta_go();
    sin_temporizadores(p);
    game::objeto_bloque_numeros* ocho = nullptr;
    // The keys share one type, so the eight is found by its character. Its start position is what
    // the test checks, and also where player 1 is sent below.
    p.w().each<game::objeto_bloque_numeros>([&](game::objeto_bloque_numeros& k) {
        if (k.caracter == "8") ocho = &k;
    });
    ASSERT_TRUE(ocho);
    EXPECT_EQ(ocho->xstart, 916);
    EXPECT_EQ(ocho->ystart, 312);
    std::string& tecleado = p.ctrl().numero_telefono;
    // Starts from an empty number, so digits typed before the test cannot mix with the ones it
    // expects.
    tecleado.clear();
    // A visit is five frames on the key followed by three frames away from it. Leaving matters: it
    // is what lets the same key type again, and so gives the second 8.
    for (int visita = 0; visita < 2; ++visita) {
        for (int f = 0; f < 5; ++f) {
            p.p1()->x = 916, p.p1()->y = 312, p.p1()->hspeed = p.p1()->vspeed = 0;
            p.h.step();
        }
        for (int f = 0; f < 3; ++f) {
            p.p1()->x = 532, p.p1()->y = 312;
            p.h.step();
        }
    }
    EXPECT_EQ(tecleado.substr(0, 2), "88");
}

// ---- mirror -----------------------------------------------------------------------------------

TEST(Reflejo, StandsAtTheReflectionAndAKillThroughItBreaksPlayer1ButNotAfterTheEnd) {
    Partida p("Aventura", [](game::Global& g) {
        g.aventura_doble_invertido = 1;
        g.aventura_vidasP1 = 3;
    });
    p.hasta_go();
    sin_temporizadores(p);
    auto* m = p.w().first<game::monigote_reflejo_invertido>();
    ASSERT_TRUE(m);
    // With player 1 still at (100, 100), the reflection belongs at 1072 - 100 = 972 and 603 - 100
    // = 503, a half turn about the middle of the room.
    p.p1()->x = 100, p.p1()->y = 100, p.p1()->hspeed = p.p1()->vspeed = 0;
    p.h.step();
    EXPECT_NEAR(m->x, W - p.p1()->x, 1e-9);
    EXPECT_NEAR(m->y, H - p.p1()->y, 1e-9);
    auto* b = p.w().spawn<game::objeto_bola_pinchos>(m->x, m->y);
    // A ball made by hand is put into play here, so that its touch on the reflection counts as
    // deadly.
    b->jugar = 1;
    p.h.step();
    EXPECT_EQ(m->image_index, 1);
    // Player 1 may already have been replaced by the end of the step, so either his absence or the
    // breaking flag is accepted. The null test comes first to protect the second read.
    EXPECT_TRUE(!p.p1() || p.p1()->despedazarse == 1) << "player 1 broke apart";

    Partida q("Aventura", [](game::Global& g) { g.aventura_doble_invertido = 1; });
    q.hasta_go();
    sin_temporizadores(q);
    // With the end object present the same ball on the reflection must leave player 1 whole. A
    // second match is needed because he was broken in the first.
    q.w().create<game::fin_del_juego>(0, 0);
    q.h.step();
    auto* m2 = q.w().first<game::monigote_reflejo_invertido>();
    q.w().spawn<game::objeto_bola_pinchos>(m2->x, m2->y);
    q.h.step();
    ASSERT_TRUE(q.p1());
    EXPECT_EQ(q.p1()->despedazarse, 0);
}

// ---- briefcases -------------------------------------------------------------------------------

TEST(Maletines, FirstAt270AnEscapeLosesOnceABurntOneLeavesAGreyCopyFor90Frames) {
    Partida p("Aventura", [](game::Global& g) {
        g.aventura_crear_maletas_inflamables = 1;
        g.aventura_tiempo = 60;
        g.aventura_vidasP1 = 3;
    });
    EXPECT_TRUE(p.h.run_until(300, [&] { return p.w().any<game::maletines_inflamables>(); }));
    EXPECT_EQ(p.h.frame(), 270u);
    auto* m = p.w().first<game::maletines_inflamables>();
    // Places the case so that its next move ends 101 px outside the room. Falling at 5 it goes
    // from 699 to 704, which is 603 + 101; rising, it lands on -101.
    m->y = m->vspeed > 0 ? H + 101 - m->vspeed : -101 - m->vspeed;
    // Two steps are run, although one move takes the case out, so a loss that was judged again on
    // the following frame would show up as a second end object.
    p.h.step(2);
    EXPECT_EQ(p.g().flag_fail_maletines_inflamables, 1);
    EXPECT_EQ(p.w().count<game::fin_del_juego>(), 1);

    Partida q("Aventura", [](game::Global& g) { g.aventura_crear_maletas_inflamables = 1; });
    auto* b = q.w().spawn<game::maletines_inflamables>(0, 0);
    q.h.step();
    // The ring piece is put on the case before the case is destroyed, to set the scene of a burnt
    // case and not an escaped one. The fail flag must stay at 0.
    auto* anillo = q.w().spawn<game::bloque_colision_powerup1>(b->x, b->y);
    (void)anillo;
    b->instance_destroy(); // what the ring's touch does
    EXPECT_EQ(q.g().flag_fail_maletines_inflamables, 0);
    ASSERT_TRUE(q.w().any<game::maletines_inflamables_sequeman>());
    // The copy must still be there after 89 frames and gone two frames later, which holds its life
    // to about 90.
    q.h.step(89);
    EXPECT_TRUE(q.w().any<game::maletines_inflamables_sequeman>());
    q.h.step(2);
    EXPECT_FALSE(q.w().any<game::maletines_inflamables_sequeman>());
}

// ---- juicer -----------------------------------------------------------------------------------

TEST(Exprimidor, AnIntakeTouchFromTheLowerLeftIsNotSqueezed) {
    Partida p("Aventura", [](game::Global& g) { g.aventura_exprimidor = 1; });
    p.hasta_go();
    sin_temporizadores(p);
    auto* boca = p.w().first<game::exprimidor2>();
    auto* gauge = p.w().first<game::exprimidor3>();
    ASSERT_TRUE(boca && gauge);
    auto* r = p.w().spawn<game::objeto_rebotador>(0, 0);
    const tb::Handle prop = r->id(); // a squeezed prop is freed within the step
    p.h.step();
    // The same prop at the same height is tried 20 px to the left and then 20 px to the right of
    // the intake's centre. Only the right-hand touch squeezes it, so the side is what decides.
    r->x = boca->x - 20, r->y = boca->y - 50; // in the funnel's mouth, left of its centre
    r->hspeed = r->vspeed = 0.5;
    p.h.step();
    ASSERT_TRUE(p.w().get(prop));
    EXPECT_EQ(gauge->i, 0);
    r->x = boca->x + 20, r->y = boca->y - 50;
    p.h.step();
    EXPECT_FALSE(p.w().get(prop));
    EXPECT_EQ(gauge->i, 1);
}

TEST(Exprimidor, AFullGaugeEndsNothingInBoss8sLevel) {
    Partida p("Aventura", [](game::Global& g) { g.aventura_boss = 8; });
    p.hasta_go();
    sin_temporizadores(p);
    auto* e = p.w().spawn<game::exprimidor>(0, 0);
    const tb::Handle juicer = e->id(); // a full juicer may go within the step
    // The juicer was created at (0, 0) but places itself: three quarters of 1072 is 804, and 112
    // more makes 916.
    EXPECT_EQ(e->x, 3 * W / 4 + 112);
    EXPECT_TRUE(p.w().any<game::tapa_agujeros_invisibleB8>());
    // Fills the gauge by hand and gives the level three frames to react. In the level of boss 8
    // the flag for a full gauge has to stay at 0.
    p.w().first<game::exprimidor3>()->i = 5;
    p.h.step(3);
    EXPECT_EQ(p.g().flag_zumo_exprimido_a_tope, 0);
    // The juicer is destroyed here if it has not gone already. Either way its intake and gauge
    // must go with it, which the next check confirms.
    if (auto* sigue = p.w().get(juicer)) sigue->instance_destroy();
    EXPECT_FALSE(p.w().any<game::exprimidor2>() || p.w().any<game::exprimidor3>());
}

TEST(Ascensor, CrossesAt8PxAFrameAndGoes136PxPastTheFarEdge) {
    Partida p("Aventura");
    // The starting side decides the direction: above the room it moves down, below the room it
    // moves up.
    auto* baja = p.w().spawn<game::ascensor>(500, -10);
    auto* sube = p.w().spawn<game::ascensor>(500, H + 10);
    EXPECT_EQ(baja->vspeed, 8);
    EXPECT_EQ(sube->vspeed, -8);
    const tb::Handle b = baja->id(), s = sube->id();
    // From 10 px outside one edge to 136 px past the other is 10 + 603 + 136 = 749 px, about 94
    // frames at 8 px, so the limit of 200 leaves ample room.
    EXPECT_TRUE(p.h.run_until(200, [&] { return !p.w().get(b) && !p.w().get(s); }));
}

// ---- goal drivers -----------------------------------------------------------------------------

template <class T> T* mas_cercano(tb::World& w, double x, double y) {
    // Stays null when the room holds none of that type, so callers test the result. On equal
    // distances the strict comparison keeps the one visited first.
    T* mejor = nullptr;
    double d = 1e18;
    w.each<T>([&](T& i) {
        const double e = tb::point_distance(x, y, i.x, i.y);
        if (e < d) d = e, mejor = &i;
    });
    return mejor;
}

void quieto(tb::Instance& i, double x, double y) {
    // The speed is cleared along with the move, so the step that follows does not carry the object
    // off the spot it was put on.
    i.x = x, i.y = y, i.hspeed = i.vspeed = 0;
}

using Jugada = std::function<void(Nivel&)>;

const Jugada a_monedas = [](Nivel& n) {
    sin_peligros(n);
    auto* p = n.p1();
    if (!p) return;
    // Player 1 jumps straight onto the nearest coin in each frame, so the level is won by
    // collecting alone and does not depend on how he moves.
    if (auto* c = mas_cercano<game::coin>(n.w(), p->x, p->y)) quieto(*p, c->x, c->y);
};
// These levels are won by lasting, so clearing the dangers in each frame is the whole play.
const Jugada sobrevivir = [](Nivel& n) { sin_peligros(n); };
const Jugada duelo = [](Nivel& n) {
    sin_peligros(n);
    if (auto* p2 = n.w().first<game::player2>())
        if (p2->despedazarse == 0) p2->despedazarse = 1;
    if (auto* p1 = n.p1()) quieto(*p1, 100, 100);
};
const Jugada ladrillos = [](Nivel& n) {
    sin_peligros(n);
    auto* b = n.w().first<game::objeto_bloque_ladrillos>();
    if (!b || b->jugar == 0) return;
    game::objeto_bomba* bomba = nullptr;
    n.w().each<game::objeto_bomba>([&](game::objeto_bomba& o) {
        if (o.jugar == 1) bomba = &o; // placed: it stays where it is put
    });
    if (bomba) {
        quieto(*bomba, b->x, b->y);
        // Has to come after sin_peligros, which has just set the time of this same bomb to 900.
        // Zero makes it go off on the block, and the blast then wears the block down.
        bomba->time = 0;
    }
    // Player 1 waits on the half of the room opposite the block, out of the way of the blasts set
    // off there.
    if (auto* p1 = n.p1()) quieto(*p1, b->x < W / 2 ? W - 100 : 100, 80);
};
// Each book (or the live key) onto the shelf (its cage) at 4 px a frame; then onto the star.
const Jugada libros_y_jaulas = [](Nivel& n) {
    sin_peligros(n);
    tb::World& w = n.w();
    if (auto* e = w.first<game::objeto_estanteria>())
        if (auto* l = w.first<game::objeto_libro1>(); l && l->jugar == 1 && e->jugar == 1)
            hacia(*l, e->x, e->y, 4);
    if (auto* k = w.first<game::llave>()) {
        w.each<game::jaula>([&](game::jaula& j) {
            if (j.color == k->color) hacia(*k, j.x, j.y, 4);
        });
    }
    if (auto* st = w.first<game::chapuza_estrella>())
        if (auto* p1 = n.p1()) quieto(*p1, st->x, st->y);
};
const Jugada ojo = [](Nivel& n) {
    sin_peligros(n);
    auto* e = n.w().first<game::eye_stare>();
    auto* p1 = n.p1();
    if (!e || !p1) return;
    // The angle is measured afresh from where player 1 stands and moved on by 3 degrees, so he
    // keeps circling even if the eye drifts. A turn takes 120 frames, and four turns take 480.
    const double a = tb::point_direction(e->x, e->y, p1->x, p1->y) + 3;
    quieto(*p1, e->x + tb::lengthdir_x(150, a), e->y + tb::lengthdir_y(150, a));
};
const Jugada telefono = [](Nivel& n) {
    sin_peligros(n);
    auto* c = n.w().first<game::CTRL_nivel>();
    auto* p1 = n.p1();
    if (!c || !p1) return;
    // The number of digits typed so far is also the index of the next digit in the model. Once the
    // lengths match nothing is left to type, and the driver stops.
    const std::size_t k = c->numero_telefono.size();
    if (k >= c->modelo_telefono.size()) return;
    // Two frames out of four are spent off the keys. A key types once per visit, so without this
    // break a number with the same digit twice in a row could not be typed.
    if (n.h.frame() % 4 < 2) {
        quieto(*p1, 532, 312); // off every key
        return;
    }
    n.w().each<game::objeto_bloque_numeros>([&](game::objeto_bloque_numeros& t) {
        if (t.caracter[0] == c->modelo_telefono[k]) quieto(*p1, t.xstart, t.ystart);
    });
};
const Jugada vueltas = [](Nivel& n) {
    sin_peligros(n);
    // Lap levels count crossings of the top and bottom edges; those with lap walls, the sides.
    if (auto* p1 = n.p1()) {
        // A value of 2 marks the levels with lap walls, which are crossed sideways. At 12 px a
        // frame a crossing takes about 89 frames sideways and 50 downwards.
        if (n.g().aventura_contar_loops == 2)
            p1->hspeed = 12, p1->vspeed = 0;
        else
            p1->hspeed = 0, p1->vspeed = 12;
    }
};
const Jugada separar = [](Nivel& n) {
    sin_peligros(n);
    int i = 0;
    n.w().each<game::objeto_rebotador>([&](game::objeto_rebotador& r) {
        // Other types derive from this one and are visited too, so the exact kind is compared.
        // Without it goal props and other relatives would be moved and counted among the pieces to
        // sort.
        if (r.kind() != game::objeto_rebotador::kind_info.id) return;
        // The two colours go to x 150 and x 922. The heights repeat after four props, at 100, 220,
        // 340 and 460, so neighbours on a side do not sit on top of each other.
        quieto(r, r.alt_color == 1 ? 150 : W - 150, 100 + 120 * (i++ % 4));
    });
};
// Each briefcase in the room onto the nearest ball of player 1's ring.
const Jugada maletines = [](Nivel& n) {
    sin_peligros(n);
    auto* p1 = n.p1();
    if (!p1 || !n.w().any<game::bloque_colision_powerup1>()) return;
    quieto(*p1, W / 2, H / 2);
    n.w().each<game::maletines_inflamables>([&](game::maletines_inflamables& m) {
        // Cases still above or below the room are left to come in by themselves, so the driver
        // burns only those in view.
        if (m.y < 0 || m.y > H) return;
        double bx = 0, by = 0, d = 1e18;
        for (int i = 0; i < 10; ++i) {
            // Works out where the ring's ten balls are: 36 degrees apart, on an ellipse 80 px wide
            // and 144 px high from its centre. The sine is subtracted because y grows downwards,
            // so 90 degrees is the ball above player 1.
            const double a = p1->angulofuego + 36.0 * i;
            const double x = p1->x + 80 * tb::dcos(a), y = p1->y - 144 * tb::dsin(a);
            if (tb::point_distance(x, y, m.x, m.y) < d)
                d = tb::point_distance(x, y, m.x, m.y), bx = x, by = y;
        }
        m.x = bx, m.y = by;
    });
};
const Jugada exprimir = [](Nivel& n) {
    sin_peligros(n);
    auto* e = n.w().first<game::exprimidor>();
    if (!e) return;
    // Puts the first prop in play just above the juicer, with its speed cleared. Later frames take
    // the next one, as a squeezed prop leaves the room.
    if (auto* r = n.w().first<game::objeto_rebotador>(); r && r->jugar == 1)
        quieto(*r, e->x, e->y - 20);
};

// Each football in play into the goal's net: a kick that scores.
const Jugada futbol = [](Nivel& n) {
    sin_peligros(n);
    auto* s = n.w().first<game::ctrl_porteria>();
    if (!s) return;
    const tb::SpriteId balon = n.h.game->sprite("spr_objeto_rebotador");
    n.w().each<game::objeto_rebotador>([&](game::objeto_rebotador& r) {
        // The goal belongs to the same family as the balls, so the exact kind keeps it from being
        // thrown into itself, and the sprite tells footballs from other plain props.
        if (r.kind() == game::objeto_rebotador::kind_info.id && r.jugar == 1 &&
            r.sprite_index == balon)
            hacia(r, s->x, s->y, 6);
    });
    if (auto* p1 = n.p1()) quieto(*p1, 100, 80);
};
// Each full bucket in play thrown at a burning prop, faster than a pour needs.
const Jugada apagar = [](Nivel& n) {
    sin_peligros(n);
    tb::World& w = n.w();
    // The burning props are gathered before the buckets are visited. The pointers are used within
    // this one call, with no step in between that could free them.
    std::vector<game::objeto_rebotador*> ardiendo;
    w.each<game::objeto_rebotador>([&](game::objeto_rebotador& r) {
        if (r.kind() == game::objeto_rebotador::kind_info.id && r.jugar == 1 && r.fuego_on == 1)
            ardiendo.push_back(&r);
    });
    std::size_t i = 0;
    w.each<game::objeto_cubo_agua>([&](game::objeto_cubo_agua& c) {
        // Full buckets are dealt out in turn: with two fires, the third bucket goes to the first
        // again. The counter moves on only for a bucket that is thrown, and the empty check keeps
        // the remainder from dividing by zero.
        if (c.lleno == 1 && c.jugar == 1 && !ardiendo.empty())
            hacia(c, ardiendo[i % ardiendo.size()]->x, ardiendo[i % ardiendo.size()]->y, 6), ++i;
    });
    if (auto* p1 = n.p1()) quieto(*p1, 100, 80);
};

// Ties a group of level ids to the one driver that wins them, so levels with the same goal share
// their play.
struct Conduccion {
    std::vector<std::string> niveles;
    Jugada jugada;
};

TEST(Conductores, EachKindOfLevelIsWonByAPlayersPlay) {
    const Conduccion tabla[] = {
        {{"1-1", "1-6", "2-1", "3-6", "6-5"}, a_monedas},
        {{"1-2", "1-3", "2-3", "2-5", "3-2", "4-5", "4-7", "6-7", "8-3"}, sobrevivir},
        {{"6-6"},
         [](Nivel& n) { // the ring does the rest
             if (auto* p1 = n.p1()) quieto(*p1, W / 2, H / 2);
         }},
        {{"1-4", "2-4", "3-4", "4-4", "5-4", "6-4", "7-4", "8-4"}, duelo},
        {{"2-2", "3-5", "4-2"}, ladrillos},
        {{"2-6", "3-7", "5-6", "2-7", "4-1"}, libros_y_jaulas},
        {{"4-3", "5-5", "6-2"}, ojo},
        {{"5-1", "7-2", "7-7"}, telefono},
        {{"5-7", "8-7"}, vueltas},
        {{"6-1", "8-5"}, separar},
        {{"7-1", "7-6"}, maletines},
        {{"8-1", "8-6"}, exprimir},
        {{"1-7", "3-3", "5-3"}, futbol},
        {{"1-5", "3-1", "4-6", "5-2"}, apagar},
    };
    for (const Conduccion& c : tabla)
        for (const std::string& id : c.niveles) {
            // Each id gets a harness of its own, so a win recorded for one level cannot pass for
            // another. The driver then has 6000 frames to win it.
            Nivel n(id);
            EXPECT_TRUE(n.jugar(6000, c.jugada))
                << id << " lives " << n.w().first<game::CTRL_nivel>()->vidas1 << " laps "
                << n.w().first<game::CTRL_nivel>()->nloops << "/"
                << n.w().first<game::CTRL_nivel>()->nlaaps << " bricks "
                << n.w().count<game::objeto_bloque_ladrillos>() << " fail "
                << n.g().flag_fail_maletines_inflamables << " goals left "
                << n.g().aventura_goles_entrados << " fires left "
                << n.g().aventura_cosas_quemandose;
        }
}

// Level 1-7 counts the goal as one of its four props: three balls in play, and each goal scored
// brings one ball back.
TEST(Conductores, TheGoalIsOneOfTheFamilyAndEachGoalBringsABallBack) {
    Nivel n("1-7");
    const auto balones = [&] {
        // The goal is counted in the prop family, so it is taken off to get the balls alone: four
        // members less one goal makes three.
        return n.w().count<game::objeto_rebotador>() - n.w().count<game::porteria>();
    };
    ASSERT_TRUE(n.h.run_until(
        2000, [&] { return n.w().first<game::CTRL_nivel>()->ready == -1 && balones() == 3; }));
    sin_peligros(n);
    EXPECT_EQ(n.w().count<game::porteria>(), 1);
    EXPECT_EQ(n.w().count<game::objeto_rebotador>(), 4);
    const double antes = n.g().aventura_goles_entrados;
    auto* s = n.w().first<game::ctrl_porteria>();
    auto* r = n.w().first<game::objeto_rebotador>();
    // The first member found may be the goal itself, so the loop replaces it with a plain ball,
    // and the last one visited is used.
    n.w().each<game::objeto_rebotador>([&](game::objeto_rebotador& o) {
        if (o.kind() == game::objeto_rebotador::kind_info.id) r = &o;
    });
    quieto(*r, s->x, s->y);
    n.h.step();
    // The counter holds the goals still to be scored, so a goal takes one away.
    EXPECT_EQ(n.g().aventura_goles_entrados, antes - 1);
    EXPECT_EQ(balones(), 2);
    EXPECT_TRUE(n.h.run_until(2000, [&] { return balones() == 3; })) << "a ball comes back";
    // Waits another 300 frames after the ball is back, long enough for a surplus ball to turn up
    // if one goal brought more than one.
    n.h.step(300);
    EXPECT_EQ(balones(), 3) << "and no more than one";
}

// The LAN client is the online mode with the client flag, and nothing else: an offline match
// after a LAN session keeps the flag but is no client.
TEST(Conductores, OnlyTheOnlineModeWithTheClientFlagIsTheLanClient) {
    struct Caso {
        const char* modo;
        int cliente;
        bool es;
    };
    constexpr Caso casos[] = {{"2J-Combate-Online", 1, true},
                              {"2J-Combate-Online", 0, false},
                              {"2J-Combate-Offline", 1, false},
                              {"Aventura", 1, false}};
    for (const Caso& c : casos) {
        // A bare set of globals is enough, as the answer depends on just the mode name and the
        // flag. The third case is the one with the flag left on in an offline match.
        game::Global g;
        g.modo_juego_nombre = c.modo;
        g.servidor_cliente_online = c.cliente;
        EXPECT_EQ(game::is_lan_client(g), c.es) << c.modo << " " << c.cliente;
    }
}

// ---- every level ------------------------------------------------------------------------------

std::vector<std::string> ids_niveles() {
    std::vector<std::string> v;
    // The ids come from the game's own level table, so a level added there is tested without
    // touching this list.
    for (const game::FilaNivel& f : game::tabla_niveles)
        v.emplace_back(f.id);
    return v;
}

int miembros_meta(tb::World& w) {
    // These goal props belong to the bouncing family too, so the family's count includes them
    // although the level's limit for loose props does not. The limit check adds this sum to make
    // up for it.
    return w.count<game::objeto_bloque_ladrillos>() + w.count<game::objeto_estanteria>() +
           w.count<game::objeto_libro1>() + w.count<game::eye_stare>() + w.count<game::porteria>() +
           w.count<game::jaula>() + w.count<game::llave>();
}

class TodosLosNiveles : public ::testing::TestWithParam<std::string> {};

TEST_P(TodosLosNiveles, RunsIdleAndOnRandomKeysWithinItsBounds) {
    Nivel n(GetParam());
    const game::Global& g = n.g();
    // The seed is made from the level id, so each level has its own key sequence and a failure
    // comes back when the test is run again with the same library.
    tb::Random teclas(static_cast<std::uint32_t>(std::hash<std::string>{}(GetParam())));
    constexpr int claves[] = {tb::vk_left, tb::vk_right, tb::vk_up, tb::vk_down, tb::vk_space};
    for (int f = 0; f < 4000 && n.en_partida(); ++f) {
        // The first 2000 frames run idle, and after that a key event is sent every sixth frame.
        // irandom includes its upper bound, so 4 covers the five keys and 1 makes an even choice
        // between press and release.
        if (f >= 2000 && f % 6 == 0) {
            const int k = claves[teclas.irandom(4)];
            n.h.send(teclas.irandom(1) == 0 ? tbtest::ev::key_down(k) : tbtest::ev::key_up(k));
        }
        n.h.step();
        if (f % 256 == 0) n.h.canvas.clear();
        // The step may have ended the match and changed the room, and the limits below apply to
        // the match room alone.
        if (!n.en_partida()) break;
        tb::World& w = n.w();
        const int bombas = w.count<game::objeto_bomba>();
        // The plane boss's suitcases are members of the family that the boss itself brings.
        const int maletas = w.count<game::boss7d>();
        // The level's limit counts only from 3 upwards, so a level that sets 0 or 1 may still hold
        // three. The bomb limit below works the same way.
        ASSERT_LE(w.count<game::objeto_bola_pinchos>(), std::max(g.aventura_ITpinchos, 3)) << f;
        ASSERT_LE(bombas, std::max(g.aventura_ITbombas, 3)) << f;
        // The family also holds goal props, bombs and suitcases, so each of those is added to the
        // limit, with two to spare. A level with a limit of 5, one shelf and two bombs may have 5
        // + 1 + 2 + 2 = 10.
        ASSERT_LE(w.count<game::objeto_rebotador>(),
                  std::max(g.aventura_ITrebotadores, 3) + miembros_meta(w) + bombas + maletas + 2)
            << f;
        ASSERT_LE(w.count<game::coin>(), g.aventura_monedas) << f;
        // A general ceiling on live objects and, below it, on particles. A kind that is created
        // but not removed would climb past these during the 4000 frames even if it has no limit of
        // its own here.
        ASSERT_LE(w.instance_count(), 120) << f;
        ASSERT_LE(n.h.game->particles.count(), 3000u) << f;
    }
}

INSTANTIATE_TEST_SUITE_P(Campana, TodosLosNiveles, ::testing::ValuesIn(ids_niveles()),
                         [](const auto& i) {
                             std::string s = i.param;
                             // Test names may hold only letters, digits and underscores, so the
                             // dash is replaced and a letter is put in front: level 1-7 becomes
                             // n1_7.
                             s[1] = '_';
                             return "n" + s;
                         });

} // namespace
