/*
 * Changes the structure and the contents of whole tables: unmerging cells, isolating tables,
 * deleting empty or repeated rows and columns, and carrying values into empty cells. The scope
 * operations pass a function for one table through ForEachTable, which shows progress and stops at
 * the first failure. Deleting equal lines and carrying work instead on the one table that holds
 * the selection, and do nothing when there is none. Statuses are 0 for success and nonzero for
 * failure.
 */
#include "brindlemax/tables/dialog/StructureOperations.h"

#include "brindlemax/common/WidgetHelpers.h"
#include "brindlemax/common/document/DocumentHelpers.h"
#include "brindlemax/common/tables/TableOperations.h"
#include "brindlemax/tables/dialog/RowOperations.h"
#include "brindlemax/tables/dialog/TableCellHelpers.h"
#include "brindlemax/tables/dialog/TableTargets.h"
#include "host/alerts/RangeProgressBar.h"
#include "host/core/InterfacePtr.h"
#include "host/tables/ICellContent.h"
#include "host/tables/ITableCommands.h"
#include "host/tables/ITableModel.h"
#include "host/tables/ITableTextContainer.h"

namespace {

TableStep StepOf(int32_t status) { return status == 0 ? TableStep::kNext : TableStep::kFail; }

// Takes a plain function pointer, so it suits operations that need nothing but the table. One with
// further arguments, such as the table style, calls ForEachTable with its own lambda.
int32_t OverTargets(IPanelControlData* panel, const ScopeTrio& scope, int32_t (*perTable)(const UIDRef&)) {
    return ForEachTable(ScopeTables(panel, scope), false,
                        [perTable](const UIDRef& table) { return StepOf(perTable(table)); });
}

// One walk of the carries: the lines are columns (down or up) or rows
// (along or back); each empty cell takes the value of the last cell with
// text before it on its line.
int32_t Carry(const UIDRef& table, const GridArea& selection, bool columns, bool reverse) {
    InterfacePtr<ITableModel> model{table.ExistsInDB() ? Instantiate<ITableModel>(table) : nullptr};
    if (!model) return 1;
    // The selection only picks the lines; each line is walked over the whole table. With leftCol 1
    // and rightCol 3, columns 1 and 2 are filled from the first row to the last, also outside the
    // selected rows.
    const int32_t first = columns ? selection.leftCol : selection.topRow;
    const int32_t last = columns ? selection.rightCol - 1 : selection.bottomRow - 1;
    const int32_t length = columns ? model->GetTotalRows().count : model->GetTotalCols().count;
    RangeProgressBar bar(PMString("Table"), 0, std::max(last, 0));
    for (int32_t line = first; line <= last; ++line) {
        bar.SetPosition(line);
        if (bar.WasCancelled()) return 1;
        // Reset for each line, so a value never runs over into the next one, and empty cells
        // before the first filled cell stay empty.
        bool haveSource = false;
        GridArea source;
        for (int32_t k = 0; k < length; ++k) {
            // Backwards the walk starts at the far end: for a length of 5, k 0 is step 4 and k 4
            // is step 0.
            const int32_t step = reverse ? length - 1 - k : k;
            const GridAddress at = columns ? GridAddress{step, line} : GridAddress{line, step};
            // Inside a merged cell the carry ends.
            if (!model->IsAnchor(at)) return 0;
            InterfacePtr<ICellContent> content{model->QueryCellContentBoss(at)};
            // A cell whose content cannot be queried counts as filled: it is not overwritten and
            // becomes the next source.
            if (!content || !content->IsEmpty()) {
                haveSource = true;
                source = GridArea(at.row, at.col, at.row + 1, at.col + 1);
            } else if (haveSource) {
                // The source stays the original cell while a gap is filled. A, empty, empty, B,
                // empty becomes A, A, A, B, B; in reverse it becomes A, B, B, B, empty.
                if (model->SetCellValue(at, kCellValueAll, model->GetCellValue(source)) != kSuccess) return 1;
            }
        }
    }
    return 0;
}

}  // namespace

