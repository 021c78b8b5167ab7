// Column widths fitted to the frame, row heights spread over the frame's
// free space or shrunk to their text, and a maximum row height.
#include <algorithm>

#include "brindlemax/common/WidgetHelpers.h"
#include "brindlemax/tables/dialog/RowOperations.h"
#include "brindlemax/tables/dialog/SizeOperations.h"
#include "brindlemax/tables/dialog/TableMeasures.h"
#include "brindlemax/tables/ranges/TableSizes.h"
#include "host/alerts/CAlert.h"
#include "host/tables/ITableAttributes.h"
#include "host/tables/ITableCommands.h"
#include "host/tables/ITableFrame.h"
#include "host/tables/ITableModel.h"

namespace {

constexpr ScopeTrio kWidthScope{kBrindlemaxTableWidthScopeDocumentWidgetID, kBrindlemaxTableWidthScopeStoryWidgetID,
                                kBrindlemaxTableWidthScopeSelectionWidgetID};
constexpr ScopeTrio kHeightScope{kBrindlemaxTableHeightScopeDocumentWidgetID, kBrindlemaxTableHeightScopeStoryWidgetID,
                                 kBrindlemaxTableHeightScopeSelectionWidgetID};

// Callers return 0 after this alert, so the run goes on with the next table.
void WidthOutOfRange() { CAlert::InformationAlert(PMString("A table column width value is out of range")); }

TableStep StepOf(int32_t status) { return status == 0 ? TableStep::kNext : TableStep::kFail; }

}  // namespace

// Works out one width per column from the target, then either gives it to all columns at once or
// lets SharedWidths turn it into a width for each column. An alert about the range ends the work
// on this table without failing the run.
int32_t FitColumnWidths(const UIDRef& table, int32_t target, int32_t sharing, PMReal typedWidth) {
    UIDRef story;
    const RangeData anchor = GetTableAnchorRange(table, &story);
    InterfacePtr<ITableModel> model{table.ExistsInDB() ? Instantiate<ITableModel>(table) : nullptr};
    InterfacePtr<ITableCommands> commands{table.ExistsInDB() ? Instantiate<ITableCommands>(table) : nullptr};
    InterfacePtr<ITextModel> text{story.ExistsInDB() ? Instantiate<ITextModel>(story) : nullptr};
    if (!model || !commands || !text || anchor.start < 0) return 1;
    const int32_t columns = model->GetTotalCols().count;
    InterfacePtr<ITextColumn> column = GetColumnAtTextIndex(text.get(), anchor.start);
    // No column at the anchor means the table is not composed in any frame, so there is nothing to
    // measure against. The first button skips this table; any other answer gives 1, which ends the
    // run over all tables.
    if (!column) {
        const int16_t answer = CAlert::ModalAlert(
            PMString("The presence table is in the overflow text. Try again after adjusting the overflow text"),
            PMString("Go and warn"), PMString("undo"), PMString(""), 2, 2);
        return answer == 1 ? 0 : 1;
    }
    const UIDRef frame = column->GetFrameItemRef();
    if (!frame.ExistsInDB()) return 1;
    const PMRect box = target == 0 ? GetItemInnerBounds(frame) : column->GetInnerBounds();
    InterfacePtr<ITablePiece> first = GetTablePieceRef(table, 0);
    if (!first) return 1;
    const bool16 vertical = IsVerticalStory(text.get());
    const PMReal extent = Extent(first->GetOuterBounds(), vertical);
    // What the outer border adds to the cells: outer bounds of 202 and inner bounds of 200 give 2.
    // Both are measured along the line direction of the story, which differs for vertical text.
    const PMReal border = extent - Extent(first->GetInnerBounds(), vertical);
    const PMReal each = tables::PerColumnWidth(target == 2 ? typedWidth : Extent(box, vertical), border, columns);
    // Checked before either way of sharing, so a table refused here has not been touched.
    if (!tables::ColumnWidthInRange(each)) {
        WidthOutOfRange();
        return 0;
    }
    if (sharing == int32_t(tables::WidthSharing::kEqual))
        return commands->ResizeCols({0, columns}, &each) == kSuccess ? 0 : 1;
    // All present widths are read before the first resize, so that the shares come from the old
    // proportions and not from columns already changed.
    std::vector<double> present;
    for (int32_t c = 0; c < columns; ++c) present.push_back(GetColumnWidth(table, c));
    const std::vector<double> widths =
        tables::SharedWidths(tables::WidthSharing(sharing), each, present, extent, border);
    for (size_t c = 0; c < widths.size(); ++c) {
        // Checked column by column while resizing: when the third width is out of range, the first
        // two columns keep their new widths.
        if (!tables::ColumnWidthInRange(widths[c])) {
            WidthOutOfRange();
            return 0;
        }
        const PMReal w = widths[c];
        if (commands->ResizeCols({int32_t(c), 1}, &w) != kSuccess) return 1;
    }
    return 0;
}

