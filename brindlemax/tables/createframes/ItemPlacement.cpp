/*
 * Works out and applies the geometry behind the frame tools: shapes drawn around an item, stacking
 * order within a parent, exchange of two items, and fitting an item along a line. The shape
 * functions compute a box from the item's bounds and draw into the given parent; the stacking
 * functions work from each item's parent and child index. Functions that change the document
 * return 0 for success and stop at the first failing step without undoing earlier ones, so callers
 * need a command sequence around them.
 */
#include "brindlemax/tables/createframes/ItemPlacement.h"

#include <cmath>

#include "brindlemax/common/document/PageItemHelpers.h"
#include "host/core/InterfacePtr.h"
#include "host/document/IHierarchy.h"
#include "host/document/IHierarchyUtils.h"
#include "host/document/IPathGeometry.h"
#include "host/document/IPathUtils.h"
#include "host/document/TransformUtils.h"
#include "host/document/Utils.h"

namespace {

constexpr double kSqrt2 = 1.414213562373;
constexpr double kPi = 3.141592653589793;

}  // namespace

// Grows the box by the margin on each side, about its centre: bounds of 100 by 40 with margins 5
// and 3 have half sizes 55 and 23, giving 110 by 46.
PMRect RectangleAround(const PMRect& bounds, double marginX, double marginY) {
    const PMPoint c = bounds.GetCenter();
    const double a = bounds.Width() / 2 + marginX, b = bounds.Height() / 2 + marginY;
    return PMRect(c.X() - a, c.Y() - b, c.X() + a, c.Y() + b);
}

// An ellipse in the widened rectangle's own box would cut off its corners. Scaling both half axes
// by the square root of 2 puts the corners exactly on the curve, since each axis then contributes
// one half to the ellipse equation. Bounds of 100 by 40 without margins give about 141.4 by 56.6.
PMRect EllipseBoxAround(const PMRect& bounds, double marginX, double marginY) {
    const PMPoint c = bounds.GetCenter();
    const double a = (bounds.Width() / 2 + marginX) * kSqrt2, b = (bounds.Height() / 2 + marginY) * kSqrt2;
    return PMRect(c.X() - a, c.Y() - b, c.X() + a, c.Y() + b);
}

namespace {

// The shape of the rectangle (operation 3) or ellipse (5) made in the parent.
ErrorCode CreateShape(UIDRef& shape, const PMRect& bounds, bool ellipse, const UIDRef& parent) {
    Utils<IPathUtils> paths;
    if (!paths) return 1;
    shape = ellipse ? paths->CreateOval(parent, bounds, IPathUtils::kDrawnPath, 1, PMMatrix())
                    : paths->CreateRectangle(parent, bounds, IPathUtils::kDrawnPath, 1, PMMatrix());
    return shape.ExistsInDB() ? 0 : 1;
}

struct Place {
    UIDRef parent;
    // Stays at -1 for an item without a reachable parent; callers test it before they use the
    // place.
    int32_t index = -1;
};

Place PlaceOf(const UIDRef& item) {
    InterfacePtr<IHierarchy> h{Instantiate<IHierarchy>(item)};
    if (!h || h->GetParentUID() == kInvalidUID) return {};
    const UIDRef parent(item.GetDataBase(), h->GetParentUID());
    InterfacePtr<IHierarchy> p{Instantiate<IHierarchy>(parent)};
    return p ? Place{parent, p->GetChildIndex(item.GetUID())} : Place{};
}

}  // namespace

ErrorCode CreateEllipseAround(UIDRef& shape, const UIDRef& item, double marginX, double marginY, const UIDRef& parent) {
    return CreateShape(shape, EllipseBoxAround(GetItemBounds(item, 0), marginX, marginY), true, parent);
}

ErrorCode CreateRectangleAround(UIDRef& shape, const UIDRef& item, double marginX, double marginY,
                                const UIDRef& parent) {
    return CreateShape(shape, RectangleAround(GetItemBounds(item, 0), marginX, marginY), false, parent);
}

