#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "brindlemax/drawing/geometry/Point2.h"

namespace geometry {

// The order in which a Delaunay triangulation takes points one by one, each
// located from the face of the point before: rounds of growing size, so that
// early points spread over the whole set (each point's round is drawn from a
// hash of its place: three in four fall in the last round, three in four of
// the rest in the round before, and so on), and within a round the points
// along a Z-order curve over their bounding box, so that each point lies
// near the one before. Sorted by one radix sort of a 32-bit key. The order is
// the same on every run.
std::vector<std::uint32_t> InsertionOrder(std::span<const Point2> points);

}  // namespace geometry
