/*
 * Holds an item's paths, reads and writes them, and builds the rectangle and oval outlines. Paths
 * are either replaced whole by SetPaths or built in steps: AddPath returns the index that
 * AppendPathPoint and ClosePath then need. Each change calls PreDirty first, and a call with a bad
 * index returns before that, leaving the object untouched.
 */
#include <algorithm>

#include "host/core/detail/ObjectModel.h"
#include "host/document/CPMPersist.h"
#include "host/document/IPathGeometry.h"
#include "host/document/StreamGeometry.h"

namespace {

class PathGeometry : public CPMPersist<IPathGeometry> {
public:
    using InterfaceType = IPathGeometry;
    using CPMPersist::CPMPersist;

    int32_t GetNumPaths() const override { return int32_t(fPaths.size()); }
    int32_t GetNumPathPoints(int32_t path) const override {
        return Valid(path) ? int32_t(fPaths[size_t(path)].points.size()) : 0;
    }
    PMPathPoint GetPathPoint(int32_t path, int32_t i) const override {
        // A bad index gives a default point, which looks like any other, so callers should go by
        // the counts.
        if (!Valid(path) || i < 0 || size_t(i) >= fPaths[size_t(path)].points.size()) return {};
        return fPaths[size_t(path)].points[size_t(i)];
    }
    bool IsPathClosed(int32_t path) const override { return Valid(path) && fPaths[size_t(path)].closed; }
    const std::vector<PMPath>& GetPaths() const override { return fPaths; }
    void SetPaths(const std::vector<PMPath>& paths) override {
        PreDirty();
        fPaths = paths;
    }

    int32_t AddPath(int32_t capacity) override {
        PreDirty();
        fPaths.push_back({{}, false});
        // The capacity is only a hint, held between 0 and 65536: -5 reserves nothing, and a path
        // may still grow past what was reserved.
        fPaths.back().points.reserve(size_t(std::clamp(capacity, 0, 1 << 16)));
        return int32_t(fPaths.size()) - 1;
    }
    bool AppendPathPoint(int32_t path, const PMPathPoint& point) override {
        if (!Valid(path)) return false;
        PreDirty();
        fPaths[size_t(path)].points.push_back(point);
        return true;
    }
    bool ClosePath(int32_t path) override {
        if (!Valid(path)) return false;
        PreDirty();
        fPaths[size_t(path)].closed = true;
        return true;
    }

    void ReadWrite(IPMStream* s, ImplementationID) override {
        int32_t n = int32_t(fPaths.size());
        XferCount(s, n, 2);
        // Reading drops the old paths and makes n empty ones for the loop to fill.
        if (s->IsReading()) fPaths.assign(size_t(n), {});
        for (PMPath& path : fPaths) {
            s->XferBool(path.closed);
            // Closed flag, point count, points: this order is the stored form, and the count must
            // come before the points it sizes.
            int32_t k = int32_t(path.points.size());
            XferCount(s, k, 6);
            if (s->IsReading()) path.points.assign(size_t(k), {});
            for (PMPathPoint& p : path.points) XferPathPoint(s, p);
            // Stops at the first failure instead of reading further counts from a broken stream.
            if (s->Failed()) return;
        }
    }

private:
    bool Valid(int32_t path) const { return path >= 0 && size_t(path) < fPaths.size(); }
    std::vector<PMPath> fPaths;
};

HOST_IMPLEMENTATION(PathGeometry, kPathGeometryImpl);

}  // namespace

PMPath RectanglePath(const PMRect& r) {
    // Goes from the top left by way of the top right. The closed flag supplies the last side, so
    // the first corner is not repeated.
    return {{PMPathPoint({r.Left(), r.Top()}), PMPathPoint({r.Right(), r.Top()}), PMPathPoint({r.Right(), r.Bottom()}),
             PMPathPoint({r.Left(), r.Bottom()})},
            true};
}

PMPath OvalPath(const PMRect& r) {
    // A handle's length as a share of the radius. For an oval 200 wide, rx is 100 and the top
    // handles lie about 55.2 to each side of the center.
    const double k = 0.5522847498307936;  // circle by four cubic segments
    PMPoint c = r.GetCenter();
    double rx = r.Width() / 2, ry = r.Height() / 2;
    PMPoint top(c.X(), r.Top()), right(r.Right(), c.Y()), bottom(c.X(), r.Bottom()), left(r.Left(), c.Y());
    // Each point lists the handle towards the previous point, the anchor, then the handle towards
    // the next, going top, right, bottom, left as the rectangle does.
    return {{PMPathPoint({c.X() - k * rx, r.Top()}, top, {c.X() + k * rx, r.Top()}),
             PMPathPoint({r.Right(), c.Y() - k * ry}, right, {r.Right(), c.Y() + k * ry}),
             PMPathPoint({c.X() + k * rx, r.Bottom()}, bottom, {c.X() - k * rx, r.Bottom()}),
             PMPathPoint({r.Left(), c.Y() + k * ry}, left, {r.Left(), c.Y() - k * ry})},
            true};
}
