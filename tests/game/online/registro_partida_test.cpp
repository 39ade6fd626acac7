// The match registry: numbers, slots, the LAN cap, and the kind table's fallbacks.
#include <gtest/gtest.h>

#include "tests/game/online/partida_prueba.hpp"

namespace {

using namespace prueba;

// Each of these modes and roles still hands out rising numbers, but none fills a slot. The last
// case is the LAN mode in role 1, the side that does not register.
TEST(RegistroPartida, OutsideTheLanHostNumbersRiseAndNoSlotFills) {
    struct Caso {
        const char* modo;
        int rol;
    };
    for (const Caso c : {Caso{"2J-Combate-CPU", 0}, Caso{"Aventura", 0},
                         Caso{"2J-Combate-Offline", 1}, Caso{"2J-Combate-Online", 1}}) {
        SCOPED_TRACE(testing::Message() << c.modo << " role " << c.rol);
        Maquina m(c.modo, c.rol);
        CTRL_nivel& ctrl = m.controlador();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(m.w().spawn<objeto_rebotador>(0, 0)->identidad, i);
        EXPECT_EQ(ctrl.registro.obstaculo_id, 3);
        EXPECT_EQ(ctrl.registro.ocupados(), 0);
        // All three creations ran to their end; none was cut short by the registry.
        EXPECT_EQ(ctrl.terminadas, 3);
    }
}

// A slot is spread over parallel arrays sharing one index: number, kind and instance. Registering
// fills them together and destruction must empty them together, or a freed slot would still name a
// dead object.
TEST(RegistroPartida, TheHostRegistersLowestSlotFirstAndDestructionEmptiesTheSlot) {
    Maquina m;
    CTRL_nivel& ctrl = m.controlador();
    auto* a = m.w().spawn<objeto_bomba>(0, 0);
    auto* b = m.w().spawn<objeto_caja_madera>(0, 0);
    EXPECT_EQ(ctrl.registro.array_identidad_numerica[0], 0);
    EXPECT_EQ(ctrl.registro.array_identidad_instance[1], b->id());
    EXPECT_EQ(ctrl.registro.array_dni[1], 2);
    a->instance_destroy();
    EXPECT_EQ(ctrl.registro.array_identidad_numerica[0], -1);
    EXPECT_EQ(ctrl.registro.array_dni[0], -1);
    EXPECT_TRUE(ctrl.registro.array_identidad_instance[0].is_none());
    auto* c = m.w().spawn<objeto_bola_pinchos>(0, 0);
    EXPECT_EQ(ctrl.registro.array_identidad_instance[0], c->id()); // the freed slot first
    EXPECT_EQ(c->identidad, 2);                                    // numbers are not reused
}

// With the controller and 14 fillers the room holds 15 objects, so one ball fits as the 16th and
// the next is the 17th. The limit holds in role 1 too, though that side fills no slots.
TEST(RegistroPartida, ALanRoomOfSixteenObjectsRemovesTheNewOneOnBothRoles) {
    for (int rol : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "role " << rol);
        Maquina m("2J-Combate-Online", rol);
        CTRL_nivel& ctrl = m.controlador();
        for (int i = 0; i < 14; ++i)
            m.w().create<relleno>(0, 0);
        // 15 objects: the 16th, the new one, still fits.
        ASSERT_NE(m.w().spawn<objeto_bola_pinchos>(0, 0), nullptr);
        const int numero = ctrl.registro.obstaculo_id;
        // Made through create, because its handle can still be checked once the object is gone.
        const tb::Handle h = m.w().create<objeto_bola_pinchos>(0, 0);
        EXPECT_FALSE(m.w().exists(h));
        EXPECT_EQ(ctrl.terminadas, 1);                 // its creation stopped at add_to_array
        EXPECT_EQ(ctrl.destruidos, 1);                 // through its ordinary destruction
        EXPECT_EQ(ctrl.registro.obstaculo_id, numero); // and it took no number
        // Only the ball that fitted holds a slot, and only on the host.
        EXPECT_EQ(ctrl.registro.ocupados(), rol == 0 ? 1 : 0);
    }
}

