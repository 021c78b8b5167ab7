#pragma once
#include "host/base/UIDList.h"
#include "host/core/IPMUnknown.h"
#include "host/document/DocumentIDs.h"

// Parent and children of a spread, layer or page item.
class IHierarchy : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IHIERARCHY;
    virtual UID GetParentUID() const = 0;
    // The spread layer that holds the object, itself for a spread layer;
    // kInvalidUID above the layers or outside a spread.
    virtual UID GetLayerUID() const = 0;
    // Operation 21: the spread (or master spread) that holds the object,
    // itself for a spread; kInvalidUID outside a spread.
    virtual UID GetSpreadUID() const = 0;
    virtual int32_t GetChildCount() const = 0;
    virtual UID GetChildUID(int32_t index) const = 0;
    // -1 when the UID is not a child.
    virtual int32_t GetChildIndex(UID child) const = 0;
    // Adds the child at the position (-1: last) and makes this its parent.
    virtual void AddChild(UID child, int32_t position = -1) = 0;
    // Takes the child away and clears its parent.
    virtual void RemoveChild(UID child) = 0;
    // The same for many children at once, in one pass over the children
    // (UIDs that are no children are passed over).
    virtual void RemoveChildren(const UIDList& children) = 0;
    // Sets only this object's record of its parent.
    virtual void SetParentUID(UID parent) = 0;
};
