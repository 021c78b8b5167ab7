/*
 * Composes, inverts and takes apart affine maps, and finds the bounds of rectangles under them.
 * The scale and skew getters split the linear part with Decompose; the To setters also replace one
 * part and rebuild with Compose, passing the translation through untouched. Rotate instead appends
 * a rotation, which turns the translation too.
 */
#include "host/geometry/PMMatrix.h"

#include <cmath>
#include <numbers>

PMMatrix& PMMatrix::Rotate(PMReal degrees) {
    PMReal r = degrees * std::numbers::pi / 180.0;
    // For 90 degrees the computed cosine is about 6e-17 rather than 0, hence the snapping below.
    PMReal c = std::cos(r), s = std::sin(r);
    // Exact values for the quarter turns keep repeated rotations clean.
    if (std::abs(c) < 1e-15) c = 0;
    if (std::abs(s) < 1e-15) s = 0;
    *this = Then(PMMatrix(c, s, -s, c, 0, 0));
    return *this;
}

PMReal PMMatrix::RotationAngle() const { return std::atan2(fB, fA) * 180.0 / std::numbers::pi; }

namespace {

constexpr PMReal kDegrees = 180.0 / std::numbers::pi;

// The parts of R(rotation) K(skew) S(sx, sy); a matrix without an x scale
// counts as unrotated.
struct Parts {
    PMReal sx, sy, skew, rotation;  // angles in radians
};

// The x scale is never negative, so a mirror shows in the y scale: Scaling(-1, 1) reads as x scale
// 1, y scale -1 and a rotation of 180 degrees.
Parts Decompose(PMReal a, PMReal b, PMReal c, PMReal d) {
    Parts p{};
    p.sx = std::hypot(a, b);
    p.rotation = p.sx > 0 ? std::atan2(b, a) : 0;
    const PMReal cs = std::cos(p.rotation), sn = std::sin(p.rotation);
    // Turns the second column back by the rotation; its y part is the y scale and its x part the
    // shear.
    p.sy = cs * d - sn * c;
    const PMReal shear = cs * c + sn * d;  // tan(skew) * sy
    // A zero y scale would divide by zero, so the skew counts as 0.
    p.skew = p.sy != 0 ? std::atan(shear / p.sy) : 0;
    return p;
}

PMMatrix Compose(const Parts& p, PMReal tx, PMReal ty) {
    const PMReal cs = std::cos(p.rotation), sn = std::sin(p.rotation), t = std::tan(p.skew);
    // R K S: the first column is R (sx, 0), the second R (t sy, sy).
    return {cs * p.sx, sn * p.sx, cs * t * p.sy - sn * p.sy, sn * t * p.sy + cs * p.sy, tx, ty};
}

}  // namespace

PMReal PMMatrix::GetXScale() const { return Decompose(fA, fB, fC, fD).sx; }
PMReal PMMatrix::GetYScale() const { return Decompose(fA, fB, fC, fD).sy; }
PMReal PMMatrix::GetSkewAngle() const { return Decompose(fA, fB, fC, fD).skew * kDegrees; }

PMMatrix& PMMatrix::ScaleTo(PMReal xScale, PMReal yScale) {
    Parts p = Decompose(fA, fB, fC, fD);
    p.sx = xScale;
    p.sy = yScale;
    return *this = Compose(p, fTx, fTy);
}

PMMatrix& PMMatrix::SkewTo(PMReal degrees) {
    Parts p = Decompose(fA, fB, fC, fD);
    p.skew = degrees / kDegrees;
    return *this = Compose(p, fTx, fTy);
}

PMMatrix& PMMatrix::RotateTo(PMReal degrees) {
    Parts p = Decompose(fA, fB, fC, fD);
    p.rotation = degrees / kDegrees;
    return *this = Compose(p, fTx, fTy);
}

PMRect PMMatrix::Transform(const PMRect& r) const {
    // All four corners are mapped, since a rotation can make any of them the extreme one.
    PMPolygon4 p(r);
    p.Transform(*this);
    return p.BoundingBox();
}

// Order matters: scaling by 2 and then moving by 3 takes x = 1 to 5, the reverse to 8.
PMMatrix PMMatrix::Then(const PMMatrix& o) const {
    return {o.fA * fA + o.fC * fB, o.fB * fA + o.fD * fB,           o.fA * fC + o.fC * fD,
            o.fB * fC + o.fD * fD, o.fA * fTx + o.fC * fTy + o.fTx, o.fB * fTx + o.fD * fTy + o.fTy};
}

bool PMMatrix::Invert(PMMatrix& inverse) const {
    PMReal det = fA * fD - fB * fC;
    if (std::abs(det) < 1e-15) return false;
    PMReal a = fD / det, b = -fB / det, c = -fC / det, d = fA / det;
    // The translation is the negated original one taken through the inverse linear part.
    inverse = {a, b, c, d, -(a * fTx + c * fTy), -(b * fTx + d * fTy)};
    return true;
}

PMRect PMPolygon4::BoundingBox() const {
    // Starts at a corner, because a default rectangle would pull the origin into the box.
    PMRect r(points[0], points[0]);
    for (const PMPoint& p : points) r.Include(p);
    return r;
}
