#pragma once
// The five adornment families: the on/off attribute that is each family's key
// on a drawing style, the adornment boss it registers, the data boss it makes
// and the adornment's draw priority (negative: behind the text).
#include "brindlemax/common/BrindlemaxIDs.h"
#include "host/geometry/PMTypes.h"

struct AdornmentFamily {
    ClassID key;        // the on/off attribute class
    ClassID adornment;  // registered when the on/off value is true
    ClassID data;       // the data object made for each run
    PMReal priority;
};

inline constexpr AdornmentFamily kGlyphBGFamily{kBrindlemaxGlyBGOnAttrBoss, kBrindlemaxGlyBGAdornmentBoss,
                                                kBrindlemaxGlyAdornmentDataBoss, -16394.015};
inline constexpr AdornmentFamily kGlyphFTFamily{kBrindlemaxGlyFTOnAttrBoss, kBrindlemaxGlyFTAdornmentBoss,
                                                kBrindlemaxGlyAdornmentDataBoss, 16384.015};
inline constexpr AdornmentFamily kStrokesBGFamily{kBrindlemaxStrokesBGOnAttrBoss, kBrindlemaxStrokesBGAdornmentBoss,
                                                  kBrindlemaxStrokesAdornmentDataBoss, -16384.01};
inline constexpr AdornmentFamily kStrokesFTFamily{kBrindlemaxStrokesFTOnAttrBoss, kBrindlemaxStrokesFTAdornmentBoss,
                                                  kBrindlemaxStrokesAdornmentDataBoss, 16384.01};
inline constexpr AdornmentFamily kGraphicInTextFamily{kBrindlemaxTestGGAttrBoss, kBrindlemaxTestGGAdornmentBoss,
                                                      kBrindlemaxStrokesAdornmentDataBoss, 16384.52};
