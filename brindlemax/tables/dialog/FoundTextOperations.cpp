// Rows, columns, cells and tables chosen by the text their cells hold.
#include <algorithm>

#include "brindlemax/common/WidgetHelpers.h"
#include "brindlemax/common/document/DocumentHelpers.h"
#include "brindlemax/common/find/FindChangeHelpers.h"
#include "brindlemax/tables/dialog/RowOperations.h"
#include "brindlemax/tables/dialog/TableCellHelpers.h"
#include "brindlemax/tables/dialog/TableDialogWidgets.h"
#include "brindlemax/tables/dialog/TableOperations.h"
#include "brindlemax/tables/dialog/TableTargets.h"
#include "host/core/InterfacePtr.h"
#include "host/document/IDataBase.h"

namespace {

// Only a ticked filter box has its style list read; the other entries keep the default UID. The
// paragraph and character styles are wrapped with the front document's database for the find
// helpers, while the cell and table styles stay plain UIDs, which are compared directly.
CellSearch ReadSearch(IPanelControlData* panel, const FindGroupWidgets& group) {
    UID styles[4] = {};
    for (int i = 0; i < 4; ++i)
        if (GetWidgetBool(panel, group.filterBox[i])) styles[i] = GetChosenStyleUID(panel, group.filterList[i]);
    IDataBase* db = GetFrontDocumentDataBase();
    return {GetWidgetText(panel, group.grep).GetWideString(), UIDRef(db, styles[0]), UIDRef(db, styles[1]), styles[2],
            styles[3]};
}

// The table and the text it is searched in; false when either is missing.
struct SearchedTable {
    InterfacePtr<ITableModel> model;
    InterfacePtr<ITableTextContainer> cells;
    InterfacePtr<ITextModel> text;
};
// Fills all three interfaces and succeeds only when each is there, so callers may use them
// unchecked afterwards. The text model comes from the text container and stays null without one.
bool Open(const UIDRef& table, SearchedTable& t) {
    t.model = InterfacePtr<ITableModel>{Instantiate<ITableModel>(table)};
    t.cells = InterfacePtr<ITableTextContainer>{Instantiate<ITableTextContainer>(table)};
    t.text = InterfacePtr<ITextModel>(t.cells ? t.cells->QueryTextModel() : nullptr);
    return t.model && t.cells && t.text;
}
// A search without a table style lets every table through. The collectors treat a table of another
// style as a success with nothing found, not as a failure.
bool OfOtherTableStyle(const ITableModel* model, const CellSearch& search) {
    return search.tableStyle != kInvalidUID && GetTableStyleUID(model) != search.tableStyle;
}

// Tests the cell anchored at the address: 1 when the search fails, else 0
// with `matched` set.
int32_t TestCell(const SearchedTable& t, const GridAddress& at, const CellSearch& search, bool& matched) {
    // Cleared first, because the early returns below mean "no match" and not an error.
    matched = false;
    const GridArea area = t.model->GetCellArea(at);
    int32_t start = -1;
    const int32_t length = t.cells->GetCellTextRange(area, &start);
    // The empty cell and the wrong cell style are ruled out before the text search, which is then
    // confined to this cell's own characters.
    if (length == 0) return 0;
    if (search.cellStyle != kInvalidUID && GetCellStyleUID(t.model.get(), area.TopLeft()) != search.cellStyle) return 0;
    RangeData found;
    if (GrepFindFirstInRange(found, search.pattern, t.text.get(), RangeData(start, start + length), search.paraStyle,
                             search.charStyle, 0, 1, 1, 1, 1, 0, 0, 1) != 0)
        return 1;
    // A pattern that can match nothing may succeed with an empty range; that does not count as a
    // match.
    matched = found.end - found.start > 0;
    return 0;
}

// Adds the index to the ranges: it lengthens the last one when it follows it.
void Record(std::vector<tables::Span>& ranges, int32_t index) {
    // Indexes must come in ascending order and once each. For 2, 3, 5 the first gives {2, 1}, the
    // second finds 2 + 1 == 3 and makes it {2, 2}, and 5 starts {5, 1}. A repeated index would
    // open a second range over the same row or column.
    if (!ranges.empty() && ranges.back().start + ranges.back().count == index)
        ++ranges.back().count;
    else
        ranges.push_back({index, 1});
}

// The anchor cells row by row with the table's cell iterator; after a match
// the walk goes on at the first cell of the row that `next` answers (past
// the last row: the walk ends).
template <typename OnMatch>
int32_t WalkRows(const SearchedTable& t, const CellSearch& search, OnMatch next) {
    for (CellIterator at = t.model->begin(); at != t.model->end();) {
        bool matched = false;
        if (TestCell(t, *at, search, matched) != 0) return 1;
        // `next` must answer a row below the matched one, otherwise the walk would meet the same
        // match again. The remaining cells of the matched row are skipped, since one match settles
        // the row.
        if (matched)
            at = t.model->GetCellIteratorAt({next(t.model->GetCellArea(*at)), 0});
        else
            ++at;
    }
    return 0;
}

using MatchingRanges = int32_t (*)(std::vector<tables::Span>&, const UIDRef&, const CellSearch&);

}  // namespace

