/*
 * Turns a sector of a pie or a whole circle into cubic Bézier path points. BuildPieSector checks
 * the span and picks a count of one to four pieces; the four named builders only pass that count
 * to BuildSector, which lays the outer arc backwards and then the inner arc forwards, or the
 * centre. Nothing is kept between calls, and points go behind whatever the path already holds.
 */
#include "brindlemax/drawing/geometry/PieSectors.h"

#include <cmath>

namespace geometry {

namespace {

Point2 At(const Point2& c, double r, double t) {
    return {c.x - r * std::cos(2 * kPi * t), c.y - r * std::sin(2 * kPi * t)};
}

// The unit tangent at t, the way t increases.
Point2 Tangent(double t) { return {std::sin(2 * kPi * t), -std::cos(2 * kPi * t)}; }

// The arc spans an angle of 2π(b - a), and the usual cubic handle is 4/3 tan(angle / 4) times the
// radius. A quarter turn on radius 100 gives about 55.23.
double Handle(double radius, double a, double b) { return 4.0 / 3.0 * std::tan(kPi * (b - a) / 2) * radius; }

// The sector of n pieces: n - 1 quarter turns from the start, the last up to the end.
void BuildSector(int n, PathPointList& path, const Point2& c, double R, double start, double end, double r) {
    // The n + 1 cuts bound n pieces: start 0.1, end 0.7 and n = 3 give 0.1, 0.35, 0.6, 0.7. The
    // caller must pick n so that the last piece is neither negative nor much over a quarter.
    std::vector<double> cut{start};
    for (int k = 1; k < n; ++k) cut.push_back(start + 0.25 * k);
    cut.push_back(end);
    // Piece k runs from cut[k] to cut[k + 1].
    auto startControl = [&](double radius, int k) { return ArcStartControl(c, radius, cut[k], cut[k + 1]); };
    auto endControl = [&](double radius, int k) { return ArcEndControl(c, radius, cut[k], cut[k + 1]); };
    const Point2 outerEnd = At(c, R, end);
    // The outer arc is walked against increasing t, so a piece's end control leaves its later
    // anchor and its start control arrives at the earlier one. The inner arc below swaps the two
    // roles.
    path.push_back({outerEnd, outerEnd, endControl(R, n - 1)});
    for (int m = n - 1; m >= 1; --m) path.push_back({startControl(R, m), At(c, R, cut[m]), endControl(R, m - 1)});
    const Point2 outerStart = At(c, R, start);
    path.push_back({startControl(R, 0), outerStart, outerStart});
    if (r > kTolerance) {
        const Point2 innerStart = At(c, r, start);
        path.push_back({innerStart, innerStart, startControl(r, 0)});
        for (int m = 1; m < n; ++m) path.push_back({endControl(r, m - 1), At(c, r, cut[m]), startControl(r, m)});
        const Point2 innerEnd = At(c, r, end);
        path.push_back({endControl(r, n - 1), innerEnd, innerEnd});
    } else {
        path.push_back({c, c, c});
    }
}

}  // namespace

Point2 ArcStartControl(const Point2& centre, double radius, double a, double b) {
    const Point2 p = At(centre, radius, a), t = Tangent(a);
    const double h = Handle(radius, a, b);
    return {p.x + h * t.x, p.y + h * t.y};
}

Point2 ArcEndControl(const Point2& centre, double radius, double a, double b) {
    // The handle is subtracted because this control lies before b on the arc, while the tangent
    // points past it.
    const Point2 p = At(centre, radius, b), t = Tangent(b);
    const double h = Handle(radius, a, b);
    return {p.x - h * t.x, p.y - h * t.y};
}

void BuildQuarterSector(PathPointList& path, const Point2& c, double R, double start, double end, double r) {
    BuildSector(1, path, c, R, start, end, r);
}
void BuildHalfSector(PathPointList& path, const Point2& c, double R, double start, double end, double r) {
    BuildSector(2, path, c, R, start, end, r);
}
void BuildThreeQuarterSector(PathPointList& path, const Point2& c, double R, double start, double end, double r) {
    BuildSector(3, path, c, R, start, end, r);
}
void BuildFullSector(PathPointList& path, const Point2& c, double R, double start, double end, double r) {
    BuildSector(4, path, c, R, start, end, r);
}

void BuildPieSector(PathPointList& path, const Point2& c, double R, double start, double end, double r) {
    const double span = end - start;
    if (start < -kTolerance || span > 1.00000001 || span <= kTolerance) return;
    // The slack on the limits keeps a quarter turn that rounding made slightly longer from getting
    // a second, nearly empty piece. A NaN span fails every comparison and appends nothing.
    if (span <= 0.25000001)
        BuildQuarterSector(path, c, R, start, end, r);
    else if (span <= 0.50000001)
        BuildHalfSector(path, c, R, start, end, r);
    else if (span <= 0.75000001)
        BuildThreeQuarterSector(path, c, R, start, end, r);
    else if (span < 0.99999999)
        BuildFullSector(path, c, R, start, end, r);
}

void BuildCirclePath(PathPointList& path, const Point2& c, double rho, bool counterClockwise) {
    // The handle of a quarter turn, about 0.5523 rho, as Handle(rho, 0, 0.25) would give.
    const double k = 4.0 / 3.0 * std::tan(kPi / 8) * rho;
    const double x = c.x, y = c.y;
    if (counterClockwise) {
        path.push_back({{x - k, y + rho}, {x, y + rho}, {x + k, y + rho}});
        path.push_back({{x + rho, y + k}, {x + rho, y}, {x + rho, y - k}});
        path.push_back({{x + k, y - rho}, {x, y - rho}, {x - k, y - rho}});
        path.push_back({{x - rho, y - k}, {x - rho, y}, {x - rho, y + k}});
    } else {
        path.push_back({{x - rho, y + k}, {x - rho, y}, {x - rho, y - k}});
        path.push_back({{x - k, y - rho}, {x, y - rho}, {x + k, y - rho}});
        path.push_back({{x + rho, y - k}, {x + rho, y}, {x + rho, y + k}});
        path.push_back({{x + k, y + rho}, {x, y + rho}, {x - k, y + rho}});
    }
}

}  // namespace geometry
