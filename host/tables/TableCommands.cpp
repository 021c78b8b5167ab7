// The table commands (0xB63B): deleting rows and deleting columns, each one
// host command that keeps the cells, merged cells and their text threads in
// step, and changing the kind of rows.
#include <algorithm>
#include <climits>

#include "host/commands/CmdUtils.h"
#include "host/commands/Command.h"
#include "host/core/CPMUnknown.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/ObjectModel.h"
#include "host/tables/ITableCommands.h"
#include "host/tables/ITableModel.h"
#include "host/tables/detail/TableGrid.h"
#include "host/tables/detail/Tables.h"

namespace {

// What a row or column deletion works on: the table and [start, start + count).
class ITableRowsCmdData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITABLEROWSCMDDATA;
    // Nothing is checked here. Each command tests the values against the grid it finds when it
    // runs, so a caller learns of a bad range only from the command's result.
    virtual void Set(const UIDRef& table, int32_t start, int32_t count) = 0;
    virtual UIDRef GetTable() const = 0;
    virtual int32_t GetStart() const = 0;
    virtual int32_t GetCount() const = 0;
    // A new height or width for the resize commands.
    virtual void SetValue(double value) = 0;
    virtual double GetValue() const = 0;
};

// Sits on the same boss as the command that reads it: TableCommands::Run fills it before the
// command is processed, and Do takes the values back from there.
class TableRowsCmdData : public CPMUnknown<ITableRowsCmdData> {
public:
    using InterfaceType = ITableRowsCmdData;
    using CPMUnknown::CPMUnknown;
    void Set(const UIDRef& table, int32_t start, int32_t count) override {
        fTable = table;
        fStart = start;
        fCount = count;
    }
    UIDRef GetTable() const override { return fTable; }
    int32_t GetStart() const override { return fStart; }
    int32_t GetCount() const override { return fCount; }
    void SetValue(double value) override { fValue = value; }
    double GetValue() const override { return fValue; }

private:
    UIDRef fTable;
    // The zero count makes the range commands fail their c < 1 test when nobody has called Set.
    int32_t fStart = 0, fCount = 0;
    double fValue = 0;
};

// Where an edge of a cell lands when [s, s + c) goes: edges after the range
// move up by c, edges inside it come to s.
int32_t EdgeAfter(int32_t edge, int32_t s, int32_t c) { return edge <= s ? edge : edge >= s + c ? edge - c : s; }
// How many rows of [a, b) lie in [s, s + c). With a header of [0, 3) and rows [2, 5) going, min(3,
// 5) - max(0, 2) gives 1. Ranges that don't meet give a negative difference, which becomes 0.
int32_t Overlap(int32_t a, int32_t b, int32_t s, int32_t c) { return std::max(0, std::min(b, s + c) - std::max(a, s)); }

