/*
 * Tests cells for emptiness and deletes, copies and splits tables, partly through the host's table
 * commands and partly by editing the story text that holds a table's anchor. Both splits copy the
 * table after itself first, then cut the tail off the original and the head off the copy, so that
 * each row or column remains in one of the two. Row deletions pass through DeleteTableRows, which
 * guards the body rows; column deletions go straight to the commands. A failure can come after
 * earlier steps have taken effect, so these functions rely on the caller's command sequence to
 * undo them.
 */
#include "brindlemax/common/tables/TableOperations.h"

#include <algorithm>
#include <vector>

#include "brindlemax/common/document/DocumentHelpers.h"
#include "brindlemax/common/tables/BodyRows.h"
#include "host/alerts/CAlert.h"
#include "host/core/CreateObject.h"
#include "host/core/InterfacePtr.h"
#include "host/document/Utils.h"
#include "host/tables/ITableAnchor.h"
#include "host/tables/ITableCommands.h"
#include "host/tables/ITableFrame.h"
#include "host/tables/ITableList.h"
#include "host/tables/ITableModel.h"
#include "host/tables/ITableTextContainer.h"
#include "host/tables/ITableUtils.h"
#include "host/text/ITextFrame.h"
#include "host/text/UnicodeClass.h"

namespace {

// Whether the cell at the address counts as empty (see IsColumnEmpty); an
// address that is not a cell's anchor is no cell of its own.
enum class Cell { kSkip, kEmpty, kFull };
Cell TestCell(const ITableModel* table, const GridAddress& at, bool16 whiteSpace) {
    if (!table->IsAnchor(at)) return Cell::kSkip;
    InterfacePtr<ITableTextContainer> cells(table, IID_ITABLETEXTCONTAINER);
    // A cell whose text cannot be reached counts as full, so that it is not deleted as empty.
    if (!cells) return Cell::kFull;
    int32_t start = -1;
    const int32_t length = cells->GetCellTextRange(table->GetCellArea(at), &start);
    // A length of 1 is the cell's closing character alone; the loop below leaves that character
    // out as well.
    if (length <= 1) return Cell::kEmpty;
    if (!whiteSpace) return Cell::kFull;
    InterfacePtr<ITextModel> text(cells->QueryTextModel());
    if (!text) return Cell::kFull;
    for (int32_t i = start; i < start + length - 1;) {
        int32_t units = 1;
        const uint32_t c = text->GetCodePoint(i, &units).GetValue();
        if (!UnicodeClass::IsWhiteSpace(c) && c != kTextChar_LF && c != kTextChar_CR) return Cell::kFull;
        // A character outside the basic plane takes two UTF-16 units and is stepped over whole.
        // The minimum of 1 keeps the loop moving if no units are reported.
        i += std::max(units, 1);
    }
    Utils<ITableUtils> utils;
    return utils && !utils->CellHoldsOnlyText(table, table->GetGridID(at)) ? Cell::kFull : Cell::kEmpty;
}

InterfacePtr<ITableCommands> Commands(const UIDRef& table) {
    return InterfacePtr<ITableCommands>{Instantiate<ITableCommands>(table)};
}

// The selected cell's table and address, its copy after it, and the
// original's model: the first steps of both splits. 0 when all are there.
int32_t PrepareSplit(GridAddress& cell, UIDRef& table, UIDRef& copy, InterfacePtr<ITableModel>& model, bool byColumn) {
    table = kInvalidUIDRef;
    GetSelectedCellAddress(cell, &table);
    // Only the coordinate that the split uses is tested; -1 there means no cell to split at.
    if (!table.GetDataBase() || table == kInvalidUIDRef || (byColumn ? cell.col : cell.row) == -1) return 1;
    // The copy must be made before anything is deleted, since it has to hold the part the original
    // is about to lose.
    if (int32_t status = DuplicateTableAfter(table, copy); status != 0) return status;
    model.reset(Instantiate<ITableModel>(table));
    return model ? 0 : 1;
}

// Deletes rows of one half of a split; a refusal shows why.
int32_t DeleteSplitRows(const UIDRef& table, const RowRange& rows) {
    const int32_t status = DeleteTableRows(table, rows);
    // "不允许拆分表头、表尾" (no split in the header or footer), code page 936.
    if (status == 2)
        CAlert::InformationAlert(
            PMString("\xb2\xbb\xd4\xca\xd0\xed\xb2\xf0\xb7\xd6\xb1\xed\xcd\xb7\xa1\xa2\xb1\xed\xce\xb2",
                     PMString::Encoding::kCodePage936));
    // A refusal and a host error both become 1, so a row split does not pass on the host's own
    // code, unlike a column split.
    return status == 0 ? 0 : 1;
}

}  // namespace

