#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>

#include "brindlemax/drawing/geometry/InsertionOrder.h"

namespace geometry {
namespace {

PointList Uniform(int n, std::uint32_t seed, double scale) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0, scale);
    PointList points(n);
    for (Point2& p : points) p = {u(rng), u(rng)};
    return points;
}

double PathLength(const PointList& points, const std::vector<std::uint32_t>& order) {
    double length = 0;
    for (std::size_t i = 1; i < order.size(); ++i)
        length += std::hypot(points[order[i]].x - points[order[i - 1]].x, points[order[i]].y - points[order[i - 1]].y);
    return length;
}

TEST(InsertionOrderTest, IsAPermutationOfAnyInput) {
    const struct {
        const char* what;
        PointList points;
    } cases[] = {
        {"none", {}},
        {"one", {{3, 4}}},
        {"all equal", PointList(100, {7, 7})},
        {"on a vertical line", {{1, 0}, {1, 5}, {1, 2}, {1, 9}}},
        {"extent beyond a double", {{-1e308, 1e308}, {1e308, -1e308}, {0, 0}, {5e307, -5e307}}},
        {"uniform", Uniform(5000, 3, 1000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint32_t> order = InsertionOrder(c.points);
        EXPECT_EQ(order, InsertionOrder(c.points));  // the same on every run
        std::sort(order.begin(), order.end());
        std::vector<std::uint32_t> places(c.points.size());
        std::iota(places.begin(), places.end(), 0u);
        EXPECT_EQ(order, places);
    }
}

// Each point lies near the one before, but for a jump at the start of each
// round; the first round is a sample spread over the whole set.
TEST(InsertionOrderTest, PointsFollowACurveInRoundsOfGrowingSize) {
    const PointList points = Uniform(20000, 5, 1000);
    std::vector<std::uint32_t> given(points.size());
    std::iota(given.begin(), given.end(), 0u);
    const std::vector<std::uint32_t> order = InsertionOrder(points);
    EXPECT_LT(PathLength(points, order), PathLength(points, given) / 20);
    // The last round holds about three in four points, and the points before
    // it cover every quarter of the square.
    const std::size_t earlier = points.size() / 4;
    int quarters[4] = {};
    for (std::size_t i = 0; i < earlier / 4; ++i) {
        const Point2 p = points[order[i]];
        ++quarters[(p.x >= 500) + 2 * (p.y >= 500)];
    }
    for (int q : quarters) EXPECT_GT(q, static_cast<int>(earlier / 32));
}

}  // namespace
}  // namespace geometry
