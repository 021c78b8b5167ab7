// The only translation unit of the drawing geometry that includes CGAL.
#include "brindlemax/drawing/geometry/VoronoiDelaunay.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include <CGAL/Polygon_2_algorithms.h>

#include "brindlemax/drawing/geometry/DelaunayCgal.h"
#include "brindlemax/drawing/geometry/InputLimits.h"
#include "brindlemax/drawing/geometry/InsertionOrder.h"
#include "brindlemax/drawing/geometry/OutlineSlabs.h"

namespace geometry {

namespace {

using cgal::CgalPoint;
using cgal::Kernel;
using cgal::Triangulation;

// A refused draw is repeated; past this many refusals per asked point (and a
// base allowance) the outline encloses too little of its bounds.
constexpr long long kRefusedDrawsPerPoint = 200;
constexpr long long kRefusedDrawsBase = 100'000;

std::vector<CgalPoint> ToCgal(std::span<const Point2> points) {
    std::vector<CgalPoint> out;
    out.reserve(points.size());
    for (Point2 p : points) out.emplace_back(p.x, p.y);
    return out;
}

bool EnclosesArea(std::span<const Point2> outline) {
    if (outline.empty()) return false;
    double minX = outline[0].x, maxX = minX, minY = outline[0].y, maxY = minY;
    for (Point2 p : outline) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    return maxX > minX && maxY > minY;
}

}  // namespace

double OutlineSamplingStep(int density) {
    if (density < 1 || density > kMaxVoronoiDensity) {
        throw GeometryInputError("the sampling density must be a whole number from 1 to " +
                                 std::to_string(kMaxVoronoiDensity) + ", got " + std::to_string(density));
    }
    return 1.0 / density;
}

PointList FlattenOutline(const PolygonList& paths) {
    PointList out;
    for (const PointList& path : paths) {
        if (path.empty()) continue;
        out.insert(out.end(), path.begin(), path.end());
        out.push_back(path.front());
    }
    return out;
}

UniformSource MakeRandomUniformSource() {
    auto engine = std::make_shared<std::mt19937>(std::random_device{}());
    return [engine]() { return std::uniform_real_distribution<double>(0.0, 1.0)(*engine); };
}

struct OutlineInsideTest::Slabs {
    explicit Slabs(std::span<const Point2> outline) : geometry(outline) {
        rings.reserve(geometry.SlabCount());
        for (const PointList& slab : geometry.Slabs()) rings.push_back(ToCgal(slab));
    }
    OutlineSlabs geometry;
    std::vector<std::vector<CgalPoint>> rings;
};

OutlineInsideTest::OutlineInsideTest(std::span<const Point2> outline) : fSlabs(std::make_unique<Slabs>(outline)) {}
OutlineInsideTest::~OutlineInsideTest() = default;
OutlineInsideTest::OutlineInsideTest(OutlineInsideTest&&) noexcept = default;
OutlineInsideTest& OutlineInsideTest::operator=(OutlineInsideTest&&) noexcept = default;

bool OutlineInsideTest::StrictlyInside(Point2 p) const {
    const PointList* slab = fSlabs->geometry.SlabAt(p.y);
    if (!slab) return false;
    const std::vector<CgalPoint>& ring = fSlabs->rings[slab - fSlabs->geometry.Slabs().data()];
    return CGAL::bounded_side_2(ring.begin(), ring.end(), CgalPoint(p.x, p.y), Kernel()) == CGAL::ON_BOUNDED_SIDE;
}

bool IsStrictlyInsideOutline(std::span<const Point2> outline, Point2 p) {
    const std::vector<CgalPoint> ring = ToCgal(outline);
    return CGAL::bounded_side_2(ring.begin(), ring.end(), CgalPoint(p.x, p.y), Kernel()) == CGAL::ON_BOUNDED_SIDE;
}

PointList DrawPointsInside(std::span<const Point2> outline, const Rect2& bounds, int count,
                           const UniformSource& uniform) {
    if (count <= 0) return {};
    CheckBounds(bounds);
    if (!EnclosesArea(outline)) {
        throw GeometryInputError("the outline encloses no area, so no point can be placed inside it");
    }
    const OutlineInsideTest inside(outline);
    const long long refusalLimit = kRefusedDrawsBase + kRefusedDrawsPerPoint * count;
    long long refused = 0;
    PointList points;
    points.reserve(count);
    while (static_cast<int>(points.size()) < count) {
        const double y = bounds.top + uniform() * (bounds.bottom - bounds.top);
        const double x = bounds.left + uniform() * (bounds.right - bounds.left);
        if (inside.StrictlyInside({x, y})) {
            points.push_back({x, y});
        } else if (++refused > refusalLimit) {
            throw GeometryInputError("the outline encloses too little of its bounds: " + std::to_string(points.size()) +
                                     " of " + std::to_string(count) + " points were placed after " +
                                     std::to_string(refused) + " refused draws");
        }
    }
    return points;
}

namespace {

void CheckSiteCount(std::size_t outline, std::size_t inner) {
    if (outline > kMaxVoronoiSites || inner > kMaxVoronoiSites - outline) {
        throw GeometryInputError("a diagram of " + std::to_string(outline) + " outline samples and " +
                                 std::to_string(inner) + " random points exceeds " + std::to_string(kMaxVoronoiSites) +
                                 " sites; lower the density or the count");
    }
}

void CheckSites(std::span<const Point2> outline, std::span<const Point2> inner) {
    for (std::span<const Point2> points : {outline, inner}) {
        for (Point2 p : points) {
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
                throw GeometryInputError("the outline has a point that is not finite");
            }
        }
    }
    CheckSiteCount(outline.size(), inner.size());
}

}  // namespace

