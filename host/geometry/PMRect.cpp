/*
 * Finds reference points of a rectangle and grows it to hold other rectangles or points.
 */
#include "host/geometry/PMRect.h"

PMPoint PMRect::GetPoint(int index) const {
    PMPoint c = GetCenter();
    switch (index) {
    case 4: return {fLeft, fTop};
    case 0: return {c.X(), fTop};
    case 5: return {fRight, fTop};
    case 1: return {fLeft, c.Y()};
    case 3: return {fRight, c.Y()};
    case 7: return {fLeft, fBottom};
    case 2: return {c.X(), fBottom};
    case 6: return {fRight, fBottom};
    default: return c;
    }
}

PMRect PMRect::Union(const PMRect& other) const {
    // Empty means all four sides are 0; a zero-width rectangle elsewhere still counts.
    if (IsEmpty()) return other;
    if (other.IsEmpty()) return *this;
    return {std::min(fLeft, other.fLeft), std::min(fTop, other.fTop), std::max(fRight, other.fRight),
            std::max(fBottom, other.fBottom)};
}

// Has no empty case: a default rectangle keeps the origin inside, so start from a first point.
void PMRect::Include(PMPoint p) {
    fLeft = std::min(fLeft, p.X());
    fTop = std::min(fTop, p.Y());
    fRight = std::max(fRight, p.X());
    fBottom = std::max(fBottom, p.Y());
}
