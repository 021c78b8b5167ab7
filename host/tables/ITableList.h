#pragma once
#include "host/core/IPMUnknown.h"
#include "host/tables/TableIDs.h"

// The tables of a story (0xB62D), in the order of their anchors in the text.
class ITableList : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITABLELIST;
    virtual int32_t GetModelCount() const = 0;
    virtual UID GetNthModelUID(int32_t n) const = 0;
    // Lists the table at its anchor's place among the others (last when it
    // is anchored nowhere yet).
    virtual void AddModel(UID table) = 0;
    virtual void RemoveModel(UID table) = 0;
};