namespace cgal {

// The outline as one range, then the inner points one by one in their
// insertion order, each located from the face of the one before, so that
// locating stays short and the whole insertion near n log n.
void InsertSites(Triangulation& triangulation, std::span<const Point2> outline, std::span<const Point2> inner) {
    std::vector<CgalPoint> points = ToCgal(outline);
    triangulation.insert(points.begin(), points.end());
    // Gathered in order first: reading them in scattered order between
    // insertions would evict the triangulation from the cache.
    points.clear();
    points.reserve(inner.size());
    for (std::uint32_t i : InsertionOrder(inner)) points.emplace_back(inner[i].x, inner[i].y);
    Triangulation::Face_handle hint;
    for (const CgalPoint& p : points) hint = triangulation.insert(p, hint)->face();
}

}  // namespace cgal

VoronoiDelaunayDiagram ComputeVoronoiDelaunay(std::span<const Point2> outline, std::span<const Point2> inner,
                                              const Rect2& bounds, bool withCells) {
    CheckBounds(bounds);
    CheckSites(outline, inner);
    Triangulation triangulation;
    cgal::InsertSites(triangulation, outline, inner);
    VoronoiDelaunayDiagram diagram;
    cgal::ReadDiagram(triangulation, bounds, withCells, diagram);
    return diagram;
}

PolygonList BuildVoronoiDelaunay(const PolygonList& outlinePaths, const Rect2& bounds, int count, PolygonList* cells,
                                 const UniformSource& uniform) {
    CheckBounds(bounds);
    const PointList outline = FlattenOutline(outlinePaths);
    CheckSites(outline, {});
    CheckSiteCount(outline.size(), static_cast<std::size_t>(std::max(count, 0)));
    VoronoiDelaunayDiagram diagram;
    {
        const PointList inner = DrawPointsInside(outline, bounds, count, uniform ? uniform : MakeRandomUniformSource());
        diagram = ComputeVoronoiDelaunay(outline, inner, bounds, cells != nullptr);
    }
    // A polygon per cell and per triangle holds more than the flat arrays:
    // each flat part goes as soon as its polygons are made, the largest
    // (the cells' corners) first, so that the polygons after it take its room.
    if (cells) {
        cells->reserve(cells->size() + diagram.cells.Count());
        for (std::size_t k = 0; k < diagram.cells.Count(); ++k) {
            const std::span<const Point2> cell = diagram.cells.Cell(k);
            if (!cell.empty()) cells->emplace_back(cell.begin(), cell.end());
        }
        diagram.cells = {};
    }
    PolygonList triangles;
    triangles.reserve(diagram.triangles.size());
    for (const auto& t : diagram.triangles) {
        triangles.push_back({diagram.sites[t[0]], diagram.sites[t[1]], diagram.sites[t[2]]});
    }
    return triangles;
}

double TriangulationChecksum(std::span<const Point2> outline, std::span<const Point2> inner) {
    // CGAL's own triangulation, without the data the diagram keeps on faces
    // and vertices, each set of sites inserted as one range (CGAL sorts it
    // along its Hilbert curve in rounds and locates each point from the one
    // before).
    CGAL::Delaunay_triangulation_2<cgal::Kernel> triangulation;
    for (std::span<const Point2> sites : {outline, inner}) {
        const std::vector<CgalPoint> points = ToCgal(sites);
        triangulation.insert(points.begin(), points.end());
    }
    double sum = 0;
    for (auto f : triangulation.finite_face_handles()) {
        for (int i = 0; i < 3; ++i) sum += f->vertex(i)->point().x();
    }
    return sum;
}

}  // namespace geometry
