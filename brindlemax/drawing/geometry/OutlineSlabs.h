#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "brindlemax/drawing/geometry/Point2.h"

namespace geometry {

// Cuts a closed outline into horizontal strips and keeps, for each strip, a
// shortened outline that has the same boundary inside the strip: runs of
// vertices that all lie above (or all below) the strip are reduced to their
// first and last vertex, and the shortcut between them stays outside the
// strip. An inside test of a point then needs only the shortened outline of
// its strip, which gives the same answer as the whole outline.
class OutlineSlabs {
public:
    // The outline is closed implicitly; repeated consecutive points are
    // dropped.
    explicit OutlineSlabs(std::span<const Point2> outline);

    // The shortened outline for a point at height y, or null when y lies
    // outside the outline's vertical extent (no boundary is there). An empty
    // outline means no boundary crosses the strip.
    const PointList* SlabAt(double y) const;

    std::size_t SlabCount() const { return fSlabs.size(); }
    const std::vector<PointList>& Slabs() const { return fSlabs; }
    // Strip k spans [Limits()[k], Limits()[k + 1]].
    const std::vector<double>& Limits() const { return fLimits; }

private:
    std::vector<double> fLimits;
    std::vector<PointList> fSlabs;
};

}  // namespace geometry
