#pragma once

#include <cstddef>
#include <stdexcept>

#include "brindlemax/drawing/geometry/Point2.h"

namespace geometry {

// Thrown before any work starts when a generator's input is malformed or
// would need more tiles, points or memory than a drawing can sensibly hold.
class GeometryInputError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// Most polygons (tiles, triangles, pieces) one generator may produce.
inline constexpr std::size_t kMaxTiles = 1'000'000;
// Most sites (outline samples plus random points) of one Voronoi diagram.
inline constexpr std::size_t kMaxVoronoiSites = 1'000'000;
// Highest outline sampling density (samples per unit of the curve parameter).
inline constexpr int kMaxVoronoiDensity = 1000;

// Throw GeometryInputError unless the edge is finite and above kTolerance,
// or unless the bounds are finite with left <= right and top <= bottom.
void CheckTileEdge(double edge);
void CheckBounds(const Rect2& bounds);

}  // namespace geometry
