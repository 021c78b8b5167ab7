#include <cmath>

#include "brindlemax/common/document/PageItemHelpers.h"
#include "host/core/InterfacePtr.h"
#include "host/document/IPathGeometry.h"
#include "host/document/TransformUtils.h"
#include "host/geometry/PMBezier.h"

namespace {

// No curve gives more points than this; a finer step is refused, which also
// refuses a step too small to move the running sum on (near t = 0.5).
constexpr double kMaxSamplesPerCurve = 10000;

bool Differs(const PMPoint& a, const PMPoint& b) {
    return std::abs(a.X() - b.X()) >= kGeometryTolerance || std::abs(a.Y() - b.Y()) >= kGeometryTolerance;
}

}  // namespace

void SampleItemPaths(const UIDRef& item, PolygonList& polygons, double step) {
    InterfacePtr<IPathGeometry> paths{Instantiate<IPathGeometry>(item)};
    // A step that is not positive would never end.
    if (!paths || !(step > 0) || 1 / step > kMaxSamplesPerCurve) return;
    PMMatrix toPasteboard = InnerToPasteboardMatrix(item);
    for (int32_t n = 0; n < paths->GetNumPaths(); ++n) {
        int32_t k = paths->GetNumPathPoints(n);
        // A path of fewer than two points has no curve to sample.
        if (k < 2) continue;
        std::vector<PMBezierCurve> curves;
        for (int32_t j = 1; j <= k; ++j) {
            PMPathPoint a = paths->GetPathPoint(n, j - 1), b = paths->GetPathPoint(n, j % k);
            curves.emplace_back(a.anchor, a.right, b.left, b.anchor);
        }
        K2Vector<PMPoint> points;
        for (const PMBezierCurve& c : curves) {
            points.push_back(c.Evaluate(0));
            for (double t = step; t <= 1; t += step) points.push_back(c.Evaluate(t));
        }
        if (Differs(points.back(), points.front())) points.push_back(points.front());
        for (PMPoint& p : points) p = toPasteboard.Transform(p);
        polygons.push_back(std::move(points));
    }
}

PointRing MakeClosedRing(const K2Vector<PMPoint>& points) {
    PointRing ring;
    for (const PMPoint& p : points) ring.push_back({p.X(), p.Y()});
    if (!points.empty() && Differs(points.back(), points.front()))
        ring.push_back({points.front().X(), points.front().Y()});
    return ring;
}
