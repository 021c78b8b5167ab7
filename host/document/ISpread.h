#pragma once
#include "host/core/IPMUnknown.h"
#include "host/document/DocumentIDs.h"
#include "host/document/UIDList.h"

// A spread: its pages (children of its first spread layer) and its spread
// layers, one per document layer, that hold the page items.
class ISpread : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISPREAD;
    virtual int32_t GetNumPages() const = 0;                 // 3
    virtual UID GetNthPageUID(int32_t index) const = 0;      // 4
    // The top-level page items of the content layers whose bounds meet the
    // page's, in layer and child order. The three flags are the host's
    // options (include the pasteboard, the master items, only the top level);
    // only the top level is ever listed here.
    virtual void GetItemsOnPage(int32_t pageIndex, UIDList* items, bool16 pasteboard, bool16 masters,
                                bool16 topLevelOnly) const = 0;  // 5
    // The spread layer of a document layer; kInvalidUID when there is none.
    virtual UID GetSpreadLayerFor(UID documentLayer) const = 0;
    // The spread layer that holds the pages.
    virtual UID GetPagesLayer() const = 0;
};

// What a spread answers under 0x303: itself. An item reaches its spread
// through IHierarchy::GetSpreadUID and this interface.
class ISpreadSelf : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IMASTERSPREAD;
    virtual UIDRef GetSpreadRef() const = 0;
};
