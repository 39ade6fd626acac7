// Degree maths, y growing downward, angles counterclockwise.
#include <gtest/gtest.h>

#include "engine/core/maths.hpp"

namespace {

// The end point of a line from (10, 10) and its expected direction. A smaller y lies further up
// the screen, so (10, 0) is at 90, and a line of no length gives 0.
struct DirCase {
    double x2, y2, dir;
};
class PointDirections : public ::testing::TestWithParam<DirCase> {};

TEST_P(PointDirections, PointDirectionIsCounterclockwiseFromTheRight) {
    EXPECT_NEAR(tb::point_direction(10, 10, GetParam().x2, GetParam().y2), GetParam().dir, 1e-9);
}
INSTANTIATE_TEST_SUITE_P(Table, PointDirections,
                         ::testing::Values(DirCase{20, 10, 0}, DirCase{10, 0, 90},
                                           DirCase{0, 10, 180}, DirCase{10, 20, 270},
                                           DirCase{20, 0, 45}, DirCase{0, 20, 225},
                                           DirCase{10, 10, 0}));

TEST(Maths, LengthdirPointsUpTheScreenAtNinety) {
    // A tolerance is used because the sine and cosine of these angles are not exact in floating
    // point.
    EXPECT_NEAR(tb::lengthdir_x(5, 90), 0, 1e-12);
    EXPECT_NEAR(tb::lengthdir_y(5, 90), -5, 1e-12);
    EXPECT_NEAR(tb::lengthdir_x(5, 180), -5, 1e-12);
    EXPECT_NEAR(tb::lengthdir_y(5, 270), 5, 1e-12);
}

// The expected turn leads from b to a: 10 - 350 is -340, which wraps to 20. Exactly half a turn
// gives +180 in either order, so -180 is not returned.
struct DiffCase {
    double a, b, d;
};
class AngleDifferences : public ::testing::TestWithParam<DiffCase> {};

TEST_P(AngleDifferences, TheSmallestSignedTurn) {
    EXPECT_NEAR(tb::angle_difference(GetParam().a, GetParam().b), GetParam().d, 1e-9);
}
INSTANTIATE_TEST_SUITE_P(Table, AngleDifferences,
                         ::testing::Values(DiffCase{10, 350, 20}, DiffCase{350, 10, -20},
                                           DiffCase{180, 0, 180}, DiffCase{0, 180, 180},
                                           DiffCase{720, 0, 0}, DiffCase{90, -90, 180}));

TEST(Maths, WrapDistanceSignAndClamp) {
    // Wrapping maps into 0 up to but not including 360, so two full turns give 0, not 360.
    EXPECT_DOUBLE_EQ(tb::wrap_degrees(-90), 270);
    EXPECT_DOUBLE_EQ(tb::wrap_degrees(720), 0);
    EXPECT_DOUBLE_EQ(tb::point_distance(0, 0, 3, 4), 5);
    EXPECT_EQ(tb::sign(-2.5), -1);
    EXPECT_EQ(tb::sign(0.0), 0);
    EXPECT_EQ(tb::clamp(7, 0, 5), 5);
    EXPECT_DOUBLE_EQ(tb::lerp(2, 4, 0.25), 2.5);
}

} // namespace
