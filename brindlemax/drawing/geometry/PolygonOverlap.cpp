/*
 * Tests whether two polygons share a point, using bounding boxes to settle the clear cases and
 * Boost.Geometry for the rest. MakeShape sorts each input into area, line or point; Intersects
 * then picks the geometry of the first and Meets that of the second. The check for empty input
 * must come before BoundingBox, which reads the first point.
 */
#include "brindlemax/drawing/geometry/PolygonOverlap.h"

#include <algorithm>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/linestring.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

#include "brindlemax/drawing/geometry/PointKey.h"

namespace geometry {

namespace {

namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;
using BPolygon = bg::model::polygon<BPoint>;
using BLine = bg::model::linestring<BPoint>;

struct Box {
    double minX, minY, maxX, maxY;
};

Box BoundingBox(std::span<const Point2> points) {
    Box box{points[0].x, points[0].y, points[0].x, points[0].y};
    for (Point2 p : points) {
        box.minX = std::min(box.minX, p.x);
        box.maxX = std::max(box.maxX, p.x);
        box.minY = std::min(box.minY, p.y);
        box.maxY = std::max(box.maxY, p.y);
    }
    return box;
}

// Strict comparisons let boxes that merely touch through to the exact test, because a shared edge
// or corner counts as meeting.
bool Separated(const Box& a, const Box& b) {
    return a.maxX < b.minX || b.maxX < a.minX || a.maxY < b.minY || b.maxY < a.minY;
}

// The closed outline: the points in order and the first one again when the
// last differs from it.
BLine ClosedOutline(std::span<const Point2> points) {
    BLine line;
    line.reserve(points.size() + 1);
    for (Point2 p : points) line.emplace_back(p.x, p.y);
    // A single point is its own last point, so it gets no copy and the outline stays at size 1,
    // which MakeShape leaves as kPoint.
    if (!PointKeyEqual(points.front(), points.back())) line.emplace_back(points.front().x, points.front().y);
    return line;
}

// An areal shape as Boost expects it (its own orientation, closed), or its
// outline when it encloses no area.
// A single point is kept as a point, since Boost wants two points in a line.
struct Shape {
    enum Kind { kPoint, kLine, kArea } kind = kPoint;
    BPolygon polygon;
    BLine outline;
};

Shape MakeShape(std::span<const Point2> points) {
    Shape s;
    s.outline = ClosedOutline(points);
    if (s.outline.size() >= 2) s.kind = Shape::kLine;
    // Four outline points are a triangle and its repeated first corner; two distinct input points
    // give three and stay a line.
    if (s.outline.size() >= 4) {
        s.polygon.outer().assign(s.outline.begin(), s.outline.end());
        bg::correct(s.polygon);
        // After the correction the area is not negative, so this leaves out flat shapes and those
        // whose lobes cancel, such as an even figure eight; they stay lines.
        if (bg::area(s.polygon) > 0) s.kind = Shape::kArea;
    }
    return s;
}

template <class G>
bool Meets(const G& g, const Shape& s) {
    switch (s.kind) {
    case Shape::kArea: return bg::intersects(g, s.polygon);
    case Shape::kLine: return bg::intersects(g, s.outline);
    case Shape::kPoint: break;
    }
    return bg::intersects(g, s.outline.front());
}

bool Intersects(const Shape& a, const Shape& b) {
    switch (a.kind) {
    case Shape::kArea: return Meets(a.polygon, b);
    case Shape::kLine: return Meets(a.outline, b);
    case Shape::kPoint: break;
    }
    return Meets(a.outline.front(), b);
}

}  // namespace

bool PolygonsOverlap(std::span<const Point2> a, std::span<const Point2> b) {
    if (a.empty() || b.empty()) return false;
    const Box boxA = BoundingBox(a), boxB = BoundingBox(b);
    if (Separated(boxA, boxB)) return false;
    return Intersects(MakeShape(a), MakeShape(b));
}

bool PolygonMeetsRect(std::span<const Point2> polygon, const Rect2& rect) {
    if (polygon.empty()) return false;
    const Box box = BoundingBox(polygon);
    const Box r{rect.left, rect.top, rect.right, rect.bottom};
    if (Separated(box, r)) return false;
    const bool within = box.minX >= r.minX && box.maxX <= r.maxX && box.minY >= r.minY && box.maxY <= r.maxY;
    // A box inside the rectangle puts the whole polygon inside it. A rectangle without area skips
    // this shortcut and goes to the exact test as a line.
    if (within && r.maxX > r.minX && r.maxY > r.minY) return true;
    const Point2 corners[] = {
        {rect.left, rect.bottom}, {rect.right, rect.bottom}, {rect.right, rect.top}, {rect.left, rect.top}};
    return Intersects(MakeShape(polygon), MakeShape(corners));
}

}  // namespace geometry
