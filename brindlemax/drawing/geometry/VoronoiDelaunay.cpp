// The only translation unit of the drawing geometry that includes CGAL.
#include "brindlemax/drawing/geometry/VoronoiDelaunay.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include <CGAL/Delaunay_triangulation_2.h>
#include <CGAL/Delaunay_triangulation_adaptation_policies_2.h>
#include <CGAL/Delaunay_triangulation_adaptation_traits_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_2_algorithms.h>
#include <CGAL/Voronoi_diagram_2.h>
#include <CGAL/spatial_sort.h>

#include "brindlemax/drawing/geometry/InputLimits.h"
#include "brindlemax/drawing/geometry/OutlineSlabs.h"

namespace geometry {

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using CgalPoint = Kernel::Point_2;
using Triangulation = CGAL::Delaunay_triangulation_2<Kernel>;
using AdaptationTraits = CGAL::Delaunay_triangulation_adaptation_traits_2<Triangulation>;
using AdaptationPolicy = CGAL::Delaunay_triangulation_caching_degeneracy_removal_policy_2<Triangulation>;
using VoronoiDiagram = CGAL::Voronoi_diagram_2<Triangulation, AdaptationTraits, AdaptationPolicy>;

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

Point2 FromCgal(const CgalPoint& p) { return {p.x(), p.y()}; }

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

PolygonList BuildVoronoiDelaunay(const PolygonList& outlinePaths, const Rect2& bounds, int count, PolygonList* cells,
                                 const UniformSource& uniform) {
    CheckBounds(bounds);
    const PointList outline = FlattenOutline(outlinePaths);
    for (Point2 p : outline) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            throw GeometryInputError("the outline has a point that is not finite");
        }
    }
    const std::size_t wanted = static_cast<std::size_t>(std::max(count, 0));
    if (outline.size() > kMaxVoronoiSites || wanted > kMaxVoronoiSites - outline.size()) {
        throw GeometryInputError("a diagram of " + std::to_string(outline.size()) + " outline samples and " +
                                 std::to_string(wanted) + " random points exceeds " + std::to_string(kMaxVoronoiSites) +
                                 " sites; lower the density or the count");
    }
    const PointList inner = DrawPointsInside(outline, bounds, count, uniform ? uniform : MakeRandomUniformSource());

    Triangulation triangulation;
    const std::vector<CgalPoint> samples = ToCgal(outline);
    triangulation.insert(samples.begin(), samples.end());
    // In spatial order, each point located from the face of the one before,
    // so that locating stays short and the whole insertion near n log n.
    std::vector<CgalPoint> randomPoints = ToCgal(inner);
    CGAL::spatial_sort(randomPoints.begin(), randomPoints.end());
    Triangulation::Face_handle hint;
    for (const CgalPoint& p : randomPoints) hint = triangulation.insert(p, hint)->face();

    PolygonList triangles;
    triangles.reserve(triangulation.number_of_faces());
    for (Triangulation::Face_handle f : triangulation.finite_face_handles()) {
        triangles.push_back(
            {FromCgal(f->vertex(0)->point()), FromCgal(f->vertex(1)->point()), FromCgal(f->vertex(2)->point())});
    }
    if (!cells || triangulation.dimension() < 2) return triangles;

    const VoronoiDiagram diagram(triangulation, true);  // takes the triangulation over
    for (auto face = diagram.faces_begin(); face != diagram.faces_end(); ++face) {
        PointList cell;
        const VoronoiDiagram::Ccb_halfedge_circulator start = face->ccb();
        VoronoiDiagram::Ccb_halfedge_circulator edge = start;
        do {
            if (edge->has_target()) {
                const CgalPoint c = edge->target()->point();
                cell.push_back(
                    {std::clamp(c.x(), bounds.left, bounds.right), std::clamp(c.y(), bounds.top, bounds.bottom)});
            }
        } while (++edge != start);
        if (!cell.empty()) cells->push_back(std::move(cell));
    }
    return triangles;
}

double BareDiagramChecksum(std::span<const Point2> sites) {
    const std::vector<CgalPoint> points = ToCgal(sites);
    Triangulation triangulation;
    triangulation.insert(points.begin(), points.end());
    double sum = 0;
    for (Triangulation::Face_handle f : triangulation.finite_face_handles()) {
        for (int i = 0; i < 3; ++i) sum += f->vertex(i)->point().x();
    }
    const VoronoiDiagram diagram(triangulation, true);
    for (auto face = diagram.faces_begin(); face != diagram.faces_end(); ++face) {
        const VoronoiDiagram::Ccb_halfedge_circulator start = face->ccb();
        VoronoiDiagram::Ccb_halfedge_circulator edge = start;
        do {
            if (edge->has_target()) sum += edge->target()->point().x();
        } while (++edge != start);
    }
    return sum;
}

}  // namespace geometry
