#pragma once

#include <array>
#include <span>

#include "brindlemax/drawing/geometry/Deflation.h"

// Region tilings of the Penrose rhombus family: every deflated triangle is
// cut by golden-ratio cuts into regions whose sides all have one length, the
// region edge; regions of neighbouring triangles merge into pentagons,
// stars, boats and thin rhombs. The generators throw GeometryInputError as
// DeflatedWheel does.
namespace geometry {

// The five regions of an obtuse triangle with apex a and base bc:
// [C,T,F], [S,M,T,F], [T,M,G,A], [E,S,M,G], [B,E,S].
PolygonList SplitObtuseTriangle(Point2 a, Point2 b, Point2 c);

// The four regions of an acute triangle with apex a and base bc:
// [E,T,S,K], [A,E,T], [C,T,S], [S,B,K].
PolygonList SplitAcuteTriangle(Point2 a, Point2 b, Point2 c);

// Class lists 1 to 4 take the acute triangles' regions 0 to 3, lists 5 to 9
// the obtuse triangles' regions 0 to 4; a null entry is not filled.
using RegionClassLists = std::array<PolygonList*, 9>;
PolygonList BuildRegionTilingEven(const Rect2& bounds, double edge, const RegionClassLists& classes = {});
PolygonList BuildRegionTilingOdd(const Rect2& bounds, double edge, const RegionClassLists& classes = {});

// Class lists: stars, pentagons, boats, thin rhombs.
using MergedRegionClassLists = std::array<PolygonList*, 4>;
PolygonList BuildMergedRegionTilingEven(const Rect2& bounds, double edge, const MergedRegionClassLists& classes = {});
PolygonList BuildMergedRegionTilingOdd(const Rect2& bounds, double edge, const MergedRegionClassLists& classes = {});

// Six colour classes: stars, vertex pentagons, the two kinds of edge
// pentagons, boats, thin rhombs. A non-zero parity deflates as the even
// variants, 0 as the odd ones.
std::array<PolygonList, 6> BuildMergedRegionTilingColoured(int parity, const Rect2& bounds, double edge);

// Merged tiles of a triangle list, before scaling. Incomplete groups (on the
// rim) give nothing, except vertex pentagons of an odd number of regions,
// which give partial outlines.
struct MergedRegions {
    PolygonList rhombs;
    PolygonList vertexPentagons;
    PolygonList edgePentagonsFirst;   // from obtuse regions 3 and acute regions 0
    PolygonList edgePentagonsSecond;  // from obtuse regions 1
    PolygonList boats;
    PolygonList stars;
};
MergedRegions MergeRegions(std::span<const RobinsonTriangle> triangles);

}  // namespace geometry
