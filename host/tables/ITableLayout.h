#pragma once
#include "host/core/IPMUnknown.h"
#include "host/tables/ITableFrame.h"
#include "host/tables/TableIDs.h"

// A table's pieces (0xB65F), one per frame column it runs through, in order.
class ITableLayout : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITABLELAYOUT;
    virtual int32_t GetPieceCount() const = 0;
    // The n-th piece, with a reference; null past the end.
    virtual ITablePiece* QueryPiece(int32_t n) const = 0;
};
