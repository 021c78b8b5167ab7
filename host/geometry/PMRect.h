#pragma once
#include <algorithm>
#include "host/base/HostAPI.h"

#include "host/geometry/PMTypes.h"

// An axis-aligned rectangle; y grows downwards, so top <= bottom.
class HOST_API PMRect {
public:
    constexpr PMRect() = default;
    constexpr PMRect(PMReal left, PMReal top, PMReal right, PMReal bottom)
        : fLeft(left), fTop(top), fRight(right), fBottom(bottom) {}
    PMRect(PMPoint a, PMPoint b)
        : PMRect(std::min(a.X(), b.X()), std::min(a.Y(), b.Y()), std::max(a.X(), b.X()), std::max(a.Y(), b.Y())) {}

    constexpr PMReal Left() const { return fLeft; }
    constexpr PMReal Top() const { return fTop; }
    constexpr PMReal Right() const { return fRight; }
    constexpr PMReal Bottom() const { return fBottom; }
    constexpr PMReal Width() const { return fRight - fLeft; }
    constexpr PMReal Height() const { return fBottom - fTop; }
    constexpr PMPoint GetCenter() const { return {(fLeft + fRight) / 2, (fTop + fBottom) / 2}; }
    constexpr bool IsEmpty() const { return fLeft == 0 && fTop == 0 && fRight == 0 && fBottom == 0; }

    // The nine reference points of the rectangle:
    //   4 0 5
    //   1 8 3
    //   7 2 6
    // Any other index gives the centre.
    PMPoint GetPoint(int index) const;

    bool Intersects(const PMRect& other) const {
        return fLeft <= other.fRight && other.fLeft <= fRight && fTop <= other.fBottom && other.fTop <= fBottom;
    }
    // The smallest rectangle holding both; an empty rectangle adds nothing.
    PMRect Union(const PMRect& other) const;
    void Include(PMPoint p);

    friend constexpr bool operator==(const PMRect&, const PMRect&) = default;

private:
    PMReal fLeft = 0, fTop = 0, fRight = 0, fBottom = 0;
};
