#pragma once
#include "host/core/IPMUnknown.h"
#include "host/tables/TableIDs.h"
#include "host/tables/TableTypes.h"

class ITableModel;

// The table utilities (0xB624).
class ITableUtils : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITABLEUTILS;
    // Whether the cell holds nothing but its text (no graphic, no other
    // content): true unless a test has said otherwise (Tables::SetCellHoldsOnlyText).
    virtual bool16 CellHoldsOnlyText(const ITableModel* table, GridID cell) const = 0;
};
