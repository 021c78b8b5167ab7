#pragma once
#include "host/core/IPMUnknown.h"
#include "host/document/DocumentIDs.h"

// Whether a page item is locked in place; saved with the item. A locked item
// refuses every transform (move, rotate, scale, resize) with an error.
class ILockPosition : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ILOCKPOSITION;
    virtual void SetLocked(bool16 locked) = 0;  // 3
    // The item's own flag.
    virtual bool16 GetOwnLock() const = 0;  // 4
    // Locked itself or lying in a locked group.
    virtual bool16 IsLocked() const = 0;  // 5
};
