// The extra values of the registry entries: packing on the host, unpacking on the client.
#include <gtest/gtest.h>

#include "game/online/registro/extras.hpp"

namespace {

using game::Pregunta;

// Checks that values packed into an unsigned 16-bit field come back as they should, and what
// becomes of those out of range. Tables pair inputs with the exact packed number, so a change of
// layout is noticed even when both ends still agree. Packing clamps or wraps into range, while
// unpacking a question, crate or prize that cannot exist gives no value. The tests share no state.
TEST(Extras, CoinsTravelAsThousandsAndSaturateSoTheFieldCannotWrap) {
    struct Caso {
        int a1, a2;
        std::uint16_t extra;
        game::Monedas llega;
    };
    // The field is a1 * 1000 + a2, with a1 held to 0 to 64 and a2 to at most 999. The top value
    // 64999 stays below 65535, whereas 70 and 1200 unclamped would make 71200 and wrap.
    for (const Caso c :
         {Caso{3, 7, 3007, {3, 7}}, Caso{0, 0, 0, {0, 0}}, Caso{64, 999, 64999, {64, 999}},
          Caso{70, 1200, 64999, {64, 999}}, Caso{-2, 5, 5, {0, 5}}}) {
        SCOPED_TRACE(testing::Message() << c.a1 << "," << c.a2);
        EXPECT_EQ(game::empaquetar_monedas(c.a1, c.a2), c.extra);
        EXPECT_EQ(game::desempaquetar_monedas(c.extra), c.llega);
    }
}

TEST(Extras, TheQuizKeepsItsLayoutAndCarriesFirstOperandsPastFifteen) {
    struct Caso {
        Pregunta p;
        std::uint16_t extra;
    };
    // Corner * 1024 + operation * 256 + first * 16 + second: {3, 1, 12, 5} is 3072 + 256 + 192 + 5
    // = 3525. A first operand of 17 leaves 1 in its four bits, giving 3349, and still reads back
    // as 17.
    for (const Caso c :
         {Caso{{3, 1, 12, 5}, 3525}, Caso{{3, 1, 17, 5}, 3349}, Caso{{3, 0, 7, 4}, 3188},
          Caso{{4, 2, 10, 10}, 4778}, Caso{{1, 1, 19, 9}, 1337}, Caso{{2, 0, 11, 0}, 2224}}) {
        SCOPED_TRACE(c.extra);
        EXPECT_EQ(game::empaquetar_pregunta(c.p), c.extra);
        EXPECT_EQ(game::desempaquetar_pregunta(c.extra), c.p);
    }
    // A corner outside 1 to 4 or an operation code 3 is not a question: the copy ignores it.
    EXPECT_FALSE(game::desempaquetar_pregunta(0 * 1024 + 1 * 256 + 0x35));
    EXPECT_FALSE(game::desempaquetar_pregunta(5 * 1024));
    EXPECT_FALSE(game::desempaquetar_pregunta(2 * 1024 + 3 * 256));
}

TEST(Extras, RotationsTravelAsWholeDegreesFrom0To359) {
    struct Caso {
        double grados;
        std::uint16_t extra;
    };
    // Rounding comes before the wrap: 359.6 becomes 360 and so 0, and -370.2 becomes -370 and so
    // 350.
    for (const Caso c : {Caso{-10, 350}, Caso{0, 0}, Caso{359.4, 359}, Caso{359.6, 0}, Caso{725, 5},
                         Caso{-370.2, 350}}) {
        SCOPED_TRACE(c.grados);
        EXPECT_EQ(game::empaquetar_rotacion(c.grados), c.extra);
    }
    EXPECT_EQ(game::desempaquetar_rotacion(350), 350.0);
}

TEST(Extras, TugCrateAndPrizeRoundTripAndOutOfRangeValuesAreIgnored) {
    // The lead is sent with 10000 added, so -40 travels as 9960 and a negative lead needs no sign.
    EXPECT_EQ(game::empaquetar_ventaja(-40), 9960);
    EXPECT_EQ(game::desempaquetar_ventaja(9960), -40);
    EXPECT_EQ(game::empaquetar_ventaja(-20000), 0); // saturated, never wrapped
    // The fraction is dropped, not rounded.
    EXPECT_EQ(game::empaquetar_marco(3.7), 3);
    EXPECT_EQ(game::desempaquetar_marco(4), 4);
    EXPECT_FALSE(game::desempaquetar_marco(5));
    EXPECT_EQ(game::empaquetar_premio(2), 2);
    EXPECT_EQ(game::desempaquetar_premio(1), 1);
    EXPECT_FALSE(game::desempaquetar_premio(3));
}

} // namespace
