#pragma once
#include "host/core/IPMUnknown.h"
#include "host/geometry/PMTypes.h"
#include "host/tables/TableIDs.h"

// The widths of a table's columns (0xB61E).
class ITableColumnWidths : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITABLECOLUMNWIDTHS;
    // The width of the column: its set width, else its share of the frame
    // column that holds the table's first piece (0 when shown nowhere).
    virtual void GetColumnWidth(PMReal* width, int32_t column, int32_t unused) const = 0;  // 5
};
