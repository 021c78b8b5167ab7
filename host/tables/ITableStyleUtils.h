#pragma once
// The table-style utilities (0x20301 on the utilities boss).
#include "host/base/UIDRef.h"
#include "host/core/IPMUnknown.h"

constexpr PMIID IID_ITABLESTYLEUTILS = 0x20301;

class ITableStyleUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITABLESTYLEUTILS;
    // 17: gives the table the table style in one command (it joins the open
    // sequence); with clearOverrides the table's own overrides go too. Fails,
    // changing nothing, for a UID that is not a table style of the table's
    // document or a reference that is not a table. The last argument is the
    // host's and unused.
    virtual ErrorCode ApplyTableStyle(const UIDRef& style, const UIDRef& table, bool16 clearOverrides,
                                      int32_t unused) = 0;
};
