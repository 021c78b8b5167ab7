#pragma once
#include "host/base/UIDList.h"
#include "host/core/IPMUnknown.h"
#include "host/document/DocumentIDs.h"

// A spread: its pages (children of its first spread layer) and its spread
// layers, one per document layer, that hold the page items.
class ISpread : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISPREAD;
    virtual int32_t GetNumPages() const = 0;             // 3
    virtual UID GetNthPageUID(int32_t index) const = 0;  // 4
    // Appends the page items that lie on the page, in layer and child order.
    // An item lies on one page only: the page under the centre of its bounds
    // (the first in page order when the centre is on an edge two pages
    // share); an item whose centre is on no page lies on the pasteboard.
    // - pasteboard: also the items on the pasteboard whose centre is nearer
    //   to this page than to any other of the spread;
    // - masters: also the items of the master applied to the page; the
    //   host's pages have no master applied, so this adds nothing;
    // - topLevelOnly: the children of the content layers only; false also
    //   lists every item below each of them, after it, depth first.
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
    static constexpr PMIID kDefaultIID = IID_ISPREADSELF;
    virtual UIDRef GetSpreadRef() const = 0;
};
