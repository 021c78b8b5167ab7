/*
 * Computes dart and kite corners from one vertex and the short edge, and measures angles,
 * distances, turns and golden sections between points; no function keeps any state.
 */
#include "brindlemax/drawing/shapes/PenroseOutlines.h"

#include <cmath>

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kPhi = 1.618033988749895;
constexpr double k18 = 0.3141592653589793, k36 = 0.6283185307179586, k72 = 1.2566370614359172;

}  // namespace

FourPoints MakeDart(PMPoint p, double e) {
    const double c = std::cos(k18), s = std::sin(k18);
    return {PMPoint(p.X() + e * c, p.Y() - e * s), p, PMPoint(p.X() - e * c, p.Y() - e * s), PMPoint(p.X(), p.Y() + e)};
}

FourPoints MakeKite(PMPoint p, double e) {
    const double c = std::cos(k18), s = std::sin(k18);
    // sin 72 / sin 36 equals phi, so for e = 10 the tip lies about 16.18 above p.
    return {PMPoint(p.X() + e * c, p.Y() - e * s), PMPoint(p.X(), p.Y() - e * std::sin(k72) / std::sin(k36)),
            PMPoint(p.X() - e * c, p.Y() - e * s), p};
}

double DirectionAngle(PMPoint a, PMPoint b) { return std::atan2(b.Y() - a.Y(), b.X() - a.X()) * 180 / kPi; }

double PointDistance(PMPoint a, PMPoint b) {
    const double dx = b.X() - a.X(), dy = b.Y() - a.Y();
    if (dx == 0) return std::abs(dy);
    if (dy == 0) return std::abs(dx);
    return std::hypot(dx, dy);
}

bool IsCounterClockwise(PMPoint o, PMPoint a, PMPoint b) {
    // Points in line give 0, hence false; about (0, 0), a (1, 0) and b (0, 1) give 1, hence true.
    return (a.X() - o.X()) * (b.Y() - o.Y()) - (a.Y() - o.Y()) * (b.X() - o.X()) > 1e-8;
}

PMPoint GoldenPoint(PMPoint a, PMPoint b) {
    // From a = 0 to b = 10 this gives 10 - 6.18 = 3.82.
    return PMPoint(b.X() + (a.X() - b.X()) / kPhi, b.Y() + (a.Y() - b.Y()) / kPhi);
}
