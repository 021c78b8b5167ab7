#pragma once
#include <vector>
#include "host/base/HostAPI.h"

#include "host/core/IPMUnknown.h"
#include "host/document/DocumentIDs.h"
#include "host/geometry/PMBezier.h"
#include "host/geometry/PMRect.h"

// One path of an item: its points and whether it is closed.
struct PMPath {
    std::vector<PMPathPoint> points;
    bool closed = true;
    friend bool operator==(const PMPath&, const PMPath&) = default;
};

// The paths of a spline item, in its inner coordinates.
class IPathGeometry : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IPATHGEOMETRY;
    virtual int32_t GetNumPaths() const = 0;
    virtual int32_t GetNumPathPoints(int32_t path) const = 0;
    virtual PMPathPoint GetPathPoint(int32_t path, int32_t index) const = 0;
    virtual bool IsPathClosed(int32_t path) const = 0;
    virtual const std::vector<PMPath>& GetPaths() const = 0;
    virtual void SetPaths(const std::vector<PMPath>& paths) = 0;
    // A new open path without points at the end; its index. The capacity is
    // what the caller expects to append.
    virtual int32_t AddPath(int32_t capacity) = 0;
    // Appends the point to the path; false for a path the item lacks.
    virtual bool AppendPathPoint(int32_t path, const PMPathPoint& point) = 0;
    // Closes the path; false for a path the item lacks.
    virtual bool ClosePath(int32_t path) = 0;
};

// A closed rectangular path with straight sides, corners from the top-left clockwise.
HOST_API PMPath RectanglePath(const PMRect& r);
// A closed ellipse of four Bézier segments inside the rectangle.
HOST_API PMPath OvalPath(const PMRect& r);
