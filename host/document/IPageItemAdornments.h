#pragma once
// Page-item adornments: shapes a page item carries and draws besides its own
// (0x2C25 on every page item). Each entry is an adornment class with its draw
// flags; walking the list by flags makes an object of each matching class,
// which answers the adornment shape (0x2C24). The list is saved with the
// item and changed by the add-adornment command (0x2C3B, with the class in
// its class-ID data 0x16C).
#include "host/core/IPMUnknown.h"
#include "host/geometry/PMTypes.h"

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

// What an adornment class's objects answer.
class IAdornmentShape : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IADORNMENTSHAPE;
    // The draw flags the adornment is added with.
    virtual int32_t GetDrawOrderBits() = 0;
};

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
