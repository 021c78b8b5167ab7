#pragma once

#include <vector>

// Plain plane types of the geometry generators. Coordinates are pasteboard
// points: x grows to the right, y grows downwards, so a positive rotation and
// increasing atan2 angles run clockwise as seen on the page.
namespace geometry {

struct Point2 {
    double x = 0;
    double y = 0;
    friend bool operator==(const Point2&, const Point2&) = default;
};

// A rectangle with top <= bottom (y grows downwards).
struct Rect2 {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;

    double Width() const { return right - left; }
    double Height() const { return bottom - top; }
    Point2 Center() const { return {(left + right) * 0.5, (top + bottom) * 0.5}; }
};

// A polygon is a point list whose last vertex connects back to the first
// without being repeated.
using PointList = std::vector<Point2>;
using PolygonList = std::vector<PointList>;

inline constexpr double kPi = 3.141592653589793;
inline constexpr double kGoldenRatio = 1.618033988749895;
// Every geometric comparison: two values are equal when they differ by less.
inline constexpr double kTolerance = 1e-8;

inline double DegreesToRadians(double degrees) { return degrees * kPi / 180.0; }

}  // namespace geometry
