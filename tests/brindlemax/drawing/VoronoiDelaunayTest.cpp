/*
 * Checks the triangulation and Voronoi cells partly by properties that a right answer must have,
 * recomputed here with small independent helpers, and partly by comparing two ways to the same
 * result. Outlines go in as paths, may be sampled along their sides, gain random points from an
 * injected number source, and come back as triangles and cells. A seeded source makes a run
 * repeatable, so the geometric tests pass one wherever random points are drawn and a result is
 * measured. The later tests cover refused input and degenerate sites.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>

#include "brindlemax/drawing/geometry/InputLimits.h"
#include "brindlemax/drawing/geometry/VoronoiDelaunay.h"
#include "brindlemax/drawing/geometry/reference/VoronoiAdaptorCells.h"
#include "tests/brindlemax/drawing/GeometryTestSupport.h"

namespace geometry {
namespace {

using testing::Canonical;
using testing::TileMultiset;

// The engine sits behind a shared pointer, so copies of the returned function advance one common
// sequence instead of replaying it. Two separate calls with the same seed own separate engines and
// yield the same numbers, which the repeat test needs.
UniformSource Seeded(std::uint32_t seed) {
    auto engine = std::make_shared<std::mt19937>(seed);
    return [engine] { return std::uniform_real_distribution<double>(0, 1)(*engine); };
}

// An axis-aligned rectangle sampled `steps` times along each side.
PolygonList SampledRectangle(const Rect2& r, int steps) {
    PointList path;
    // Corners run around the rectangle, so each side starts where the one before it ended.
    const Point2 corners[] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
    for (int side = 0; side < 4; ++side) {
        const Point2 a = corners[side], b = corners[(side + 1) % 4];
        // i stops before steps, leaving the far corner to the next side, so no corner appears
        // twice and the path has 4 * steps points. With steps 2 on a side from 0 to 50 this adds 0
        // and 25; the 50 opens the next side.
        for (int i = 0; i < steps; ++i) path.push_back({a.x + (b.x - a.x) * i / steps, a.y + (b.y - a.y) * i / steps});
    }
    return {path};
}

// Packs both coordinates, rounded to a millionth, into one integer. The factor exceeds the y
// values used here (220 becomes 220,000,000), so different rounded points get different keys, and
// x = 310 gives about 3.1e17, well inside 64 bits. Much larger coordinates would overflow or
// collide.
std::int64_t Key(Point2 p) { return std::llround(p.x * 1e6) * 1'000'000'007LL + std::llround(p.y * 1e6); }

// Twice the signed area of the triangle o, a, b: (0,0), (1,0), (0,1) gives 1, and swapping the
// last two gives -1. The differences are taken in double; only the products and their difference
// use the wider type.
long double Cross(Point2 o, Point2 a, Point2 b) {
    return static_cast<long double>(a.x - o.x) * (b.y - o.y) - static_cast<long double>(a.y - o.y) * (b.x - o.x);
}

// Positive when d lies inside the circle through a, b, c (counter-clockwise
// in a y-up frame).
long double InCircle(Point2 a, Point2 b, Point2 c, Point2 d) {
    // Moving d to the origin first keeps the numbers small before they are squared.
    const long double adx = a.x - d.x, ady = a.y - d.y, bdx = b.x - d.x, bdy = b.y - d.y, cdx = c.x - d.x,
                      cdy = c.y - d.y;
    // The value is twice the triangle's area times (radius squared minus the distance of d from
    // the centre squared). For (0,0), (1,0), (0,1) it is 0.5 at d = (0.5,0.5) and 0 at d = (1,1),
    // which lies on the circle. A clockwise triangle would flip the sign.
    return (adx * adx + ady * ady) * (bdx * cdy - cdx * bdy) - (bdx * bdx + bdy * bdy) * (adx * cdy - cdx * ady) +
           (cdx * cdx + cdy * cdy) * (adx * bdy - bdx * ady);
}

// Sites on the boundary of their convex hull, collinear ones included.
std::size_t HullBoundaryCount(PointList points) {
    // The chain walk below needs the points in order of x, with ties broken by y.
    std::sort(points.begin(), points.end(), [](Point2 a, Point2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    PointList hull;
    for (int pass = 0; pass < 2; ++pass) {
        // The first pass builds one side of the hull and the second, over the reversed points, the
        // other. start keeps the second pass from popping corners that the first one settled.
        const std::size_t start = hull.size();
        for (Point2 p : points) {
            while (hull.size() >= start + 2 && Cross(hull[hull.size() - 2], hull.back(), p) <= 0) hull.pop_back();
            hull.push_back(p);
        }
        // The last point of a pass is the first of the next, so it is dropped here. The pop is
        // unconditional, so the list must hold at least one point.
        hull.pop_back();
        std::reverse(points.begin(), points.end());
    }
    std::size_t count = 0;
    // The walk above discards collinear points, so the hull holds corners only, and sites along
    // its sides have to be counted by a second look. The exact comparison with 0 suits
    // axis-aligned sides, where the sampled points share a coordinate with both ends. The break
    // counts a corner once although it lies on two sides.
    for (Point2 p : points) {
        for (std::size_t i = 0; i < hull.size(); ++i) {
            const Point2 a = hull[i], b = hull[(i + 1) % hull.size()];
            if (Cross(a, b, p) == 0 && std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) &&
                std::min(a.y, b.y) <= p.y && p.y <= std::max(a.y, b.y)) {
                ++count;
                break;
            }
        }
    }
    return count;
}

TEST(VoronoiDelaunayTest, TriangleOutlineGivesOneTriangleAndThreeCells) {
    // A right triangle has its circumcentre at the middle of the hypotenuse, here (50,50).
    const PolygonList outline{{{0, 0}, {100, 0}, {0, 100}}};
    // Zero and a negative count both add no random points.
    for (const int count : {0, -5}) {
        PolygonList cells{{{1, 2}}};  // cells are appended after what the list holds
        const PolygonList triangles = BuildVoronoiDelaunay(outline, {0, 0, 100, 100}, count, &cells);
        ASSERT_EQ(triangles.size(), 1u);
        EXPECT_EQ(Canonical(triangles[0]), Canonical({{0, 0}, {100, 0}, {0, 100}}));
        // One polygon was there before, and three sites add three cells.
        ASSERT_EQ(cells.size(), 4u);
        for (std::size_t i = 1; i < 4; ++i) {
            // With a single face there is a single Voronoi vertex, so each of the three cells has
            // just that corner.
            ASSERT_EQ(cells[i].size(), 1u);
            EXPECT_NEAR(cells[i][0].x, 50, 1e-9);
            EXPECT_NEAR(cells[i][0].y, 50, 1e-9);
        }
    }
    // The benchmarks' yardstick reads the same triangle: 0 + 100 + 0.
    EXPECT_NEAR(TriangulationChecksum(FlattenOutline(outline), {}), 100, 1e-9);
}

// The triangulation of a sampled rectangle and random points: every edge is
// locally Delaunay, the face count is 2V - 2 - h, every cell corner lies in
// the bounds, and there is one cell per site.
TEST(VoronoiDelaunayTest, TriangulationIsDelaunayAndCellsStayInBounds) {
    const Rect2 bounds{10, 20, 310, 220};
    PolygonList cells;
    const PolygonList triangles = BuildVoronoiDelaunay(SampledRectangle(bounds, 7), bounds, 600, &cells, Seeded(3));

    // Triangles share corners; keying them by position leaves each site once.
    std::map<std::int64_t, Point2> sites;
    // For each undirected edge, the faces that hold it, each with its corner opposite that edge.
    std::map<std::pair<std::int64_t, std::int64_t>, std::vector<std::pair<std::size_t, Point2>>> edges;
    for (std::size_t f = 0; f < triangles.size(); ++f) {
        const PointList& t = triangles[f];
        ASSERT_EQ(t.size(), 3u);
        // InCircle relies on this orientation for its sign, and the strict comparison also rules
        // out flat triangles.
        ASSERT_GT(Cross(t[0], t[1], t[2]), 0);  // counter-clockwise in a y-up frame
        for (int i = 0; i < 3; ++i) {
            sites[Key(t[i])] = t[i];
            const std::int64_t a = Key(t[(i + 1) % 3]), b = Key(t[(i + 2) % 3]);
            // Neighbouring faces run along a shared edge in opposite directions; ordering the two
            // keys brings them to one entry.
            edges[{std::min(a, b), std::max(a, b)}].push_back({f, t[i]});
        }
    }
    for (const auto& [edge, sides] : edges) {
        ASSERT_LE(sides.size(), 2u);
        // An edge with one face lies on the hull and has no neighbour to test against.
        if (sides.size() < 2) continue;
        const PointList& t = triangles[sides[0].first];
        // The neighbour's far corner must not lie inside this face's circle. The small allowance
        // covers rounding when four points are nearly on one circle.
        EXPECT_LE(InCircle(t[0], t[1], t[2], sides[1].second), 1e-6L);
    }
    PointList points;
    for (const auto& [key, p] : sites) points.push_back(p);
    EXPECT_EQ(points.size(), 4u * 7 + 600);
    // V is 28 + 600 = 628 and h is the 28 outline samples, so 1256 - 2 - 28 = 1226 faces are
    // expected.
    EXPECT_EQ(triangles.size(), 2 * points.size() - 2 - HullBoundaryCount(points));

    EXPECT_EQ(cells.size(), points.size());
    for (const PointList& cell : cells) {
        ASSERT_FALSE(cell.empty());
        for (Point2 p : cell) {
            ASSERT_GE(p.x, bounds.left);
            ASSERT_LE(p.x, bounds.right);
            ASSERT_GE(p.y, bounds.top);
            ASSERT_LE(p.y, bounds.bottom);
        }
    }
}

TEST(VoronoiDelaunayTest, RandomPointsLieStrictlyInsideTheOutline) {
    // A square with a square hole: the second path makes the hole.
    const PolygonList outline{{{0, 0}, {100, 0}, {100, 100}, {0, 100}}, {{30, 30}, {70, 30}, {70, 70}, {30, 70}}};
    const PointList flat = FlattenOutline(outline);
    const PointList points = DrawPointsInside(flat, {0, 0, 100, 100}, 2000, Seeded(11));
    // Draws that miss the shape must not use up the count.
    ASSERT_EQ(points.size(), 2000u);
    for (Point2 p : points) {
        ASSERT_TRUE(IsStrictlyInsideOutline(flat, p));
        // Checks the hole by plain coordinates, so the result does not rest only on the library's
        // own inside test.
        ASSERT_FALSE(p.x >= 30 && p.x <= 70 && p.y >= 30 && p.y <= 70) << p.x << "," << p.y;
    }
}

TEST(VoronoiDelaunayTest, StripTestAgreesWithTheWholeOutline) {
    // Two paths, horizontal and vertical edges, a spike and collinear runs.
    const PolygonList paths{{{0, 0},
                             {50, 0},
                             {50, 20},
                             {60, 20},
                             {60, 0},
                             {100, 0},
                             {100, 60},
                             {80, 60},
                             {70, 90},
                             {65, 60},
                             {40, 60},
                             {40, 60},
                             {20, 60},
                             {20, 100},
                             {0, 100}},
                            {{10, 10}, {30, 10}, {30, 40}, {10, 40}}};
    const PointList flat = FlattenOutline(paths);
    const OutlineInsideTest strips(flat);
    // The vertices themselves come first, then edge midpoints, then points level with a vertex,
    // where counting crossings along a horizontal line is most delicate.
    PointList queries = flat;
    for (std::size_t i = 0; i + 1 < flat.size(); ++i) {
        queries.push_back({(flat[i].x + flat[i + 1].x) / 2, (flat[i].y + flat[i + 1].y) / 2});
        for (const double dx : {-7.0, -0.5, 0.5, 13.0}) queries.push_back({flat[i].x + dx, flat[i].y});
    }
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> u(-10, 110);
    for (int i = 0; i < 5000; ++i) queries.push_back({u(rng), u(rng)});
    int inside = 0;
    for (Point2 q : queries) {
        ASSERT_EQ(strips.StrictlyInside(q), IsStrictlyInsideOutline(flat, q)) << q.x << "," << q.y;
        inside += strips.StrictlyInside(q) ? 1 : 0;
    }
    // Keeps the comparison from passing on outside points alone. The shape covers 6225 of the
    // 14400 square units sampled, so about 2160 of the 5000 random points should fall inside.
    EXPECT_GT(inside, 1000);
    EXPECT_FALSE(strips.StrictlyInside({20, 20}));  // in the hole
    EXPECT_FALSE(strips.StrictlyInside({25, 0}));   // on an edge
}

TEST(VoronoiDelaunayTest, SeededRunsRepeatAndDefaultRunsDiffer) {
    const Rect2 bounds{0, 0, 50, 50};
    const PolygonList outline = SampledRectangle(bounds, 2);
    PolygonList cells;
    const PolygonList first = BuildVoronoiDelaunay(outline, bounds, 40, &cells, Seeded(9));
    // The first run asked for cells and this one does not; the triangles must not depend on that.
    EXPECT_EQ(TileMultiset(BuildVoronoiDelaunay(outline, bounds, 40, nullptr, Seeded(9))), TileMultiset(first));
    // Without a source the numbers must differ from call to call.
    EXPECT_NE(TileMultiset(BuildVoronoiDelaunay(outline, bounds, 40, nullptr)),
              TileMultiset(BuildVoronoiDelaunay(outline, bounds, 40, nullptr)));
}

TEST(VoronoiDelaunayTest, RefusesInputsThatCannotEnd) {
    const Rect2 bounds{0, 0, 100, 100};
    // A straight line encloses nothing.
    EXPECT_THROW(BuildVoronoiDelaunay({{{0, 0}, {100, 100}}}, bounds, 1, nullptr, Seeded(1)), GeometryInputError);
    EXPECT_THROW(BuildVoronoiDelaunay({}, bounds, 1, nullptr, Seeded(1)), GeometryInputError);
    // A sliver of the bounds: the refused draws run out.
    EXPECT_THROW(BuildVoronoiDelaunay({{{0, 0}, {1e-4, 0}, {0, 1e-4}}}, bounds, 1, nullptr, Seeded(1)),
                 GeometryInputError);
    // The four corners come on top of a count that already equals the constant.
    EXPECT_THROW(BuildVoronoiDelaunay(SampledRectangle(bounds, 1), bounds, static_cast<int>(kMaxVoronoiSites), nullptr),
                 GeometryInputError);
    // The right edge lies left of the left one, so the bounds have a negative width.
    EXPECT_THROW(BuildVoronoiDelaunay(SampledRectangle(bounds, 1), {0, 0, -1, 5}, 1, nullptr), GeometryInputError);
    // The count is 0, so the bad coordinate must be refused even when no point is drawn.
    EXPECT_THROW(BuildVoronoiDelaunay({{{0, 0}, {1, NAN}, {0, 1}}}, bounds, 0, nullptr), GeometryInputError);
    for (const int density : {0, -3, kMaxVoronoiDensity + 1}) {
        EXPECT_THROW(OutlineSamplingStep(density), GeometryInputError) << density;
    }
    // The step is the reciprocal of the density, and the largest density is itself still accepted.
    EXPECT_EQ(OutlineSamplingStep(4), 0.25);
    EXPECT_EQ(OutlineSamplingStep(kMaxVoronoiDensity), 1.0 / kMaxVoronoiDensity);
}

// The cells read straight from the triangulation are those of CGAL's
// Voronoi_diagram_2 adaptor over the same triangulation: the same cells in
// the same order, each with the same corners from the same start, bit for
// bit, also where several faces share one circumcircle.
TEST(VoronoiDelaunayTest, CellsAreThoseOfTheVoronoiAdaptor) {
    const Rect2 bounds{-50, -50, 250, 250};
    std::mt19937 rng(17);
    std::uniform_real_distribution<double> u(0, 200);
    PointList random, grid, circle, duplicates, line;
    // A grid turned by an angle: many squares, each two faces on one circle.
    for (int x = 0; x < 12; ++x)
        for (int y = 0; y < 12; ++y) grid.push_back({100 + 13 * (x * 0.8 - y * 0.6), 60 + 13 * (x * 0.6 + y * 0.8)});
    for (int i = 0; i < 500; ++i) random.push_back({u(rng), u(rng)});
    for (int i = 0; i < 24; ++i) {
        const double a = 2 * kPi * i / 24;
        circle.push_back({100 + 80 * std::cos(a), 100 + 80 * std::sin(a)});
    }
    // Copied before the centre is added, so ring keeps 24 sites and circle gets 25.
    PointList ring = circle;  // every face on one circle: one Voronoi vertex
    circle.push_back({100, 100});
    // The pair (i % 7, i % 5) repeats after 35 steps, so 60 points give 35 distinct sites. The
    // case below adds (15,15) twice, which makes 36.
    for (int i = 0; i < 60; ++i) duplicates.push_back({double(i % 7) * 30, double(i % 5) * 40});
    for (int i = 0; i < 30; ++i) line.push_back({i * 5.0, i * 3.0});
    const PolygonList square{{{0, 0}, {200, 0}, {200, 200}, {0, 200}}};
    // cells is the expected number of cells, one for each distinct site unless all sites are
    // collinear: 500 random points and 4 corners make 504.
    const struct {
        const char* what;
        PointList outline, inner;
        std::size_t cells;
    } cases[] = {
        {"random", FlattenOutline(square), random, 504},
        {"grid", grid, {}, grid.size()},
        {"cocircular", ring, {}, 24},
        {"cocircular with centre", circle, {}, 25},
        {"square corners only", FlattenOutline(square), {}, 4},
        {"duplicates", duplicates, {{15, 15}, {15, 15}}, 36},
        {"collinear", line, {}, 0},
        {"single point", {{5, 5}}, {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const reference::CellsBothWays both = reference::ReadCellsBothWays(c.outline, c.inner, bounds);
        EXPECT_EQ(both.direct.cells.Count(), c.cells);
        EXPECT_EQ(both.direct.cells.starts, both.adaptor.starts);
        // Equal sizes are required before the loop indexes both lists.
        ASSERT_EQ(both.direct.cells.corners.size(), both.adaptor.corners.size());
        for (std::size_t i = 0; i < both.adaptor.corners.size(); ++i) {
            ASSERT_EQ(both.direct.cells.corners[i], both.adaptor.corners[i]) << "corner " << i;
        }
        // ComputeVoronoiDelaunay gives the same diagram.
        const VoronoiDelaunayDiagram computed = ComputeVoronoiDelaunay(c.outline, c.inner, bounds, true);
        EXPECT_EQ(computed.sites, both.direct.sites);
        EXPECT_EQ(computed.triangles, both.direct.triangles);
        EXPECT_EQ(computed.cells.corners, both.direct.cells.corners);
    }
}

TEST(VoronoiDelaunayTest, CollinearSitesGiveNoTrianglesAndNoCells) {
    PolygonList cells;
    // The count of 0 matters: a random point off the line would create faces.
    EXPECT_TRUE(BuildVoronoiDelaunay({{{0, 0}, {5, 5}, {10, 10}}}, {0, 0, 10, 10}, 0, &cells).empty());
    EXPECT_TRUE(cells.empty());
}

}  // namespace
}  // namespace geometry