// Unlike the row and column collectors, this runs one search over the whole text of the table and
// maps each match back to its cell. The cells are appended in the order of their first accepted
// match.
int32_t CollectMatchingCells(std::vector<GridAddress>& found, const UIDRef& table, const CellSearch& search) {
    SearchedTable t;
    if (!Open(table, t)) return 1;
    if (OfOtherTableStyle(t.model.get(), search)) return 0;
    K2Vector<RangeData> matches;
    if (GrepFindAllInRange(matches, search.pattern, t.text.get(), GetTableTextRange(table), search.paraStyle,
                           search.charStyle, 0, 1, 1, 1, 1, 0, 0, 1) != 0)
        return 1;
    // A cell is taken once, however many matches it holds.
    const int32_t columns = t.model->GetTotalCols().count;
    // One flag per grid position, stored row after row: with 4 columns, row 2 and column 1 use
    // index 2 * 4 + 1 = 9.
    std::vector<bool> taken(size_t(t.model->GetTotalRows().count) * size_t(columns), false);
    for (const RangeData& m : matches) {
        if (m.end <= m.start) continue;  // an empty match finds nothing
        // The start of the match alone decides which cell it belongs to.
        const GridAddress at = GetCellAddressAtTextIndex(t.text.get(), m.start);
        // A default address stands for a position outside the cells and must be dropped before it
        // is used as an index into `taken`.
        if (at == GridAddress()) continue;
        if (search.cellStyle != kInvalidUID && GetCellStyleUID(t.model.get(), at) != search.cellStyle) continue;
        if (taken[size_t(at.row) * size_t(columns) + size_t(at.col)]) continue;
        taken[size_t(at.row) * size_t(columns) + size_t(at.col)] = true;
        found.push_back(at);
    }
    return 0;
}

int32_t CollectMatchingRows(std::vector<tables::Span>& rows, const UIDRef& table, const CellSearch& search) {
    SearchedTable t;
    if (!Open(table, t)) return 1;
    if (OfOtherTableStyle(t.model.get(), search)) return 0;
    // A row is recorded by the top row of the matching cell, so a cell spanning rows 2 to 4 adds
    // row 2 only. Going on at the next row keeps the indexes ascending and unique, as Record
    // needs.
    return WalkRows(t, search, [&](const GridArea& cell) {
        Record(rows, cell.topRow);
        return cell.topRow + 1;
    });
}

int32_t TableHasMatchingCell(bool16& found, const UIDRef& table, const CellSearch& search) {
    found = 0;
    SearchedTable t;
    if (!Open(table, t)) return 1;
    if (OfOtherTableStyle(t.model.get(), search)) return 0;
    // One match is enough, so the answer is the row count, which lies past the last row and ends
    // the walk.
    return WalkRows(t, search, [&](const GridArea&) {
        found = 1;
        return t.model->GetTotalRows().count;
    });
}

// The cell iterator runs along rows, so columns are walked by hand here, from top to bottom and
// left to right. That order, with the break at the first match, gives Record each column at most
// once and ascending.
int32_t CollectMatchingColumns(std::vector<tables::Span>& columns, const UIDRef& table, const CellSearch& search) {
    SearchedTable t;
    if (!Open(table, t)) return 1;
    if (OfOtherTableStyle(t.model.get(), search)) return 0;
    const int32_t rows = t.model->GetTotalRows().count, cols = t.model->GetTotalCols().count;
    for (int32_t c = 0; c < cols; ++c) {
        for (int32_t r = 0; r < rows; ++r) {
            // Positions covered by a merged cell are passed over, so a cell spanning several
            // columns counts only for the column of its anchor.
            if (!t.model->IsAnchor({r, c})) continue;
            bool matched = false;
            if (TestCell(t, {r, c}, search, matched) != 0) return 1;
            if (matched) {
                Record(columns, c);
                break;
            }
        }
    }
    return 0;
}