// Looks at where the text after the table is composed. `includeLast` is written only when the
// answer is 1, so the caller has to give it a starting value.
bool16 CanSpreadTableRows(const UIDRef& table, bool16* includeLast) {
    UIDRef story;
    const RangeData anchor = GetTableAnchorRange(table, &story);
    InterfacePtr<ITextModel> text{story.ExistsInDB() ? Instantiate<ITextModel>(story) : nullptr};
    if (!text || anchor.start < 0) return 0;
    // The table is the last thing before the story's final paragraph end.
    if (text->GetPrimaryStoryThreadSpan() == anchor.end + 1) {
        if (includeLast) *includeLast = 1;
        return 1;
    }
    InterfacePtr<ITextColumn> tableColumn = GetColumnAtTextIndex(text.get(), anchor.start);
    if (!tableColumn) return 0;
    // A paragraph end right behind the table is stepped over, as it may still sit in the table's
    // column while the real text begins in the next one. With the return at 41, the column of
    // index 42 is looked up.
    const int32_t following =
        text->GetText(anchor.end, 1).view() == std::u16string_view(u"\r") ? anchor.end + 1 : anchor.end;
    InterfacePtr<ITextColumn> next = GetColumnAtTextIndex(text.get(), following);
    if (!next) return 0;
    // Text after the table in its own column leaves no space to spread.
    if (::GetUIDRef(next.get()).GetUID() == ::GetUIDRef(tableColumn.get()).GetUID()) return 0;
    const auto pieces = CollectTablePieces(table);
    InterfacePtr<ITextColumn> last =
        pieces.empty() ? InterfacePtr<ITextColumn>() : GetTablePieceFrame(pieces.back().get());
    // When the following text starts in the column of the last piece, the room under that piece is
    // taken, and only the earlier pieces are spread. A last piece without a frame does not stop it
    // from being included.
    if (includeLast) *includeLast = !last || ::GetUIDRef(last.get()).GetUID() != ::GetUIDRef(next.get()).GetUID();
    return 1;
}

int32_t SpreadFrameSpaceOverRows(const UIDRef& table, PMReal largest) {
    bool16 includeLast = 0;
    if (!CanSpreadTableRows(table, &includeLast)) return 0;
    UIDRef story;
    GetTableAnchorRange(table, &story);
    InterfacePtr<ITableModel> model{Instantiate<ITableModel>(table)};
    InterfacePtr<ITextModel> text{story.ExistsInDB() ? Instantiate<ITextModel>(story) : nullptr};
    if (!model || !text) return 1;
    const bool16 vertical = IsVerticalStory(text.get());
    const size_t count = CollectTablePieces(table).size();
    // Three pieces without the last give 2. The min keeps the unsigned subtraction at 0 when there
    // are no pieces.
    const size_t handled = includeLast ? count : count - std::min<size_t>(count, 1);
    for (size_t n = 0; n < handled; ++n) {
        // Each piece afresh: the rows set before may have moved it.
        InterfacePtr<ITablePiece> piece = GetTablePieceRef(table, int32_t(n));
        if (!piece) return 1;
        InterfacePtr<ITextColumn> column = GetTablePieceFrame(piece.get());
        if (!column) return 1;
        const PMRect outer = piece->GetOuterBounds(), inner = column->GetInnerBounds();
        // Free room between the end of the piece and the end of its column. Vertical lines advance
        // to the left, so there it is measured at the left edge; otherwise a column bottom of 700
        // and a table bottom of 640 leave 60.
        const PMReal space = vertical ? outer.Left() - inner.Left() : inner.Bottom() - outer.Bottom();
        // Passes over this piece only; later pieces are still looked at.
        if (!tables::SpreadsFreeSpace(space, largest)) continue;
        const TablePieceRows rows = piece->GetRows();
        // The space goes to the body rows the piece shows.
        const int32_t bodyRows =
            int32_t(std::count_if(rows.begin(), rows.end(), [](const TablePieceRow& r) { return r.IsBodyRow() != 0; }));
        for (const TablePieceRow& r : rows) {
            if (!r.IsBodyRow()) continue;
            const PMReal height = tables::SpreadRowHeight(space, bodyRows, r.GetHeight());
            // Ends the whole table, not just this piece. Rows already set keep their new heights,
            // and the status is still success.
            if (tables::SpreadRowHeightTooLarge(height)) {
                CAlert::InformationAlert(PMString("There is a table row high value out of range"));
                return 0;
            }
            if (SetRowHeight(table, r.GetRowIndex(), &height) != kSuccess) return 1;
        }
    }
    return 0;
}

