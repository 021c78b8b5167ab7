// Pie outlines without a host: which spans give outlines and of how many
// points, the exact quarter wedge, and that every arc piece follows its
// circle (a handle of the wrong sign or length leaves it).
#include <gtest/gtest.h>

#include <cmath>

#include "brindlemax/drawing/geometry/PieSectors.h"

using namespace geometry;

namespace {

Point2 Bezier(const Point2& p0, const Point2& p1, const Point2& p2, const Point2& p3, double t) {
    const double u = 1 - t;
    return {u * u * u * p0.x + 3 * u * u * t * p1.x + 3 * u * t * t * p2.x + t * t * t * p3.x,
            u * u * u * p0.y + 3 * u * u * t * p1.y + 3 * u * t * t * p2.y + t * t * t * p3.y};
}

double Distance(const Point2& a, const Point2& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Each segment of the closed path that is curved stays on one of the radii
// (within 0.03 %, the error of a quarter-turn cubic); straight ones have
// their controls on their ends.
void ExpectArcsOnCircles(const PathPointList& path, const Point2& c, std::vector<double> radii) {
    for (size_t k = 0; k < path.size(); ++k) {
        const PathPoint& a = path[k];
        const PathPoint& b = path[(k + 1) % path.size()];
        if (a.right == a.anchor && b.left == b.anchor) continue;
        const double rho = Distance(a.anchor, c);
        bool known = false;
        for (double r : radii) known = known || std::abs(rho - r) < 1e-9;
        EXPECT_TRUE(known) << "segment " << k << " starts off the circles at " << rho;
        for (double t : {0.25, 0.5, 0.75})
            EXPECT_NEAR(Distance(Bezier(a.anchor, a.right, b.left, b.anchor, t), c), rho, rho * 3e-4)
                << "segment " << k << " at " << t;
    }
}

}  // namespace

TEST(PieSectors, SpansGiveOutlinesOfTheirPieceCounts) {
    struct Case {
        double start, end, inner;
        size_t points;  // a wedge of n pieces has n + 2, a ring segment 2(n + 1)
    } cases[] = {
        {-0.5, 0, 0, 0},      {0, 0, 0, 0},       {0.3, 0.3 + 1e-8, 0, 0}, {0, 1.5, 0, 0},        {0, 0.25, 0, 3},
        {0, 0.2500001, 0, 4}, {0.1, 0.6, 0, 4},   {0, 0.999, 0, 6},        {0, 0.99999999, 0, 0}, {0, 1, 0, 0},
        {0, 0.25, 1e-8, 3},   {0, 0.25, 2e-8, 4}, {0.5, 1.2, 10, 8},       {0.1, 0.9, 10, 10},
    };
    for (const Case& c : cases) {
        PathPointList path;
        BuildPieSector(path, {50, 60}, 100, c.start, c.end, c.inner);
        EXPECT_EQ(path.size(), c.points) << c.start << ".." << c.end << " inner " << c.inner;
        if (!path.empty()) ExpectArcsOnCircles(path, {50, 60}, {100, c.inner});
    }
}

TEST(PieSectors, QuarterWedgeFromTheLeftUpwards) {
    PathPointList path;
    BuildPieSector(path, {0, 0}, 100, 0, 0.25, 0);
    const double k = 4.0 / 3.0 * std::tan(kPi / 8) * 100;  // 55.228...
    ASSERT_EQ(path.size(), 3u);
    auto near = [](const Point2& p, double x, double y) {
        return std::abs(p.x - x) < 1e-9 && std::abs(p.y - y) < 1e-9;
    };
    EXPECT_TRUE(near(path[0].anchor, 0, -100) && near(path[0].left, 0, -100) && near(path[0].right, -k, -100));
    EXPECT_TRUE(near(path[1].anchor, -100, 0) && near(path[1].left, -100, -k) && near(path[1].right, -100, 0));
    EXPECT_TRUE(near(path[2].anchor, 0, 0) && path[2].left == path[2].anchor && path[2].right == path[2].anchor);
}

TEST(PieSectors, PiecesAreQuartersAndTheLastTakesTheRest) {
    PathPointList path;
    BuildPieSector(path, {0, 0}, 10, 0.1, 0.3500001, 5);
    ASSERT_EQ(path.size(), 6u);
    // Outer: end, the boundary at 0.35, start; inner: start, boundary, end.
    const double a = 2 * kPi * 0.35;
    EXPECT_NEAR(path[1].anchor.x, -10 * std::cos(a), 1e-12);
    EXPECT_NEAR(path[1].anchor.y, -10 * std::sin(a), 1e-12);
    EXPECT_LT(Distance(path[0].anchor, path[1].anchor), 1e-5);
    EXPECT_NEAR(path[4].anchor.x, -5 * std::cos(a), 1e-12);
    EXPECT_EQ(path[3].left, path[3].anchor);
    EXPECT_EQ(path[5].right, path[5].anchor);
}

TEST(PieSectors, CirclesStartBelowOrLeftAndWindOppositeWays) {
    auto signedArea = [](const PathPointList& p) {
        double s = 0;
        for (size_t i = 0; i < p.size(); ++i) {
            const Point2 &a = p[i].anchor, &b = p[(i + 1) % p.size()].anchor;
            s += a.x * b.y - b.x * a.y;
        }
        return s;
    };
    PathPointList ccw, cw;
    BuildCirclePath(ccw, {10, 20}, 30, true);
    BuildCirclePath(cw, {10, 20}, 30, false);
    ASSERT_EQ(ccw.size(), 4u);
    ASSERT_EQ(cw.size(), 4u);
    EXPECT_EQ(ccw[0].anchor, (Point2{10, 50}));  // below the centre on the page
    EXPECT_EQ(cw[0].anchor, (Point2{-20, 20}));  // left of it
    // y grows downwards: a negative area in these sums is counter-clockwise on the page.
    EXPECT_LT(signedArea(ccw), 0);
    EXPECT_GT(signedArea(cw), 0);
    ExpectArcsOnCircles(ccw, {10, 20}, {30});
    ExpectArcsOnCircles(cw, {10, 20}, {30});
}
