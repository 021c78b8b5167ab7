#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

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

// Voronoi cells in flat arrays: cell k has the corners
// corners[starts[k]] .. corners[starts[k + 1] - 1].
struct CellList {
    PointList corners;
    std::vector<std::uint32_t> starts{0};

    std::size_t Count() const { return starts.size() - 1; }
    std::span<const Point2> Cell(std::size_t k) const {
        return std::span<const Point2>(corners).subspan(starts[k], starts[k + 1] - starts[k]);
    }
};

// A Delaunay triangulation and its Voronoi cells in flat arrays.
struct VoronoiDelaunayDiagram {
    // The triangulation's vertices (equal sites merged), in its order.
    PointList sites;
    // One per finite face, in the triangulation's order: the numbers of its
    // three sites, counter-clockwise in a y-up frame.
    std::vector<std::array<std::uint32_t, 3>> triangles;
    // When asked for and the triangulation is two-dimensional: the cell of
    // sites[k] is cell k, its corners clamped to the bounds.
    CellList cells;
};

// The diagram of the outline samples (inserted first, as one range) and the
// inner points. Throws GeometryInputError for points or bounds that are not
// finite, inverted bounds, or more than kMaxVoronoiSites sites.
VoronoiDelaunayDiagram ComputeVoronoiDelaunay(std::span<const Point2> outline, std::span<const Point2> inner,
                                              const Rect2& bounds, bool withCells);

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

// CGAL's plain triangulation of the sites alone (no data on faces or
// vertices), the outline and then the inner points each inserted as one
// range, as CGAL inserts a range, each triangle corner read once (their x
// summed, so that none is skipped): the yardstick against which the
// benchmarks measure the diagram.
double TriangulationChecksum(std::span<const Point2> outline, std::span<const Point2> inner);

}  // namespace geometry