// One algorithm for both directions: fRows picks which pair of edges, which size list and which
// count it works on. Headers and footers matter only for rows.
class DeleteTableRangeCmd : public Command {
public:
    DeleteTableRangeCmd(IPMUnknown* boss, bool rows)
        : Command(boss, rows ? "Delete Rows" : "Delete Columns"), fRows(rows) {}

protected:
    // Works on a copy of the grid and makes every test on that copy before it touches the text, so
    // a refused deletion leaves both the grid and the threads as they were.
    ErrorCode Do() override {
        InterfacePtr<ITableRowsCmdData> data{QueryData<ITableRowsCmdData>()};
        if (!data) return kFailure;
        const UIDRef table = data->GetTable();
        InterfacePtr<ITableModel> model{Instantiate<ITableModel>(table)};
        const TableGrid* grid = GetTableGrid(model.get());
        InterfacePtr<ITextModel> text(model ? TextStories::QueryTextModel(model->GetStoryRef()) : nullptr);
        // The thread of the table's first cell. The cell at index n has its text in thread first +
        // n, and the removal below rests on that.
        const int32_t first = FirstCellThread(table);
        if (!grid || !text || first < 0) return kFailure;
        const int32_t s = data->GetStart(), c = data->GetCount(), total = fRows ? grid->rows : grid->cols;
        // Written as s > total - c because s + c could overflow. With 4 rows, start 1 and count 3
        // pass, while start 0 and count 4 are refused: a deletion must leave at least one row or
        // column.
        if (s < 0 || c < 1 || s > total - c || c >= total) return kFailure;

        TableGrid after = *grid;
        // The cells are added again in their old order, so that the cells that stay still match
        // the order of the threads that stay.
        after.cells.clear();
        std::vector<int32_t> going;  // cell indexes, ascending
        for (size_t n = 0; n < grid->cells.size(); ++n) {
            GridArea a = grid->cells[n].area;
            // References into the copied area, so the same lines below move either the row edges
            // or the column edges.
            int32_t& low = fRows ? a.topRow : a.leftCol;
            int32_t& high = fRows ? a.bottomRow : a.rightCol;
            // With rows 2 and 3 going (s = 2, c = 2), a cell over rows [1, 3) becomes [1, 2), one
            // over [3, 6) becomes [2, 4), and one over [2, 4) becomes [2, 2).
            low = EdgeAfter(low, s, c);
            high = EdgeAfter(high, s, c);
            // A cell is empty now only if it lay wholly inside the range, and then its thread goes
            // too. A merged cell that reaches outside the range keeps its number and its whole
            // text, even when its anchor row or column is deleted.
            if (a.IsEmpty())
                going.push_back(int32_t(n));
            else
                after.cells.push_back({a, grid->cells[n].id});
        }
        if (fRows) {
            after.rowSizes.erase(after.rowSizes.begin() + s, after.rowSizes.begin() + s + c);
            after.rows -= c;
            // Measured on the old grid, since after.rows is already smaller. With 6 rows, 1 of
            // them a footer, deleting [4, 6) overlaps the footer range [5, 6) by 1, so no footer
            // row is left.
            after.headerRows -= Overlap(0, grid->headerRows, s, c);
            after.footerRows -= Overlap(grid->rows - grid->footerRows, grid->rows, s, c);
            // A table keeps at least one body row.
            if (after.headerRows + after.footerRows >= after.rows) return kFailure;
        } else {
            after.colWidths.erase(after.colWidths.begin() + s, after.colWidths.begin() + s + c);
            after.cols -= c;
        }
        // The last test before the text changes. A failure after threads had been removed would
        // leave cells and threads out of step.
        if (!after.Valid()) return kFailure;
        // Threads of neighbouring cells go together, the last first so the rest keep their numbers.
        for (size_t i = going.size(); i > 0;) {
            // Here i is one past the end of a run in going, and j walks back to its start for as
            // long as the cell indexes are consecutive.
            size_t j = i - 1;
            while (j > 0 && going[j - 1] + 1 == going[j]) --j;
            // For going = {2, 3, 7} this removes one thread at first + 7, then two at first + 2.
            // In the other order the first removal would shift cell 7's thread down by two.
            text->DoRemoveThreads(first + going[j], int32_t(i - j));
            i = j;
        }
        // From here on grid shows the new table, because it points at the model's own grid and not
        // at a copy. Old counts must be read before this call.
        SetTableGrid(model.get(), std::move(after));
        return kSuccess;
    }

private:
    bool fRows;
};

// This class and the next only fix the direction, which lets each command be registered with a
// constructor that takes just the boss.
class DeleteTableRowsCmd : public DeleteTableRangeCmd {
public:
    explicit DeleteTableRowsCmd(IPMUnknown* boss) : DeleteTableRangeCmd(boss, true) {}
};
class DeleteTableColumnsCmd : public DeleteTableRangeCmd {
public:
    explicit DeleteTableColumnsCmd(IPMUnknown* boss) : DeleteTableRangeCmd(boss, false) {}
};

