// Values moved in steps of 0.1, 0.05 or 0.01 count exactly.
#include <gtest/gtest.h>

#include "engine/core/steps.hpp"

namespace {

using tb::Hundredths;
using tb::Tenths;
using tb::Twentieths;

// Counts the approach calls until from equals to exactly. The loop tests with !=, so a value that
// never lands on the target runs to the cap of 10000 and fails the caller's count instead of
// hanging.
template <class D> int steps_until(D from, D to, D step) {
    int n = 0;
    while (from != to && n < 10000) {
        from.approach(to, step);
        ++n;
    }
    return n;
}

TEST(Steps, EightSlowsToOneByATenthInSeventyFrames) {
    EXPECT_EQ(steps_until(Tenths(8), Tenths(1), Tenths(0.1)), 70);
    // The same loop on plain doubles stops one step off the bound.
    double v = 8;
    int n = 0;
    while (v > 1 && n < 100) {
        v -= 0.1;
        ++n;
    }
    EXPECT_NE(n, 70) << "doubles drift; this is why the exact steps exist";
}

TEST(Steps, TenStepsOfATenthFromOneReachExactlyTwo) {
    Tenths a = 1.0;
    for (int i = 0; i < 10; ++i)
        a += 0.1;
    EXPECT_TRUE(a == 2);
    EXPECT_TRUE(a >= 2.0);
    // raw() counts whole steps of a tenth, so 2.0 is held as 20.
    EXPECT_EQ(a.raw(), 20);
    EXPECT_EQ(static_cast<double>(a), 2.0);
}

TEST(Steps, AFadeFromZeroPassesOneOnTheEleventhStep) {
    Tenths a = 0.0;
    int n = 0;
    // Ten steps land exactly on 1, which is not above 1, so the loop needs an eleventh.
    while (!(a > 1)) {
        a += 0.1;
        ++n;
    }
    EXPECT_EQ(n, 11);
}

struct StepCase {
    double from, to, step;
    int frames;
};
class StepCounts : public ::testing::TestWithParam<StepCase> {};

TEST_P(StepCounts, ApproachStopsExactlyOnTheTarget) {
    const auto& c = GetParam();
    EXPECT_EQ(steps_until(Hundredths(c.from), Hundredths(c.to), Hundredths(c.step)), c.frames);
}
// The step is a positive size in falling cases too: 2 to -1 by 0.1 takes 30 calls. Equal ends take
// none.
INSTANTIATE_TEST_SUITE_P(Table, StepCounts,
                         ::testing::Values(StepCase{0, 1, 0.01, 100}, StepCase{1, 0, 0.05, 20},
                                           StepCase{0.5, 0.5, 0.1, 0},
                                           StepCase{0, 1, 0.3, 4}, // 0.3 0.6 0.9 then stops on 1
                                           StepCase{2, -1, 0.1, 30}));

TEST(Steps, TwentiethsCountFiftyHundredthsSteps) {
    Twentieths a = 0.0;
    for (int i = 0; i < 20; ++i)
        a += 0.05;
    EXPECT_TRUE(a == 1);
}

TEST(Steps, MixedArithmeticWithPlainNumbersRoundsToTheStep) {
    const Tenths a = 0.3;
    EXPECT_TRUE(a - 0.1 == 0.2);
    EXPECT_TRUE(1 - a == 0.7);
    EXPECT_TRUE(a + 0.1 > 0.35);
    EXPECT_TRUE(0.3 == a);
    EXPECT_TRUE(-a < 0);
}

TEST(Steps, ToleranceComparisonsForPlainDoubles) {
    double v = 0;
    for (int i = 0; i < 10; ++i)
        v += 0.1;
    // Ten additions of 0.1 leave the double just below 1.0, so only the tolerant comparisons pass.
    EXPECT_FALSE(v >= 1.0);
    EXPECT_TRUE(tb::approx_ge(v, 1.0));
    EXPECT_TRUE(tb::approx_eq(v, 1.0));
    EXPECT_TRUE(tb::approx_le(1.0 + 1e-10, 1.0));
    // A gap of 0.0001 is outside the tolerance, while the 1e-10 above is inside it.
    EXPECT_FALSE(tb::approx_ge(0.9999, 1.0));
}

} // namespace
