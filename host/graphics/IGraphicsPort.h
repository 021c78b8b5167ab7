#pragma once
#include <cstdint>
#include <vector>
#include "host/base/HostAPI.h"

#include <string>

#include "host/base/UIDList.h"
#include "host/core/IPMUnknown.h"
#include "host/geometry/PMMatrix.h"
#include "host/graphics/GraphicsIDs.h"

// A colour as the drawing utilities hand it to a port: the colour space and
// its values, the swatch that renders it, and the inks it prints on.
struct PortColor {
    int32_t space = 0;  // the swatch colour spaces; 0 paints nothing
    std::vector<double> values;
    UID renderingObject = kInvalidUID;
    K2Vector<UID> inks;
    friend bool operator==(const PortColor&, const PortColor&) = default;
};

// One drawing call as the port recorded it.
struct PortOperation {
    enum Kind : int32_t {
        kSave,
        kRestore,
        kConcat,
        kSetColor,
        kSetOpacity,
        kNewPath,
        kMoveTo,
        kCurveTo,
        kClosePath,
        kFillPath,
        kFillRect,
        kShowGlyphs,
        kSetFont,
        kText,
        kSetTint
    };
    Kind kind = kSave;
    // Matrix (a, b, c, d, tx, ty), point coordinates, rectangle (left, top,
    // right, bottom), opacity or tint and its flag (1 or 0), a text's origin,
    // point size and width, or a glyph run's point, direction and advance
    // unit, in the order of the call's arguments.
    std::vector<double> numbers;
    std::vector<double> advances;  // kShowGlyphs of a run with advances
    PortColor color;               // kSetColor
    std::vector<int32_t> glyphs;   // kShowGlyphs, kText
    std::string text;              // kSetFont: the font's full name; kText: the characters (UTF-8)
    friend bool operator==(const PortOperation&, const PortOperation&) = default;
};

// A graphics port that paints nothing: it records every drawing call in order
// and keeps the graphics state (colour, opacity, matrix) that the calls leave,
// so tests and the runner can read what was drawn.
class IFontInstance;

class IGraphicsPort : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IGRAPHICSPORT;

    virtual void Save() = 0;
    // False, and nothing recorded, when no state is saved.
    virtual bool Restore() = 0;
    // The matrix is applied before the current one (as a PostScript concat).
    virtual void Concat(const PMMatrix& m) = 0;
    virtual void SetColor(const PortColor& color) = 0;
    // The flag is the host's: true for what fills (text and filled paths)
    // alone. Both apply the opacity to what follows.
    virtual void SetOpacity(double opacity, bool16 fillOnly) = 0;
    // The font that ShowGlyphs draws with: its full name, and its matrix
    // (size, scales, skew, rotation) applied to each glyph at its point.
    virtual void SetFont(const std::string& fullName, const PMMatrix& matrix) = 0;
    // The font instance's font with the given font matrix; nothing for a null instance.
    virtual void SelectFont(const IFontInstance* font, const PMMatrix& matrix) = 0;  // 51
    // The strength of the colour for what follows: 0 paints white, 1 the
    // full colour (values outside are taken as the nearer end). The flag is
    // recorded as the opacity's is.
    virtual void SetTint(double tint, bool16 fillOnly) = 0;  // 24

    virtual void NewPath() = 0;
    virtual void MoveTo(const PMPoint& p) = 0;
    virtual void CurveTo(const PMPoint& c1, const PMPoint& c2, const PMPoint& end) = 0;
    virtual void ClosePath() = 0;
    // Fills the current path with the current colour and ends it.
    virtual void FillPath() = 0;
    virtual void FillRect(const PMRect& r) = 0;
    // Glyphs of the port's font from the point on, each after the one before by its advance.
    virtual void ShowGlyphs(const std::vector<int32_t>& glyphs, const PMPoint& at) = 0;
    // A run of `count` glyphs from (x, y), each after the one before by its
    // own advance: in thousandths of an em through the font matrix when
    // `advanceUnit` is 1, in points when it is 0. `direction` 0 runs along x,
    // any other value along y; `offsets` (one y offset per glyph, or null)
    // shifts each glyph across the run.
    virtual void ShowGlyphRun(double x, double y, int32_t count, const int32_t* glyphs, const float* advances,
                              int32_t direction, int32_t advanceUnit, const float* offsets) = 0;  // 47
    // Where a run of text is drawn: its baseline origin, point size, width,
    // characters (UTF-8) and glyphs. The host's text drawing marks each run
    // here, so adornments drawn before and after it are behind and in front.
    virtual void MarkText(const PMPoint& origin, double pointSize, double width, const std::string& text,
                          const std::vector<int32_t>& glyphs) = 0;

    virtual const std::vector<PortOperation>& GetOperations() const = 0;
    virtual PortColor GetColor() const = 0;
    virtual double GetOpacity() const = 0;
    virtual std::string GetFontName() const = 0;
    virtual PMMatrix GetFontMatrix() const = 0;
    virtual double GetTint() const = 0;
    virtual PMMatrix GetMatrix() const = 0;
    virtual int32_t GetSaveDepth() const = 0;
};

// A new recording port with one reference; null when no host runs.
HOST_API IGraphicsPort* NewGraphicsPort();
