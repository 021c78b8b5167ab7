/*
 * Gives access to a document's spreads by position or by UID, so that callers can count them, walk
 * them by index, and insert or remove one.
 */
#pragma once
#include "host/base/UIDRef.h"
#include "host/core/IPMUnknown.h"
#include "host/document/DocumentIDs.h"

// The document's spreads, in order.
class ISpreadList : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ISPREADLIST;
    virtual int32_t GetSpreadCount() const = 0;
    virtual UID GetNthSpreadUID(int32_t index) const = 0;
    virtual int32_t GetSpreadIndex(UID spread) const = 0;
    virtual void InsertSpread(UID spread, int32_t position = -1) = 0;
    virtual void RemoveSpread(UID spread) = 0;
};