int32_t IsolateTableOf(const UIDRef& table) {
    InterfacePtr<ITableTextContainer> cells{table.ExistsInDB() ? Instantiate<ITableTextContainer>(table) : nullptr};
    // The story is the one that holds the cell text, reached through the table's own text
    // container.
    InterfacePtr<ITextModel> story(cells ? cells->QueryTextModel() : nullptr);
    InterfacePtr<ITableModel> model{table.ExistsInDB() ? Instantiate<ITableModel>(table) : nullptr};
    if (!story || !model) return 1;
    return IsolateTable(story.get(), model.get());
}

int32_t UnmergeCells(const UIDRef& table) {
    InterfacePtr<ITableCommands> commands{table.ExistsInDB() ? Instantiate<ITableCommands>(table) : nullptr};
    InterfacePtr<ITableModel> model{table.ExistsInDB() ? Instantiate<ITableModel>(table) : nullptr};
    if (!commands || !model) return 1;
    // Row by row from the top left, the anchor of a merged cell is reached before the cells it
    // covers. Those come up later in the same walk, so anything a split leaves merged there is
    // still seen.
    for (int32_t r = 0; r < model->GetTotalRows().count; ++r)
        for (int32_t c = 0; c < model->GetTotalCols().count; ++c) {
            const GridAddress at{r, c};
            if (!model->IsAnchor(at)) continue;
            const GridArea area = model->GetCellArea(at);
            // Merged down or across.
            if (area.bottomRow - area.topRow > 1 || area.rightCol - area.leftCol > 1)
                if (commands->SplitCell(at) != kSuccess) return 1;
        }
    return 0;
}

// Only the text is compared. Covered cells, graphic cells and a table without a story count as
// unequal, so that a row or column is not deleted on a comparison that could not be made.
bool16 CellsEqual(const ITableModel* table, const GridAddress& a, const GridAddress& b) {
    if (!table->IsAnchor(a) || !table->IsAnchor(b)) return 0;
    if (table->GetCellContentType(a) == kGraphicCellContentBoss ||
        table->GetCellContentType(b) == kGraphicCellContentBoss)
        return 0;
    InterfacePtr<ITableTextContainer> cells(table, IID_ITABLETEXTCONTAINER);
    InterfacePtr<ITextModel> story(cells ? cells->QueryTextModel() : nullptr);
    if (!story) return 0;
    return GetCellText(cells.get(), story.get(), table->GetCellArea(a)) ==
           GetCellText(cells.get(), story.get(), table->GetCellArea(b));
}

int32_t DeleteEmptyOfTargets(IPanelControlData* panel) {
    return OverTargets(panel,
                       {kBrindlemaxTableDeleteEmptyScopeDocumentWidgetID, kBrindlemaxTableDeleteEmptyScopeStoryWidgetID,
                        kBrindlemaxTableDeleteEmptyScopeSelectionWidgetID},
                       DeleteEmptyRowsAndColumns);
}

int32_t IsolateTablesOfTargets(IPanelControlData* panel) {
    return OverTargets(panel,
                       {kBrindlemaxTableIsolateScopeDocumentWidgetID, kBrindlemaxTableIsolateScopeStoryWidgetID,
                        kBrindlemaxTableIsolateScopeSelectionWidgetID},
                       IsolateTableOf);
}

int32_t UnmergeCellsOfTargets(IPanelControlData* panel) {
    return OverTargets(panel,
                       {kBrindlemaxTableUnmergeScopeDocumentWidgetID, kBrindlemaxTableUnmergeScopeStoryWidgetID,
                        kBrindlemaxTableUnmergeScopeSelectionWidgetID},
                       UnmergeCells);
}

