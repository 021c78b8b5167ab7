#pragma once

#include <span>

#include "brindlemax/drawing/geometry/Deflation.h"

// Whole tiles of the Penrose rhombus family over a bounds rectangle: Robinson
// triangles, thin and thick rhombs, kites and darts. Even and odd variants
// differ in the parity of the number of deflations. Each generator returns
// every tile that meets the bounds, scaled to the edge, and appends each one
// also to the list of its class when that list is given. They throw
// GeometryInputError as DeflatedWheel does.
namespace geometry {

// Class lists: acute triangles, obtuse triangles.
PolygonList BuildTriangleTilingEven(const Rect2& bounds, double edge, PolygonList* acute = nullptr,
                                    PolygonList* obtuse = nullptr);
PolygonList BuildTriangleTilingOdd(const Rect2& bounds, double edge, PolygonList* acute = nullptr,
                                   PolygonList* obtuse = nullptr);

// Class lists: thin rhombs, thick rhombs.
PolygonList BuildRhombTilingEven(const Rect2& bounds, double edge, PolygonList* thin = nullptr,
                                 PolygonList* thick = nullptr);
PolygonList BuildRhombTilingOdd(const Rect2& bounds, double edge, PolygonList* thin = nullptr,
                                PolygonList* thick = nullptr);

// Class lists: kites, darts.
PolygonList BuildMergedTilingEven(const Rect2& bounds, double edge, PolygonList* kites = nullptr,
                                  PolygonList* darts = nullptr);
PolygonList BuildMergedTilingOdd(const Rect2& bounds, double edge, PolygonList* kites = nullptr,
                                 PolygonList* darts = nullptr);

// Tiles of two classes, before scaling.
struct TwoClassTiles {
    PolygonList first;
    PolygonList second;
};

// Pairs of triangles that share their base: thin rhombs from acute pairs,
// thick rhombs from obtuse pairs. Unpaired triangles (on the rim) give
// nothing.
TwoClassTiles PairRhombs(std::span<const RobinsonTriangle> triangles);

// Kites from four triangles around one cut point, darts from two kind-3
// triangles around one; incomplete groups (on the rim) give nothing.
TwoClassTiles MergeKitesAndDarts(std::span<const RobinsonTriangle> triangles);

}  // namespace geometry
