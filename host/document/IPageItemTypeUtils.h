#pragma once
#include "host/base/UIDRef.h"
#include "host/core/IPMUnknown.h"
#include "host/document/DocumentIDs.h"

// Kind tests on page items (utilities 0x2C38).
class IPageItemTypeUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IPAGEITEMTYPEUTILS;
    virtual bool16 IsGroup(const UIDRef& item) const = 0;      // 3
    virtual bool16 IsTextFrame(const UIDRef& item) const = 0;  // 11
    // The same test as a kind check of anchored objects.
    virtual bool16 IsTextFrameItem(const UIDRef& item) const = 0;  // 10
    // Guides are page items that belong to no selection or tool.
    virtual bool16 IsGuide(const UIDRef& item) const = 0;  // 15
    // A graphic frame whose content is page items (a group is the other
    // container of page items).
    virtual bool16 IsFrameWithContent(const UIDRef& item) const = 0;
};
