#pragma once
// Placing single page items for the frame-creation panel: shapes around an
// item, behind it, an item laid along a line, two items exchanged. Host
// error codes: 0 success, 1 a missing interface or a failed step.
#include "host/base/IDs.h"
#include "host/base/UIDRef.h"
#include "host/geometry/PMRect.h"

// The rectangles of the shapes around pasteboard bounds enlarged by the
// margins: the rectangle itself, and the ellipse's bounding box, whose
// ellipse passes through the enlarged rectangle's corners.
PMRect RectangleAround(const PMRect& bounds, double marginX, double marginY);
PMRect EllipseBoxAround(const PMRect& bounds, double marginX, double marginY);

// A new ellipse (rectangle) around the item in the parent; `shape` is it.
ErrorCode CreateEllipseAround(UIDRef& shape, const UIDRef& item, double marginX, double marginY, const UIDRef& parent);
ErrorCode CreateRectangleAround(UIDRef& shape, const UIDRef& item, double marginX, double marginY,
                                const UIDRef& parent);
// Moves the shape right behind the item when both have one parent and the
// shape lies in front of it; otherwise nothing changes.
ErrorCode PlaceItemBehind(const UIDRef& shape, const UIDRef& item);
// Exchanges the two items' places: their centres, parents and positions
// among their parents' children.
ErrorCode SwapItems(const UIDRef& a, const UIDRef& b);
// Whether the item is a straight line to the host's path utilities.
bool16 IsStraightLine(const UIDRef& item);
// Makes the item `width` wide and as long as the line, its top centre on the
// line's end, turned to lie along the line.
ErrorCode FitItemAlongLine(const UIDRef& item, const UIDRef& line, double width);
