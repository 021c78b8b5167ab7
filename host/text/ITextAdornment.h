#pragma once
// Text adornments: what a plug-in draws with a composed run, behind or in
// front of its text. A report (IAttrReport) registers an adornment class and
// a data object on the run's drawing style; when the host draws the run it
// makes each registered adornment (a boss of that class, asked for
// ITextAdornment; one it cannot make is skipped) and calls Draw: those of
// negative priority in ascending order before the text, the others in
// ascending order after it.
#include "host/core/IPMUnknown.h"
#include "host/geometry/PMTypes.h"
#include "host/text/TextIDs.h"

class GraphicsData;
class ITextRun;
class IRunGlyphs;

// The data object of an adornment (0x25D): a boss that carries the values the
// reports copy for the adornment, each under a data interface of its own.
class ITextAdornmentData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITEXTADORNMENTDATA;
    // The host asks neither; an adornment data class answers as it likes.
    virtual bool16 IsValid() const = 0;
    virtual void Reset() = 0;
};

class ITextAdornment : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITEXTADORNMENT;
    // The draw priority as a 16.16 fixed-point value: negative draws behind the text.
    virtual int32_t GetDrawPriority() const = 0;
    // Not called by this host.
    virtual void ResetState() = 0;
    // Draws for the run: the graphics data gives the port; the run's index
    // in its line, the run, its width, its glyphs (0x24E) and the data
    // object registered with the adornment.
    virtual void Draw(GraphicsData* graphics, int32_t runIndex, ITextRun* run, PMReal runWidth, IRunGlyphs* glyphs,
                      ITextAdornmentData* data) = 0;
    // Not called by this host.
    virtual int32_t GetInkInset() const = 0;
};
