/*
 * Builds regular polygons, pentagrams and rhombs as point lists, transforms lists in place and
 * sorts them by angle. The pentagram is cut out of a regular pentagon by intersecting its
 * diagonals. Centres are passed by value, so a point of the list being changed can serve as its
 * own centre.
 */
#include "brindlemax/drawing/geometry/PlanePrimitives.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "brindlemax/drawing/geometry/InputLimits.h"

namespace geometry {

namespace {

// Intersection of the line through a and b with the line through c and d;
// (0, 0) when they are parallel within the tolerance.
Point2 LineIntersection(Point2 a, Point2 b, Point2 c, Point2 d) {
    const double den = (a.x - b.x) * (c.y - d.y) - (a.y - b.y) * (c.x - d.x);
    if (std::fabs(den) < kTolerance) return {0, 0};
    const double ab = a.x * b.y - a.y * b.x;
    const double cd = c.x * d.y - c.y * d.x;
    return {(ab * (c.x - d.x) - (a.x - b.x) * cd) / den, (ab * (c.y - d.y) - (a.y - b.y) * cd) / den};
}

double PolygonAngleKey(const PointList& p) {
    return std::atan2((p[1].y + p[2].y) * 0.5 - p[0].y, (p[1].x + p[2].x) * 0.5 - p[0].x);
}

}  // namespace

PointList MakeRegularPolygon(Point2 centre, double side, int n) {
    if (n < 3) throw GeometryInputError("a regular polygon needs at least 3 vertices, got " + std::to_string(n));
    const double r = side / (2 * std::sin(kPi / n));
    // q is cos(2π/n), so start is 90° less one step and index 1 lands at -90°, straight up. For n
    // = 5 the step is 72°, start is 18°, and the angles run -18°, -90°, -162° and on.
    const double q = 1 - side * side / (2 * r * r);
    const double start = std::atan2(q, std::sqrt(std::max(0.0, 1 - q * q)));
    PointList out;
    out.reserve(n);
    for (int k = 0; k < n; ++k) {
        const double phi = -start - (2 * k * kPi) / n;
        out.push_back({centre.x + r * std::cos(phi), centre.y + r * std::sin(phi)});
    }
    return out;
}

PointList MakePentagram(Point2 centre, double edge) {
    // A pentagon's diagonal is the golden ratio times its side, and the crossing diagonals cut off
    // side / golden ratio at each end. For edge 10 the side is 16.18 and the diagonal 26.18, split
    // into 10, 6.18 and 10.
    const PointList p = MakeRegularPolygon(centre, kGoldenRatio * edge, 5);
    PointList out;
    out.reserve(10);
    for (int i = 1; i <= 5; ++i) {
        out.push_back(p[i - 1]);
        out.push_back(LineIntersection(p[i - 1], p[(i + 1) % 5], p[i % 5], p[(i + 3) % 5]));
    }
    return out;
}

PointList MakeRhomb(Point2 centre, double edge, double angleDegrees, bool clockwise) {
    // An obtuse angle is folded to its acute partner, so 108 and 72 give the same rhomb; h is half
    // of it in radians.
    const double a = angleDegrees <= 90.00000001 ? angleDegrees : 180 - angleDegrees;
    const double h = a * kPi / 360;
    const double dx = edge * std::sin(h), dy = edge * std::cos(h);
    const double turn = clockwise ? 1 : -1;
    return {{centre.x + dx, centre.y},
            {centre.x, centre.y + turn * dy},
            {centre.x - dx, centre.y},
            {centre.x, centre.y - turn * dy}};
}

void RotatePoints(std::span<Point2> points, Point2 centre, double angleDegrees) {
    const double a = DegreesToRadians(angleDegrees);
    const double c = std::cos(a), s = std::sin(a);
    for (Point2& p : points) {
        const double dx = p.x - centre.x, dy = p.y - centre.y;
        p = {dx * c - dy * s + centre.x, dx * s + dy * c + centre.y};
    }
}

void ScalePoints(std::span<Point2> points, Point2 centre, double sx, double sy) {
    for (Point2& p : points) p = {centre.x - (centre.x - p.x) * sx, centre.y - (centre.y - p.y) * sy};
}

void TranslatePoints(std::span<Point2> points, Point2 from, Point2 to) {
    const double dx = to.x - from.x, dy = to.y - from.y;
    for (Point2& p : points) p = {p.x + dx, p.y + dy};
}

void SortPolygonsByAngle(std::span<PointList> polygons) {
    for (const PointList& p : polygons) {
        // The key reads the third vertex, so sizes are checked before the sort, and a throw leaves
        // the order untouched.
        if (p.size() < 3) throw GeometryInputError("sorting polygons by angle needs three vertices in each");
    }
    std::sort(polygons.begin(), polygons.end(),
              [](const PointList& a, const PointList& b) { return PolygonAngleKey(a) < PolygonAngleKey(b); });
}

void SortPointsByAngle(std::span<Point2> points, Point2 centre) {
    // A point on the centre itself has angle 0 and sorts as if it lay to the right.
    auto key = [centre](Point2 p) { return std::atan2(p.y - centre.y, p.x - centre.x); };
    std::sort(points.begin(), points.end(), [&](Point2 a, Point2 b) { return key(a) < key(b); });
}

}  // namespace geometry
