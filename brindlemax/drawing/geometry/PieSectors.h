#pragma once
// Outlines of pie charts: sectors of a turn (wedges to the centre or ring
// segments between two radii) and whole circles, as path points whose arcs
// are cubic Bézier pieces of at most a quarter turn. A turn fraction t lies at
// (C.x - r cos 2πt, C.y - r sin 2πt): t = 0 left of the centre, 0.25 above
// it on the page, increasing t clockwise on the page (y grows downwards).
#include <vector>

#include "brindlemax/drawing/geometry/Point2.h"

namespace geometry {

// An anchor with its two direction points; a corner has both on its anchor.
// The path's segment k runs from point k (its right direction) to point k + 1
// (its left direction), and the path closes from its last point to its first.
struct PathPoint {
    Point2 left;
    Point2 anchor;
    Point2 right;
    friend bool operator==(const PathPoint&, const PathPoint&) = default;
};
using PathPointList = std::vector<PathPoint>;

// The inner control points of the Bézier piece of the arc on `radius` from
// fraction a to fraction b (b - a at most about a quarter).
Point2 ArcStartControl(const Point2& centre, double radius, double a, double b);
Point2 ArcEndControl(const Point2& centre, double radius, double a, double b);

// Appends the outline of the sector [start, end]: the outer arc from the end
// back to the start, then either the inner arc from start to end (inner
// radius above 1e-8) or a corner at the centre. Appends nothing for a start
// below -1e-8, a span of 1e-8 or less, and a span from 0.99999999 on (a
// whole turn is a circle).
void BuildPieSector(PathPointList& path, const Point2& centre, double outerRadius, double start, double end,
                    double innerRadius);
// The same with one to four arc pieces; only BuildPieSector picks among them.
void BuildQuarterSector(PathPointList& path, const Point2& centre, double outerRadius, double start, double end,
                        double innerRadius);
void BuildHalfSector(PathPointList& path, const Point2& centre, double outerRadius, double start, double end,
                     double innerRadius);
void BuildThreeQuarterSector(PathPointList& path, const Point2& centre, double outerRadius, double start, double end,
                             double innerRadius);
void BuildFullSector(PathPointList& path, const Point2& centre, double outerRadius, double start, double end,
                     double innerRadius);

// Appends a closed circle of four points: counter-clockwise on the page from
// the point below the centre, or clockwise from the point left of it.
void BuildCirclePath(PathPointList& path, const Point2& centre, double radius, bool counterClockwise);

}  // namespace geometry