bool16 IsColumnEmpty(const ITableModel* table, int32_t column, bool16 whiteSpace) {
    if (!table || table->GetTotalRows().count == 0) return true;
    for (int32_t r = 0; r < table->GetTotalRows().count; ++r)
        if (TestCell(table, {r, column}, whiteSpace) == Cell::kFull) return false;
    return true;
}

// A position covered by a merged cell anchored in another row is skipped, so such a cell counts
// only for the row of its anchor.
bool16 IsRowEmpty(const ITableModel* table, int32_t row, bool16 whiteSpace) {
    if (!table || table->GetTotalCols().count == 0) return true;
    for (int32_t c = 0; c < table->GetTotalCols().count; ++c)
        if (TestCell(table, {row, c}, whiteSpace) == Cell::kFull) return false;
    return true;
}

int32_t DeleteTableRows(const UIDRef& table, const RowRange& rows) {
    InterfacePtr<ITableCommands> commands = Commands(table);
    InterfacePtr<ITableModel> model(commands.get(), IID_ITABLEMODEL);
    if (!commands || !model) return 1;
    // Read at each call, because earlier deletions in the same sequence change the body.
    const RowRange body = model->GetBodyRows();
    if (tables::TakesEveryBodyRow({body.start, body.count}, {rows.start, rows.count})) return 2;
    return commands->DeleteRows(rows);
}

int32_t DeleteTable(const UIDRef& table) {
    InterfacePtr<ITableAnchor> anchor{Instantiate<ITableAnchor>(table)};
    InterfacePtr<ITextModel> story(anchor ? anchor->QueryTextModel() : nullptr);
    int32_t start = -1, length = -1;
    if (!story || !anchor->GetAnchorRange(&start, &length)) return 1;
    return story->Delete(start, length);
}

int32_t DeleteEmptyRowsAndColumns(const UIDRef& table) {
    InterfacePtr<ITableModel> model{Instantiate<ITableModel>(table)};
    if (!model) return 1;
    const int32_t rows = model->GetTotalRows().count, cols = model->GetTotalCols().count;
    std::vector<int32_t> empty;
    // The empty rows are listed from the last to the first before any is deleted. For rows 1 and
    // 3, deleting 3 first leaves row 1 with its number.
    for (int32_t r = rows - 1; r >= 0; --r)
        if (IsRowEmpty(model.get(), r, true)) empty.push_back(r);
    // DeleteTableRows would refuse to take the whole body, so an entirely empty table goes by way
    // of its anchor. A table without rows also ends here, as 0 equals 0.
    if (int32_t(empty.size()) == rows) return DeleteTable(table);
    for (int32_t r : empty)
        if (DeleteTableRows(table, {r, 1}) != 0) return 1;
    // Columns are tested once the empty rows are gone, again from the last so that a deletion does
    // not renumber those still to come. At least one row with a full cell was kept, so the column
    // of that cell stays too.
    for (int32_t c = cols - 1; c >= 0; --c) {
        if (!IsColumnEmpty(model.get(), c, true)) continue;
        InterfacePtr<ITableCommands> commands = Commands(table);
        if (!commands || commands->DeleteColumns({c, 1}) != kSuccess) return 1;
    }
    return 0;
}