int32_t ShrinkRowsToMinimum(const UIDRef& table) {
    InterfacePtr<ITableModel> model{table.ExistsInDB() ? Instantiate<ITableModel>(table) : nullptr};
    InterfacePtr<ITableCommands> commands{table.ExistsInDB() ? Instantiate<ITableCommands>(table) : nullptr};
    if (!model || !commands) return 1;
    const int32_t rows = model->GetTotalRows().count, grow = 1;
    const ClassID autoGrow = kRowAutoGrowAttrBoss;
    // Auto-grow has to be on before the resize: the rows are then set to 3.0 and grow back as far
    // as their text needs. Without it they would stay at the small fixed height and their text
    // would be overset.
    if (const ErrorCode e = ApplyRowIntAttribute(table, 0, rows, &grow, &autoGrow, 1); e != kSuccess) return e;
    const PMReal smallest = 3.0;
    // Hands on the host's error code instead of 1; StepOf treats everything but 0 as failure.
    return commands->ResizeRows({0, rows}, &smallest);
}

int32_t SetMaxRowHeight(const UIDRef& table, const PMReal* height) {
    InterfacePtr<ITableModel> model{table.ExistsInDB() ? Instantiate<ITableModel>(table) : nullptr};
    if (!model) return 1;
    const ClassID maximum = kRowMaxHeightAttrBoss;
    // Writes the maximum as an attribute on all rows, header and footer included, and does not
    // resize them itself.
    return ApplyRowValueAttribute(table, 0, model->GetTotalRows().count, height, &maximum, 1);
}

int32_t FitColumnWidthsOfTargets(IPanelControlData* panel) {
    const UIDList targets = ScopeTables(panel, kWidthScope);
    const PMReal typed = GetWidgetTextValue(panel, kBrindlemaxTableWidthValueWidgetID);
    // The typed width wins over the column, and the frame is the fallback when neither is ticked.
    // These numbers are the `target` of FitColumnWidths.
    const int32_t target = GetWidgetBool(panel, kBrindlemaxTableWidthToValueWidgetID)    ? 2
                           : GetWidgetBool(panel, kBrindlemaxTableWidthToColumnWidgetID) ? 1
                                                                                         : 0;
    // Cast to tables::WidthSharing later, so the numbers must stay in step with that enum.
    const int32_t sharing = GetWidgetBool(panel, kBrindlemaxTableWidthAddDifferenceWidgetID)  ? 2
                            : GetWidgetBool(panel, kBrindlemaxTableWidthProportionalWidgetID) ? 1
                                                                                              : 0;
    // The last table first.
    UIDList reversed(targets.GetDataBase());
    for (int32_t n = targets.Length(); n > 0; --n) reversed.Append(targets.At(n - 1));
    return ForEachTable(reversed, false,
                        [&](const UIDRef& table) { return StepOf(FitColumnWidths(table, target, sharing, typed)); });
}

int32_t ShrinkRowsOfTargets(IPanelControlData* panel) {
    // No tables in scope is a failure here, while the other runs over targets in this file take it
    // as success.
    return ForEachTable(ScopeTables(panel, kHeightScope), true,
                        [](const UIDRef& table) { return StepOf(ShrinkRowsToMinimum(table)); });
}

int32_t FitRowHeights(IPanelControlData* panel) {
    // Shrinking wins when both choices are ticked; with neither, nothing is done and the result is
    // success.
    if (GetWidgetBool(panel, kBrindlemaxTableHeightShrinkWidgetID)) return ShrinkRowsOfTargets(panel);
    if (!GetWidgetBool(panel, kBrindlemaxTableHeightSpreadWidgetID)) return 0;
    const PMReal largest = GetWidgetTextValue(panel, kBrindlemaxTableHeightLimitWidgetID);
    return ForEachTable(ScopeTables(panel, kHeightScope), false,
                        [&](const UIDRef& table) { return StepOf(SpreadFrameSpaceOverRows(table, largest)); });
}

int32_t SetMaxRowHeightOfTargets(IPanelControlData* panel) {
    const PMReal height = GetWidgetTextValue(panel, kBrindlemaxTableMaxRowHeightValueWidgetID);
    // Just under 3, so that a typed 3 that comes out of the conversion to a real slightly too
    // small still passes. Smaller values change nothing and give 0.
    if (height < 2.99999999) return 0;
    return ForEachTable(ScopeTables(panel, kWidthScope), false,
                        [&](const UIDRef& table) { return StepOf(SetMaxRowHeight(table, &height)); });
}
