#pragma once
#include "host/base/UIDRef.h"
#include "host/core/IPMUnknown.h"
#include "host/document/DocumentIDs.h"
#include "host/strings/WideString.h"

// The workspace's swatches, and the one the swatch lists offer first.
class ISwatchList : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISWATCHLIST;
    virtual int32_t GetSwatchCount() const = 0;            // 3
    virtual UID GetNthSwatchUID(int32_t index) const = 0;  // 4
    virtual void AddSwatch(UID swatch) = 0;                // 5
    virtual void SetDefaultSwatchUID(UID swatch) = 0;      // 6
    virtual UID GetDefaultSwatchUID() const = 0;           // 21
    // The first swatch of the list with the name; kInvalidUID when none. The
    // list keeps an index of its names, so a look-up does not walk it.
    virtual UID FindSwatchByName(const WideString& name) const = 0;
};
