#include "brindlemax/drawing/geometry/Deflation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "brindlemax/drawing/geometry/InputLimits.h"
#include "brindlemax/drawing/geometry/PlanePrimitives.h"
#include "brindlemax/drawing/geometry/PolygonOverlap.h"

namespace geometry {

namespace {

constexpr double kRadians18 = 0.3141592653589793;
constexpr double kRadians36 = 0.6283185307179586;

double Diagonal(const Rect2& r) {
    const double w = r.Width(), h = r.Height();
    if (w == 0) return std::fabs(h);
    if (h == 0) return std::fabs(w);
    return std::sqrt(w * w + h * h);
}

double DecagonRadius(const Rect2& r) { return Diagonal(r) * 0.5 / std::cos(kRadians18); }

// The plain wheel drops the incomplete groups of triangles along its rim,
// and with an edge just under a generation's length that rim reaches into
// the corners of the bounds, leaving holes there. A wheel kPhi4 times larger,
// deflated four more times, holds every triangle of the plain one unchanged
// and carries its rim far out; triangles that cannot reach a tile meeting the
// bounds are dropped as the deflation goes, so the work follows the bounds.
constexpr int kExtraGenerations = 4;
const double kPhi4 = std::pow(kGoldenRatio, kExtraGenerations);

// Every triangle of a tile that meets the bounds lies within this many final
// legs of them: a tile is a union of triangles around one point on each.
constexpr double kReachInLegs = 5;
// The smallest triangle, an acute one, has this area in squared legs.
const double kAcuteAreaInLegs = 0.5 * std::sin(kRadians36);

std::vector<RobinsonTriangle> EnlargedWheel(const Rect2& bounds) {
    std::vector<RobinsonTriangle> wheel = MakeStartWheel(bounds);
    const Point2 c = bounds.Center();
    auto enlarge = [&](Point2& p) { p = {c.x + (p.x - c.x) * kPhi4, c.y + (p.y - c.y) * kPhi4}; };
    for (RobinsonTriangle& t : wheel) {
        enlarge(t.B);
        enlarge(t.C);
        enlarge(t.D);
    }
    return wheel;
}

}  // namespace

PointList MakeBoundingDecagon(const Rect2& bounds) {
    const Point2 c = bounds.Center();
    const double r = DecagonRadius(bounds);
    PointList out;
    out.reserve(10);
    for (int k = 0; k < 10; ++k) {
        const double t = DegreesToRadians(18 + 36 * k);
        out.push_back({c.x + r * std::cos(t), c.y - r * std::sin(t)});
    }
    return out;
}

std::vector<RobinsonTriangle> MakeStartWheel(const Rect2& bounds) {
    const PointList v = MakeBoundingDecagon(bounds);
    const Point2 c = bounds.Center();
    std::vector<RobinsonTriangle> wheel;
    wheel.reserve(10);
    for (int m = 0; m < 10; ++m) {
        Point2 b, cc;
        if (m == 0) {
            b = v[9], cc = v[0];
        } else if (m % 2 == 1) {
            b = v[m], cc = v[m - 1];
        } else {
            b = v[m - 1], cc = v[m];
        }
        wheel.push_back({0, c, b, cc, b});
    }
    return wheel;
}

namespace {

// The children of one triangle, in deflation order; returns how many.
int Children(const RobinsonTriangle& t, RobinsonTriangle* children) {
    if (IsAcute(t)) {
        const Point2 p = GoldenCut(t.A, t.B);
        children[0] = {0, t.C, p, t.B, p};
        children[1] = {1, p, t.C, t.A, p};
        return 2;
    }
    const Point2 q = GoldenCut(t.B, t.A);
    const Point2 r = GoldenCut(t.B, t.C);
    children[0] = {3, r, t.C, t.A, r};
    children[1] = {2, r, q, t.A, q};
    children[2] = {4, q, r, t.B, q};
    return 3;
}

// Repeated deflation lists the descendants of each triangle together, in
// the order of a depth-first walk; walking so needs no list of the
// generations between, and keeps the work in cache whatever the count.
template <class Keep>
void DeflateDepthFirst(const RobinsonTriangle& t, int generations, const Keep& keep,
                       std::vector<RobinsonTriangle>& out) {
    if (!keep(t)) return;
    if (generations == 0) {
        out.push_back(t);
        return;
    }
    RobinsonTriangle children[3];
    const int n = Children(t, children);
    if (generations == 1) {
        for (int i = 0; i < n; ++i)
            if (keep(children[i])) out.push_back(children[i]);
        return;
    }
    for (int i = 0; i < n; ++i) DeflateDepthFirst(children[i], generations - 1, keep, out);
}

}  // namespace

void DeflateTriangles(std::span<const RobinsonTriangle> triangles, std::vector<RobinsonTriangle>& out) {
    DeflateTriangles(triangles, 1, out);
}

void DeflateTriangles(std::span<const RobinsonTriangle> triangles, int generations,
                      std::vector<RobinsonTriangle>& out) {
    // Descendants of one acute and of one obtuse triangle.
    std::size_t fromAcute = 1, fromObtuse = 1;
    for (int g = 0; g < generations; ++g) {
        const std::size_t acute = fromAcute, obtuse = fromObtuse;
        fromAcute = acute + obtuse;       // an acute triangle: an acute and an obtuse child
        fromObtuse = acute + 2 * obtuse;  // an obtuse one: an acute and two obtuse
    }
    std::size_t count = 0;
    for (const RobinsonTriangle& t : triangles) count += IsAcute(t) ? fromAcute : fromObtuse;
    out.clear();
    out.reserve(count);
    const auto all = [](const RobinsonTriangle&) { return true; };
    for (const RobinsonTriangle& t : triangles) DeflateDepthFirst(t, generations, all, out);
}

std::vector<RobinsonTriangle> DeflateTriangles(std::span<const RobinsonTriangle> triangles) {
    std::vector<RobinsonTriangle> out;
    DeflateTriangles(triangles, out);
    return out;
}

std::size_t TriangleCountAfter(int generations) {
    constexpr std::size_t kSaturated = std::numeric_limits<std::size_t>::max() / 4;
    std::size_t acute = 10, obtuse = 0;
    for (int g = 0; g < generations && acute + obtuse < kSaturated; ++g) {
        const std::size_t a = acute + obtuse;
        obtuse = acute + 2 * obtuse;
        acute = a;
    }
    return std::min(acute + obtuse, kSaturated);
}

DeflationPlan PlanDeflation(const Rect2& bounds, double edge, DeflationScheme scheme) {
    CheckTileEdge(edge);
    CheckBounds(bounds);
    const double r = DecagonRadius(bounds);
    const double regionOdd = r * (2 - kGoldenRatio) / (kGoldenRatio + 1) * kGoldenRatio * 2 * std::sin(kRadians36);
    DeflationPlan plan;
    switch (scheme) {
    case DeflationScheme::kTriangleEven: plan = {2, r / kGoldenRatio / kGoldenRatio}; break;
    case DeflationScheme::kTriangleOdd: plan = {1, r / kGoldenRatio}; break;
    case DeflationScheme::kPairingEven: plan = {2, r * (2 - kGoldenRatio)}; break;
    case DeflationScheme::kPairingOdd: plan = {1, r * (kGoldenRatio - 1)}; break;
    case DeflationScheme::kRegionOdd: plan = {1, regionOdd}; break;
    case DeflationScheme::kRegionEven: plan = {2, regionOdd / kGoldenRatio}; break;
    }
    while (plan.referenceLength > edge + kTolerance) {
        plan.referenceLength = plan.referenceLength / kGoldenRatio / kGoldenRatio;
        plan.generations += 2;
    }
    return plan;
}

DeflatedWheel::DeflatedWheel(const Rect2& bounds, double edge, DeflationScheme scheme, std::size_t polygonsPerTriangle)
    : fPlan(PlanDeflation(bounds, edge, scheme)), fCentre(bounds.Center()) {
    // A tile that touches the bounds at a corner or along a side lies there
    // only up to rounding; widened by a tolerance scaled to the edge, the keep
    // test does not hang on the last bit of a coordinate.
    const double slack = kTolerance * edge;
    fKeepBounds = {bounds.left - slack, bounds.top - slack, bounds.right + slack, bounds.bottom + slack};
    if (bounds.Width() == 0 && bounds.Height() == 0) return;  // nothing to tile
    fScale = edge / fPlan.referenceLength;
    const int generations = fPlan.generations + kExtraGenerations;
    // Final legs on the page, and the rectangle their triangles must reach.
    const double leg = fScale * DecagonRadius(bounds) / std::pow(kGoldenRatio, fPlan.generations);
    const double reach = kReachInLegs * leg;
    const Rect2 near{bounds.left - reach, bounds.top - reach, bounds.right + reach, bounds.bottom + reach};

    const double area = (near.Width() + 2 * kGoldenRatio * leg) * (near.Height() + 2 * kGoldenRatio * leg);
    const double byArea = area / (kAcuteAreaInLegs * leg * leg) + 10;
    const std::size_t byCount = TriangleCountAfter(generations);
    const std::size_t triangles = byArea < static_cast<double>(byCount) ? static_cast<std::size_t>(byArea) : byCount;
    if (triangles > kMaxTiles / polygonsPerTriangle) {
        throw GeometryInputError("an edge of " + std::to_string(edge) + " points needs " +
                                 std::to_string(fPlan.generations) + " subdivisions and about " +
                                 std::to_string(triangles) +
                                 " triangles over these bounds, more than a tiling may hold (" +
                                 std::to_string(kMaxTiles) + " tiles); choose a longer edge");
    }

    const Point2 c = fCentre;
    const double s = fScale;
    auto reachesBounds = [&](const RobinsonTriangle& t) {
        const double minX = std::min({t.A.x, t.B.x, t.C.x}), maxX = std::max({t.A.x, t.B.x, t.C.x});
        const double minY = std::min({t.A.y, t.B.y, t.C.y}), maxY = std::max({t.A.y, t.B.y, t.C.y});
        return c.x - s * (c.x - minX) <= near.right && c.x - s * (c.x - maxX) >= near.left &&
               c.y - s * (c.y - minY) <= near.bottom && c.y - s * (c.y - maxY) >= near.top;
    };
    // Depth first, into one list reserved once for the last generation: no
    // generation in between is stored, and none pays for fresh pages.
    fTriangles.reserve(triangles);
    for (const RobinsonTriangle& t : EnlargedWheel(bounds))
        DeflateDepthFirst(t, generations, reachesBounds, fTriangles);
}

void DeflatedWheel::Keep(PointList tile, PolygonList* classList, PolygonList& result) const {
    ScalePoints(tile, fCentre, fScale, fScale);
    if (!PolygonMeetsRect(tile, fKeepBounds)) return;
    if (classList) classList->push_back(tile);
    result.push_back(std::move(tile));
}

}  // namespace geometry
