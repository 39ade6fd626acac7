// Collision shapes: circles, boxes that turn and scale with the picture, compound circles.
#include <gtest/gtest.h>

#include "engine/draw/sprites.hpp"

#include "engine/draw/shape.hpp"

namespace {

using tb::Placement;
using tb::Shape;

// A placement reads x, y, horizontal scale, vertical scale and angle in degrees. A positive angle
// turns the right-hand side up, towards negative y.
struct OverlapCase {
    const char* name;
    Shape a;
    Placement pa;
    Shape b;
    Placement pb;
    bool overlap;
};
class Overlaps : public ::testing::TestWithParam<OverlapCase> {};

// Overlap must not depend on which shape comes first, and shapes placed beforehand must give the
// same answer as shapes placed during the call.
TEST_P(Overlaps, BothWaysRound) {
    const auto& c = GetParam();
    EXPECT_EQ(tb::shapes_overlap(c.a, c.pa, c.b, c.pb), c.overlap);
    EXPECT_EQ(tb::shapes_overlap(c.b, c.pb, c.a, c.pa), c.overlap);
    tb::PlacedShape x, y;
    tb::place_shape(c.a, c.pa, x);
    tb::place_shape(c.b, c.pb, y);
    EXPECT_EQ(tb::placed_overlap(x, y), c.overlap);
}

const Shape c10 = Shape::circle(0, 0, 10);
const Shape box = Shape::box(-10, -5, 10, 5); // 20 wide, 10 high around the origin
// Two circles of radius 5 with nothing between x = -15 and 15, so a test of the outer bounds alone
// would wrongly report a hit in the middle.
const Shape pair = Shape::compound({{-20, 0, 5}, {20, 0, 5}});

// Most cases sit close to the limit. For BoxCornerHit the centre (16, 11) is 8.5 from the corner
// (10, 5), under the radius of 10. The diamond's sides lie 5 from its centre along the diagonal: a
// box at (8, 8) has its near corner (3, 3) at 4.2 and meets it, while one at (9, 9) has (4, 4) at
// 5.7 and misses, although their upright bounds still overlap. The mirrored circle moves from x =
// 30 to -30, which puts it 75 from the other instead of 15.
INSTANTIATE_TEST_SUITE_P(
    Table, Overlaps,
    ::testing::Values(
        OverlapCase{"CirclesApart", c10, {0, 0}, c10, {25, 0}, false},
        OverlapCase{"CirclesTouchingDoNotCount", c10, {0, 0}, c10, {20, 0}, false},
        OverlapCase{"CirclesOverlap", c10, {0, 0}, c10, {19.9, 0}, true},
        OverlapCase{
            "CircleOffsetInItsPicture", Shape::circle(30, 0, 10), {0, 0}, c10, {45, 0}, true},
        OverlapCase{
            "CircleOffsetMirrored", Shape::circle(30, 0, 10), {0, 0, -1, 1}, c10, {45, 0}, false},
        OverlapCase{"CircleScaled", c10, {0, 0, 2, 2}, c10, {25, 0}, true},
        OverlapCase{"BoxSide", box, {0, 0}, c10, {0, 14}, true},
        OverlapCase{"BoxSideMiss", box, {0, 0}, c10, {0, 16}, false},
        OverlapCase{
            "BoxCornerMiss", box, {0, 0}, c10, {18, 12}, false}, // corner at (10,5): 10.6 away
        OverlapCase{"BoxCornerHit", box, {0, 0}, c10, {16, 11}, true},
        OverlapCase{"BoxTurnedNinetyReachesUp", box, {0, 0, 1, 1, 90}, c10, {0, -19}, true},
        OverlapCase{"BoxUnturnedDoesNotReachUp", box, {0, 0}, c10, {0, -19}, false},
        OverlapCase{"BoxesAxisAligned", box, {0, 0}, box, {19, 0}, true},
        OverlapCase{"BoxesEdgeToEdge", box, {0, 0}, box, {20, 0}, false},
        OverlapCase{"DiamondMeetsABoxOnTheDiagonal",
                    Shape::box(-5, -5, 5, 5),
                    {0, 0, 1, 1, 45},
                    Shape::box(-5, -5, 5, 5),
                    {8, 8},
                    true},
        OverlapCase{"BoxesTurned45Meet", box, {0, 0, 1, 1, 45}, box, {0, 15}, true},
        OverlapCase{"BoxesTurnedMissOnTheDiagonal",
                    Shape::box(-5, -5, 5, 5),
                    {0, 0, 1, 1, 45},
                    Shape::box(-5, -5, 5, 5),
                    {9, 9},
                    false},
        OverlapCase{"BoxScaledWide", box, {0, 0, 2, 1}, c10, {28, 0}, true},
        OverlapCase{"OffCentreBoxTurnsAroundTheOrigin",
                    Shape::box(0, -1, 40, 1),
                    {0, 0, 1, 1, 90},
                    c10,
                    {0, -35},
                    true},
        OverlapCase{"CompoundEachCircle", pair, {0, 0}, c10, {-30, 0}, true},
        OverlapCase{"CompoundGapBetween", pair, {0, 0}, Shape::circle(0, 0, 5), {0, 0}, false},
        OverlapCase{"CompoundTurned", pair, {0, 0, 1, 1, 90}, c10, {0, -30}, true},
        OverlapCase{"NoneNeverOverlaps", Shape::none(), {0, 0}, c10, {0, 0}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Shapes, ContainsAPoint) {
    EXPECT_TRUE(tb::shape_contains(box, {100, 100}, 109, 104));
    EXPECT_FALSE(tb::shape_contains(box, {100, 100}, 109, 106));
    // Turned, the box covers x from 95 to 105 and y from 90 to 110. Unturned it would start at y =
    // 95 and miss this point.
    EXPECT_TRUE(tb::shape_contains(box, {100, 100, 1, 1, 90}, 104, 91));
    // (7, 7) is 9.9 from the centre and (8, 8) is 11.3, on either side of the radius of 10.
    EXPECT_TRUE(tb::shape_contains(c10, {0, 0}, 7, 7));
    EXPECT_FALSE(tb::shape_contains(c10, {0, 0}, 8, 8));
}

TEST(Shapes, OverlapsARectangleGivenInEitherCornerOrder) {
    // The first corner is the lower right one. Put in order, the rectangle starts at x = 5, inside
    // the circle; the one below starts at 11, just outside.
    EXPECT_TRUE(tb::shape_overlaps_rect(c10, {0, 0}, 15, 5, 5, -5));
    EXPECT_FALSE(tb::shape_overlaps_rect(c10, {0, 0}, 11, -5, 15, 5));
}

TEST(Shapes, BoundsFollowTurnAndScale) {
    const auto b = tb::shape_bounds(box, {50, 50, 1, 1, 90});
    EXPECT_NEAR(b.x1, 45, 1e-9);
    EXPECT_NEAR(b.x2, 55, 1e-9);
    EXPECT_NEAR(b.y1, 40, 1e-9);
    EXPECT_NEAR(b.y2, 60, 1e-9);
    // Scale acts on both the offset and the radius: 20 * 0.5 + 5 * 0.5 = 12.5.
    const auto c = tb::shape_bounds(pair, {0, 0, 0.5, 0.5});
    EXPECT_NEAR(c.x1, -12.5, 1e-9);
    EXPECT_NEAR(c.x2, 12.5, 1e-9);
    // Callers must expect this inverted box, since its width comes out negative.
    const auto n = tb::shape_bounds(Shape::none(), {0, 0});
    EXPECT_GT(n.x1, n.x2) << "empty shapes give an inverted box";
}

} // namespace

namespace {

TEST(SpriteManifest, ReadsShapesRelativeToTheOriginAndNamesTheBadLine) {
    tb::SpriteTable t;
    // parse returns an error message or nothing, so false means success. The numbers after the
    // name are the frame count, width, height and origin.
    ASSERT_FALSE(
        t.parse("# comment\n\nspr_ball 2 32 32 16 16 circle 16 16 10\nspr_wall 1 64 8 0 0\n"));
    const auto* ball = t.get(t.find("spr_ball"));
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->frames, 2);
    ASSERT_EQ(ball->shape.type, tb::Shape::Type::Circle);
    // The file gives the circle's centre in picture coordinates, and the table stores it less the
    // origin: 16 - 16 = 0.
    EXPECT_DOUBLE_EQ(ball->shape.circles[0].cx, 0);
    EXPECT_DOUBLE_EQ(ball->shape.circles[0].r, 10);
    const auto* wall = t.get(t.find("spr_wall"));
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->shape.type, tb::Shape::Type::Box); // no shape: the whole frame
    EXPECT_DOUBLE_EQ(wall->shape.x2, 64);

    struct Case {
        const char* text;
        const char* error;
    };
    // Lines count from 1. Only the start of each message is compared, so the wording after it may
    // change. The circles case announces two circles, which take six numbers, but gives three.
    const Case bad[] = {
        {"spr_a 1 10 10 0 0\nspr_b 1 10\n", "line 2: expected"},
        {"spr_a 0 10 10 0 0\n", "line 1: bad frame count"},
        {"spr_a 1 10 10 0 0 blob\n", "line 1: unknown shape"},
        {"spr_a 1 10 10 0 0 circles 2 1 1 1\n", "line 1: circles: missing"},
        {"spr_a 1 10 10 0 0\nspr_a 1 10 10 0 0\n", "line 2: sprite 'spr_a' listed twice"},
    };
    for (const auto& c : bad) {
        // A fresh table for each case, because spr_a comes back in all of them and would otherwise
        // count as listed twice.
        tb::SpriteTable u;
        const auto err = u.parse(c.text);
        ASSERT_TRUE(err) << c.text;
        EXPECT_EQ(err->rfind(c.error, 0), 0U) << *err;
    }
    // A removed sprite's place is taken by the next one, so making and freeing a run-time
    // picture every frame keeps the table its size; the others keep their ids.
    const std::size_t n = t.size();
    for (int i = 0; i < 1000; ++i)
        t.remove(t.add(tb::SpriteInfo{}));
    // The first add makes one new place and the other 999 use it again. The size still counts that
    // place after the last remove, but its id, n, gives nullptr.
    EXPECT_EQ(t.size(), n + 1);
    EXPECT_NE(t.get(t.find("spr_wall")), nullptr);
    EXPECT_EQ(t.get(static_cast<tb::SpriteId>(n)), nullptr);

    tb::FontTable f;
    EXPECT_FALSE(f.parse("fnt_body 18 DejaVuSans.ttf\nfnt_title 40 ComicNeue-Bold.ttf bold\n"));
    EXPECT_TRUE(f.get(f.find("fnt_title"))->bold);
    // The fallback to an empty string makes a missing error fail the comparison instead of reading
    // an empty optional.
    EXPECT_EQ(f.parse("fnt_x 2 a.ttf\n").value_or(""), "line 1: bad font size");
}

} // namespace
