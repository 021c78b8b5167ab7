#pragma once
// The operations behind the table dialog's find and by-number buttons. Each
// reads its widgets anywhere in the dialog and returns 0 for success; any
// other status makes the dialog roll its command sequence back.
#include <vector>

#include "brindlemax/tables/ranges/NumberRanges.h"
#include "host/base/SelectionTypes.h"
#include "host/base/UIDRef.h"
#include "host/strings/WideString.h"
#include "host/tables/TableTypes.h"
#include "host/ui/IPanelControlData.h"

// What a find group searches for: the pattern and four filters, each 0 when
// off (paragraph and character style go to the host's search, the table
// and cell style are compared with the table's and the cell's own).
struct CellSearch {
    WideString pattern;
    UIDRef paraStyle, charStyle;
    UID tableStyle = kInvalidUID, cellStyle = kInvalidUID;
};

// The cell tests: 0, or 1 when the table model, its text or a search fails.
// A table of another table style than the filter's finds nothing.
int32_t CollectMatchingCells(std::vector<GridAddress>& cells, const UIDRef& table, const CellSearch& search);
// Each row (column) is tested up to its first matching cell; neighbouring
// rows (columns) come out as one range. A merged cell is tested once, in its
// top row (left column).
int32_t CollectMatchingRows(std::vector<tables::Span>& rows, const UIDRef& table, const CellSearch& search);
int32_t CollectMatchingColumns(std::vector<tables::Span>& columns, const UIDRef& table, const CellSearch& search);
int32_t TableHasMatchingCell(bool16& found, const UIDRef& table, const CellSearch& search);

int32_t ApplyCellStyleToMatchingCells(IPanelControlData* panel);
int32_t DeleteMatchingRows(IPanelControlData* panel);
int32_t ConvertMatchingRows(IPanelControlData* panel);
int32_t DeleteMatchingColumns(IPanelControlData* panel);
int32_t StyleMatchingColumns(IPanelControlData* panel);
int32_t StyleMatchingTables(IPanelControlData* panel);

int32_t DeleteRowsByNumber(IPanelControlData* panel);
int32_t ConvertRowsByNumber(IPanelControlData* panel);
int32_t DeleteColumnsByNumber(IPanelControlData* panel);
int32_t StyleColumnsByNumber(IPanelControlData* panel);
