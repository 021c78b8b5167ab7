#pragma once
// Reading and changing page items. The changing functions build and process
// host commands (or call host utilities that do), so they join the caller's
// command sequence; they return a host error code: 0 success, 1 when a command
// or interface cannot be had, else the failed command's code.
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/ring.hpp>

#include "host/base/K2Vector.h"
#include "host/base/UIDList.h"
#include "host/document/IDataBase.h"
#include "host/geometry/PMRect.h"
#include "host/strings/PMString.h"

// Closed polygons of pasteboard points.
using PolygonList = K2Vector<K2Vector<PMPoint>>;
// A point ring for the polygon tests.
using PointRing = boost::geometry::model::ring<boost::geometry::model::d2::point_xy<double>>;

// Space: 0 pasteboard, 1 inner, 2 parent, 3 spread; any other value pasteboard.
PMRect GetItemBounds(const UIDRef& item, int16_t space);
// A point of the pasteboard bounds by the host's PMRect::GetPoint index.
PMPoint GetItemBoundsPoint(const UIDRef& item, int32_t index);

ErrorCode ApplyIdentityTransform();
ErrorCode MoveItemFromTo(const UIDRef& item, const PMPoint& from, const PMPoint& to);
// Moves the items together by the vector from `from` to `to`, in one transform.
ErrorCode MoveItemsFromTo(const UIDList& items, const PMPoint& from, const PMPoint& to);
ErrorCode RotateItemBy(const UIDRef& item, double degrees, const PMPoint& reference);
ErrorCode RotateItemTo(const UIDRef& item, double degrees, const PMPoint& reference);
// Scales by the factors about the pasteboard point.
ErrorCode ScaleItemAbout(const UIDRef& item, double xFactor, double yFactor, const PMPoint& reference);
ErrorCode ResizeItem(const UIDRef& item, double width, double height, const PMPoint& reference);
// Stable: items whose points lie within the tolerance keep their list order.
void SortItemsByBoundsPoint(UIDList& items, bool16 byX, int32_t index, bool16 descending);

ErrorCode DeleteItems(const UIDList& items);
ErrorCode DuplicateItemInto(const UIDRef& item, const UIDRef& parent, UIDRef* newItem = nullptr);
ErrorCode CopyItemToDataBase(const UIDRef& item, IDataBase* target, UIDRef* newItem = nullptr);
// An empty text frame in the rectangle (parent coordinates) under the parent.
ErrorCode CreateTextFrame(const UIDRef& parent, UIDRef* newFrame, const PMRect& bounds, bool16 f1, bool16 f2, bool16 f3,
                          bool16 f4);
ErrorCode FitFrameToContent(const UIDRef& frame, bool16 twice);
// Applies the front document's object style to the items with the style's
// own attribute list; 1 when there is no front document, no workspace styles
// or no such style (UID 0 included).
ErrorCode ApplyObjectStyle(const UIDList& items, UID style);
void SetItemShortData(const UIDRef& item, PersistKey key, int16_t value);

class IGraphicsPort;
// Sets the port's colour to the swatch's; nothing when the swatch lacks its
// colour data, rendering object or ink list (or the port is nil).
void SetPortColorFromSwatch(const UIDRef& swatch, IGraphicsPort* port);

// Samples each path of the item (every path treated as closed) at parameter
// steps of the given size; appends one pasteboard polygon per path. A step
// that is not positive, or below 1/10000, gives nothing.
void SampleItemPaths(const UIDRef& item, PolygonList& polygons, double step);
PointRing MakeClosedRing(const K2Vector<PMPoint>& points);

void AddContextMenuEntry(ActionID action, const PMString& path, double position, bool16 f1, bool16 f2);
void RemoveContextMenuEntry(ActionID action, const PMString& path);

class ITextAttributeList;
// Adds the attribute class with its registered default to the list when the
// list holds no attribute of that class; an unknown class or a nil list adds nothing.
void AddDefaultAttribute(ClassID attribute, ITextAttributeList* list);
