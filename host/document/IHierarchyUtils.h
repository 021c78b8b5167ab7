#pragma once
#include "host/base/UIDRef.h"
#include "host/core/IPMUnknown.h"
#include "host/document/DocumentIDs.h"

// Moving page items between parents (utilities 0x2C45).
class IHierarchyUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IHIERARCHYUTILS;
    // 3: puts an item of no parent at the end of the parent's children
    // (a spread layer, a group or a frame). 5: takes the item out of its
    // parent. An item of no parent keeps its place on the pasteboard, so
    // what is taken out and put back elsewhere shows where it was. 1 when
    // the item already has a parent (3) or has none (5), or a UID is no
    // page item or parent of its database.
    virtual ErrorCode AddToParent(const UIDRef& item, const UIDRef& parent) = 0;
    virtual ErrorCode RemoveFromParent(const UIDRef& item) = 0;
    // Moves the item to the index among its parent's children (0 the
    // backmost); 1 when the item has no parent or the index lies outside.
    virtual ErrorCode SetIndexInParent(const UIDRef& item, int32_t index) = 0;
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
