#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "brindlemax/drawing/geometry/Point2.h"

// The engine of the Penrose rhombus family: a wheel of ten golden triangles
// around the bounds is deflated until its triangles are about the asked
// size, and the variant's tiles are scaled to the asked edge and kept where
// they meet the bounds.
namespace geometry {

// One Robinson triangle. A is the apex between the legs AB and AC; D is the
// cut point whose deflation made the triangle (B for the start wheel).
// Kinds: 0 acute (start wheel, first child of an acute), 1 obtuse (second
// child of an acute), 2 acute (second child of an obtuse), 3 and 4 obtuse
// (first and third children of an obtuse).
struct RobinsonTriangle {
    std::int16_t type = 0;
    Point2 A, B, C, D;
};

// Acute (apex 36 degrees) when the kind with bit 2 cleared is 0; every other
// kind is obtuse (apex 108 degrees).
inline bool IsAcute(const RobinsonTriangle& t) { return (t.type & ~2) == 0; }

// The point that divides from-to in the golden ratio, nearer to `to`:
// (to - from) / phi + from, per coordinate.
inline Point2 GoldenCut(Point2 from, Point2 to) {
    return {(to.x - from.x) / kGoldenRatio + from.x, (to.y - from.y) / kGoldenRatio + from.y};
}

// The ten vertices of the decagon whose inscribed circle passes through the
// bounds' corners, counter-clockwise on the page from 18 degrees.
PointList MakeBoundingDecagon(const Rect2& bounds);

// Ten acute triangles with their apex at the bounds' centre, every second
// one mirrored.
std::vector<RobinsonTriangle> MakeStartWheel(const Rect2& bounds);

// One generation further; the children of each triangle follow each other in
// input order.
std::vector<RobinsonTriangle> DeflateTriangles(std::span<const RobinsonTriangle> triangles);
// The same into `out`, which is cleared first and keeps its capacity.
void DeflateTriangles(std::span<const RobinsonTriangle> triangles, std::vector<RobinsonTriangle>& out);
// `generations` deflations at once, in the order that as many calls of
// DeflateTriangles give; only the last generation is stored.
void DeflateTriangles(std::span<const RobinsonTriangle> triangles, int generations, std::vector<RobinsonTriangle>& out);

// Number of triangles in the start wheel after `generations` deflations
// (a factor of about phi squared per generation); saturates instead of
// overflowing.
std::size_t TriangleCountAfter(int generations);

enum class DeflationScheme { kTriangleEven, kTriangleOdd, kPairingEven, kPairingOdd, kRegionEven, kRegionOdd };

// How many generations a scheme needs for the asked edge, and the length the
// final triangles then have: their legs, or for the region schemes their
// region edge.
struct DeflationPlan {
    int generations = 0;
    double referenceLength = 0;
};

// Throws GeometryInputError for an edge or bounds that are not finite, an
// edge of kTolerance or less, or inverted bounds.
DeflationPlan PlanDeflation(const Rect2& bounds, double edge, DeflationScheme scheme);

// The deflated wheel over the bounds and the mapping of its tiles onto the
// asked edge. The plain wheel drops the incomplete groups along its rim, which
// can leave holes at the corners of the bounds; this one is deflated from a
// larger wheel that holds every triangle of the plain one unchanged, so that
// its rim lies well outside the bounds. Triangles too far from the bounds to
// belong to a kept tile are dropped as the deflation goes.
class DeflatedWheel {
public:
    // Validates as PlanDeflation and refuses, before deflating, a plan whose
    // triangles near the bounds times `polygonsPerTriangle` exceed kMaxTiles.
    // Bounds that are a single point give no triangles.
    DeflatedWheel(const Rect2& bounds, double edge, DeflationScheme scheme, std::size_t polygonsPerTriangle);

    const std::vector<RobinsonTriangle>& Triangles() const { return fTriangles; }
    const DeflationPlan& Plan() const { return fPlan; }
    Point2 Centre() const { return fCentre; }
    // Maps reference lengths onto the asked edge about the centre.
    double Scale() const { return fScale; }

    // Scales the tile; when it meets the bounds (touching counts, within
    // kTolerance times the edge) appends it to
    // `classList`, when given, and to `result`.
    void Keep(PointList tile, PolygonList* classList, PolygonList& result) const;

private:
    Rect2 fKeepBounds;
    DeflationPlan fPlan;
    Point2 fCentre;
    double fScale = 1;
    std::vector<RobinsonTriangle> fTriangles;
};

}  // namespace geometry
