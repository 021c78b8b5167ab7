#include "host/geometry/PMMatrix.h"

#include <cmath>
#include <numbers>

PMMatrix& PMMatrix::Rotate(PMReal degrees) {
    PMReal r = degrees * std::numbers::pi / 180.0;
    PMReal c = std::cos(r), s = std::sin(r);
    // Exact values for the quarter turns keep repeated rotations clean.
    if (std::abs(c) < 1e-15) c = 0;
    if (std::abs(s) < 1e-15) s = 0;
    *this = Then(PMMatrix(c, s, -s, c, 0, 0));
    return *this;
}

PMReal PMMatrix::RotationAngle() const { return std::atan2(fB, fA) * 180.0 / std::numbers::pi; }

PMRect PMMatrix::Transform(const PMRect& r) const {
    PMPolygon4 p(r);
    p.Transform(*this);
    return p.BoundingBox();
}

PMMatrix PMMatrix::Then(const PMMatrix& o) const {
    return {o.fA * fA + o.fC * fB,         o.fB * fA + o.fD * fB,         o.fA * fC + o.fC * fD,
            o.fB * fC + o.fD * fD,         o.fA * fTx + o.fC * fTy + o.fTx, o.fB * fTx + o.fD * fTy + o.fTy};
}

bool PMMatrix::Invert(PMMatrix& inverse) const {
    PMReal det = fA * fD - fB * fC;
    if (std::abs(det) < 1e-15) return false;
    PMReal a = fD / det, b = -fB / det, c = -fC / det, d = fA / det;
    inverse = {a, b, c, d, -(a * fTx + c * fTy), -(b * fTx + d * fTy)};
    return true;
}

PMRect PMPolygon4::BoundingBox() const {
    PMRect r(points[0], points[0]);
    for (const PMPoint& p : points) r.Include(p);
    return r;
}
