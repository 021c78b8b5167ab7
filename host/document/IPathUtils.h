#pragma once
#include "host/base/K2Vector.h"
#include "host/base/UIDRef.h"
#include "host/core/IPMUnknown.h"
#include "host/document/DocumentIDs.h"
#include "host/geometry/PMBezier.h"
#include "host/geometry/PMMatrix.h"
#include "host/geometry/PMRect.h"

// Path items (utilities 0x2C39).
class IPathUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IPATHUTILS;
    enum Kind : int32_t { kDrawnPath = 1, kGraphicFrame = 2 };
    // 3 and 5: a rectangle, or the ellipse in it, made as CreateSpline makes
    // a closed path; the bounds are in pasteboard coordinates.
    virtual UIDRef CreateRectangle(const UIDRef& parent, const PMRect& bounds, int32_t kind, bool16 flag,
                                   const PMMatrix& transform) = 0;
    virtual UIDRef CreateOval(const UIDRef& parent, const PMRect& bounds, int32_t kind, bool16 flag,
                              const PMMatrix& transform) = 0;
    // 7: a new spline item at the end of the parent's children (a spread
    // layer, a group or a frame) with one path through the points, or with
    // no path for no point (paths are added to its geometry then). The
    // item's inner coordinates are the pasteboard's mapped by the matrix:
    // with the identity, its points are the pasteboard points given. Both
    // kinds are stroked with the document's default swatch at 1 pt and not
    // filled; a graphic frame is meant to take content. The flag is kept for
    // callers. kInvalidUIDRef for another kind, a point that is not finite
    // or a parent that holds no children.
    virtual UIDRef CreateSpline(const UIDRef& parent, const K2Vector<PMPathPoint>& points, int32_t kind, bool16 flag,
                                bool16 closed, const PMMatrix& transform) = 0;
    // 19: whether the item is a straight line: one open path of two
    // distinct points without curve handles.
    virtual bool16 IsLine(const UIDRef& item) const = 0;
};
