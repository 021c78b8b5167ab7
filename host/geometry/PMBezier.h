#pragma once
#include "host/geometry/PMTypes.h"

// A path point: its anchor and the two direction points around it.
struct PMPathPoint {
    PMPoint anchor;
    PMPoint left;   // direction point towards the previous anchor
    PMPoint right;  // direction point towards the next anchor
    PMPathPoint() = default;
    explicit PMPathPoint(PMPoint corner) : anchor(corner), left(corner), right(corner) {}
    PMPathPoint(PMPoint l, PMPoint a, PMPoint r) : anchor(a), left(l), right(r) {}
    friend bool operator==(const PMPathPoint&, const PMPathPoint&) = default;
};

// A cubic Bézier curve from p0 to p3.
class PMBezierCurve {
public:
    PMBezierCurve(PMPoint p0, PMPoint p1, PMPoint p2, PMPoint p3) : fP{p0, p1, p2, p3} {}
    PMPoint Evaluate(PMReal t) const {
        PMReal u = 1 - t;
        return fP[0] * (u * u * u) + fP[1] * (3 * u * u * t) + fP[2] * (3 * u * t * t) + fP[3] * (t * t * t);
    }

private:
    PMPoint fP[4];
};
