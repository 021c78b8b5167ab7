/*
 * Exposes the stacking order as UIDs, which callers walk by index below the count and extend by
 * inserting.
 */
#pragma once
#include "host/base/UIDRef.h"
#include "host/core/IPMUnknown.h"
#include "host/document/DocumentIDs.h"

// The document's layers, bottom first.
class ILayerList : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ILAYERLIST;
    virtual int32_t GetLayerCount() const = 0;
    // Index 0 is the bottom layer, the one ILayerUtils::GetActiveLayer falls back to.
    virtual UID GetNthLayerUID(int32_t index) const = 0;
    virtual void InsertLayer(UID layer, int32_t position = -1) = 0;
};
