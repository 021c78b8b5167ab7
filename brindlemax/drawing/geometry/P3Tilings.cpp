/*
 * Turns the triangles of a DeflatedWheel into tiles: the triangles themselves, rhombs made of two
 * triangles, or kites of four and darts of two. The merges file triangles in maps under a point
 * that the members of one tile share, then read the corners from each group of the right size.
 * Groups of another size, such as those cut off at the rim, give no tile. Finished outlines go
 * through the wheel's Keep, which takes both the list of their class and the common result.
 */
#include "brindlemax/drawing/geometry/P3Tilings.h"

#include <utility>

#include "brindlemax/drawing/geometry/PlanePrimitives.h"
#include "brindlemax/drawing/geometry/PointKey.h"

namespace geometry {

namespace {

// The result holds all tiles of the first class before those of the second, so its order does not
// follow the triangles.
PolygonList KeepTwoClasses(const DeflatedWheel& wheel, TwoClassTiles tiles, PolygonList* first, PolygonList* second) {
    PolygonList result;
    for (PointList& tile : tiles.first) wheel.Keep(std::move(tile), first, result);
    for (PointList& tile : tiles.second) wheel.Keep(std::move(tile), second, result);
    return result;
}

PolygonList TriangleTiling(const Rect2& bounds, double edge, DeflationScheme scheme, PolygonList* acute,
                           PolygonList* obtuse) {
    const DeflatedWheel wheel(bounds, edge, scheme, 1);
    PolygonList result;
    for (const RobinsonTriangle& t : wheel.Triangles())
        wheel.Keep({t.A, t.B, t.C}, IsAcute(t) ? acute : obtuse, result);
    return result;
}

PolygonList RhombTiling(const Rect2& bounds, double edge, DeflationScheme scheme, PolygonList* thin,
                        PolygonList* thick) {
    const DeflatedWheel wheel(bounds, edge, scheme, 1);
    return KeepTwoClasses(wheel, PairRhombs(wheel.Triangles()), thin, thick);
}

PolygonList MergedTiling(const Rect2& bounds, double edge, DeflationScheme scheme, PolygonList* kites,
                         PolygonList* darts) {
    const DeflatedWheel wheel(bounds, edge, scheme, 1);
    return KeepTwoClasses(wheel, MergeKitesAndDarts(wheel.Triangles()), kites, darts);
}

// Triangles are filed by address: the list outlives the maps.
using TriangleMap = PointMultiMap<const RobinsonTriangle*>;

void AppendRhombs(const TriangleMap& map, PolygonList& out) {
    for (const auto& group : map.Groups()) {
        // A triangle whose partner across the base is absent is alone in its group and is dropped.
        if (group.values.Size() != 2) continue;
        const RobinsonTriangle& t1 = *group.values[0];
        const RobinsonTriangle& t2 = *group.values[1];
        // The two apexes alternate with the two ends of the common base. This needs t2.C to be the
        // end opposite t1.B, so the partners must run along the base in the same sense.
        out.push_back({t1.A, t1.B, t2.A, t2.C});
    }
}

// The four distinct corners of a kite's triangles, in order around it.
PointList KiteCorners(const TriangleMap::Values& group) {
    // Four triangles offer eight points, of which a complete kite has four distinct ones; the set
    // drops the repeats while the list keeps the order of first sight.
    PointList corners;
    PointSet seen;
    auto take = [&](Point2 p) {
        if (seen.Insert(p)) corners.push_back(p);
    };
    for (std::size_t i = 0; i < group.Size(); ++i) {
        const RobinsonTriangle& t = *group[i];
        take(IsAcute(t) ? t.A : t.B);
        take(t.C);
    }
    // First-sight order crosses over at the end, and this swap makes it run around the kite. With
    // fewer than four corners nothing is swapped, and the caller discards the list.
    if (corners.size() >= 4) std::swap(corners[2], corners[3]);
    return corners;
}

}  // namespace

TwoClassTiles PairRhombs(std::span<const RobinsonTriangle> triangles) {
    TriangleMap acute, obtuse;
    acute.Reserve(triangles.size());
    obtuse.Reserve(triangles.size());
    // Partners share the base BC and hence its midpoint. Acute and obtuse triangles need separate
    // maps: two acute ones form a thin rhomb, two obtuse ones a thick rhomb.
    for (const RobinsonTriangle& t : triangles) (IsAcute(t) ? acute : obtuse).Insert(Midpoint(t.B, t.C), &t);
    TwoClassTiles tiles;
    AppendRhombs(acute, tiles.first);
    AppendRhombs(obtuse, tiles.second);
    return tiles;
}

TwoClassTiles MergeKitesAndDarts(std::span<const RobinsonTriangle> triangles) {
    TriangleMap kites, darts;
    kites.Reserve(triangles.size());
    darts.Reserve(triangles.size() / 2);
    for (const RobinsonTriangle& t : triangles) {
        // Type 3 has to be tested first, because the range check below would also accept it. Types
        // outside 0 to 4 are ignored.
        if (t.type == 3) {
            darts.Insert(t.D, &t);
        } else if (t.type >= 0 && t.type <= 4) {
            kites.Insert(t.D, &t);
        }
    }
    TwoClassTiles tiles;
    for (const auto& group : kites.Groups()) {
        if (group.values.Size() != 4) continue;
        PointList kite = KiteCorners(group.values);
        // Four triangles under one key may still have more or fewer than four distinct corners;
        // such a group gives no kite.
        if (kite.size() == 4) tiles.first.push_back(std::move(kite));
    }
    for (const auto& group : darts.Groups()) {
        if (group.values.Size() != 2) continue;
        const RobinsonTriangle& t1 = *group.values[0];
        const RobinsonTriangle& t2 = *group.values[1];
        // The two triangles play different parts: the first gives A and C, the second B and C, so
        // their order in the group matters.
        tiles.second.push_back({t1.A, t1.C, t2.B, t2.C});
    }
    return tiles;
}

PolygonList BuildTriangleTilingEven(const Rect2& bounds, double edge, PolygonList* acute, PolygonList* obtuse) {
    return TriangleTiling(bounds, edge, DeflationScheme::kTriangleEven, acute, obtuse);
}

PolygonList BuildTriangleTilingOdd(const Rect2& bounds, double edge, PolygonList* acute, PolygonList* obtuse) {
    return TriangleTiling(bounds, edge, DeflationScheme::kTriangleOdd, acute, obtuse);
}

PolygonList BuildRhombTilingEven(const Rect2& bounds, double edge, PolygonList* thin, PolygonList* thick) {
    return RhombTiling(bounds, edge, DeflationScheme::kPairingEven, thin, thick);
}

PolygonList BuildRhombTilingOdd(const Rect2& bounds, double edge, PolygonList* thin, PolygonList* thick) {
    return RhombTiling(bounds, edge, DeflationScheme::kPairingOdd, thin, thick);
}

// Uses the same scheme as the even rhomb tiling, so equal bounds and edge start both from the same
// triangles and only the merge differs.
PolygonList BuildMergedTilingEven(const Rect2& bounds, double edge, PolygonList* kites, PolygonList* darts) {
    return MergedTiling(bounds, edge, DeflationScheme::kPairingEven, kites, darts);
}

PolygonList BuildMergedTilingOdd(const Rect2& bounds, double edge, PolygonList* kites, PolygonList* darts) {
    return MergedTiling(bounds, edge, DeflationScheme::kPairingOdd, kites, darts);
}

}  // namespace geometry
