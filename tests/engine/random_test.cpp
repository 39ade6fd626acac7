// The seeded generator: PCG32 pinned by its published reference outputs, and our own range
// mapping.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/random.hpp"

namespace {

TEST(Random, Pcg32MatchesTheReferenceDemoOutputs) {
    // The pcg32 minimal C library's demo: pcg32_srandom(42, 54).
    tb::Pcg32 g(42, 54);
    const std::uint32_t expected[] = {0xa15c02b7, 0x7b47f409, 0xba1d3330,
                                      0x83d2f293, 0xbfa4784b, 0xcbed606e};
    for (std::uint32_t e : expected)
        EXPECT_EQ(g.next(), e);
}

// One seed gives one stream, and reseed puts a used generator back at its start. The last check
// pins how unit is made: one 32-bit draw over 2^32, here 2707161783 / 4294967296, about 0.63. A
// double holds that quotient exactly.
TEST(Random, TheGameStreamUsesTheSameGenerator) {
    tb::Random r(42);
    EXPECT_EQ(r.next_u32(), 0xa15c02b7U);
    r.reseed(42);
    EXPECT_EQ(r.next_u32(), 0xa15c02b7U);
    EXPECT_DOUBLE_EQ(tb::Random(42).unit(), 0xa15c02b7U / 4294967296.0);
}

TEST(Random, TheSameSeedGivesTheSameSequenceAndAnotherDiffers) {
    tb::Random a(7), b(7), c(8);
    bool differs = false;
    for (int i = 0; i < 50; ++i) {
        const int x = a.irandom(1000);
        EXPECT_EQ(x, b.irandom(1000));
        // The |= does not short-circuit, so c draws in every pass and stays in step with a and b.
        differs |= x != c.irandom(1000);
    }
    EXPECT_TRUE(differs);
}

struct Range {
    int a, b;
};
class Ranges : public ::testing::TestWithParam<Range> {};

TEST_P(Ranges, IrandomRangeCoversBothEndsAndNothingOutside) {
    tb::Random r(1);
    const auto [a, b] = GetParam();
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = r.irandom_range(a, b);
        ASSERT_GE(v, std::min(a, b));
        ASSERT_LE(v, std::max(a, b));
        seen.insert(v);
    }
    // With both bounds asserted above, the count alone proves that each integer came up: Range{6,
    // 1} needs |1 - 6| + 1 = 6 different values.
    EXPECT_EQ(static_cast<int>(seen.size()), std::abs(b - a) + 1);
}
INSTANTIATE_TEST_SUITE_P(Table, Ranges,
                         ::testing::Values(Range{0, 0}, Range{1, 6}, Range{6, 1}, Range{-3, 3},
                                           Range{-10, -8}));

TEST(Random, IrandomIncludesNAndNegativeNGoesDown) {
    tb::Random r(3);
    std::set<int> up, down;
    for (int i = 0; i < 500; ++i) {
        up.insert(r.irandom(3));
        down.insert(r.irandom(-3));
    }
    EXPECT_EQ(up, (std::set<int>{0, 1, 2, 3}));
    EXPECT_EQ(down, (std::set<int>{-3, -2, -1, 0}));
}

TEST(Random, RealsStayInTheirHalfOpenRanges) {
    tb::Random r(5);
    for (int i = 0; i < 1000; ++i) {
        const double u = r.unit();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
        const double v = r.random_range(-2, 3);
        ASSERT_GE(v, -2.0);
        ASSERT_LT(v, 3.0);
        // A negative argument mirrors the range, so here 0 may come up and -4 may not.
        const double w = r.random(-4);
        ASSERT_LE(w, 0.0);
        ASSERT_GT(w, -4.0);
    }
}

TEST(Random, ChooseTakesEveryValueAndOnlyThose) {
    tb::Random r(9);
    std::set<int> seen;
    for (int i = 0; i < 200; ++i)
        seen.insert(r.choose({2, 4, 8}));
    EXPECT_EQ(seen, (std::set<int>{2, 4, 8}));
    // A bound of 0 has no value below it, yet it must give 0 just as a bound of 1 does.
    EXPECT_EQ(r.below(0), 0U);
    EXPECT_EQ(r.below(1), 0U);
}

} // namespace
