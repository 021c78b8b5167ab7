#pragma once
// The drawing style of a composed run: the font and size its text is drawn
// in, and the adornments registered for it. The host makes one for each run
// it composes and hands it to the report (IAttrReport) of every attribute of
// the run, in ascending class order; reports register adornments on it, each
// under a key class with a data object, and the host draws them with the run
// (host/text/ITextAdornment.h). The scanner (0x233) also gives a drawing
// style at any text index, with no adornments.
#include "host/core/IPMUnknown.h"
#include "host/geometry/PMMatrix.h"
#include "host/strings/PMString.h"
#include "host/text/TextIDs.h"

class IPMFont;
class ITextAdornmentData;

class IDrawingStyle : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IDRAWINGSTYLE;
    // The font, with a reference; null when it is not installed.
    virtual IPMFont* QueryFont() const = 0;
    // The font's full name (also when it is not installed).
    virtual PMString GetFontName() const = 0;
    virtual PMReal GetPointSize() const = 0;
    // Horizontal and vertical scale as fractions (1 is 100 %), skew in degrees.
    virtual PMReal GetXScale() const = 0;
    virtual PMReal GetYScale() const = 0;
    virtual PMReal GetSkewAngle() const = 0;
    // Sets the matrix to the font matrix: scaled by the point size times the
    // scales and skewed (PMMatrix::SkewTo of the negated angle); in a story
    // of vertical text also turned by 90 degrees (RotateTo(90)).
    virtual void FillOutFontMatrix(PMMatrix* matrix) const = 0;

    // Registers the adornment class with its data object under the key
    // class, in place of what was registered under it; the style keeps a
    // reference to the data. Class 0 with no data registers nothing to draw.
    virtual void AddTextAdornment(ClassID key, ClassID adornment, ITextAdornmentData* data) = 0;
    // The adornment class registered under the key (0 when none) and its
    // data object, which the caller borrows (no reference is added).
    virtual ITextAdornmentData* GetTextAdornment(ClassID key, ClassID* adornment) const = 0;
    // The registrations in ascending key order.
    virtual int32_t CountTextAdornments() const = 0;
    virtual ClassID GetNthTextAdornmentKey(int32_t n) const = 0;
};
