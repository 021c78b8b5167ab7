/*
 * Checks the cutting of a ten-triangle wheel around a rectangle into ever smaller triangles
 * against worked numbers. The bounds give a decagon and the wheel that fills it, and a pass of
 * DeflateTriangles replaces an acute triangle by two children and an obtuse one by three, in the
 * order of the parents. PlanDeflation chooses how many passes an edge length needs. The tiling
 * builders are tried with input they have to refuse, unusable or too costly, and with bounds of no
 * size. The tests share only the constant rectangle, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "brindlemax/drawing/geometry/Deflation.h"
#include "brindlemax/drawing/geometry/InputLimits.h"
#include "brindlemax/drawing/geometry/P3Tilings.h"
#include "tests/brindlemax/drawing/GeometryTestSupport.h"

namespace geometry {
namespace {

using testing::Distance;

const Rect2 kItem{0, 0, 300, 200};

TEST(DeflationTest, DecagonEnclosesTheBounds) {
    const PointList v = MakeBoundingDecagon(kItem);
    ASSERT_EQ(v.size(), 10u);
    // The decagon's inner circle passes through the rectangle's corners: half the diagonal of 300
    // by 200 is 180.28, and divided by cos 18 degrees it gives the outer radius 189.555. V0 lies
    // at 18 degrees, hence x = 150 + 180.28, and V2 at 90 degrees. y grows downwards, so V2 is
    // above the rectangle at 100 - 189.555.
    EXPECT_NEAR(Distance(v[0], kItem.Center()), 189.55504818522436, 1e-9);
    EXPECT_NEAR(v[0].x, 330.27756377319946, 1e-9);
    EXPECT_NEAR(v[0].y, 41.42426874120364, 1e-9);
    EXPECT_NEAR(v[2].x, 150, 1e-9);
    EXPECT_NEAR(v[2].y, -89.55504818522436, 1e-9);
}

TEST(DeflationTest, StartWheelNeighboursShareLegs) {
    const auto wheel = MakeStartWheel(kItem);
    const PointList v = MakeBoundingDecagon(kItem);
    ASSERT_EQ(wheel.size(), 10u);
    // Neighbours are mirror images: a leg they share ends in the same letter in both, so cuts made
    // along it from either side fall on the same points.
    EXPECT_EQ(wheel[0].B, v[9]);
    EXPECT_EQ(wheel[0].C, v[0]);
    EXPECT_EQ(wheel[1].B, v[1]);  // triangles 1 and 2 share the leg to V1
    EXPECT_EQ(wheel[2].B, v[1]);
    EXPECT_EQ(wheel[2].C, v[2]);  // triangles 2 and 3 share the leg to V2
    EXPECT_EQ(wheel[3].C, v[2]);
    for (const RobinsonTriangle& t : wheel) {
        EXPECT_EQ(t.type, 0);
        EXPECT_EQ(t.D, t.B);
    }
}

TEST(DeflationTest, WorkedCutPoints) {
    const RobinsonTriangle acute{0, {0, 0}, {100, 0}, {80.90169943749474, 58.778525229247315}, {100, 0}};
    const auto a = DeflateTriangles(std::vector{acute});
    ASSERT_EQ(a.size(), 2u);
    // The leg from A to B is cut at 100 / phi = 61.80, and the cut point becomes the apex of the
    // second, obtuse child.
    EXPECT_NEAR(a[0].B.x, 61.80339887498948, 1e-12);
    EXPECT_EQ(a[0].type, 0);
    EXPECT_EQ(a[1].type, 1);
    EXPECT_EQ(a[1].A, a[0].B);

    const RobinsonTriangle obtuse{3, {0, 0}, {100, 0}, {-30.901699437494734, 95.10565162951536}, {100, 0}};
    const auto o = DeflateTriangles(std::vector{obtuse});
    ASSERT_EQ(o.size(), 3u);
    EXPECT_EQ((std::vector<int>{o[0].type, o[1].type, o[2].type}), (std::vector<int>{3, 2, 4}));
    // Q lies 100 / phi^2 from A on the leg to B. R lies 1 / phi of the way from B to C, so its x
    // is 100 - 130.90 * 0.618 = 19.10.
    EXPECT_NEAR(o[1].B.x, 38.19660112501052, 1e-12);   // Q
    EXPECT_NEAR(o[0].A.x, 19.098300562505273, 1e-12);  // R
    EXPECT_NEAR(o[0].A.y, 58.778525229247315, 1e-12);

    // Children follow their parents in order.
    const auto both = DeflateTriangles(std::vector{obtuse, acute});
    EXPECT_EQ(both[0].A, o[0].A);
    // The obtuse parent comes first and fills places 0 to 2, so the acute one's first child is at
    // 3.
    EXPECT_EQ(both[3].B, a[0].B);
}

// Acute and obtuse counts follow a' = a + o, o' = a + 2o, the total growing
// towards phi squared per generation, and every leg is r / phi^n.
TEST(DeflationTest, GenerationsGrowByTheGoldenRatioSquared) {
    auto triangles = MakeStartWheel(kItem);
    const double r = 189.55504818522436;
    std::size_t acute = 10, obtuse = 0;
    const std::size_t totals[] = {20, 50, 130, 340, 890, 2330, 6100};
    for (int n = 1; n <= 7; ++n) {
        triangles = DeflateTriangles(triangles);
        // Both new counts come from the old pair, so neither may be stored before the other is
        // worked out: 10 and 0 give 10 and 10, then 20 and 30, then 50 and 80, with the totals 20,
        // 50 and 130.
        const std::size_t a = acute + obtuse, o = acute + 2 * obtuse;
        acute = a, obtuse = o;
        std::size_t countedAcute = 0;
        for (const RobinsonTriangle& t : triangles) {
            countedAcute += IsAcute(t) ? 1 : 0;
            ASSERT_NEAR(Distance(t.A, t.B), r / std::pow(kGoldenRatio, n), 1e-9);
            ASSERT_NEAR(Distance(t.A, t.C), r / std::pow(kGoldenRatio, n), 1e-9);
        }
        EXPECT_EQ(countedAcute, acute);
        EXPECT_EQ(triangles.size(), totals[n - 1]);
        // Several generations at once give the same list, in the same order.
        std::vector<RobinsonTriangle> atOnce{RobinsonTriangle{}};
        // atOnce starts with one stray triangle: the size check shows that the call replaces what
        // its output holds and does not append.
        DeflateTriangles(MakeStartWheel(kItem), n, atOnce);
        ASSERT_EQ(atOnce.size(), triangles.size());
        for (std::size_t i = 0; i < atOnce.size(); ++i) {
            ASSERT_EQ(atOnce[i].type, triangles[i].type);
            ASSERT_EQ(atOnce[i].A, triangles[i].A);
            ASSERT_EQ(atOnce[i].B, triangles[i].B);
            ASSERT_EQ(atOnce[i].C, triangles[i].C);
            ASSERT_EQ(atOnce[i].D, triangles[i].D);
        }
        EXPECT_EQ(TriangleCountAfter(n), totals[n - 1]);
    }
    EXPECT_NEAR(static_cast<double>(TriangleCountAfter(16)) / TriangleCountAfter(15), kGoldenRatio * kGoldenRatio,
                1e-6);
}

TEST(DeflationTest, PlansFollowTheScheme) {
    const DeflationPlan even = PlanDeflation(kItem, 20, DeflationScheme::kTriangleEven);
    // The lengths of the triangle schemes are the radius over phi^n. For an edge of 20 the even
    // scheme cannot stop at 4, where 189.555 / phi^4 = 27.66 is still longer than the edge, and
    // takes 6 with 10.56; the odd one passes over 3 with 44.75 and takes 5 with 17.09.
    EXPECT_EQ(even.generations, 6);
    EXPECT_NEAR(even.referenceLength, 10.563540785379976, 1e-9);
    EXPECT_NEAR(20 / even.referenceLength, 1.893304565802421, 1e-9);
    const DeflationPlan odd = PlanDeflation(kItem, 20, DeflationScheme::kTriangleOdd);
    EXPECT_EQ(odd.generations, 5);
    EXPECT_NEAR(odd.referenceLength, 17.09216803229056, 1e-9);
    const DeflationPlan region = PlanDeflation(kItem, 20, DeflationScheme::kRegionOdd);
    EXPECT_EQ(region.generations, 5);
    EXPECT_NEAR(region.referenceLength, 7.674861626897702, 1e-9);
    EXPECT_EQ(PlanDeflation(kItem, 5, DeflationScheme::kTriangleEven).generations, 8);
    // An edge longer than the first reference length keeps the first count.
    EXPECT_EQ(PlanDeflation(kItem, 1000, DeflationScheme::kPairingEven).generations, 2);
    EXPECT_EQ(PlanDeflation(kItem, 1000, DeflationScheme::kPairingOdd).generations, 1);
}

TEST(DeflationTest, RefusesBadInputsBeforeWorking) {
    const double badEdges[] = {0, 1e-8, -3, std::nan(""), INFINITY};
    for (double edge : badEdges) {
        EXPECT_THROW(BuildTriangleTilingEven(kItem, edge), GeometryInputError) << edge;
    }
    const Rect2 badBounds[] = {{0, 0, -1, 10}, {0, 10, 10, 0}, {0, 0, INFINITY, 10}, {std::nan(""), 0, 1, 1}};
    for (const Rect2& b : badBounds) EXPECT_THROW(BuildRhombTilingOdd(b, 10), GeometryInputError);
    // 16 generations and 35 million triangles: refused at once.
    EXPECT_THROW(BuildTriangleTilingEven({0, 0, 1000, 1000}, 0.5), GeometryInputError);
    // About 250,000 triangles lie near the bounds: within the limit as tiles,
    // not as five pieces each.
    EXPECT_THROW(DeflatedWheel(kItem, 0.96, DeflationScheme::kTriangleOdd, 5), GeometryInputError);
    EXPECT_NO_THROW(DeflatedWheel(kItem, 5, DeflationScheme::kTriangleOdd, 5));
}

TEST(DeflationTest, PointBoundsGiveNoTiles) {
    PolygonList acute;
    // Bounds of no size are valid input: nothing is thrown, and both the tiles and the separate
    // acute list are empty.
    EXPECT_TRUE(BuildTriangleTilingEven({5, 5, 5, 5}, 10, &acute).empty());
    EXPECT_TRUE(acute.empty());
}

}  // namespace
}  // namespace geometry
