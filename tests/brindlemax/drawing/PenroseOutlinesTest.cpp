// Dart and kite outlines and the plane measures that place copies on tiles.
#include <gtest/gtest.h>

#include <cmath>

#include "brindlemax/drawing/shapes/PenroseOutlines.h"

namespace {

constexpr double kPhi = 1.618033988749895;

// The angle between the edges at corner i, 0 to 180 degrees.
double Corner(const FourPoints& q, size_t i) {
    const PMPoint u = q[(i + 3) % 4] - q[i], v = q[(i + 1) % 4] - q[i];
    return std::acos((u.X() * v.X() + u.Y() * v.Y()) / std::hypot(u.X(), u.Y()) / std::hypot(v.X(), v.Y())) * 180 /
           3.141592653589793;
}

TEST(PenroseOutlines, DartAndKiteHaveTheirEdgesAnglesAndPlaces) {
    const PMPoint p(10, 20);
    struct Case {
        const char* name;
        FourPoints q;
        double edges[4];   // 0-1, 1-2, 2-3, 3-0, in units of e
        double angles[4];  // inner; the dart's 216 shows as 144 between its edges
        PMPoint at[2];     // P is point 1 of the dart, 3 of the kite; the tip
    };
    const Case cases[] = {
        {"dart", MakeDart(p, 5), {1, 1, kPhi, kPhi}, {36, 216, 36, 72}, {p, PMPoint(10, 25)}},
        {"kite", MakeKite(p, 5), {kPhi, kPhi, 1, 1}, {72, 72, 72, 144}, {p, PMPoint(10, 20 - 5 * kPhi)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_NEAR(PointDistance(c.q[i], c.q[(i + 1) % 4]), 5 * c.edges[i], 1e-12);
            EXPECT_NEAR(Corner(c.q, i), c.angles[i] <= 180 ? c.angles[i] : 360 - c.angles[i], 1e-9);
        }
        const bool dart = c.name[0] == 'd';
        EXPECT_EQ(c.q[dart ? 1 : 3], c.at[0]);
        EXPECT_TRUE(NearlyEqual(c.q[dart ? 3 : 1], c.at[1], 1e-12));
        // Corners 0 and 2 mirror each other about the vertical through P.
        EXPECT_NEAR(c.q[0].X() - p.X(), p.X() - c.q[2].X(), 1e-12);
        EXPECT_GT(c.q[0].X(), p.X());
        EXPECT_EQ(c.q[0].Y(), c.q[2].Y());
    }
}

TEST(PenroseOutlines, Measures) {
    EXPECT_DOUBLE_EQ(DirectionAngle({0, 0}, {1, 1}), 45);
    EXPECT_DOUBLE_EQ(DirectionAngle({0, 0}, {-1, 0}), 180);
    EXPECT_DOUBLE_EQ(DirectionAngle({2, 2}, {2, 1}), -90);
    EXPECT_EQ(PointDistance({1, 5}, {1, 2}), 3);
    EXPECT_EQ(PointDistance({4, 5}, {1, 5}), 3);
    EXPECT_DOUBLE_EQ(PointDistance({0, 0}, {3, 4}), 5);
    // On the page (y down) (1, 0) then (0, 1) turns clockwise; the cross product is positive.
    EXPECT_TRUE(IsCounterClockwise({0, 0}, {1, 0}, {0, 1}));
    EXPECT_FALSE(IsCounterClockwise({0, 0}, {0, 1}, {1, 0}));
    EXPECT_FALSE(IsCounterClockwise({0, 0}, {1, 0}, {2, 1e-9}));
    const PMPoint g = GoldenPoint({0, 0}, {kPhi, 0});
    EXPECT_NEAR(g.X(), kPhi - 1, 1e-12);
    EXPECT_NEAR(PointDistance(g, {kPhi, 0}) / PointDistance(g, {0, 0}), kPhi, 1e-12);
}

}  // namespace
