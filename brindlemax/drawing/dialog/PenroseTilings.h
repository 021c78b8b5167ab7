#pragma once
// The ten Penrose tilings of the drawing dialog: which generator each runs
// and which colour table its classes take.
#include <span>
#include <vector>

#include "brindlemax/drawing/dialog/PolygonDrawing.h"

// In the order of the dialog's radios.
enum PenroseTilingKind : int {
    kRegionsEven,
    kRegionsOdd,
    kKitesEven,
    kKitesOdd,
    kRhombsOdd,
    kRhombsEven,
    kTrianglesOdd,
    kTrianglesEven,
    kStarCentred,
    kPentagonCentred
};
inline constexpr int kPenroseTilingCount = 10;

struct PenroseTiling {
    PenroseTilingKind kind;
    bool separateRegions;  // the region tilings: regions, or merged tiles
};

// The colour table of the coloured tiling: nine, six, two or four colours.
std::span<const ProcessColor> PenroseColours(const PenroseTiling& tiling);
// All tiles of the tiling over the bounds. With `classes` (as many lists as
// the tiling has colours), the tiles also go to the list of their class; the
// coloured merged-region tilings fill only the class lists.
geometry::PolygonList GeneratePenroseTiling(const PenroseTiling& tiling, const geometry::Rect2& bounds, double edge,
                                            std::vector<geometry::PolygonList>* classes);
