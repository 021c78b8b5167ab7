/*
 * Pins down tolerant point lookup, the polygon builders, in-place transforms, angular sorting and
 * the overlap tests, mostly against coordinates worked out by hand. The point key tests build up
 * from equality and hash to the set and map that must reconcile the two. The rectangle test is
 * only compared with the general polygon test, so it relies on the table that checks the latter
 * against fixed answers. The page has y growing downwards, which decides what clockwise means in
 * the expected values.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "brindlemax/drawing/geometry/InputLimits.h"
#include "brindlemax/drawing/geometry/PlanePrimitives.h"
#include "brindlemax/drawing/geometry/PointKey.h"
#include "brindlemax/drawing/geometry/PolygonOverlap.h"
#include "tests/brindlemax/drawing/GeometryTestSupport.h"

namespace geometry {
namespace {

using testing::Distance;

// The tolerance is absolute and applies to x and y separately; 0 demands exact values. A failure
// is reported at these lines, not at the caller's.
void ExpectNear(Point2 actual, Point2 expected, double tol = 1e-9) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
}

TEST(PointKeyTest, EqualityIsStrictAtTheTolerance) {
    EXPECT_TRUE(PointKeyEqual({0, 0}, {0.99e-8, 0}));
    EXPECT_FALSE(PointKeyEqual({0, 0}, {1e-8, 0}));
    EXPECT_FALSE(PointKeyEqual({0, 0}, {0, 1e-8}));
}

TEST(PointKeyTest, HashFollowsTruncatedBillionths) {
    EXPECT_EQ(PointKeyHash({3.25, -7.5}), PointKeyHash({3.25, -7.5}));
    EXPECT_EQ(PointKeyHash({0, 0}), PointKeyHash({0, 0.5e-9}));
    EXPECT_NE(PointKeyHash({0, 0}), PointKeyHash({0, 1e-9}));
    // These two points are 1e-10 apart and so equal as keys, yet 999999999.9 truncates to
    // 999999999 while 1 gives 1000000000. Equal keys may therefore hash apart, and a lookup by
    // hash alone would miss some.
    EXPECT_NE(PointKeyHash({0.9999999999, 0}), PointKeyHash({1, 0}));
}

// Pairs that are equal within the tolerance but hash apart, or straddle a
// bucket boundary of the containers: a lookup of one must find the other.
TEST(PointKeyTest, SetLookupAgreesWithToleranceAcrossBoundaries) {
    // The fifth pair differs by 9.8e-9 on both axes, a distance of about 1.39e-8, and still has to
    // count as equal: the tolerance holds per coordinate, not for the distance.
    const std::pair<Point2, Point2> pairs[] = {
        {{0.9999999999, 0}, {1, 0}},
        {{0, 0}, {0, 1e-9}},
        {{-1e-9, 5}, {2e-9, 5}},
        {{1e-7 - 3e-9, 1e-7 + 3e-9}, {1e-7 + 3e-9, 1e-7 - 3e-9}},
        {{-250.0000000049, 123.4567890049}, {-249.9999999951, 123.4567889951}},
        {{1e6 + 4e-9, -1e6}, {1e6 - 4e-9, -1e6 + 4e-9}},
    };
    for (const auto& [a, b] : pairs) {
        // Checks the premise first: if the pair were not equal, a failed lookup below would prove
        // nothing.
        ASSERT_TRUE(PointKeyEqual(a, b));
        PointSet set;
        EXPECT_TRUE(set.Insert(a));
        EXPECT_TRUE(set.Contains(b)) << b.x << "," << b.y;
        EXPECT_FALSE(set.Insert(b));  // keeps the first
        EXPECT_EQ(set.Size(), 1u);
        EXPECT_EQ(set.Points()[0], a);
    }
    // The opposite risk: a search wide enough to cross boundaries must still refuse points at or
    // beyond the tolerance.
    PointSet set;
    set.Insert({0, 0});
    EXPECT_FALSE(set.Contains({1e-8, 0}));
    EXPECT_FALSE(set.Contains({0, -1.5e-8}));
    set.Clear();
    EXPECT_TRUE(set.Empty());
    EXPECT_FALSE(set.Contains({0, 0}));
}

TEST(PointKeyTest, MultiMapGroupsEqualKeysInFilingOrder) {
    PointMultiMap<int> map;
    map.Insert({1, 1}, 10);
    map.Insert({5, 5}, 20);
    map.Insert({1 + 5e-9, 1 - 5e-9}, 11);
    map.Insert({1, 1}, 12);
    const auto groups = map.Groups();
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].values.ToVector(), (std::vector<int>{10, 11, 12}));
    EXPECT_EQ(groups[1].values.ToVector(), (std::vector<int>{20}));
    // This query is within tolerance of the first key filed, (1, 1), but about 1e-8 in x from the
    // key of 11. The count still covers the whole group.
    EXPECT_EQ(map.Count({1 - 5e-9, 1}), 3u);
    EXPECT_EQ(map.Count({5, 5}), 1u);
    EXPECT_EQ(map.Count({2, 2}), 0u);
}

TEST(PlanePrimitivesTest, RegularPentagonStartsOneStepClockwiseOfTheTop) {
    // The 10 is the edge length, not the radius: the corners lie at 10 / (2 sin 36°) = 8.5065 from
    // the centre. They run counter-clockwise on the page, at -18, -90, -162, 126 and 54 degrees.
    const PointList p = MakeRegularPolygon({0, 0}, 10, 5);
    const Point2 expected[] = {{8.090169943749475, -2.6286555605956683},
                               {0, -8.5065080835204},
                               {-8.090169943749475, -2.6286555605956687},
                               {-5.000000000000001, 6.881909602355868},
                               {4.999999999999998, 6.8819096023558695}};
    ASSERT_EQ(p.size(), 5u);
    for (int i = 0; i < 5; ++i) ExpectNear(p[i], expected[i]);
    EXPECT_THROW(MakeRegularPolygon({0, 0}, 10, 2), GeometryInputError);
}

TEST(PlanePrimitivesTest, PentagramHasTenEdgesOfTheEdgeLength) {
    const PointList star = MakePentagram({0, 0}, 10);
    ASSERT_EQ(star.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        EXPECT_NEAR(Distance(star[i], star[(i + 1) % 10]), 10, 1e-9);
        // Even indices are the tips, at 10 / tan 36° = 13.763819 from the centre; the odd ones are
        // the inner corners between them.
        if (i % 2 == 0) {
            EXPECT_NEAR(Distance(star[i], {0, 0}), 13.763819, 1e-6);
        }
    }
    ExpectNear(star[4], {-13.763819 * std::cos(kPi / 10), -13.763819 * std::sin(kPi / 10)},
               1e-5);  // tip at -162 degrees
}

TEST(PlanePrimitivesTest, RhombTakesEitherAngleAndWinding) {
    // The half diagonals are 10 sin 18° = 3.09 and 10 cos 18° = 9.51, which puts the 36 degree
    // corners at the top and bottom.
    const PointList r = MakeRhomb({0, 0}, 10, 36, true);
    const Point2 expected[] = {
        {3.090169943749474, 0}, {0, 9.510565162951535}, {-3.090169943749474, 0}, {0, -9.510565162951535}};
    for (int i = 0; i < 4; ++i) ExpectNear(r[i], expected[i]);
    // 144 is the other corner angle of the same rhomb (180 - 36), and it must not turn the shape
    // on its side.
    EXPECT_EQ(MakeRhomb({0, 0}, 10, 144, true), r);
    const PointList ccw = MakeRhomb({0, 0}, 10, 36, false);
    ExpectNear(ccw[1], expected[3]);
    ExpectNear(ccw[3], expected[1]);
    const PointList square = MakeRhomb({0, 0}, 10, 90, true);
    EXPECT_NEAR(square[0].x, square[1].y, 1e-12);
    EXPECT_NEAR(Distance(square[0], square[1]), 10, 1e-12);
}

TEST(PlanePrimitivesTest, TransformsInPlace) {
    PointList p{{1, 0}};
    RotatePoints(p, {0, 0}, 90);  // a quarter turn clockwise on the page
    ExpectNear(p[0], {0, 1}, 1e-15);
    PointList q{{12, 14}};
    // Scaling works on the offset from the centre: 10 + 2 * 2 = 14 and 10 + 4 * 0.5 = 12, both
    // exact in floating point, hence the zero tolerance.
    ScalePoints(q, {10, 10}, 2, 0.5);
    ExpectNear(q[0], {14, 12}, 0);
    PointList t{{1, 2}, {3, 4}};
    // The two points give a shift from the first to the second, here (-1, +2).
    TranslatePoints(t, {1, 1}, {0, 3});
    EXPECT_EQ(t, (PointList{{0, 4}, {2, 6}}));
}

TEST(PlanePrimitivesTest, PointsSortClockwiseFromTheLeft) {
    PointList p{{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    SortPointsByAngle(p, {0, 0});
    // The order matches rising atan2 angles of -90, 0, 90 and 180 degrees, so a point due left
    // comes last, not first.
    EXPECT_EQ(p, (PointList{{0, -1}, {1, 0}, {0, 1}, {-1, 0}}));
}

TEST(PlanePrimitivesTest, PolygonsSortByTheirFirstCorner) {
    // All three triangles share corner 0, so only the side of it on which each one lies can order
    // them; corner 1 then identifies them.
    PolygonList polygons{{{0, 0}, {-1, 1}, {-1, -1}}, {{0, 0}, {1, 1}, {1, -1}}, {{0, 0}, {1, -1}, {-1, -1}}};
    SortPolygonsByAngle(polygons);
    EXPECT_EQ(polygons[0][1], (Point2{1, -1}));  // pointing up
    EXPECT_EQ(polygons[1][1], (Point2{1, 1}));   // right
    EXPECT_EQ(polygons[2][1], (Point2{-1, 1}));  // left
    // A lone polygon needs no comparing, but its corner count is checked all the same.
    PolygonList tooSmall{{{0, 0}, {1, 1}}};
    EXPECT_THROW(SortPolygonsByAngle(tooSmall), GeometryInputError);
}

PointList Square(double x, double y, double side, bool clockwise) {
    // This order is clockwise because y grows downwards. The reversed list also starts at another
    // corner, (x, y + side).
    PointList s{{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}};
    if (!clockwise) std::reverse(s.begin(), s.end());
    return s;
}

TEST(PolygonOverlapTest, ResultDoesNotDependOnWinding) {
    struct Case {
        const char* name;
        PointList a, b;
        bool overlap;
    };
    // Touching counts as overlap. "Small inside" has no crossing edges, so it needs a containment
    // check; in "boxes meet" the square's nearest corner has x + y = 6, beyond the triangle's
    // slanted side at x + y = 4.
    const Case cases[] = {
        {"shared edge", Square(0, 0, 1, true), Square(1, 0, 1, true), true},
        {"shared corner", Square(0, 0, 1, true), Square(1, 1, 1, true), true},
        {"small inside", Square(0, 0, 10, true), Square(4, 4, 1, true), true},
        {"crossing", Square(0, 0, 2, true), Square(1, 1, 2, true), true},
        {"disjoint", Square(0, 0, 1, true), Square(3, 0, 1, true), false},
        {"boxes meet, shapes do not", {{0, 0}, {4, 0}, {0, 4}}, Square(3, 3, 1, true), false},
        {"zero-width rectangle across", Square(0, 0, 2, true), {{1, -1}, {1, 3}, {1, 3}, {1, -1}}, true},
        {"zero-width rectangle beside", Square(0, 0, 2, true), {{3, -1}, {3, 3}, {3, 3}, {3, -1}}, false},
    };
    for (const Case& c : cases) {
        // Bit 0 reverses a and bit 1 reverses b, which covers all four combinations.
        for (int windings = 0; windings < 4; ++windings) {
            PointList a = c.a, b = c.b;
            if (windings & 1) std::reverse(a.begin(), a.end());
            if (windings & 2) std::reverse(b.begin(), b.end());
            EXPECT_EQ(PolygonsOverlap(a, b), c.overlap) << c.name << " windings " << windings;
            EXPECT_EQ(PolygonsOverlap(b, a), c.overlap) << c.name << " swapped, windings " << windings;
            // Repeating the first corner adds an edge of zero length, which must not change the
            // answer.
            PointList closed = a;
            closed.push_back(a.front());
            EXPECT_EQ(PolygonsOverlap(closed, b), c.overlap) << c.name << " closed ring";
        }
    }
    EXPECT_FALSE(PolygonsOverlap({}, Square(0, 0, 1, true)));
}

TEST(PolygonOverlapTest, RectangleTestMatchesTheGeneralOne) {
    const Rect2 r{0, 0, 10, 5};
    const PointList corners{{0, 5}, {10, 5}, {10, 0}, {0, 0}};
    // The shapes include one touching only at the corner (0, 0), one enclosing the rectangle, and
    // a triangle whose tip (5, 5) rests on the edge y = 5.
    const PointList shapes[] = {Square(2, 2, 1, true),         Square(-1, -1, 1, false), Square(9, 4, 3, true),
                                Square(11, 0, 1, true),        Square(-5, -5, 20, true), {{5, 5}, {6, 6}, {4, 6}},
                                {{-1, 7}, {1, 5.5}, {-2, 5.5}}};
    for (const PointList& s : shapes) EXPECT_EQ(PolygonMeetsRect(s, r), PolygonsOverlap(s, corners));
    EXPECT_TRUE(PolygonMeetsRect(Square(-1, -1, 2, true), Rect2{0, 0, 0, 0}));  // a rectangle that is a point
}

}  // namespace
}  // namespace geometry