int32_t ApplyCellStyleToMatchingCells(IPanelControlData* panel) {
    const CellSearch search = ReadSearch(panel, kCellFindGroup);
    const UIDRef style(GetFrontDocumentDataBase(), GetChosenStyleUID(panel, kBrindlemaxTableCellStyleWidgetID));
    return ForEachTable(ScopeTables(panel, kCellFindGroup.scope), true, [&](const UIDRef& table) {
        // The matches of a table are complete before the first style is applied, so a search that
        // filters by cell style is not disturbed by its own changes.
        std::vector<GridAddress> cells;
        if (CollectMatchingCells(cells, table, search) != 0) return TableStep::kFail;
        for (const GridAddress& at : cells)
            if (ApplyCellStyleAtAddress(table, style, at, 0) != 0) return TableStep::kFail;
        return TableStep::kNext;
    });
}

namespace {

// Shared course of the row and column tools: the search is read from the panel once, then each
// table gets a fresh list of ranges that is passed to `act` in a single call. The list is also
// passed on when it is empty, so `act` has to cope with no ranges.
int32_t ForMatchingRanges(IPanelControlData* panel, const FindGroupWidgets& group, MatchingRanges collect,
                          const std::function<TableStep(const UIDRef&, const std::vector<tables::Span>&)>& act) {
    const CellSearch search = ReadSearch(panel, group);
    return ForEachTable(ScopeTables(panel, group.scope), true, [&](const UIDRef& table) {
        std::vector<tables::Span> ranges;
        if (collect(ranges, table, search) != 0) return TableStep::kFail;
        return act(table, ranges);
    });
}

}  // namespace

// All matching rows are known before any is deleted, so the indexes in the ranges refer to the
// table as it was searched.
int32_t DeleteMatchingRows(IPanelControlData* panel) {
    return ForMatchingRanges(panel, kRowFindGroup, CollectMatchingRows, DeleteRowRanges);
}

int32_t ConvertMatchingRows(IPanelControlData* panel) {
    // Read once before the tables are visited, so every table is converted in the same way.
    const RowConversion how =
        ReadRowConversion(panel,
                          {kBrindlemaxTableRowFindHeaderWidgetID, kBrindlemaxTableRowFindBodyWidgetID,
                           kBrindlemaxTableRowFindFooterWidgetID},
                          kBrindlemaxTableRowFindApplyStyleBoxWidgetID, kBrindlemaxTableRowFindApplyStyleWidgetID);
    return ForMatchingRanges(panel, kRowFindGroup, CollectMatchingRows,
                             [&](const UIDRef& table, const std::vector<tables::Span>& ranges) {
                                 return ConvertRowRanges(table, ranges, how);
                             });
}

int32_t DeleteMatchingColumns(IPanelControlData* panel) {
    return ForMatchingRanges(panel, kColFindGroup, CollectMatchingColumns, DeleteColumnRanges);
}

int32_t StyleMatchingColumns(IPanelControlData* panel) {
    const UIDRef style(GetFrontDocumentDataBase(), GetChosenStyleUID(panel, kBrindlemaxTableColFindApplyStyleWidgetID));
    return ForMatchingRanges(panel, kColFindGroup, CollectMatchingColumns,
                             [&](const UIDRef& table, const std::vector<tables::Span>& ranges) {
                                 // The collector yields ascending ranges and the styling gets them
                                 // from the right: {0, 2}, {4, 1} is passed as {4, 1}, {0, 2}.
                                 std::vector<tables::Span> lastFirst(ranges.rbegin(), ranges.rend());
                                 return StyleColumnRanges(table, lastFirst, style);
                             });
}

int32_t StyleMatchingTables(IPanelControlData* panel) {
    const CellSearch search = ReadSearch(panel, kTableFindGroup);
    const UIDRef style(GetFrontDocumentDataBase(),
                       GetChosenStyleUID(panel, kBrindlemaxTableTableFindApplyStyleWidgetID));
    return ForEachTable(ScopeTables(panel, kTableFindGroup.scope), true, [&](const UIDRef& table) {
        bool16 found = 0;
        if (TableHasMatchingCell(found, table, search) != 0) return TableStep::kFail;
        // A table without a match keeps its style and still counts as a success.
        if (found && ApplyTableStyle(table, style, 0) != 0) return TableStep::kFail;
        return TableStep::kNext;
    });
}
