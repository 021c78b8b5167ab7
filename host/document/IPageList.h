#pragma once
#include "host/base/UIDRef.h"
#include "host/core/IPMUnknown.h"
#include "host/document/DocumentIDs.h"
#include "host/strings/PMString.h"

// The document's pages, in document order.
class IPageList : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IPAGELIST;
    virtual int32_t GetPageCount() const = 0;
    virtual UID GetNthPageUID(int32_t index) const = 0;
    virtual int32_t GetPageIndex(UID page) const = 0;
    virtual void InsertPage(UID page, int32_t position = -1) = 0;
    virtual void RemovePage(UID page) = 0;
    // The page's name as the host shows it: its position from 1; empty for
    // a page that is not in the list.
    virtual PMString GetPageName(UID page) const = 0;
};
