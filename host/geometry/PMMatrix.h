#pragma once
#include "host/base/HostAPI.h"
#include "host/geometry/PMRect.h"

// An affine map: x' = a x + c y + tx, y' = b x + d y + ty.
class HOST_API PMMatrix {
public:
    constexpr PMMatrix() = default;
    constexpr PMMatrix(PMReal a, PMReal b, PMReal c, PMReal d, PMReal tx, PMReal ty)
        : fA(a), fB(b), fC(c), fD(d), fTx(tx), fTy(ty) {}

    static constexpr PMMatrix Translation(PMReal dx, PMReal dy) { return {1, 0, 0, 1, dx, dy}; }
    static PMMatrix Scaling(PMReal sx, PMReal sy) { return {sx, 0, 0, sy, 0, 0}; }

    constexpr PMReal A() const { return fA; }
    constexpr PMReal B() const { return fB; }
    constexpr PMReal C() const { return fC; }
    constexpr PMReal D() const { return fD; }
    constexpr PMReal Tx() const { return fTx; }
    constexpr PMReal Ty() const { return fTy; }

    // Concatenates a rotation by the angle in degrees (cos, sin, -sin, cos) after this matrix.
    PMMatrix& Rotate(PMReal degrees);
    // The rotation of the matrix in degrees, atan2(b, a).
    PMReal RotationAngle() const;

    // The matrix read as scale, then skew, then rotation, then translation:
    // the linear part is R(rotation) K(skew) S(x scale, y scale), where the
    // skew K maps (x, y) to (x + tan(skew) y, y) and angles are in degrees.
    // The To operations set one of those parts and keep the others.
    PMReal GetXScale() const;
    PMReal GetYScale() const;
    PMReal GetSkewAngle() const;
    PMReal GetXTranslation() const { return fTx; }
    PMReal GetYTranslation() const { return fTy; }
    PMMatrix& ScaleTo(PMReal xScale, PMReal yScale);
    PMMatrix& SkewTo(PMReal degrees);
    PMMatrix& RotateTo(PMReal degrees);

    PMPoint Transform(PMPoint p) const { return {fA * p.X() + fC * p.Y() + fTx, fB * p.X() + fD * p.Y() + fTy}; }
    // The bounding box of the transformed rectangle.
    PMRect Transform(const PMRect& r) const;
    // This map followed by the other: (other ∘ this).
    PMMatrix Then(const PMMatrix& other) const;
    // False for a singular matrix; the inverse is left unchanged then.
    bool Invert(PMMatrix& inverse) const;
    bool IsIdentity() const { return *this == PMMatrix(); }

    friend constexpr bool operator==(const PMMatrix&, const PMMatrix&) = default;

private:
    PMReal fA = 1, fB = 0, fC = 0, fD = 1, fTx = 0, fTy = 0;
};

// The four corners of a transformed rectangle.
struct HOST_API PMPolygon4 {
    PMPoint points[4];
    PMPolygon4() = default;
    explicit PMPolygon4(const PMRect& r)
        : points{{r.Left(), r.Top()}, {r.Right(), r.Top()}, {r.Right(), r.Bottom()}, {r.Left(), r.Bottom()}} {}
    void Transform(const PMMatrix& m) {
        for (PMPoint& p : points) p = m.Transform(p);
    }
    PMRect BoundingBox() const;
};
