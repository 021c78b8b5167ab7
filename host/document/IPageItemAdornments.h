#pragma once
// Page-item adornments: shapes a page item carries and draws besides its own
// (0x2C25 on every page item). Each entry is an adornment class with its draw
// flags; walking the list by flags makes an object of each matching class,
// which answers the adornment shape (0x2C24). The list is saved with the
// item and changed by the add-adornment command (0x2C3B, with the class in
// its class-ID data 0x16C).
#include "host/base/HostAPI.h"
#include "host/base/UIDRef.h"
#include "host/core/CPMUnknown.h"
#include "host/core/IPMUnknown.h"
#include "host/geometry/PMMatrix.h"
#include "host/geometry/PMTypes.h"

class GraphicsData;
class IDocument;

constexpr PMIID IID_IPAGEITEMADORNMENTLIST = 0x2C25;
constexpr PMIID IID_IADORNMENTSHAPE = 0x2C24;
constexpr PMIID IID_ILAYOUTUIUTILS = 0x832;
constexpr ClassID kAddPageItemAdornmentCmdBoss = 0x2C3B;
constexpr ImplementationID kPageItemAdornmentListImpl = 0xF00152;
constexpr ImplementationID kAddPageItemAdornmentCmdImpl = 0xF00153;
constexpr ImplementationID kLayoutUIUtilsImpl = 0xF00154;

// Draw flags of an adornment (when it draws, relative to the item).
enum AdornmentFlags : int32_t { kBeforeShape = 0x2, kAfterShape = 0x40, kAfterEndShape = 0x1000 };

// What an adornment class's objects answer. When a page item is drawn, its
// adornments draw in the order of their flags: those with kBeforeShape
// before the item, the others after it, lower flags first, each in the
// order added; one whose DrawsOnScreen answers false is skipped.
class IAdornmentShape : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IADORNMENTSHAPE;
    // The draw flags the adornment is added with.
    virtual int32_t GetDrawOrderBits() = 0;
    // Draws for the item (its boss) into the drawing data's port.
    virtual void Draw(IPMUnknown* item, GraphicsData* data, int32_t flags) = 0;
    // What the adornment paints, given the item's bounds and the matrix they are seen through.
    virtual PMRect GetPaintedBounds(const PMRect& itemBounds, const PMMatrix& matrix) = 0;
    virtual PMRect GetPrintedBounds(const PMRect& itemBounds) = 0;
    virtual void AddToInkBounds(PMRect& bounds) = 0;
    virtual PMReal GetPriority() = 0;
    virtual void Invalidate() = 0;
    virtual bool16 DrawsWhenPrinting() = 0;
    virtual bool16 DrawsOnScreen() = 0;
    virtual bool16 HitTest(const PMPoint& point) = 0;
};

// Base of an adornment shape that draws nothing: its painted bounds are the
// item's, it adds no ink, has priority 0, draws on screen and in print and
// is never hit.
class CAdornmentShape : public CPMUnknown<IAdornmentShape> {
public:
    using InterfaceType = IAdornmentShape;
    using CPMUnknown::CPMUnknown;
    void Draw(IPMUnknown*, GraphicsData*, int32_t) override {}
    PMRect GetPaintedBounds(const PMRect& itemBounds, const PMMatrix&) override { return itemBounds; }
    PMRect GetPrintedBounds(const PMRect& itemBounds) override { return itemBounds; }
    void AddToInkBounds(PMRect&) override {}
    PMReal GetPriority() override { return 0; }
    void Invalidate() override {}
    bool16 DrawsWhenPrinting() override { return 1; }
    bool16 DrawsOnScreen() override { return 1; }
    bool16 HitTest(const PMPoint&) override { return 0; }
};

class IGraphicsPort;
// Draws the item's adornments of one side (before the item, or after it)
// into the port, as the order above says.
HOST_API void DrawPageItemAdornments(const UIDRef& item, IGraphicsPort* port, bool beforeShape);

class IPageItemAdornmentList : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IPAGEITEMADORNMENTLIST;
    // The adornments whose flags share a bit with `flags`, in the order added.
    virtual int32_t GetAdornmentCount(int32_t flags) const = 0;
    virtual ClassID GetNthAdornmentClass(int32_t flags, int32_t n) const = 0;
    // A new object of the n-th such adornment's class (its base interface),
    // with a reference; null when the class cannot be made.
    virtual IPMUnknown* QueryNthAdornment(int32_t flags, int32_t n) const = 0;
    // Adds the class with its flags unless the item has it (the add command).
    virtual void AddAdornment(ClassID adornment, int32_t flags) = 0;
    virtual void RemoveAdornment(ClassID adornment) = 0;
};

// The layout utilities (0x832): a document's views are drawn again.
class ILayoutUIUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ILAYOUTUIUTILS;
    virtual void InvalidateViews(const IDocument* document) = 0;
    // How often the document's views were invalidated (no screen to look at).
    virtual int32_t GetInvalidationCount(const IDocument* document) const = 0;
};