// Where the header ends and the footer starts after a kind change of
// [s, s + c); false when the range is not one of the kind may take.
enum class RowKind { kHeader, kFooter, kBody };
// Works out the two boundaries without changing the grid. The results count only when it returns
// true: a refusal further down may already have written to them. The examples below take 10 rows
// with 2 header rows and 1 footer row.
bool NewKinds(RowKind kind, const TableGrid& g, int32_t s, int32_t c, int32_t& headerEnd, int32_t& footerStart) {
    if (s < 0 || c < 1 || s > g.rows - c) return false;
    const int32_t e = s + c;
    headerEnd = g.headerRows;
    footerStart = g.rows - g.footerRows;
    switch (kind) {
    case RowKind::kHeader:
        // The range must touch or overlap the header, or body rows would be left above header
        // rows. Start 2 with count 2 moves the end to 4, but start 3 is refused because row 2
        // would stay body.
        if (s > headerEnd) return false;
        headerEnd = std::max(headerEnd, e);
        break;
    case RowKind::kFooter:
        // The mirror case: the range must reach the footer, which starts at 9. Rows [7, 9) are
        // taken and the footer then starts at 7, while [6, 8) is refused.
        if (e < footerStart) return false;
        footerStart = std::min(footerStart, s);
        break;
    case RowKind::kBody:
        // Header rows below the range turn into body rows as well, since a header has no gaps:
        // making only row 0 body empties the whole header. In the same way, footer rows above the
        // range follow it.
        headerEnd = std::min(headerEnd, s);
        footerStart = std::max(footerStart, e);
        break;
    }
    // At least one body row must stay between the two. This also refuses a header range that runs
    // into the footer, and a footer range that runs into the header.
    return headerEnd < footerStart;
}

// Whether a merged cell reaches across the boundary above the row.
bool CutsCell(const TableGrid& g, int32_t row) {
    // Both comparisons are strict, so a cell that only touches the boundary is not cut. A cell
    // over rows [1, 3) is cut at 2, but not at 1 or 3.
    return std::any_of(g.cells.begin(), g.cells.end(),
                       [row](const TableCell& cell) { return cell.area.topRow < row && row < cell.area.bottomRow; });
}

// Changes only the header and footer counts. Cells, their numbers and their threads stay where
// they are.
class MakeRowsCmd : public Command {
public:
    MakeRowsCmd(IPMUnknown* boss, RowKind kind)
        : Command(boss, kind == RowKind::kHeader   ? "Convert to Header Rows"
                        : kind == RowKind::kFooter ? "Convert to Footer Rows"
                                                   : "Convert to Body Rows"),
          fKind(kind) {}

protected:
    ErrorCode Do() override {
        InterfacePtr<ITableRowsCmdData> data{QueryData<ITableRowsCmdData>()};
        InterfacePtr<ITableModel> model{data ? Instantiate<ITableModel>(data->GetTable()) : nullptr};
        const TableGrid* grid = GetTableGrid(model.get());
        int32_t headerEnd = 0, footerStart = 0;
        // A grid here means there was a model, and the model is made only when data is set, so
        // data can be read without a test of its own.
        if (!grid || !NewKinds(fKind, *grid, data->GetStart(), data->GetCount(), headerEnd, footerStart))
            return kFailure;
        // Rows that are already of the wanted kind count as success, and the table is not marked
        // as changed.
        if (headerEnd == grid->headerRows && footerStart == grid->rows - grid->footerRows) return kSuccess;
        // A merged cell must lie wholly in the header, the body or the footer, so neither boundary
        // may run through one.
        if (CutsCell(*grid, headerEnd) || CutsCell(*grid, footerStart)) return kFailure;
        TableGrid after = *grid;
        after.headerRows = headerEnd;
        after.footerRows = grid->rows - footerStart;
        SetTableGrid(model.get(), std::move(after));
        return kSuccess;
    }

private:
    RowKind fKind;
};