ErrorCode PlaceItemBehind(const UIDRef& shape, const UIDRef& item) {
    const Place s = PlaceOf(shape), i = PlaceOf(item);
    // Nothing to do counts as success: a shape already below the item, a different parent or an
    // unknown place. With the shape at index 5 and the item at 2, the shape is given index 2.
    if (s.index < 0 || i.index < 0 || s.parent != i.parent || s.index <= i.index) return 0;
    Utils<IHierarchyUtils> hierarchy;
    return hierarchy ? hierarchy->SetIndexInParent(shape, i.index) : 1;
}

ErrorCode SwapItems(const UIDRef& a, const UIDRef& b) {
    const Place pa = PlaceOf(a), pb = PlaceOf(b);
    Utils<IHierarchyUtils> hierarchy;
    if (!hierarchy || pa.index < 0 || pb.index < 0) return 1;
    // Both points are taken before the first move, because afterwards the first item no longer
    // shows where the second has to go.
    const PMPoint ca = GetItemBoundsPoint(a, 8), cb = GetItemBoundsPoint(b, 8);
    if (MoveItemFromTo(a, ca, cb) != kSuccess || MoveItemFromTo(b, cb, ca) != kSuccess) return 1;
    // Out of both parents first, so that one parent's indexes are those
    // noted when both come back into it; in one parent the lower index is
    // taken first, else the second lands one place off.
    if (hierarchy->RemoveFromParent(a) != kSuccess || hierarchy->RemoveFromParent(b) != kSuccess ||
        hierarchy->AddToParent(a, pb.parent) != kSuccess || hierarchy->AddToParent(b, pa.parent) != kSuccess)
        return 1;
    // With a at 2 and b at 5 in one parent, b is set to 2 first and then a to 5. With a at 5 and b
    // at 2, a is set to 2 first and then b to 5. In different parents the order has no effect on
    // the result.
    const bool aFirst = pa.parent == pb.parent && pb.index < pa.index;
    const Place& first = aFirst ? pb : pa;
    const Place& second = aFirst ? pa : pb;
    if (hierarchy->SetIndexInParent(aFirst ? a : b, first.index) != kSuccess ||
        hierarchy->SetIndexInParent(aFirst ? b : a, second.index) != kSuccess)
        return 1;
    return 0;
}

bool16 IsStraightLine(const UIDRef& item) {
    Utils<IPathUtils> paths;
    return paths && paths->IsLine(item);
}

ErrorCode FitItemAlongLine(const UIDRef& item, const UIDRef& line, double width) {
    if (std::abs(width) < 1e-8 || !IsStraightLine(line)) return 1;
    InterfacePtr<IPathGeometry> path{Instantiate<IPathGeometry>(line)};
    if (!path || path->GetNumPaths() < 1 || path->GetNumPathPoints(0) < 1) return 1;
    // Path points are in the line's own coordinates, so both ends are brought to the pasteboard,
    // where length, angle and the moves below are measured.
    const PMMatrix toPasteboard = InnerToPasteboardMatrix(line);
    const PMPoint s = toPasteboard.Transform(path->GetPathPoint(0, 0).anchor);
    const PMPoint e = toPasteboard.Transform(path->GetPathPoint(0, path->GetNumPathPoints(0) - 1).anchor);
    const double dx = e.X() - s.X(), dy = e.Y() - s.Y();
    const double length = std::hypot(dx, dy);
    const double theta = std::atan2(dy, dx) * 180 / kPi;
    // The order matters: the item is sized to width by length while unturned, then its bounds
    // point 0 is put on the line's end, and the turn about that same point keeps it there.
    if (ResizeItem(item, width, length, GetItemBoundsPoint(item, 8)) != kSuccess) return 1;
    if (MoveItemFromTo(item, GetItemBoundsPoint(item, 0), e) != kSuccess) return 1;
    // A line from (0, 0) to (0, -50) has an angle of -90 and needs no turn; one to (50, 0) has an
    // angle of 0 and gives a turn of -90.
    return RotateItemBy(item, -(theta + 90), GetItemBoundsPoint(item, 0)) != kSuccess ? 1 : 0;
}
