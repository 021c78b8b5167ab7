#pragma once
// The data of the commands that make a document, open its window and add
// ruler guides.
#include "host/base/UIDRef.h"
#include "host/commands/CommandIDs.h"
#include "host/core/IPMUnknown.h"
#include "host/geometry/PMRect.h"

// The new-document command (0xE04): a document of one spread whose pages
// have the size; its item list becomes the new document. The values after
// the size are kept as given; the first is the number of pages (at least 1).
class INewDocCmdData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_INEWDOCCMDDATA;
    virtual void Set(const PMPoint& pageSize, int32_t pages, int32_t startPage, int32_t pagesPerSpread,
                     PMReal marginLeft, PMReal marginTop, PMReal marginRight, PMReal marginBottom, int32_t columns,
                     PMReal gutter, bool16 verticalColumns, int32_t layoutKind, const PMRect& bleed,
                     int32_t intent) = 0;
    virtual PMPoint GetPageSize() const = 0;
    virtual int32_t GetPageCount() const = 0;
};

// A document's window (0x112): the view of the document it shows.
class IWindow : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IWINDOW;
    virtual UIDRef GetDocument() const = 0;
};

// The open-window command (0x1D01C) on a document (its item list) puts the
// document in front; its data (0x1D025) then gives the window it opened.
class IOpenWindowCmdData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IOPENWINDOWCMDDATA;
    // With a reference; null before the command succeeded.
    virtual IWindow* QueryWindow() const = 0;
    virtual void SetWindow(IWindow* window) = 0;
};

// The new-guide command (0x3303): a ruler guide in a spread layer of the
// spread, across the spread's pages, at the position measured from the
// centre of the pages (y for a horizontal guide, x for a vertical one).
// The flag, the view threshold and the two options are kept as given.
class INewGuideCmdData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_INEWGUIDECMDDATA;
    virtual void Set(const UIDRef& spreadLayer, bool16 horizontal, PMReal position, UID spread, bool16 flag,
                     PMReal viewThreshold, int32_t option, int32_t secondOption) = 0;
    virtual UIDRef GetSpreadLayer() const = 0;
    virtual bool16 IsHorizontal() const = 0;
    virtual PMReal GetPosition() const = 0;
    virtual UID GetSpread() const = 0;
};
