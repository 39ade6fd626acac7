// The match registry as the real props use it: the host lists its synchronised props and lets
// go of them when they go; offline they only take numbers; the LAN cap refuses one too many.
#include <gtest/gtest.h>

#include "game/online/registro/tabla_dni.hpp"

#include "tests/game/fight/match_fixture.hpp"

namespace {

using tbtest::Partida;

TEST(RegistroArena, TheHostListsItsPropsByKindAndEmptiesTheSlotWhenOneGoes) {
    Partida p("2J-Combate-Online", [](game::Global& g) { g.servidor_cliente_online = 0; });
    game::RegistroPartida& r = p.ctrl().registro;
    const int antes = r.ocupados();
    const tb::Handle bomba = p.w().create<game::objeto_bomba>(-1000, -1000);
    const tb::Handle bola = p.w().create<game::objeto_bola_pinchos>(-1000, -1000);
    ASSERT_EQ(r.ocupados(), antes + 2);
    EXPECT_EQ(r.array_dni[static_cast<std::size_t>(r.slot_de(bomba))], 1);
    EXPECT_EQ(r.array_dni[static_cast<std::size_t>(r.slot_de(bola))], 6);
    p.w().get(bomba)->instance_destroy();
    EXPECT_EQ(r.slot_de(bomba), -1);
    EXPECT_EQ(r.ocupados(), antes + 1);
    // The table makes each kind by its number, and an unknown number a rebounder.
    ASSERT_NE(r.tabla, nullptr);
    const tb::Handle h6 = game::crear_por_dni(*r.tabla, p.w(), 6, -1000, -1000);
    EXPECT_TRUE(p.w().get<game::objeto_bola_pinchos>(h6));
    const tb::Handle h12 = game::crear_por_dni(*r.tabla, p.w(), 12, -1000, -1000);
    EXPECT_TRUE(p.w().get<game::objeto_rebotador>(h12));
}

TEST(RegistroArena, OfflinePropsTakeNumbersButNoSlots) {
    Partida p("2J-Combate-Offline");
    auto* a = p.w().spawn<game::objeto_rebotador>(-1000, -1000);
    auto* b = p.w().spawn<game::objeto_caja_madera>(-1000, -1000);
    EXPECT_EQ(b->identidad, a->identidad + 1);
    EXPECT_EQ(p.ctrl().registro.ocupados(), 0);
}

TEST(RegistroArena, ABombRefusedByTheLanCapStillExplodesAndASpikeBallStillPops) {
    Partida p("2J-Combate-Online", [](game::Global& g) { g.servidor_cliente_online = 0; });
    while (p.w().instance_count() < game::cap_objetos_lan)
        p.w().create<game::objeto_cubo_agua>(-1000, -1000); // unregistered filler
    p.h.audio.log.clear();
    const tb::Handle bomba = p.w().create<game::objeto_bomba>(-1000, -1000);
    EXPECT_FALSE(p.w().exists(bomba));
    EXPECT_TRUE(p.w().any<game::efecto_bomba_onda_expansiva>());
    const tb::Handle bola = p.w().create<game::objeto_bola_pinchos>(-1000, -1000);
    EXPECT_FALSE(p.w().exists(bola));
    EXPECT_TRUE(p.w().any<game::efecto_bola_pinchos>());
}

} // namespace
