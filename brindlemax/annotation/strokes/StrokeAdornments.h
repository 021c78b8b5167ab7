#pragma once
// The stroke-order adornments: on runs set in a stroke-order font, the whole
// source character behind every ideograph (BGStrokesTAAdornment) and the
// other glyph of each stage pair in front of it (FtStrokesTAAdornment).
#include "host/base/K2Vector.h"
#include "host/geometry/PMMatrix.h"
#include "host/strings/WideString.h"

class ITextRun;
class IRunGlyphs;

// The places of the run's CJK ideographs in text order, and, when the run's
// first character is one, the full name of its font and the font matrix
// (in vertical text skewed back and turned by its rotation less 90 and the
// skew). The walk goes by character (a surrogate pair is one character and
// one glyph) and stops at the run's last glyph or where no drawing style is
// to be had.
void CollectStrokeGlyphPositions(ITextRun* run, IRunGlyphs* glyphs, K2Vector<PMPoint>& positions, WideString& fontName,
                                 PMMatrix& matrix);
