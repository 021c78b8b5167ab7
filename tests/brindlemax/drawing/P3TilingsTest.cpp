#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "brindlemax/drawing/geometry/P3RegionTilings.h"
#include "brindlemax/drawing/geometry/P3Tilings.h"
#include "brindlemax/drawing/geometry/PlanePrimitives.h"
#include "brindlemax/drawing/geometry/PointKey.h"
#include "brindlemax/drawing/geometry/PolygonOverlap.h"
#include "tests/brindlemax/drawing/GeometryTestSupport.h"

namespace geometry {
namespace {

using testing::Distance;
using testing::TileMultiset;

const Rect2 kItem{0, 0, 300, 200};

std::vector<RobinsonTriangle> Deflated(int generations) {
    auto t = MakeStartWheel(kItem);
    for (int g = 0; g < generations; ++g) t = DeflateTriangles(t);
    return t;
}

std::vector<double> SortedSides(const PointList& tile) {
    std::vector<double> sides;
    for (std::size_t i = 0; i < tile.size(); ++i) sides.push_back(Distance(tile[i], tile[(i + 1) % tile.size()]));
    std::sort(sides.begin(), sides.end());
    return sides;
}

void ExpectSides(const PolygonList& tiles, std::vector<double> expected) {
    std::sort(expected.begin(), expected.end());
    for (const PointList& t : tiles) {
        const std::vector<double> sides = SortedSides(t);
        ASSERT_EQ(sides.size(), expected.size());
        for (std::size_t i = 0; i < sides.size(); ++i) ASSERT_NEAR(sides[i], expected[i], 1e-6);
    }
}

TEST(P3TilingsTest, PairingAfterThreeGenerations) {
    const auto triangles = Deflated(3);
    ASSERT_EQ(triangles.size(), 130u);
    const TwoClassTiles rhombs = PairRhombs(triangles);
    EXPECT_EQ(rhombs.first.size(), 25u);   // thin
    EXPECT_EQ(rhombs.second.size(), 35u);  // thick; 10 obtuse triangles stay single
    const TwoClassTiles kites = MergeKitesAndDarts(triangles);
    EXPECT_EQ(kites.first.size(), 25u);
    EXPECT_EQ(kites.second.size(), 10u);
}

TEST(P3TilingsTest, RhombStartsAtTheApexFiledFirst) {
    const auto triangles = Deflated(2);
    const auto first = PairRhombs(triangles).first;
    ASSERT_FALSE(first.empty());
    // The pair behind the first thin rhomb shares its base ends, corners 1 and 3.
    std::vector<RobinsonTriangle> pair;
    for (const RobinsonTriangle& t : triangles) {
        const bool b1 = PointKeyEqual(t.B, first[0][1]) || PointKeyEqual(t.C, first[0][1]);
        const bool b3 = PointKeyEqual(t.B, first[0][3]) || PointKeyEqual(t.C, first[0][3]);
        if (IsAcute(t) && b1 && b3) pair.push_back(t);
    }
    ASSERT_EQ(pair.size(), 2u);
    const auto forward = PairRhombs(pair).first;
    std::swap(pair[0], pair[1]);
    const auto backward = PairRhombs(pair).first;
    ASSERT_EQ(forward.size(), 1u);
    ASSERT_EQ(backward.size(), 1u);
    EXPECT_EQ(forward[0][0], backward[0][2]);
    EXPECT_EQ(TileMultiset(forward), TileMultiset(backward));
}

TEST(P3TilingsTest, RegionCutsCoverTheirTriangle) {
    const Point2 a{0, 0}, b{100, 0}, c{80.90169943749474, 58.778525229247315};
    const PolygonList acute = SplitAcuteTriangle(a, b, c);
    ASSERT_EQ(acute.size(), 4u);
    // |S - T|: S is the second corner of region 2, T the first.
    EXPECT_NEAR(Distance(acute[2][1], acute[2][2]), 44.90279765795853, 1e-9);
    double sum = 0;
    for (const PointList& p : acute) sum += std::fabs(testing::SignedArea(p));
    EXPECT_NEAR(sum, std::fabs(testing::SignedArea({a, b, c})), 1e-9);

    const Point2 oc{-30.901699437494734, 95.10565162951536};
    for (const bool mirrored : {false, true}) {  // M lands inside whichever way the triangle winds
        const PolygonList obtuse = mirrored ? SplitObtuseTriangle(a, oc, b) : SplitObtuseTriangle(a, b, oc);
        ASSERT_EQ(obtuse.size(), 5u);
        sum = 0;
        for (const PointList& p : obtuse) sum += std::fabs(testing::SignedArea(p));
        EXPECT_NEAR(sum, std::fabs(testing::SignedArea({a, b, oc})), 1e-9) << mirrored;
    }
}

TEST(P3TilingsTest, MergedRegionsAfterFourGenerations) {
    const MergedRegions m = MergeRegions(Deflated(4));
    EXPECT_EQ(m.boats.size(), 35u);
    EXPECT_EQ(m.stars.size(), 16u);
    EXPECT_EQ(m.vertexPentagons.size(), 40u);
    EXPECT_EQ(m.edgePentagonsFirst.size() + m.edgePentagonsSecond.size(), 265u);
    EXPECT_EQ(m.rhombs.size(), 60u);
}

struct Generator {
    const char* name;
    std::function<PolygonList(double, std::vector<PolygonList*>)> build;
    int classes;
    std::vector<double> sides;  // in edges, for every tile of the first class; empty: not checked
};

template <std::size_t N>
std::array<PolygonList*, N> Lists(const std::vector<PolygonList*>& lists) {
    std::array<PolygonList*, N> out{};
    std::copy_n(lists.begin(), N, out.begin());
    return out;
}

const double phi = kGoldenRatio;
const Generator kGenerators[] = {
    {"triangles even",
     [](double e, auto l) { return BuildTriangleTilingEven(kItem, e, l[0], l[1]); },
     2,
     {1, 1, 1 / phi}},
    {"triangles odd",
     [](double e, auto l) { return BuildTriangleTilingOdd(kItem, e, l[0], l[1]); },
     2,
     {1, 1, 1 / phi}},
    {"rhombs even", [](double e, auto l) { return BuildRhombTilingEven(kItem, e, l[0], l[1]); }, 2, {1, 1, 1, 1}},
    {"rhombs odd", [](double e, auto l) { return BuildRhombTilingOdd(kItem, e, l[0], l[1]); }, 2, {1, 1, 1, 1}},
    // Without the exchange of its last two corners a kite would be crossed and
    // have a diagonal for a side.
    {"kites even", [](double e, auto l) { return BuildMergedTilingEven(kItem, e, l[0], l[1]); }, 2, {1, 1, phi, phi}},
    {"kites odd", [](double e, auto l) { return BuildMergedTilingOdd(kItem, e, l[0], l[1]); }, 2, {1, 1, phi, phi}},
    {"regions even", [](double e, auto l) { return BuildRegionTilingEven(kItem, e, Lists<9>(l)); }, 9, {}},
    {"regions odd", [](double e, auto l) { return BuildRegionTilingOdd(kItem, e, Lists<9>(l)); }, 9, {}},
    {"merged regions even", [](double e, auto l) { return BuildMergedRegionTilingEven(kItem, e, Lists<4>(l)); }, 4, {}},
    {"merged regions odd", [](double e, auto l) { return BuildMergedRegionTilingOdd(kItem, e, Lists<4>(l)); }, 4, {}},
};

// The properties every tiling of the family has: its tiles do not overlap,
// cover the bounds and each meets them, the class lists split the result,
// and leaving them out does not change it.
TEST(P3TilingsTest, TilingsCoverTheBoundsWithoutOverlap) {
    for (const double edge : {20.0, 29.4, 60.0}) {
        for (const Generator& g : kGenerators) {
            SCOPED_TRACE(std::string(g.name) + " edge " + std::to_string(edge));
            std::vector<PolygonList> lists(g.classes);
            std::vector<PolygonList*> pointers;
            for (PolygonList& l : lists) pointers.push_back(&l);
            const PolygonList tiles = g.build(edge, pointers);
            ASSERT_FALSE(tiles.empty());

            const testing::Coverage c = testing::SampleCoverage(tiles, kItem, 20000);
            EXPECT_LE(c.maxCount, 1);
            EXPECT_GE(c.minCount, 1);
            for (const PointList& t : tiles) ASSERT_TRUE(PolygonMeetsRect(t, kItem));

            PolygonList joined;
            for (const PolygonList& l : lists) joined.insert(joined.end(), l.begin(), l.end());
            EXPECT_EQ(TileMultiset(joined), TileMultiset(tiles));
            EXPECT_EQ(TileMultiset(g.build(edge, std::vector<PolygonList*>(g.classes, nullptr))), TileMultiset(tiles));

            if (!g.sides.empty()) {
                std::vector<double> sides;
                for (double s : g.sides) sides.push_back(s * edge);
                ExpectSides(lists[0], sides);
            }
        }
    }
}

// With an edge just under a generation's length the plain wheel's rim of
// unpaired triangles reaches into the corners of the bounds and leaves holes;
// the tiling keeps every tile of the plain wheel and fills them.
TEST(P3TilingsTest, RimDoesNotLeaveHolesAtTheCorners) {
    const double edge = 29.4;
    const DeflationPlan plan = PlanDeflation(kItem, edge, DeflationScheme::kPairingEven);
    const TwoClassTiles pairs = PairRhombs(Deflated(plan.generations));
    PolygonList plain;
    for (PolygonList tiles : {pairs.first, pairs.second}) {
        for (PointList& t : tiles) {
            ScalePoints(t, kItem.Center(), edge / plan.referenceLength, edge / plan.referenceLength);
            if (PolygonMeetsRect(t, kItem)) plain.push_back(t);
        }
    }
    ASSERT_EQ(testing::SampleCoverage(plain, kItem, 20000).minCount, 0);

    const PolygonList mended = BuildRhombTilingEven(kItem, edge);
    EXPECT_EQ(testing::SampleCoverage(mended, kItem, 20000).minCount, 1);
    const auto mendedSet = TileMultiset(mended);
    for (const PointList& t : plain) EXPECT_EQ(mendedSet.count(testing::Canonical(t)), 1u);
    EXPECT_GT(mended.size(), plain.size());
}

// The tiling moves with the item, so the same tiles are kept wherever it
// lies; tiles that touch the bounds at one corner or along a side (the odd
// rhombs over 300 by 200 with an edge of 100 touch at y = 0 up to 1.4e-14)
// stay, whichever way the rounding of their coordinates goes.
TEST(P3TilingsTest, TilesTouchingTheBoundsAreKeptWhereverTheItemLies) {
    using Build = PolygonList (*)(const Rect2&, double, PolygonList*, PolygonList*);
    const std::pair<const char*, Build> builds[] = {
        {"rhombs odd", BuildRhombTilingOdd},       {"rhombs even", BuildRhombTilingEven},
        {"triangles odd", BuildTriangleTilingOdd}, {"triangles even", BuildTriangleTilingEven},
        {"kites odd", BuildMergedTilingOdd},       {"kites even", BuildMergedTilingEven},
    };
    for (const auto& [name, build] : builds) {
        const std::size_t atOrigin = build(kItem, 100, nullptr, nullptr).size();
        for (const Point2 offset : {Point2{0, 0.2}, Point2{0.3, -3.3}, Point2{1.7, 777.7}, Point2{12345.6, 0}}) {
            const Rect2 moved{offset.x, offset.y, offset.x + 300, offset.y + 200};
            EXPECT_EQ(build(moved, 100, nullptr, nullptr).size(), atOrigin)
                << name << " moved by " << offset.x << ", " << offset.y;
        }
    }
    EXPECT_EQ(BuildRhombTilingOdd(kItem, 100).size(), 14u);
}

TEST(P3TilingsTest, TileShapes) {
    const double e = 20;
    PolygonList acute, obtuse;
    BuildTriangleTilingEven(kItem, e, &acute, &obtuse);
    ExpectSides(obtuse, {e, e, e * phi});
    PolygonList thin, thick;
    BuildRhombTilingOdd(kItem, e, &thin, &thick);
    ExpectSides(thick, {e, e, e, e});
    // A thin rhomb runs apex, base end, apex, base end: its apexes are 2e cos 18
    // degrees apart, its base ends 2e sin 18 degrees.
    for (const PointList& t : thin) {
        ASSERT_NEAR(Distance(t[0], t[2]), e * 2 * std::cos(kPi / 10), 1e-6);
        ASSERT_NEAR(Distance(t[1], t[3]), e * 2 * std::sin(kPi / 10), 1e-6);
    }
    PolygonList kites, darts;
    BuildMergedTilingEven(kItem, e, &kites, &darts);
    ExpectSides(darts, {e, e, e * phi, e * phi});

    PolygonList stars, pentagons, boats, rhombs;
    BuildMergedRegionTilingOdd(kItem, e, {&stars, &pentagons, &boats, &rhombs});
    for (const PolygonList* tiles : {&stars, &pentagons, &boats, &rhombs}) {
        ASSERT_FALSE(tiles->empty());
        EXPECT_TRUE(testing::AllEdgesHaveLength(*tiles, e, true));
    }
    ExpectSides(rhombs, {e, e, e, e});
}

TEST(P3TilingsTest, EvenAndOddVariantsDiffer) {
    EXPECT_NE(TileMultiset(BuildRhombTilingEven(kItem, 20)), TileMultiset(BuildRhombTilingOdd(kItem, 20)));
    EXPECT_NE(TileMultiset(BuildTriangleTilingEven(kItem, 20)), TileMultiset(BuildTriangleTilingOdd(kItem, 20)));
}

TEST(P3TilingsTest, ColouredRegionsSplitTheMergedTiling) {
    for (const int parity : {0, 1}) {
        const auto lists = BuildMergedRegionTilingColoured(parity, kItem, 20);
        PolygonList joined;
        for (const PolygonList& l : lists) {
            EXPECT_FALSE(l.empty());
            joined.insert(joined.end(), l.begin(), l.end());
        }
        const PolygonList merged =
            parity ? BuildMergedRegionTilingEven(kItem, 20) : BuildMergedRegionTilingOdd(kItem, 20);
        EXPECT_EQ(TileMultiset(joined), TileMultiset(merged)) << parity;
    }
}

}  // namespace
}  // namespace geometry
