/*
 * Cuts each triangle of a DeflatedWheel into regions and either hands these out singly or first
 * joins the regions of neighbouring triangles into whole tiles. Joining works by filing: a region
 * goes into a map under a point it shares with the other regions of its tile, and a group is
 * turned into an outline when its number of regions fits. Outlines stay in the wheel's own
 * coordinates until its Keep takes them, so tiles must be merged before that call.
 */
#include "brindlemax/drawing/geometry/P3RegionTilings.h"

#include <cmath>
#include <utility>

#include "brindlemax/drawing/geometry/PlanePrimitives.h"
#include "brindlemax/drawing/geometry/PointKey.h"

namespace geometry {

namespace {

const double kTan36 = std::tan(0.6283185307179586);
const double kTan18 = std::tan(0.3141592653589793);
const double kTan54 = std::tan(0.9424777960769379);
const double kSin18 = std::sin(0.3141592653589793);
const double kCos18 = std::cos(0.3141592653589793);

double Distance(Point2 a, Point2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// from + (unit vector from `from` towards `to`) * length.
Point2 Advance(Point2 from, Point2 to, double length) {
    // The two points must differ, because this distance is a divisor.
    const double d = Distance(from, to);
    return {from.x + (to.x - from.x) / d * length, from.y + (to.y - from.y) / d * length};
}

// Apex of the isosceles triangle with 108 degrees at its top over from-to,
// on the left of the direction from-to in a y-up frame.
Point2 PentagonApex(Point2 from, Point2 to) {
    // The apex lies half the base along and half the base over tan 54 sideways: (0,0) to (1,0)
    // gives (0.5, -0.363), about 0.618 from both ends. Swapping the two points mirrors it to the
    // other side.
    const Point2 d{to.x - from.x, to.y - from.y};
    return {from.x + (d.x + d.y / kTan54) * 0.5, from.y + (d.y - d.x / kTan54) * 0.5};
}

// A region that surrounds a triangle corner is keyed by that corner; a half pentagon is keyed by
// the middle of its cut, which lies on a triangle side.
struct RegionMaps {
    PointMultiMap<PointList> boats, stars, vertexPentagons, edgeFirst, edgeSecond, rhombs;
};

// Keys are taken before the pieces are moved into the maps.
void FileRegions(const RobinsonTriangle& t, RegionMaps& maps) {
    if (IsAcute(t)) {
        PolygonList p = SplitAcuteTriangle(t.A, t.B, t.C);
        // E and K both lie on side AB, so the triangle across that side arrives at the same
        // midpoint for its half. The other keys are the corners A, C and B.
        const Point2 keys[] = {Midpoint(p[0][0], p[0][3]), p[1][0], p[2][0], p[3][1]};
        maps.edgeFirst.Insert(keys[0], std::move(p[0]));
        (t.type == 0 ? maps.stars : maps.boats).Insert(keys[1], std::move(p[1]));
        maps.vertexPentagons.Insert(keys[2], std::move(p[2]));
        maps.rhombs.Insert(keys[3], std::move(p[3]));
    } else {
        PolygonList p = SplitObtuseTriangle(t.A, t.B, t.C);
        // In turn: corner C, the middle of SF on the base, corner A, the middle of EG on side AB,
        // corner B.
        const Point2 keys[] = {p[0][0], Midpoint(p[1][0], p[1][3]), p[2][3], Midpoint(p[3][0], p[3][3]), p[4][0]};
        maps.vertexPentagons.Insert(keys[0], std::move(p[0]));
        maps.edgeSecond.Insert(keys[1], std::move(p[1]));
        (t.type == 3 ? maps.boats : maps.rhombs).Insert(keys[2], std::move(p[2]));
        maps.edgeFirst.Insert(keys[3], std::move(p[3]));
        (t.type == 4 ? maps.boats : maps.stars).Insert(keys[4], std::move(p[4]));
    }
}

// The outline around a triangle corner shared by the regions of a group.
PointList VertexPentagon(Point2 key, std::vector<PointList> pieces) {
    SortPolygonsByAngle(pieces);
    PointList taken;
    for (const PointList& piece : pieces) {
        // Index 0 is the shared corner, the centre of the pentagon. Equal distances mean that both
        // other points are pentagon corners; otherwise the nearer one is the middle of a side and
        // only the farther one counts. With a side of 1 these distances are 0.851 and 0.688.
        const double d1 = Distance(piece[1], piece[0]), d2 = Distance(piece[2], piece[0]);
        if (std::fabs(d1 - d2) < kTolerance) {
            taken.push_back(piece[1]);
            taken.push_back(piece[2]);
        } else {
            taken.push_back(d1 > d2 ? piece[1] : piece[2]);
        }
    }
    // Neighbouring regions contribute the same corner twice; sorting by angle makes such twins
    // adjacent, which the loop below relies on.
    SortPointsByAngle(taken, key);
    PointList tile;
    for (std::size_t i = 0; i + 1 < taken.size(); ++i) {
        if (!PointKeyEqual(taken[i], taken[i + 1])) tile.push_back(taken[i]);
    }
    // The loop compares each point with its successor and so never adds the last one.
    if (!taken.empty() && (tile.empty() || !PointKeyEqual(tile.back(), taken.back()))) tile.push_back(taken.back());
    return tile;
}

void AppendEdgePentagons(const PointMultiMap<PointList>& map, PolygonList& out) {
    for (const auto& g : map.Groups()) {
        if (g.values.Size() != 2) continue;
        const PointList& a = g.values[0];
        const PointList& b = g.values[1];
        // The halves mirror each other across the triangle side and share a[0]. Their index 3 is
        // only the middle of the side from a[2] to b[2], so it is left out.
        out.push_back({a[0], a[1], a[2], b[2], b[1]});
    }
}

PolygonList RegionTiling(const Rect2& bounds, double edge, DeflationScheme scheme, const RegionClassLists& classes) {
    const DeflatedWheel wheel(bounds, edge, scheme, 5);
    PolygonList result;
    for (const RobinsonTriangle& t : wheel.Triangles()) {
        const bool acute = IsAcute(t);
        PolygonList pieces = acute ? SplitAcuteTriangle(t.A, t.B, t.C) : SplitObtuseTriangle(t.A, t.B, t.C);
        // Obtuse regions follow the four acute ones in the class array: obtuse region 2 goes to
        // entry 6.
        const std::size_t first = acute ? 0 : 4;
        for (std::size_t i = 0; i < pieces.size(); ++i) wheel.Keep(std::move(pieces[i]), classes[first + i], result);
    }
    return result;
}

PolygonList MergedRegionTiling(const Rect2& bounds, double edge, DeflationScheme scheme,
                               const MergedRegionClassLists& classes) {
    const DeflatedWheel wheel(bounds, edge, scheme, 5);
    MergedRegions merged = MergeRegions(wheel.Triangles());
    PolygonList result;
    auto keepAll = [&](PolygonList& tiles, PolygonList* classList) {
        for (PointList& tile : tiles) wheel.Keep(std::move(tile), classList, result);
    };
    // The order of these calls fixes the order of the result, which differs from the order of the
    // class array. All three pentagon lists share entry 1.
    keepAll(merged.rhombs, classes[3]);
    keepAll(merged.vertexPentagons, classes[1]);
    keepAll(merged.edgePentagonsFirst, classes[1]);
    keepAll(merged.edgePentagonsSecond, classes[1]);
    keepAll(merged.boats, classes[2]);
    keepAll(merged.stars, classes[0]);
    return result;
}

}  // namespace

PolygonList SplitObtuseTriangle(Point2 a, Point2 b, Point2 c) {
    const Point2 t = GoldenCut(a, c), s = GoldenCut(c, b), q = GoldenCut(b, a), e = GoldenCut(q, b);
    // Half a region side. For a side of 1, F lies 0.688 from C and G lies 0.162 from A, which
    // makes TF and MG half sides that the neighbouring triangle completes.
    const double h = Distance(e, s) * 0.5;
    const Point2 f = Advance(c, b, h / kTan36);
    const Point2 g = Advance(a, b, h * kTan18);
    // Whichever way the triangle is wound, M lands inside it.
    const double k = (b.y - a.y) * (c.x - a.x) - (b.x - a.x) * (c.y - a.y);
    const Point2 m = k > kTolerance ? PentagonApex(s, t) : PentagonApex(t, s);
    return {{c, t, f}, {s, m, t, f}, {t, m, g, a}, {e, s, m, g}, {b, e, s}};
}

PolygonList SplitAcuteTriangle(Point2 a, Point2 b, Point2 c) {
    const Point2 t = GoldenCut(a, c), s = GoldenCut(c, b), p = GoldenCut(a, b), e = GoldenCut(p, a);
    // SK is half a side too, so K sits half of ST times tan 18 from B.
    const Point2 k = Advance(b, a, Distance(s, t) * 0.5 * kSin18 / kCos18);
    return {{e, t, s, k}, {a, e, t}, {c, t, s}, {s, b, k}};
}

MergedRegions MergeRegions(std::span<const RobinsonTriangle> triangles) {
    RegionMaps maps;
    for (auto* map :
         {&maps.boats, &maps.stars, &maps.vertexPentagons, &maps.edgeFirst, &maps.edgeSecond, &maps.rhombs}) {
        // A triangle files at most one region in each map, whatever its type, so the triangle
        // count is enough room.
        map->Reserve(triangles.size());
    }
    for (const RobinsonTriangle& t : triangles) FileRegions(t, maps);
    MergedRegions out;
    for (const auto& g : maps.rhombs.Groups()) {
        // Two corners of 72 degrees and two of 108 close the turn. The outline picks points by
        // index, and index 1 of an acute region is the centre itself, so entries 1 and 3 of the
        // group have to be obtuse regions.
        if (g.values.Size() != 4) continue;
        const auto& p = g.values;
        out.rhombs.push_back({p[0][0], p[1][1], p[1][0], p[3][1]});
    }
    for (const auto& g : maps.vertexPentagons.Groups()) {
        // A region fills 72 degrees (acute) or 36 (obtuse) around the corner, so a full turn takes
        // at least five. Groups of one or three pass and give partial outlines.
        if (g.values.Size() == 2 || g.values.Size() == 4) continue;
        out.vertexPentagons.push_back(VertexPentagon(g.key, g.values.ToVector()));
    }
    AppendEdgePentagons(maps.edgeFirst, out.edgePentagonsFirst);
    AppendEdgePentagons(maps.edgeSecond, out.edgePentagonsSecond);
    for (const auto& g : maps.boats.Groups()) {
        // Four corners of 36 degrees and two of 108 make the full turn. The seven outline points
        // are picked by index, so they depend on the order of regions within the group.
        if (g.values.Size() != 6) continue;
        const auto& p = g.values;
        out.boats.push_back({p[0][1], p[0][0], p[1][1], p[2][2], p[5][1], p[3][0], p[3][1]});
    }
    for (const auto& g : maps.stars.Groups()) {
        // Ten corners of 36 degrees make the full turn. Each region adds two points, and
        // neighbours share one, so the 20 entries name each of the star's ten corners twice.
        if (g.values.Size() != 10) continue;
        std::vector<PointList> pieces = g.values.ToVector();
        SortPolygonsByAngle(pieces);
        PointList star;
        star.reserve(20);
        for (const PointList& piece : pieces) {
            star.push_back(piece[1]);
            star.push_back(piece[2]);
        }
        out.stars.push_back(std::move(star));
    }
    return out;
}

PolygonList BuildRegionTilingEven(const Rect2& bounds, double edge, const RegionClassLists& classes) {
    return RegionTiling(bounds, edge, DeflationScheme::kRegionEven, classes);
}

PolygonList BuildRegionTilingOdd(const Rect2& bounds, double edge, const RegionClassLists& classes) {
    return RegionTiling(bounds, edge, DeflationScheme::kRegionOdd, classes);
}

PolygonList BuildMergedRegionTilingEven(const Rect2& bounds, double edge, const MergedRegionClassLists& classes) {
    return MergedRegionTiling(bounds, edge, DeflationScheme::kRegionEven, classes);
}

PolygonList BuildMergedRegionTilingOdd(const Rect2& bounds, double edge, const MergedRegionClassLists& classes) {
    return MergedRegionTiling(bounds, edge, DeflationScheme::kRegionOdd, classes);
}

std::array<PolygonList, 6> BuildMergedRegionTilingColoured(int parity, const Rect2& bounds, double edge) {
    const DeflatedWheel wheel(bounds, edge, parity != 0 ? DeflationScheme::kRegionEven : DeflationScheme::kRegionOdd,
                              5);
    MergedRegions merged = MergeRegions(wheel.Triangles());
    std::array<PolygonList, 6> lists;
    auto keepAll = [&](PolygonList& tiles, PolygonList& classList) {
        // Each class list is passed as the result list, so there is no combined list and the
        // separate class pointer stays null.
        for (PointList& tile : tiles) wheel.Keep(std::move(tile), nullptr, classList);
    };
    keepAll(merged.rhombs, lists[5]);
    keepAll(merged.vertexPentagons, lists[1]);
    keepAll(merged.edgePentagonsFirst, lists[2]);
    keepAll(merged.edgePentagonsSecond, lists[3]);
    keepAll(merged.boats, lists[4]);
    keepAll(merged.stars, lists[0]);
    return lists;
}

}  // namespace geometry
