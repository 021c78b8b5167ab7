#pragma once

#include <cstddef>

#include "brindlemax/drawing/geometry/Point2.h"

// Penrose's first tiling (pentagons, pentagrams, boats and thin rhombi),
// grown outward from one root tile at the centre of the bounds until no new
// star, boat or rhombus near the bounds can be placed; the result holds the
// root and every tile that meets the bounds.
namespace geometry {

// The tiles in growth order, the root first; every tile edge has the given
// length. Each tile also goes to the list of its kind when given. Throws
// GeometryInputError for an edge or bounds that are not finite, an edge of
// kTolerance or less, inverted bounds, or an edge so small against the
// bounds that the tiling would exceed kMaxTiles.
PolygonList GrowPentagonCentredTiling(const Rect2& bounds, double edge, PolygonList* stars = nullptr,
                                      PolygonList* pentagons = nullptr, PolygonList* boats = nullptr,
                                      PolygonList* rhombi = nullptr);
PolygonList GrowStarCentredTiling(const Rect2& bounds, double edge, PolygonList* stars = nullptr,
                                  PolygonList* pentagons = nullptr, PolygonList* boats = nullptr,
                                  PolygonList* rhombi = nullptr);

// An upper estimate of the number of tiles grown for the bounds.
std::size_t EstimateP1TileCount(const Rect2& bounds, double edge);

}  // namespace geometry
