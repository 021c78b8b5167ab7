#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "brindlemax/drawing/geometry/InputLimits.h"
#include "brindlemax/drawing/geometry/P1Tiling.h"
#include "brindlemax/drawing/geometry/PolygonOverlap.h"
#include "tests/brindlemax/drawing/GeometryTestSupport.h"

namespace geometry {
namespace {

using testing::TileMultiset;

using Generator = PolygonList (*)(const Rect2&, double, PolygonList*, PolygonList*, PolygonList*, PolygonList*);
const std::pair<const char*, Generator> kVariants[] = {{"pentagon-centred", &GrowPentagonCentredTiling},
                                                       {"star-centred", &GrowStarCentredTiling}};

TEST(P1TilingTest, RootComesFirstAtTheCentre) {
    const Rect2 bounds{0, 0, 300, 200};
    const PolygonList pentagonCentred = GrowPentagonCentredTiling(bounds, 20);
    ASSERT_EQ(pentagonCentred[0].size(), 5u);
    EXPECT_NEAR(pentagonCentred[0][1].x, 150, 1e-9);  // vertex 1 straight above the centre
    EXPECT_LT(pentagonCentred[0][1].y, 100);
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(pentagonCentred[i].size(), 7u);  // five boats around the root

    const PolygonList starCentred = GrowStarCentredTiling(bounds, 20);
    ASSERT_EQ(starCentred[0].size(), 10u);
    EXPECT_NEAR(starCentred[0][2].x, 150, 1e-9);  // tip 2 straight above the centre
    EXPECT_LT(starCentred[0][2].y, 100);
}

// Every tile has the edge length, meets the bounds, is new (no two tiles
// coincide, none overlaps another), the tiles cover the bounds up to their
// corners, the class lists split the result, and a second run gives the same
// tiling.
TEST(P1TilingTest, GrowthPlacesEachTileOnce) {
    const Rect2 bounds{-40, 15, 360, 265};
    for (const auto& [name, grow] : kVariants) {
        SCOPED_TRACE(name);
        PolygonList stars, pentagons, boats, rhombi;
        const PolygonList tiles = grow(bounds, 9, &stars, &pentagons, &boats, &rhombi);
        ASSERT_GT(tiles.size(), 500u);
        EXPECT_TRUE(testing::AllEdgesHaveLength(tiles, 9));
        for (const PointList& t : tiles) ASSERT_TRUE(PolygonMeetsRect(t, bounds));
        EXPECT_EQ(testing::CountCoincidentTiles(tiles), 0u);
        const testing::Coverage coverage = testing::SampleCoverage(tiles, bounds, 20000);
        EXPECT_EQ(coverage.minCount, 1);
        EXPECT_EQ(coverage.maxCount, 1);

        for (const auto& [list, size] : {std::pair{&stars, 10u}, {&pentagons, 5u}, {&boats, 7u}, {&rhombi, 4u}}) {
            EXPECT_FALSE(list->empty());
            for (const PointList& t : *list) ASSERT_EQ(t.size(), size);
        }
        PolygonList joined = stars;
        for (const PolygonList* l : {&pentagons, &boats, &rhombi}) joined.insert(joined.end(), l->begin(), l->end());
        EXPECT_EQ(TileMultiset(joined), TileMultiset(tiles));
        EXPECT_EQ(TileMultiset(grow(bounds, 9, nullptr, nullptr, nullptr, nullptr)), TileMultiset(tiles));
    }
}

// Vertices reached by different chains of turns and moves differ in their
// last bits; the growth must still recognise them, or the same tiles are
// grown again and their duplicates cascade over a large item.
TEST(P1TilingTest, LargeTilingHasNoDuplicates) {
    const Rect2 bounds{0, 0, 2000, 1400};
    for (const auto& [name, grow] : kVariants) {
        const PolygonList tiles = grow(bounds, 8, nullptr, nullptr, nullptr, nullptr);
        EXPECT_EQ(testing::CountCoincidentTiles(tiles), 0u) << name;
        EXPECT_LT(tiles.size(), 29000u) << name;
        EXPECT_LE(tiles.size(), EstimateP1TileCount(bounds, 8)) << name;
    }
}

TEST(P1TilingTest, RefusesBadInputsBeforeWorking) {
    const Rect2 bounds{0, 0, 300, 200};
    for (const double edge : {0.0, 1e-8, -1.0, std::nan(""), double{INFINITY}}) {
        EXPECT_THROW(GrowStarCentredTiling(bounds, edge), GeometryInputError) << edge;
    }
    EXPECT_THROW(GrowPentagonCentredTiling({0, 0, -5, 10}, 10), GeometryInputError);
    EXPECT_THROW(GrowPentagonCentredTiling({0, 0, 1000, 1000}, 0.5), GeometryInputError);
    EXPECT_GT(EstimateP1TileCount({0, 0, 1000, 1000}, 0.5), kMaxTiles);
}

TEST(P1TilingTest, PointBoundsGrowAroundTheOrigin) {
    for (const auto& [name, grow] : kVariants) {
        const PolygonList tiles = grow({0, 0, 0, 0}, 10, nullptr, nullptr, nullptr, nullptr);
        ASSERT_FALSE(tiles.empty()) << name;
        EXPECT_LT(tiles.size(), 40u) << name;
        EXPECT_EQ(testing::CountCoincidentTiles(tiles), 0u) << name;
    }
}

}  // namespace
}  // namespace geometry
