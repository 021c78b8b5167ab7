/*
 * Runs an operation over the tables of a dialog scope, and holds the edits of rows and columns
 * that such operations make in one table. ScopeTables gives the tables, ForEachTable calls a step
 * for each, and the TableStep that comes back decides whether the run goes on, ends well or fails.
 * The edits work on half-open ranges that must be sorted upwards without overlap: deletion walks
 * them from the back so that the indexes still to come stay valid, and conversion takes its outer
 * edges from the first and the last range.
 */
#include "brindlemax/tables/dialog/RowOperations.h"

#include <algorithm>

#include "brindlemax/common/WidgetHelpers.h"
#include "brindlemax/common/document/DocumentHelpers.h"
#include "brindlemax/common/tables/TableOperations.h"
#include "brindlemax/tables/dialog/TableCellHelpers.h"
#include "brindlemax/tables/dialog/TableTargets.h"
#include "host/alerts/RangeProgressBar.h"
#include "host/core/InterfacePtr.h"
#include "host/document/IDataBase.h"

namespace {

TableStep Failed(int32_t status) { return status == 0 ? TableStep::kNext : TableStep::kFail; }

}  // namespace

UIDList ScopeTables(IPanelControlData* panel, const ScopeTrio& scope) {
    return CollectScopeTables(panel, scope.document, scope.story, scope.selection);
}

int32_t ForEachTable(const UIDList& tables, bool emptyFails, const std::function<TableStep(const UIDRef&)>& step) {
    if (tables.IsEmpty()) return emptyFails ? 1 : 0;
    RangeProgressBar bar(PMString("Table"), 0, tables.Length());
    for (int32_t n = 0; n < tables.Length(); ++n) {
        bar.SetPosition(n);
        // A cancel is seen only between tables. Those before it are already changed, so it counts
        // as failure and not as an early end.
        if (bar.WasCancelled()) return 1;
        switch (step(tables.GetRef(n))) {
        case TableStep::kNext: break;
        case TableStep::kStop: return 0;
        case TableStep::kFail: return 1;
        }
    }
    bar.SetPosition(tables.Length());
    return 0;
}

TableStep DeleteRowRanges(const UIDRef& table, const std::vector<tables::Span>& rows) {
    InterfacePtr<ITableModel> model{Instantiate<ITableModel>(table)};
    if (!model) return TableStep::kFail;
    for (auto r = rows.rbegin(); r != rows.rend(); ++r) {
        // Read again on each pass, since the ranges deleted before have shortened the body. With 4
        // body rows from 0 and the ranges {0,2} and {2,2}, the second goes first; the body is then
        // {0,2}, the overlap 2 equals its count, and rows 0 and 1 stay.
        const RowRange body = model->GetBodyRows();
        // Rows that the range and the body have in common; negative when the range lies clear of
        // the body, as in a footer, so such a range is deleted.
        const int32_t shared = std::min(body.start + body.count, r->start + r->count) - std::max(body.start, r->start);
        if (shared == body.count) return TableStep::kNext;
        if (DeleteTableRows(table, {r->start, r->count}) != 0) return TableStep::kFail;
    }
    return TableStep::kNext;
}

TableStep DeleteColumnRanges(const UIDRef& table, const std::vector<tables::Span>& columns) {
    InterfacePtr<ITableModel> model{Instantiate<ITableModel>(table)};
    if (!model) return TableStep::kFail;
    for (auto c = columns.rbegin(); c != columns.rend(); ++c) {
        if (c->count >= model->GetTotalCols().count) return TableStep::kNext;
        if (DeleteTableColumns(table, {c->start, c->count}) != 0) return TableStep::kFail;
    }
    return TableStep::kNext;
}

RowConversion ReadRowConversion(IPanelControlData* panel, const WidgetID (&kinds)[3], WidgetID styleBox,
                                WidgetID styleList) {
    RowConversion how;
    // The order of `kinds` is header, body, footer, and the first one ticked wins; with none
    // ticked the kind stays kNone and rows are only styled.
    if (GetWidgetBool(panel, kinds[0]))
        how.kind = RowConversion::kHeader;
    else if (GetWidgetBool(panel, kinds[1]))
        how.kind = RowConversion::kBody;
    else if (GetWidgetBool(panel, kinds[2]))
        how.kind = RowConversion::kFooter;
    how.styled = GetWidgetBool(panel, styleBox);
    how.cellStyle = UIDRef(GetFrontDocumentDataBase(), GetChosenStyleUID(panel, styleList));
    return how;
}

TableStep ConvertRowRanges(const UIDRef& table, const std::vector<tables::Span>& rows, const RowConversion& how) {
    InterfacePtr<ITableModel> model{Instantiate<ITableModel>(table)};
    if (!model) return TableStep::kFail;
    if (rows.empty()) return TableStep::kNext;
    const int32_t columns = model->GetTotalCols().count, total = model->GetTotalRows().count;
    // Gaps between the ranges are swallowed by the three conversions. For {2,1} and {5,2} in 10
    // rows, first is 2 and end is 7: the header becomes rows 0 to 6, the body 2 to 6, the footer 2
    // to 9.
    const int32_t first = rows.front().start, end = rows.back().start + rows.back().count;
    auto style = [&](int32_t from, int32_t to) {
        return how.styled ? ApplyCellStyleToArea(table, how.cellStyle, GridArea(from, 0, to, columns), 0) : 0;
    };
    switch (how.kind) {
    case RowConversion::kHeader:
        if (MakeHeaderRows(table, {0, end}) != 0) return TableStep::kFail;
        return Failed(style(0, end));
    case RowConversion::kBody: {
        const RowRange body = model->GetBodyRows();
        // A body that already is exactly this range is not converted again, but it still gets its
        // style.
        if (!(body == RowRange{first, end - first}) && MakeBodyRows(table, {first, end - first}) != 0)
            return TableStep::kFail;
        return Failed(style(first, end));
    }
    case RowConversion::kFooter:
        if (MakeFooterRows(table, {first, total - first}) != 0) return TableStep::kFail;
        return Failed(style(first, total));
    case RowConversion::kNone:
        for (const tables::Span& r : rows)
            if (style(r.start, r.start + r.count) != 0) return TableStep::kFail;
        return TableStep::kNext;
    }
    return TableStep::kNext;
}

TableStep StyleColumnRanges(const UIDRef& table, const std::vector<tables::Span>& columns, const UIDRef& style) {
    InterfacePtr<ITableModel> model{Instantiate<ITableModel>(table)};
    if (!model) return TableStep::kFail;
    const int32_t rows = model->GetTotalRows().count;
    for (const tables::Span& c : columns)
        if (ApplyCellStyleToArea(table, style, GridArea(0, c.start, rows, c.start + c.count), 0) != 0)
            return TableStep::kFail;
    return TableStep::kNext;
}
