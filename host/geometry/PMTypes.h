/*
 * Gives the geometry code its number type, its point and its tolerant comparison. Points are
 * passed and returned by value, so arithmetic leaves its operands unchanged.
 */
#pragma once
#include <cmath>

// Coordinates are points; a real is a double.
using PMReal = double;

// The tolerance of every geometric comparison.
constexpr PMReal kGeometryTolerance = 1e-8;

class PMPoint {
public:
    constexpr PMPoint() = default;
    constexpr PMPoint(PMReal x, PMReal y) : fX(x), fY(y) {}
    constexpr PMReal X() const { return fX; }
    constexpr PMReal Y() const { return fY; }
    void X(PMReal x) { fX = x; }
    void Y(PMReal y) { fY = y; }
    friend constexpr PMPoint operator+(PMPoint a, PMPoint b) { return {a.fX + b.fX, a.fY + b.fY}; }
    friend constexpr PMPoint operator-(PMPoint a, PMPoint b) { return {a.fX - b.fX, a.fY - b.fY}; }
    friend constexpr PMPoint operator*(PMPoint a, PMReal s) { return {a.fX * s, a.fY * s}; }
    // Exact comparison of both coordinates; use NearlyEqual for computed points.
    friend constexpr bool operator==(PMPoint, PMPoint) = default;

private:
    PMReal fX = 0;
    PMReal fY = 0;
};

// Both coordinates within the tolerance.
inline bool NearlyEqual(PMPoint a, PMPoint b, PMReal tolerance = kGeometryTolerance) {
    // Each axis is tested alone and strictly: a difference equal to the tolerance already makes
    // the points unequal.
    return std::abs(a.X() - b.X()) < tolerance && std::abs(a.Y() - b.Y()) < tolerance;
}