class MakeHeaderRowsCmd : public MakeRowsCmd {
public:
    explicit MakeHeaderRowsCmd(IPMUnknown* boss) : MakeRowsCmd(boss, RowKind::kHeader) {}
};
class MakeFooterRowsCmd : public MakeRowsCmd {
public:
    explicit MakeFooterRowsCmd(IPMUnknown* boss) : MakeRowsCmd(boss, RowKind::kFooter) {}
};
class MakeBodyRowsCmd : public MakeRowsCmd {
public:
    explicit MakeBodyRowsCmd(IPMUnknown* boss) : MakeRowsCmd(boss, RowKind::kBody) {}
};

// Splits the merged cell at an address (its data: start the row, count the
// column): the anchor keeps its number and text, each other address becomes
// a new empty cell whose thread follows the anchor's.
class SplitCellCmd : public Command {
public:
    explicit SplitCellCmd(IPMUnknown* boss) : Command(boss, "Split Cell") {}

protected:
    // Builds the new grid on a copy and checks it first, then adds the threads, then stores the
    // grid. A refusal thus leaves the table and its text untouched.
    ErrorCode Do() override {
        InterfacePtr<ITableRowsCmdData> data{QueryData<ITableRowsCmdData>()};
        const UIDRef table = data ? data->GetTable() : kInvalidUIDRef;
        InterfacePtr<ITableModel> model{table.ExistsInDB() ? Instantiate<ITableModel>(table) : nullptr};
        const TableGrid* grid = GetTableGrid(model.get());
        InterfacePtr<ITextModel> text(model ? TextStories::QueryTextModel(model->GetStoryRef()) : nullptr);
        const int32_t first = FirstCellThread(table);
        if (!grid || !text || first < 0) return kFailure;
        const GridAddress at{data->GetStart(), data->GetCount()};
        const GridArea area = model->GetCellArea(at);
        // An address outside the table gives an empty area, and a cell of one row and one column
        // has nothing to split.
        if (area.IsEmpty() || (area.bottomRow - area.topRow == 1 && area.rightCol - area.leftCol == 1)) return kFailure;
        // Goes from the address to the number of the cell that covers it and then to its place in
        // the cell order, so any address inside the merged cell will do, not just its anchor.
        const int32_t n = model->GetCellIndex(model->GetGridID(at));
        // Cell numbers are never reused: past the largest there are no more cells to make.
        const int64_t newCells = int64_t(area.bottomRow - area.topRow) * (area.rightCol - area.leftCol) - 1;
        // The subtraction keeps the test itself from overflowing. A merged cell of 2 by 3 makes 5
        // new cells, so nextID may be at most INT32_MAX - 5.
        if (grid->nextID > INT32_MAX - newCells) return kFailure;
        TableGrid after = *grid;
        after.cells[size_t(n)].area = GridArea(area.topRow, area.leftCol, area.topRow + 1, area.leftCol + 1);
        std::vector<TableCell> made;
        // Goes row by row. For a 2 by 2 cell at (0, 0) with nextID 9, (0, 1) gets 9, (1, 0) gets
        // 10 and (1, 1) gets 11, which leaves nextID at 12.
        for (int32_t r = area.topRow; r < area.bottomRow; ++r)
            for (int32_t c = area.leftCol; c < area.rightCol; ++c)
                if (r != area.topRow || c != area.leftCol)
                    made.push_back({GridArea(r, c, r + 1, c + 1), after.nextID++});
        // The new cells stand directly after the anchor, at n + 1 onwards, the same places their
        // threads take below. Cells that came later move up by as many.
        after.cells.insert(after.cells.begin() + n + 1, made.begin(), made.end());
        if (!after.Valid()) return kFailure;
        // An empty cell still has a thread of one character, its end mark.
        const TextScrap empty{WideString(std::u16string(1, Tables::kEndOfCellChar)), {}, {}};
        // In rising order each new thread lands right behind the one before it, and the table's
        // UID makes the table its owner, by which the threads are found again.
        for (size_t k = 0; k < made.size(); ++k)
            text->DoInsertThread(first + n + 1 + int32_t(k), empty, table.GetUID());
        SetTableGrid(model.get(), std::move(after));
        return kSuccess;
    }
};

