#pragma once
#include "host/core/IPMUnknown.h"
#include "host/document/DocumentIDs.h"
#include "host/document/UIDRef.h"

// Moving page items between parents (utilities 0x2C45).
class IHierarchyUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IHIERARCHYUTILS;
    // 0 when the item is a group under a parent, so that it can become a
    // frame's content; 1 otherwise.
    virtual ErrorCode CheckGroup(const UIDRef& group) const = 0;
    // Takes the item from its parent and makes it the content of the
    // container (a path item or frame of its database without content) at
    // the position among the container's children (-1: last). The item stays
    // where it shows on the pasteboard. 1 when the item or container is
    // missing, the container holds content already, lies in the item or is
    // no path item.
    virtual ErrorCode MoveIntoContainer(const UIDRef& item, UID container, int32_t position) = 0;
};
