#pragma once
#include "host/core/IPMUnknown.h"
#include "host/document/DocumentIDs.h"
#include "host/document/UIDRef.h"

// The workspace's swatches, and the one the swatch lists offer first.
class ISwatchList : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISWATCHLIST;
    virtual int32_t GetSwatchCount() const = 0;                   // 3
    virtual UID GetNthSwatchUID(int32_t index) const = 0;        // 4
    virtual void AddSwatch(UID swatch) = 0;                      // 5
    virtual void SetDefaultSwatchUID(UID swatch) = 0;            // 6
    virtual UID GetDefaultSwatchUID() const = 0;                 // 21
};