// Sets the height of rows or the width of columns.
class ResizeCmd : public Command {
public:
    ResizeCmd(IPMUnknown* boss, bool rows) : Command(boss, rows ? "Resize Rows" : "Resize Columns"), fRows(rows) {}

protected:
    // Each row or column of the range gets the full value, not a share of it. Cells and text are
    // not touched.
    ErrorCode Do() override {
        InterfacePtr<ITableRowsCmdData> data{QueryData<ITableRowsCmdData>()};
        InterfacePtr<ITableModel> model{
            data && data->GetTable().ExistsInDB() ? Instantiate<ITableModel>(data->GetTable()) : nullptr};
        const TableGrid* grid = GetTableGrid(model.get());
        if (!grid) return kFailure;
        const int32_t s = data->GetStart(), c = data->GetCount(), total = fRows ? grid->rows : grid->cols;
        const double v = data->GetValue();
        const double low = fRows ? Tables::kSmallestRowHeight : Tables::kSmallestColumnWidth;
        const double high = fRows ? Tables::kLargestRowHeight : Tables::kLargestColumnWidth;
        // The comparison is negated so that a value that is not a number fails too. The 1e-8 lets
        // through a size that rounding has put just past a limit.
        if (s < 0 || c < 1 || s > total - c || !(v >= low - 1e-8 && v <= high + 1e-8)) return kFailure;
        // Edits the sizes in place instead of storing a new grid, which saves copying all cells
        // for a change that moves none of them.
        EditTableSizes(model.get(), [&](TableGrid& g) {
            for (int32_t i = s; i < s + c; ++i) {
                if (fRows)
                    g.rowSizes[size_t(i)].height = v;
                else
                    g.colWidths[size_t(i)] = v;
            }
        });
        return kSuccess;
    }

private:
    bool fRows;
};
class ResizeRowsCmd : public ResizeCmd {
public:
    explicit ResizeRowsCmd(IPMUnknown* boss) : ResizeCmd(boss, true) {}
};
class ResizeColsCmd : public ResizeCmd {
public:
    explicit ResizeColsCmd(IPMUnknown* boss) : ResizeCmd(boss, false) {}
};

// Sits on the table itself. Every method picks a command class and leaves the rest to Run, so a
// change to the table goes through command processing and is never made here directly.
class TableCommands : public CPMUnknown<ITableCommands> {
public:
    using InterfaceType = ITableCommands;
    using CPMUnknown::CPMUnknown;
    ErrorCode DeleteRows(const RowRange& rows) override { return Run(kDeleteTableRowsCmdBoss, rows.start, rows.count); }
    ErrorCode DeleteColumns(const ColRange& columns) override {
        return Run(kDeleteTableColumnsCmdBoss, columns.start, columns.count);
    }
    ErrorCode MakeHeaderRows(const RowRange& rows) override {
        return Run(kMakeHeaderRowsCmdBoss, rows.start, rows.count);
    }
    ErrorCode MakeFooterRows(const RowRange& rows) override {
        return Run(kMakeFooterRowsCmdBoss, rows.start, rows.count);
    }
    ErrorCode MakeBodyRows(const RowRange& rows) override { return Run(kMakeBodyRowsCmdBoss, rows.start, rows.count); }
    ErrorCode SplitCell(const GridAddress& at) override { return Run(kSplitCellCmdBoss, at.row, at.col); }
    // The size comes by pointer, and a null one is refused before any command is made.
    ErrorCode ResizeRows(const RowRange& rows, const PMReal* height) override {
        return height ? Run(kResizeRowsCmdBoss, rows.start, rows.count, *height) : kFailure;
    }
    ErrorCode ResizeCols(const ColRange& cols, const PMReal* width) override {
        return width ? Run(kResizeColsCmdBoss, cols.start, cols.count, *width) : kFailure;
    }

private:
    // Makes the command, fills its data and processes it. What comes back is the result of the
    // processing, or kFailure when the command or its data can't be had.
    ErrorCode Run(ClassID cls, int32_t start, int32_t count, double value = 0) const {
        InterfacePtr<ICommand> cmd{CmdUtils::CreateCommand(cls)};
        InterfacePtr<ITableRowsCmdData> data(cmd.get(), IID_ITABLEROWSCMDDATA);
        if (!cmd || !data) return kFailure;
        // The table is the object these methods are called on. The data must be complete before
        // ProcessCommand, since Do reads it from the boss.
        data->Set(GetUIDRef(this), start, count);
        data->SetValue(value);
        return CmdUtils::ProcessCommand(cmd);
    }
};

