#include "brindlemax/tables/createframes/ItemPlacement.h"

#include <cmath>

#include "brindlemax/common/document/PageItemHelpers.h"
#include "host/core/InterfacePtr.h"
#include "host/document/IHierarchy.h"
#include "host/document/IPathGeometry.h"
#include "host/document/IPathUtils.h"
#include "host/document/IHierarchyUtils.h"
#include "host/document/TransformUtils.h"
#include "host/document/Utils.h"

namespace {

constexpr double kSqrt2 = 1.414213562373;
constexpr double kPi = 3.141592653589793;

}  // namespace

PMRect RectangleAround(const PMRect& bounds, double marginX, double marginY) {
    const PMPoint c = bounds.GetCenter();
    const double a = bounds.Width() / 2 + marginX, b = bounds.Height() / 2 + marginY;
    return PMRect(c.X() - a, c.Y() - b, c.X() + a, c.Y() + b);
}

PMRect EllipseBoxAround(const PMRect& bounds, double marginX, double marginY) {
    const PMPoint c = bounds.GetCenter();
    const double a = (bounds.Width() / 2 + marginX) * kSqrt2, b = (bounds.Height() / 2 + marginY) * kSqrt2;
    return PMRect(c.X() - a, c.Y() - b, c.X() + a, c.Y() + b);
}

ErrorCode CreateEllipseAround(UIDRef& shape, const UIDRef& item, double marginX, double marginY,
                              const UIDRef& parent) {
    (void)shape, (void)item, (void)marginX, (void)marginY, (void)parent;
    return 1;
}

ErrorCode CreateRectangleAround(UIDRef& shape, const UIDRef& item, double marginX, double marginY,
                                const UIDRef& parent) {
    (void)shape, (void)item, (void)marginX, (void)marginY, (void)parent;
    return 1;
}

ErrorCode PlaceItemBehind(const UIDRef& shape, const UIDRef& item) {
    (void)shape, (void)item;
    return 1;
}

ErrorCode SwapItems(const UIDRef& a, const UIDRef& b) {
    (void)a, (void)b;
    return 1;
}

bool16 IsStraightLine(const UIDRef& item) {
    (void)item;
    return 0;
}

ErrorCode FitItemAlongLine(const UIDRef& item, const UIDRef& line, double width) {
    if (std::abs(width) < 1e-8 || !IsStraightLine(line)) return 1;
    InterfacePtr<IPathGeometry> path{Instantiate<IPathGeometry>(line)};
    if (!path || path->GetNumPaths() < 1 || path->GetNumPathPoints(0) < 1) return 1;
    const PMMatrix toPasteboard = InnerToPasteboardMatrix(line);
    const PMPoint s = toPasteboard.Transform(path->GetPathPoint(0, 0).anchor);
    const PMPoint e = toPasteboard.Transform(path->GetPathPoint(0, path->GetNumPathPoints(0) - 1).anchor);
    const double dx = e.X() - s.X(), dy = e.Y() - s.Y();
    const double length = std::hypot(dx, dy);
    const double theta = std::atan2(dy, dx) * 180 / kPi;
    if (ResizeItem(item, width, length, GetItemBoundsPoint(item, 8)) != kSuccess) return 1;
    if (MoveItemFromTo(item, GetItemBoundsPoint(item, 0), e) != kSuccess) return 1;
    return RotateItemBy(item, -(theta + 90), GetItemBoundsPoint(item, 0)) != kSuccess ? 1 : 0;
}