int32_t DuplicateTableAfter(const UIDRef& table, UIDRef& copy) {
    InterfacePtr<ITableAnchor> anchor{Instantiate<ITableAnchor>(table)};
    InterfacePtr<ITextModel> story(anchor ? anchor->QueryTextModel() : nullptr);
    int32_t start = -1, length = -1;
    if (!story || !anchor->GetAnchorRange(&start, &length)) return 1;
    const int32_t end = start + length;
    // The return goes behind the anchor, so start to end still names the table when it is copied
    // next. For an anchor at 20 of length 1, the return lands at 21 and the copy at 22.
    if (story->Insert(end, WideString(u"\r")) != kSuccess) return 1;
    const TextScrap scrap = story->Copy(RangeData(start, end));
    // A scrap of another length does not hold the anchor's whole range and is not pasted.
    if (scrap.text.Length() != length || story->Paste(end + 1, scrap) != kSuccess) return 1;
    Utils<ITextUtils> utils;
    InterfacePtr<IPMUnknown> object(utils ? utils->QueryAnchoredObject(story.get(), end + 1) : nullptr);
    if (object && GetClass(object.get()) == kTableModelBoss)
        if (InterfacePtr<ITableFrame> frame{object.get(), IID_ITABLEFRAME}) copy = frame->GetModelRef();
    return 0;
}

int32_t SplitTableAtColumn() {
    GridAddress cell;
    UIDRef table, copy;
    InterfacePtr<ITableModel> model;
    if (int32_t status = PrepareSplit(cell, table, copy, model, true); status != 0) return status;
    const int32_t cols = model->GetTotalCols().count;
    if (cell.col == 0) return 1;  // nothing lies before it
    InterfacePtr<ITableCommands> commands = Commands(table);
    if (!commands) return 1;
    // With 5 columns and the cell in column 2, the original loses columns 2 to 4 and the copy
    // loses 0 and 1.
    if (ErrorCode e = commands->DeleteColumns({cell.col, cols - cell.col}); e != kSuccess) return e;
    InterfacePtr<ITableCommands> copyCommands = Commands(copy);
    if (!copyCommands) return 1;
    return copyCommands->DeleteColumns({0, cell.col});
}

int32_t SplitTableAtRow() {
    GridAddress cell;
    UIDRef table, copy;
    InterfacePtr<ITableModel> model;
    if (int32_t status = PrepareSplit(cell, table, copy, model, false); status != 0) return status;
    const int32_t rows = model->GetTotalRows().count;
    // The copy already stands in the story here, so this status, too, needs the caller's rollback.
    if (cell.row == 0) return 1;
    // With 6 rows, 1 of them a header row, and the cell in row 1, this would take rows 1 to 5, the
    // whole body, and is refused. Returning at once keeps the copy from being cut and a second
    // alert from showing.
    if (DeleteSplitRows(table, {cell.row, rows - cell.row}) != 0) return 1;
    return DeleteSplitRows(copy, {0, cell.row});
}

int32_t IsolateTable(ITextModel* story, const ITableModel* table) {
    InterfacePtr<ITableTextRange> range(table, IID_ITABLETEXTRANGE);
    if (!story || !range) return 1;
    const RangeData r = range->GetRange();
    if (r.start < 0) return 1;
    // After the table first, so that its start stays where it is.
    if (story->GetCodePoint(r.end) != kTextChar_CR && story->Insert(r.end, WideString(u"\r")) != kSuccess) return 1;
    // At the story's start there is no character before the table to look at, and the table
    // already begins a paragraph.
    if (r.start > 0 && story->GetCodePoint(r.start - 1) != kTextChar_CR &&
        story->Insert(r.start, WideString(u"\r")) != kSuccess)
        return 1;
    return 0;
}

int32_t IsolateStoryTables(ITextModel* story) {
    InterfacePtr<ITableList> list(story, IID_ITABLELIST);
    if (!list) return 1;
    IDataBase* db = GetDataBase(story);
    // IsolateTable reads each table's range anew, so returns added for one table leave no stale
    // positions for the next. Where two tables touch, the return put between them serves both.
    for (int32_t n = list->GetModelCount() - 1; n >= 0; --n) {
        InterfacePtr<ITableModel> model{Instantiate<ITableModel>({db, list->GetNthModelUID(n)})};
        if (!model || IsolateTable(story, model.get()) != 0) return 1;
    }
    return 0;
}
