#pragma once

#include <span>

#include "brindlemax/drawing/geometry/Point2.h"

// Constructors and in-place transforms of point lists. Angles are in degrees;
// since y grows downwards, a positive angle turns clockwise on the page.
namespace geometry {

inline Point2 Midpoint(Point2 a, Point2 b) { return {(a.x + b.x) * 0.5, (a.y + b.y) * 0.5}; }

// n vertices (n >= 3) of side `side`; vertex 1 lies straight above the centre
// and the vertices run counter-clockwise on the page.
PointList MakeRegularPolygon(Point2 centre, double side, int n);

// Ten vertices, tips at the even indices and inner corners at the odd ones,
// every outline edge of length `edge`.
PointList MakePentagram(Point2 centre, double edge);

// Acute corners on the vertical through the centre; either angle of the
// rhomb may be given. Clockwise on the page when `clockwise` is set.
PointList MakeRhomb(Point2 centre, double edge, double angleDegrees, bool clockwise);

void RotatePoints(std::span<Point2> points, Point2 centre, double angleDegrees);
void ScalePoints(std::span<Point2> points, Point2 centre, double sx, double sy);
void TranslatePoints(std::span<Point2> points, Point2 from, Point2 to);

// Unstable sort ascending by the direction from each polygon's first vertex
// to the midpoint of its second and third; every polygon needs three
// vertices.
void SortPolygonsByAngle(std::span<PointList> polygons);

// Unstable sort ascending by atan2 about the centre: from just above the
// leftward direction clockwise on the page round to straight left.
void SortPointsByAngle(std::span<Point2> points, Point2 centre);

}  // namespace geometry
