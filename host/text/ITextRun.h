#pragma once
// Composed lines and runs as objects. Composition (kept per story,
// host/text/detail/StoryComposition.h) cuts each line into runs wherever an
// attribute or the font changes; a run is drawn in one drawing style. The
// host makes these objects when it draws a run or is asked for one; they
// describe the composition of the moment they were made.
#include "host/base/UIDRef.h"
#include "host/core/IPMUnknown.h"
#include "host/geometry/PMMatrix.h"
#include "host/text/TextIDs.h"

class ITextModel;
class ITextRun;
class IDrawingStyle;

// A composed line (pasteboard coordinates, y down).
class ITextLine : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITEXTLINE;
    // The story's text model, with a reference.
    virtual ITextModel* QueryTextModel() const = 0;
    virtual UIDRef GetStoryRef() const = 0;
    virtual int32_t GetTextStart() const = 0;
    virtual int32_t GetTextSpan() const = 0;
    virtual UID GetFrameUID() const = 0;  // the text-frame object
    virtual PMRect GetBounds() const = 0;
    virtual PMReal GetBaseline() const = 0;
    virtual int32_t GetRunCount() const = 0;
    // With a reference; null out of range.
    virtual ITextRun* QueryRun(int32_t n) const = 0;
    // The run that holds the text index; null when the line does not.
    virtual ITextRun* QueryRunAt(int32_t textIndex) const = 0;
    // The run at an offset from the line's first index; null past its end.
    virtual ITextRun* QueryRunAtOffset(int32_t offset) const = 0;
    // Maps the positions of its runs and glyphs to the pasteboard: the
    // identity, as they are pasteboard positions already.
    virtual PMMatrix GetMatrix() const = 0;
};

// A run: text of one line in one drawing style. Its boss carries its glyphs (IRunGlyphs).
class ITextRun : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITEXTRUN;
    // With a reference.
    virtual ITextLine* QueryLine() const = 0;
    // The first text index and the number of UTF-16 units.
    virtual int32_t GetTextStart() const = 0;
    virtual int32_t GetCharCount() const = 0;
    // Where its first glyph stands on the baseline.
    virtual PMReal GetXPosition() const = 0;
    virtual PMReal GetYPosition() const = 0;
    virtual PMReal GetWidth() const = 0;
    // Made on the first call, when the run's attributes are reported to it; with a reference.
    virtual IDrawingStyle* QueryDrawingStyle() const = 0;
};

// The glyphs of a run (0x24E): one per character (a surrogate pair is one
// character), from the run's font in the fonts fixture; 0 where the font is
// not installed or lacks the character.
class IRunGlyphs : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IRUNGLYPHS;
    virtual int32_t GetGlyphCount() const = 0;
    virtual int32_t GetGlyphID(int32_t index) const = 0;  // 0 out of range
    // The glyph's place from the run's origin (a translation along the
    // baseline); the identity out of range.
    virtual PMMatrix GetGlyphMatrix(int32_t index) const = 0;
    virtual PMReal GetAdvance(int32_t index) const = 0;  // 0 out of range
    // The text offset, from the run's start, of the glyph's character.
    virtual int32_t GetTextOffset(int32_t index) const = 0;
    // The height of the run's glyphs: its point size.
    virtual PMReal GetHeight() const = 0;
};
