#pragma once
#include "host/core/HostAPI.h"
#include <cstdint>
#include <vector>

#include "host/core/IPMUnknown.h"
#include "host/document/UIDList.h"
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
        kSave, kRestore, kConcat, kSetColor, kSetOpacity,
        kNewPath, kMoveTo, kCurveTo, kClosePath, kFillPath, kFillRect, kShowGlyphs
    };
    Kind kind = kSave;
    // Matrix (a, b, c, d, tx, ty), point coordinates, rectangle (left, top,
    // right, bottom) or opacity, in the order of the call's arguments.
    std::vector<double> numbers;
    PortColor color;              // kSetColor
    std::vector<int32_t> glyphs;  // kShowGlyphs
    friend bool operator==(const PortOperation&, const PortOperation&) = default;
};

// A graphics port that paints nothing: it records every drawing call in order
// and keeps the graphics state (colour, opacity, matrix) that the calls leave,
// so tests and the runner can read what was drawn.
class IGraphicsPort : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IGRAPHICSPORT;

    virtual void Save() = 0;
    // False, and nothing recorded, when no state is saved.
    virtual bool Restore() = 0;
    // The matrix is applied before the current one (as a PostScript concat).
    virtual void Concat(const PMMatrix& m) = 0;
    virtual void SetColor(const PortColor& color) = 0;
    virtual void SetOpacity(double opacity) = 0;

    virtual void NewPath() = 0;
    virtual void MoveTo(const PMPoint& p) = 0;
    virtual void CurveTo(const PMPoint& c1, const PMPoint& c2, const PMPoint& end) = 0;
    virtual void ClosePath() = 0;
    // Fills the current path with the current colour and ends it.
    virtual void FillPath() = 0;
    virtual void FillRect(const PMRect& r) = 0;
    virtual void ShowGlyphs(const std::vector<int32_t>& glyphs, const PMPoint& at) = 0;

    virtual const std::vector<PortOperation>& GetOperations() const = 0;
    virtual PortColor GetColor() const = 0;
    virtual double GetOpacity() const = 0;
    virtual PMMatrix GetMatrix() const = 0;
    virtual int32_t GetSaveDepth() const = 0;
};

// A new recording port with one reference; null when no host runs.
HOST_API IGraphicsPort* NewGraphicsPort();