HOST_IMPLEMENTATION(TableRowsCmdData, kTableRowsCmdDataImpl);
HOST_IMPLEMENTATION(DeleteTableRowsCmd, kDeleteTableRowsCmdImpl);
HOST_IMPLEMENTATION(DeleteTableColumnsCmd, kDeleteTableColumnsCmdImpl);
HOST_IMPLEMENTATION(MakeHeaderRowsCmd, kMakeHeaderRowsCmdImpl);
HOST_IMPLEMENTATION(MakeFooterRowsCmd, kMakeFooterRowsCmdImpl);
HOST_IMPLEMENTATION(MakeBodyRowsCmd, kMakeBodyRowsCmdImpl);
HOST_IMPLEMENTATION(TableCommands, kTableCommandsImpl);
HOST_IMPLEMENTATION(SplitCellCmd, kSplitCellCmdImpl);
HOST_IMPLEMENTATION(ResizeRowsCmd, kResizeRowsCmdImpl);
HOST_IMPLEMENTATION(ResizeColsCmd, kResizeColsCmdImpl);
// Each command boss pairs its own ICommand with the shared row data. Without the second entry Run
// finds no data and fails.
HostClassAddIn gSplitCell(kSplitCellCmdBoss, "kSplitCellCmdBoss",
                          {{IID_ICOMMAND, kSplitCellCmdImpl}, {IID_ITABLEROWSCMDDATA, kTableRowsCmdDataImpl}});
HostClassAddIn gResizeRows(kResizeRowsCmdBoss, "kResizeRowsCmdBoss",
                           {{IID_ICOMMAND, kResizeRowsCmdImpl}, {IID_ITABLEROWSCMDDATA, kTableRowsCmdDataImpl}});
HostClassAddIn gResizeCols(kResizeColsCmdBoss, "kResizeColsCmdBoss",
                           {{IID_ICOMMAND, kResizeColsCmdImpl}, {IID_ITABLEROWSCMDDATA, kTableRowsCmdDataImpl}});
HostClassAddIn gDeleteRows(kDeleteTableRowsCmdBoss, "kDeleteTableRowsCmdBoss",
                           {{IID_ICOMMAND, kDeleteTableRowsCmdImpl}, {IID_ITABLEROWSCMDDATA, kTableRowsCmdDataImpl}});
HostClassAddIn gDeleteColumns(kDeleteTableColumnsCmdBoss, "kDeleteTableColumnsCmdBoss",
                              {{IID_ICOMMAND, kDeleteTableColumnsCmdImpl},
                               {IID_ITABLEROWSCMDDATA, kTableRowsCmdDataImpl}});

HostClassAddIn gMakeHeader(kMakeHeaderRowsCmdBoss, "kMakeHeaderRowsCmdBoss",
                           {{IID_ICOMMAND, kMakeHeaderRowsCmdImpl}, {IID_ITABLEROWSCMDDATA, kTableRowsCmdDataImpl}});
HostClassAddIn gMakeFooter(kMakeFooterRowsCmdBoss, "kMakeFooterRowsCmdBoss",
                           {{IID_ICOMMAND, kMakeFooterRowsCmdImpl}, {IID_ITABLEROWSCMDDATA, kTableRowsCmdDataImpl}});
HostClassAddIn gMakeBody(kMakeBodyRowsCmdBoss, "kMakeBodyRowsCmdBoss",
                         {{IID_ICOMMAND, kMakeBodyRowsCmdImpl}, {IID_ITABLEROWSCMDDATA, kTableRowsCmdDataImpl}});

}  // namespace