int32_t ApplyTableStyleToTargets(IPanelControlData* panel) {
    const UIDRef style(GetFrontDocumentDataBase(), GetChosenStyleUID(panel, kBrindlemaxTableStyleListWidgetID));
    return ForEachTable(
        ScopeTables(panel, {kBrindlemaxTableStyleScopeDocumentWidgetID, kBrindlemaxTableStyleScopeStoryWidgetID,
                            kBrindlemaxTableStyleScopeSelectionWidgetID}),
        false, [&](const UIDRef& table) { return StepOf(ApplyTableStyle(table, style, 0)); });
}

int32_t DeleteEqualRowsOrColumns(IPanelControlData* panel) {
    GridArea area;
    UIDRef table = kInvalidUIDRef;
    GetTableSelectionArea(area, &table);
    // The selection serves only to find the table; the comparison below runs over all its rows or
    // columns.
    if (area == GridArea() || !table.ExistsInDB()) return 0;
    InterfacePtr<ITableModel> model{Instantiate<ITableModel>(table)};
    InterfacePtr<ITableCommands> commands{Instantiate<ITableCommands>(table)};
    if (!model || !commands) return 1;
    // Unticked means columns. `count` is then the number of lines to compare and `across` the
    // number of cells in each.
    const bool rows = GetWidgetBool(panel, kBrindlemaxTableEqualRowsWidgetID);
    const int32_t count = rows ? model->GetTotalRows().count : model->GetTotalCols().count;
    const int32_t across = rows ? model->GetTotalCols().count : model->GetTotalRows().count;
    RangeProgressBar bar(PMString("Table"), 0, std::max(count - 1, 0));
    // Upwards, each compared with the one before: a run keeps its first.
    for (int32_t i = count - 1, done = 0; i >= 1; --i, ++done) {
        bar.SetPosition(done);
        if (bar.WasCancelled()) return 1;
        bool equal = true;
        for (int32_t k = 0; k < across && equal; ++k)
            equal = rows ? CellsEqual(model.get(), {i, k}, {i - 1, k}) : CellsEqual(model.get(), {k, i}, {k, i - 1});
        if (!equal) continue;
        // The table's last body row stays, whatever the rows around it hold.
        const int32_t status = rows ? DeleteTableRows(table, {i, 1}) : commands->DeleteColumns({i, 1});
        // Status 2 is how DeleteTableRows refuses that row, and the walk goes on. For columns, 2
        // gets no such reading and fails like any other error.
        if (rows && status == 2) continue;
        if (status != kSuccess) return 1;
    }
    return 0;
}

int32_t CarryCells(IPanelControlData* panel) {
    const bool columns = GetWidgetBool(panel, kBrindlemaxTableCarryColumnsBoxWidgetID);
    const bool rows = GetWidgetBool(panel, kBrindlemaxTableCarryRowsBoxWidgetID);
    const bool reverse = GetWidgetBool(panel, kBrindlemaxTableCarryReverseBoxWidgetID);
    GridArea area;
    UIDRef table = kInvalidUIDRef;
    GetTableSelectionArea(area, &table);
    if (area == GridArea() || !table.ExistsInDB()) return 0;
    // With both boxes ticked the columns go first, so the walk along the rows already finds the
    // cells they filled and can carry those values on. Carrying adds or removes no rows or
    // columns, so the same area serves both.
    if (columns && (reverse ? CarryUpColumns(table, area) : CarryDownColumns(table, area)) != 0) return 1;
    if (rows && (reverse ? CarryBackAlongRows(table, area) : CarryAlongRows(table, area)) != 0) return 1;
    return 0;
}

int32_t CarryDownColumns(const UIDRef& table, const GridArea& selection) {
    return Carry(table, selection, true, false);
}
int32_t CarryUpColumns(const UIDRef& table, const GridArea& selection) { return Carry(table, selection, true, true); }
int32_t CarryAlongRows(const UIDRef& table, const GridArea& selection) { return Carry(table, selection, false, false); }
int32_t CarryBackAlongRows(const UIDRef& table, const GridArea& selection) {
    return Carry(table, selection, false, true);
}
