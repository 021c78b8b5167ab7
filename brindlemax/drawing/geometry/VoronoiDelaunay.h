#pragma once

#include <functional>
#include <memory>
#include <span>

#include "brindlemax/drawing/geometry/Point2.h"

// Delaunay triangles and Voronoi cells of an item's sampled outline together
// with random points strictly inside it.
namespace geometry {

// The sampling step of the outline for a density (samples per unit of the
// curve parameter). Throws GeometryInputError outside 1..kMaxVoronoiDensity.
double OutlineSamplingStep(int density);

// The sampled paths as one closed sequence: each path's points followed by
// its first point once more.
PointList FlattenOutline(const PolygonList& paths);

// Uniform doubles in [0, 1).
using UniformSource = std::function<double()>;

// A Mersenne Twister seeded from the system's non-deterministic source.
UniformSource MakeRandomUniformSource();

// The even-odd inside test of a closed outline that refuses points on it.
// Each query looks only at the part of the outline at the point's height,
// so its cost does not grow with the whole outline.
class OutlineInsideTest {
public:
    explicit OutlineInsideTest(std::span<const Point2> outline);
    ~OutlineInsideTest();
    OutlineInsideTest(OutlineInsideTest&&) noexcept;
    OutlineInsideTest& operator=(OutlineInsideTest&&) noexcept;

    bool StrictlyInside(Point2 p) const;

private:
    struct Slabs;
    std::unique_ptr<Slabs> fSlabs;
};

// The same test over the whole outline at once.
bool IsStrictlyInsideOutline(std::span<const Point2> outline, Point2 p);

// `count` points strictly inside the flattened outline, each drawn with y
// first and then x uniformly over the bounds; refused draws are repeated. A
// count of zero or less gives none. Throws GeometryInputError when the
// outline encloses no area, or when the refused draws pass a bound that
// grows with the count (the outline then encloses too little of its bounds).
PointList DrawPointsInside(std::span<const Point2> outline, const Rect2& bounds, int count,
                           const UniformSource& uniform);

// The triangles (one per finite Delaunay face, counter-clockwise in a y-up
// frame) of the outline samples and `count` random points inside the
// outline; when `cells` is given, one Voronoi cell per site is appended to
// it, its corners clamped to the bounds (a cell with no finite corner is
// left out). Without a source, a new random one is used for each diagram.
// Throws GeometryInputError for bounds or outline points that are not finite,
// inverted bounds, more than kMaxVoronoiSites sites, or as DrawPointsInside
// does.
PolygonList BuildVoronoiDelaunay(const PolygonList& outlinePaths, const Rect2& bounds, int count, PolygonList* cells,
                                 const UniformSource& uniform = {});

// CGAL's triangulation and diagram of the sites alone, each triangle corner
// and cell corner read once (their x summed, so that none is skipped): the
// yardstick against which the benchmarks measure BuildVoronoiDelaunay.
double BareDiagramChecksum(std::span<const Point2> sites);

}  // namespace geometry
