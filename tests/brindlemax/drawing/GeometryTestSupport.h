#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <random>
#include <vector>

#include "brindlemax/drawing/geometry/Point2.h"

// Property checks shared by the drawing geometry tests.
namespace geometry::testing {

// A tile as an orientation- and start-free key: its corners rounded to
// 1e-6 and sorted. Two tiles with the same key coincide.
using CanonicalTile = std::vector<std::int64_t>;
CanonicalTile Canonical(const PointList& tile);

// Tilings compared as multisets of canonical tiles.
std::map<CanonicalTile, int> TileMultiset(const PolygonList& tiles);

// Tiles whose canonical key occurs more than once.
std::size_t CountCoincidentTiles(const PolygonList& tiles);

double Distance(Point2 a, Point2 b);
double SignedArea(const PointList& polygon);

// Even-odd test; points on the boundary may go either way.
bool ContainsPoint(const PointList& polygon, Point2 p);

// How many tiles hold each of `samples` random points of the rectangle:
// the counts are at most 1 where tiles do not overlap and at least 1 where
// they cover it.
struct Coverage {
    int minCount = 0;
    int maxCount = 0;
};
Coverage SampleCoverage(const PolygonList& tiles, const Rect2& area, int samples, std::uint32_t seed = 7);

// Every edge of every polygon has this length, within 1e-6 relative; edges of
// zero length (traced back) are allowed when `allowZero`.
bool AllEdgesHaveLength(const PolygonList& tiles, double length, bool allowZero = false);

}  // namespace geometry::testing
