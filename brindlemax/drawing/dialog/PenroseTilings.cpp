/*
 * Turns a choice of tiling into its colour table and its tiles. A caller that wants colours asks
 * PenroseColours first, makes as many class lists as the table has entries, and hands them to
 * GeneratePenroseTiling, which fills them by index. The two switches must therefore agree: a case
 * that fills list 3 needs a table of at least four colours.
 */
#include "brindlemax/drawing/dialog/PenroseTilings.h"

#include "brindlemax/drawing/geometry/P1Tiling.h"
#include "brindlemax/drawing/geometry/P3RegionTilings.h"
#include "brindlemax/drawing/geometry/P3Tilings.h"

using namespace geometry;

std::span<const ProcessColor> PenroseColours(const PenroseTiling& tiling) {
    switch (tiling.kind) {
    case kRegionsEven:
    // Merged regions have six classes and share the first six colours of the nine used for
    // separate regions.
    case kRegionsOdd: return std::span<const ProcessColor>(kNineColours).first(tiling.separateRegions ? 9 : 6);
    case kStarCentred:
    case kPentagonCentred: return kFourColours;
    default: return kTwoColours;
    }
}

PolygonList GeneratePenroseTiling(const PenroseTiling& tiling, const Rect2& bounds, double edge,
                                  std::vector<PolygonList>* classes) {
    // Null tells a builder that no class list is wanted. The index is unchecked, so the vector
    // must already be long enough.
    auto list = [&](size_t k) { return classes ? &(*classes)[k] : nullptr; };
    const bool even = tiling.kind == kRegionsEven;
    switch (tiling.kind) {
    case kRegionsEven:
    case kRegionsOdd: {
        if (tiling.separateRegions) {
            RegionClassLists lists{};
            for (size_t k = 0; k < lists.size(); ++k) lists[k] = list(k);
            return even ? BuildRegionTilingEven(bounds, edge, lists) : BuildRegionTilingOdd(bounds, edge, lists);
        }
        if (!classes)
            return even ? BuildMergedRegionTilingEven(bounds, edge) : BuildMergedRegionTilingOdd(bounds, edge);
        // This builder returns the class lists themselves, so they are moved into the caller's
        // vector and the combined list stays empty.
        auto coloured = BuildMergedRegionTilingColoured(even ? 1 : 0, bounds, edge);
        for (size_t k = 0; k < coloured.size(); ++k) (*classes)[k] = std::move(coloured[k]);
        return {};
    }
    case kKitesEven: return BuildMergedTilingEven(bounds, edge, list(0), list(1));
    case kKitesOdd: return BuildMergedTilingOdd(bounds, edge, list(0), list(1));
    case kRhombsOdd: return BuildRhombTilingOdd(bounds, edge, list(0), list(1));
    case kRhombsEven: return BuildRhombTilingEven(bounds, edge, list(0), list(1));
    case kTrianglesOdd: return BuildTriangleTilingOdd(bounds, edge, list(0), list(1));
    case kTrianglesEven: return BuildTriangleTilingEven(bounds, edge, list(0), list(1));
    case kStarCentred: return GrowStarCentredTiling(bounds, edge, list(0), list(1), list(2), list(3));
    case kPentagonCentred: return GrowPentagonCentredTiling(bounds, edge, list(0), list(1), list(2), list(3));
    }
    // Reached only by a value outside the enumeration, which yields no tiles.
    return {};
}
