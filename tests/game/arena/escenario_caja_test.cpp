// A battle on scripted keys: player 1 breaks a crate in five fast hits, takes the crystal and
// its fire ring breaks player 2.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/game/fight/match_fixture.hpp"

namespace {

using tbtest::Partida;

// Holds one arrow until `hecho` holds or `max` frames pass; true if it held.
bool con_flecha(Partida& p, const char* flecha, int max, const std::function<bool()>& hecho) {
    p.mantener(flecha, 1, max + 1);
    const bool ok = p.h.run_until(max, hecho);
    p.h.script(std::to_string(p.h.frame() + 1) + " key up " + flecha + "\n"); // let go
    p.h.step();
    return ok;
}

// One run from a seed; false when the crate left the confusion crystal instead.
bool corrida(std::uint64_t semilla) {
    Partida p("2J-Combate-Offline");
    p.hasta_go();
    p.ctrl().alarm.fill(-1); // nothing else comes in
    p.w().rng().reseed(semilla);
    game::player1& a = *p.p1();
    game::player2& b = *p.p2();
    b.x = 1000, b.y = 100;
    const tb::Handle h = p.w().create<game::objeto_caja_madera>(-1000, -1000);
    for (int golpe = 1; golpe <= 5; ++golpe) {
        SCOPED_TRACE(golpe);
        auto* caja = p.w().get<game::objeto_caja_madera>(h);
        if (!caja) {
            ADD_FAILURE() << "broken too early";
            return true;
        }
        a.x = 300, a.y = 300, a.hspeed = a.vspeed = 0;
        caja->x = 400, caja->y = 300, caja->hspeed = caja->vspeed = 0, caja->jugar = 1;
        const double etapa = caja->image_index;
        EXPECT_TRUE(con_flecha(p, "Right", 60, [&] {
            auto* c = p.w().get<game::objeto_caja_madera>(h);
            return !c || c->image_index != etapa;
        })) << "a fast hit cracks or breaks it";
    }
    if (p.w().exists(h)) {
        ADD_FAILURE() << "the fifth hit breaks it";
        return true;
    }
    if (!p.w().any<game::item_powerup1>()) return false;
    EXPECT_TRUE(con_flecha(p, "Right", 240, [&] { return a.powerup == 1; }))
        << "player 1 catches the fire crystal";
    b.x = a.x, b.y = a.y + 250, b.hspeed = b.vspeed = 0;
    EXPECT_TRUE(con_flecha(p, "Down", 120, [&] { return b.despedazarse == 1; }))
        << "the ring breaks player 2";
    EXPECT_EQ(a.despedazarse, 0);
    return true;
}

TEST(EscenarioCaja, PlayerOneBreaksACrateTakesTheFireCrystalAndItsRingBreaksPlayerTwo) {
    for (std::uint64_t semilla = 1; semilla <= 8; ++semilla)
        if (corrida(semilla)) return;
    FAIL() << "no seed gave the fire crystal";
}

} // namespace
