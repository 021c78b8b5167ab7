#pragma once
// What the find and by-number operations share: the run over the target
// tables with its progress bar, and the deleting, converting and styling of
// runs of rows and columns.
#include <functional>
#include <vector>

#include "brindlemax/tables/dialog/TableDialogWidgets.h"
#include "brindlemax/tables/ranges/NumberRanges.h"
#include "host/base/UIDList.h"
#include "host/base/UIDRef.h"
#include "host/ui/IPanelControlData.h"

// After a table: go on with the next, end the operation with success, or fail.
enum class TableStep { kNext, kStop, kFail };

UIDList ScopeTables(IPanelControlData* panel, const ScopeTrio& scope);
// Runs the step over the tables in order under a cancellable progress bar
// "Table"; a cancel or a failed step gives 1. No tables gives 1 when
// `emptyFails`, else 0.
int32_t ForEachTable(const UIDList& tables, bool emptyFails, const std::function<TableStep(const UIDRef&)>& step);

// Deletes the ranges, the last first; a range that would take every body
// row (every column) leaves the table alone from there on.
TableStep DeleteRowRanges(const UIDRef& table, const std::vector<tables::Span>& rows);
TableStep DeleteColumnRanges(const UIDRef& table, const std::vector<tables::Span>& columns);

// How rows are converted: to one kind (or none) and, when styled, given the cell style.
struct RowConversion {
    enum Kind { kNone, kHeader, kBody, kFooter } kind = kNone;
    bool styled = false;
    UIDRef cellStyle;
};
RowConversion ReadRowConversion(IPanelControlData* panel, const WidgetID (&kinds)[3], WidgetID styleBox,
                                WidgetID styleList);
// Header: rows 0 to the last range's end; body: the first range's start to
// the last's end; footer: the first range's start to the table's end; no
// kind: each range styled as it is.
TableStep ConvertRowRanges(const UIDRef& table, const std::vector<tables::Span>& rows, const RowConversion& how);
// The cell style over every row of the ranges' columns, in the order given.
TableStep StyleColumnRanges(const UIDRef& table, const std::vector<tables::Span>& columns, const UIDRef& style);
