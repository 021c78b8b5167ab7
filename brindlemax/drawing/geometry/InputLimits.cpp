/*
 * Input guards that throw before PlanDeflation computes anything; an infinite width, say, would
 * keep its loop from ending.
 */
#include "brindlemax/drawing/geometry/InputLimits.h"

#include <cmath>

namespace geometry {

void CheckTileEdge(double edge) {
    // NaN would slip past the comparison, so isfinite has to catch it.
    if (!std::isfinite(edge) || edge <= kTolerance) {
        throw GeometryInputError("the edge length must be a finite number above 1e-8 points");
    }
}

void CheckBounds(const Rect2& b) {
    // Zero width or height passes.
    if (!std::isfinite(b.left) || !std::isfinite(b.top) || !std::isfinite(b.right) || !std::isfinite(b.bottom) ||
        b.right < b.left || b.bottom < b.top) {
        throw GeometryInputError("the bounds must be a finite rectangle with left <= right and top <= bottom");
    }
}

}  // namespace geometry
