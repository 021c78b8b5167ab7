#pragma once

#include <span>

#include "brindlemax/drawing/geometry/Point2.h"

namespace geometry {

// True when the two polygons share any point: their boundaries cross or touch
// (a shared edge or a single shared corner counts), or one lies inside the
// other. Each polygon is closed implicitly (a repeated first point is
// allowed) and may be wound either way. A polygon without area is taken as
// its outline, so a rectangle of zero width still meets what crosses it. An
// empty polygon meets nothing.
bool PolygonsOverlap(std::span<const Point2> a, std::span<const Point2> b);

// PolygonsOverlap of a polygon and a rectangle's corners; quicker for the
// many tiles that lie clear of the rectangle or within it.
bool PolygonMeetsRect(std::span<const Point2> polygon, const Rect2& rect);

}  // namespace geometry