TEST(RegistroPartida, WithEverySlotTakenTheNextObjectStaysUnregistered) {
    Maquina m;
    CTRL_nivel& ctrl = m.controlador();
    for (int s = 0; s < game::slots_registro; ++s) {
        // The slots are filled by hand, all with the controller's id. Their numbers run from 100
        // upwards, so 0 stays free and the new object can still receive it.
        ctrl.registro.array_identidad_instance[std::size_t(s)] = ctrl.id();
        ctrl.registro.array_identidad_numerica[std::size_t(s)] = 100 + s;
    }
    auto* r = m.w().spawn<objeto_rebotador>(0, 0);
    ASSERT_NE(r, nullptr);
    // -1 means that no slot holds the instance; the object lives on all the same, with a number
    // but no slot.
    EXPECT_EQ(ctrl.registro.slot_de(r->id()), -1);
    EXPECT_EQ(r->identidad, 0);
    EXPECT_EQ(ctrl.registro.ocupados(), 32);
}

TEST(RegistroPartida, TheHostsNumbersWrapAt256AndSkipTheOnesStillHeld) {
    Maquina m;
    CTRL_nivel& ctrl = m.controlador();
    auto* held0 = m.w().spawn<objeto_rebotador>(0, 0);
    auto* held1 = m.w().spawn<objeto_rebotador>(0, 0);
    ASSERT_EQ(held0->identidad, 0);
    ASSERT_EQ(held1->identidad, 1);
    // Moves the counter straight to the last number before the wrap, sparing the creation of
    // hundreds of objects.
    ctrl.registro.obstaculo_id = 255;
    EXPECT_EQ(m.w().spawn<objeto_rebotador>(0, 0)->identidad, 255);
    // The counter wraps from 255 to 0, finds 0 and 1 held, and settles on 2.
    EXPECT_EQ(m.w().spawn<objeto_rebotador>(0, 0)->identidad, 2); // 0 and 1 are held
    held1->instance_destroy();
    // Destroying held1 emptied its slot, so the counter put back to 1 finds that number free and
    // uses it at once.
    ctrl.registro.obstaculo_id = 1;
    EXPECT_EQ(m.w().spawn<objeto_rebotador>(0, 0)->identidad, 1); // free again
}

// The machine is built without calling controlador(), so creation finds no registry and identidad
// stays at -1.
TEST(RegistroPartida, WithoutAControllerBothRoutinesDoNothing) {
    Maquina m;
    auto* r = m.w().spawn<objeto_rebotador>(0, 0);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->identidad, -1);
    r->instance_destroy(); // delete_from_array finds no controller
    EXPECT_EQ(game::registro_partida(m.w()), nullptr);
}

// The fallback covers negative kinds, gaps and values past the table, and passes the position on
// unchanged.
TEST(TablaDni, AnyKindWithoutARowCreatesARebounder) {
    Maquina m;
    for (int dni : {20, -1, 3, 9, 255}) {
        SCOPED_TRACE(dni);
        const tb::Handle h = game::crear_por_dni(tabla_prueba, m.w(), dni, 10, 20);
        auto* r = m.w().get<objeto_rebotador>(h);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->x, 10);
        EXPECT_EQ(r->y, 20);
    }
    // Kind 6 has its own row, which shows that the rebounder is a fallback and not the answer to
    // everything.
    EXPECT_TRUE(m.w().get<objeto_bola_pinchos>(game::crear_por_dni(tabla_prueba, m.w(), 6, 0, 0)));
    EXPECT_EQ(game::get_dni(tabla_prueba, 20).nombre, "objeto_rebotador");
    // An empty table (no rebounder yet) creates nothing rather than guessing.
    const game::TablaDni vacia{};
    EXPECT_TRUE(game::crear_por_dni(vacia, m.w(), 0, 0, 0).is_none());
}

} // namespace
