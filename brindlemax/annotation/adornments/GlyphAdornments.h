#pragma once
// The glyph adornments: a character drawn behind (BGGLYTAAdornment) or in
// front of (FTGLYTAAdornment) every glyph of a run that is not white space,
// from the values the glyph reports copied into the run's glyph data object.
#include "host/base/IDs.h"
#include "host/base/K2Vector.h"
#include "host/core/InterfacePtr.h"
#include "host/geometry/PMMatrix.h"
#include "host/text/ITextModel.h"

class ITextRun;
class IRunGlyphs;

// A run's story as adornments read it: its text model, its text scanner and
// whether its text is vertical. False without a line, model or scanner.
struct RunStory {
    InterfacePtr<ITextModel> model;
    InterfacePtr<ITextScanner> scanner;
    bool vertical = false;
};
bool GetRunStory(ITextRun* run, RunStory& story);

// The places of the run's glyphs that are not white space, in text order,
// moved by the offsets (in a vertical story the offsets trade axes), and the
// matrix M of the adornment glyphs, built from the drawing style of the
// run's first character that is not white space; M stays as it was passed
// when there is none. The walk goes by character (a surrogate pair is one
// character and one glyph) and stops at the run's last glyph.
void CollectGlyphAdornmentPositions(ITextRun* run, IRunGlyphs* glyphs, K2Vector<PMPoint>& positions, PMMatrix& m,
                                    const bool16& fixedSize, const PMReal& size, const PMReal& xScale,
                                    const PMReal& yScale, const PMReal& xOffset, const PMReal& yOffset,
                                    const PMReal& rotation, const PMReal& skew);
