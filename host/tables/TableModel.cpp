// A table's grid and cells, its text container and a story's table list.
#include <algorithm>
#include <functional>
#include <unordered_set>

#include "host/core/CPMUnknown.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/ObjectModel.h"
#include "host/document/CPMPersist.h"
#include "host/document/DocumentIDs.h"
#include "host/document/UIDSequence.h"
#include "host/document/detail/ReadCheck.h"
#include "host/tables/ICellContent.h"
#include "host/tables/ITableList.h"
#include "host/tables/ITableModel.h"
#include "host/tables/ITableTextContainer.h"
#include "host/tables/detail/TableGrid.h"
#include "host/tables/detail/Tables.h"
#include "host/text/ITextModel.h"

// The part of the check that needs only the counts. Reading calls it before any list is sized, and
// Valid starts with it so that rows * cols is within the limits when used.
bool TableGrid::CountsValid() const {
    return Tables::GetLimits().Allow(rows, cols) && headerRows >= 0 && footerRows >= 0 &&
           headerRows + footerRows <= rows && nextID >= 0;
}

// A grid is valid when each address is covered by exactly one cell, each cell number is unique and
// below nextID, and the size lists match the counts.
bool TableGrid::Valid() const {
    if (!CountsValid()) return false;
    std::vector<int32_t> cover(size_t(rows * cols), 0);
    std::vector<GridID> ids;
    for (const TableCell& c : cells) {
        const GridArea& g = c.area;
        // Must come before the loops below, which use the area's edges as indexes into cover.
        if (g.IsEmpty() || g.topRow < 0 || g.leftCol < 0 || g.bottomRow > rows || g.rightCol > cols) return false;
        if (c.id < 0 || c.id >= nextID) return false;
        ids.push_back(c.id);
        // The count is tested before it goes up, so the second cell over the same address fails at
        // once.
        for (int32_t r = g.topRow; r < g.bottomRow; ++r)
            for (int32_t col = g.leftCol; col < g.rightCol; ++col)
                if (cover[size_t(r * cols + col)]++) return false;
    }
    if (rowSizes.size() != size_t(rows) || colWidths.size() != size_t(cols)) return false;
    // Sorting puts equal numbers next to each other, where adjacent_find sees them.
    std::sort(ids.begin(), ids.end());
    // Overlaps were refused above, so a count other than 1 here is a 0, an address with no cell. A
    // 2 by 2 table with one cell over the top row and one at (1, 0) fails because (1, 1) stays 0.
    return std::adjacent_find(ids.begin(), ids.end()) == ids.end() &&
           std::all_of(cover.begin(), cover.end(), [](int32_t k) { return k == 1; });
}

// Entries already there are kept when the lists grow. A new column gets width 0, which means it
// shares the free space.
void TableGrid::FillSizes() {
    rowSizes.resize(size_t(std::max(rows, 0)));
    colWidths.resize(size_t(std::max(cols, 0)), 0);
}

namespace {

// Holds the grid and answers questions about it through a lookup that is made when first needed. A
// method that changes cells or counts must mark that lookup invalid.
class TableModel : public CPMPersist<ITableModel> {
public:
    using InterfaceType = ITableModel;
    using CPMPersist::CPMPersist;

    UIDRef GetStoryRef() const override { return {PersistDataBase(), fGrid.story}; }
    RowRange GetHeaderRows() const override { return {0, fGrid.headerRows}; }
    // Ranges are a start and a count. With 10 rows, 2 of them header and 1 footer, this gives {2,
    // 7} and the footer range is {9, 1}.
    RowRange GetBodyRows() const override {
        return {fGrid.headerRows, fGrid.rows - fGrid.headerRows - fGrid.footerRows};
    }
    RowRange GetFooterRows() const override { return {fGrid.rows - fGrid.footerRows, fGrid.footerRows}; }
    RowRange GetTotalRows() const override { return {0, fGrid.rows}; }
    ColRange GetTotalCols() const override { return {0, fGrid.cols}; }
    // True only for the top left address of a cell. The other addresses of a merged cell are
    // covered by it but are not anchors.
    bool16 IsAnchor(const GridAddress& a) const override {
        const TableCell* c = At(a);
        return c && c->area.TopLeft() == a;
    }
    // Any address of a merged cell gives the whole merged area, and one outside the table gives a
    // default area.
    GridArea GetCellArea(const GridAddress& a) const override {
        const TableCell* c = At(a);
        return c ? c->area : GridArea();
    }
    GridID GetGridID(const GridAddress& a) const override {
        const TableCell* c = At(a);
        return c ? c->id : kInvalidGridID;
    }
    GridAddress GetGridAddress(GridID id) const override {
        int32_t n = GetCellIndex(id);
        return n < 0 ? GridAddress() : fGrid.cells[size_t(n)].area.TopLeft();
    }
    int32_t GetCellCount() const override { return int32_t(fGrid.cells.size()); }
    GridID GetNthCellID(int32_t n) const override {
        return n >= 0 && size_t(n) < fGrid.cells.size() ? fGrid.cells[size_t(n)].id : kInvalidGridID;
    }
    // The -1 sorts before every real index, so the search lands on the first entry with this
    // number if there is one. An unknown number gives -1.
    int32_t GetCellIndex(GridID id) const override {
        const Lookup& l = Indexed();
        auto it = std::lower_bound(l.ofID.begin(), l.ofID.end(), std::pair<GridID, int32_t>(id, -1));
        return it != l.ofID.end() && it->first == id ? it->second : -1;
    }

    ICellContent* QueryCellContentBoss(const GridAddress& a) const override { return QueryCellContent(this, a); }
    CellValue GetCellValue(const GridArea& area) const override { return ReadCellValue(this, area); }
    ErrorCode SetCellValue(const GridAddress& a, int32_t parts, const CellValue& value) override {
        return WriteCellValue(GetUIDRef(this), a, parts, value);
    }
    ClassID GetCellContentType(const GridAddress& a) const override { return CellContentType(this, a); }

    void Init(UID story, int32_t rows, int32_t cols, int32_t headerRows, int32_t footerRows) override {
        TableGrid grid;
        grid.story = story;
        grid.rows = rows;
        grid.cols = cols;
        grid.headerRows = headerRows;
        grid.footerRows = footerRows;
        // Numbers run row by row: in a table of 2 by 3, (1, 0) gets 3 and the next free number is
        // 6. At this point a cell's number equals its index, which later deletions and splits
        // undo.
        for (int32_t r = 0; r < rows; ++r)
            for (int32_t c = 0; c < cols; ++c) grid.cells.push_back({GridArea(r, c, r + 1, c + 1), r * cols + c});
        grid.nextID = rows * cols;
        grid.FillSizes();
        Set(std::move(grid));
    }

    // A table's cells are bounded (Tables::GetLimits): its whole image per change costs what a row or column change
    // touches.
    void Set(TableGrid grid) {
        // Comes before the change, so that the image kept for undo is of the old grid.
        PreDirty();
        fGrid = std::move(grid);
        // The lookup holds indexes into the old cells, which would point at wrong cells or past
        // the end of the new list.
        fLookup.valid = false;
    }
    const TableGrid& Grid() const { return fGrid; }
    // Row and column sizes change in place: the part's image is kept once
    // per undo step, so a size command costs the rows it sets.
    void EditSizes(const std::function<void(TableGrid&)>& edit) {
        // The lookup stays valid here because sizes play no part in it. An edit that changed cells
        // or counts would leave it stale and has to go through Set.
        PreDirty();
        edit(fGrid);
    }

    // The same calls read and write, so their order is the stored format. What needs care only on
    // reading is guarded by IsReading.
    void ReadWrite(IPMStream* s, ImplementationID) override {
        s->XferUID(fGrid.story);
        s->XferInt32(fGrid.rows);
        s->XferInt32(fGrid.cols);
        s->XferInt32(fGrid.headerRows);
        s->XferInt32(fGrid.footerRows);
        s->XferInt32(fGrid.nextID);
        // Every count is checked before anything is sized by it.
        if (s->IsReading() && !fGrid.CountsValid()) {
            // Goes back to a default grid, so that the refused counts don't size the lists further
            // down.
            fGrid = TableGrid();
            RefuseStream(s);
        }
        int32_t n = int32_t(fGrid.cells.size());
        XferCount(s, n, 5);
        // Each cell covers at least one address, so more cells than addresses can't be right. The
        // test comes before the list is made that long.
        if (s->IsReading() && n > fGrid.rows * fGrid.cols) {
            n = 0;
            RefuseStream(s);
        }
        // On reading, default cells are made first and the loop then fills them in place. On
        // writing the list is left alone.
        if (s->IsReading()) fGrid.cells.assign(size_t(n), TableCell());
        for (TableCell& c : fGrid.cells) {
            s->XferInt32(c.area.topRow);
            s->XferInt32(c.area.leftCol);
            s->XferInt32(c.area.bottomRow);
            s->XferInt32(c.area.rightCol);
            s->XferInt32(c.id);
        }
        // Files from before rows and columns had sizes end here.
        if (s->IsReading() && s->RemainingValues() == 0) {
            fGrid.FillSizes();
        } else {
            // No lengths are stored for the sizes: they follow from the row and column counts, and
            // the lists must have those lengths before the loops fill them.
            if (s->IsReading()) fGrid.FillSizes();
            for (TableRowSize& r : fGrid.rowSizes) {
                s->XferReal(r.height);
                s->XferInt32(r.grow);
                s->XferReal(r.maximum);
            }
            for (double& w : fGrid.colWidths) s->XferReal(w);
            s->XferInt16(fGrid.repeatHeader);
            s->XferInt16(fGrid.repeatFooter);
            s->XferReal(fGrid.border);
        }
        // Tests what the counts alone can't show, such as overlapping cells, gaps and repeated
        // numbers. A stream that has already failed is not tested again.
        if (s->IsReading() && !s->Failed() && !fGrid.Valid()) RefuseStream(s);
        fLookup.valid = false;
    }
    // Its story lists it among its tables and anchors it.
    std::string CheckRead(ReadCheck& check) const override {
        // Returns an empty string when all is well, otherwise what is wrong. The table knows its
        // story, and here the story must know the table in return, in its list and in its text.
        InterfacePtr<ITableList> tables{
            fGrid.story != kInvalidUID ? Instantiate<ITableList>({PersistDataBase(), fGrid.story}) : nullptr};
        auto listed = [&] {
            std::vector<UID> out;
            for (int32_t i = 0; i < tables->GetModelCount(); ++i) out.push_back(tables->GetNthModelUID(i));
            return out;
        };
        // The null test must stand first, since listed uses tables when it is called.
        if (!tables || !check.Holds(kTableListImpl.Get(), fGrid.story, PersistUID(), listed))
            return "its story " + std::to_string(fGrid.story) + " does not list it";
        // The text model sits on the same story object as the table list.
        InterfacePtr<ITextModel> model(tables, IID_ITEXTMODEL);
        if (!model || !check.Holds(kTextModelImpl.Get(), fGrid.story, PersistUID(),
                                   [&] { return model->GetAnchoredObjects(0, model->TotalLength()); }))
            return "its story " + std::to_string(fGrid.story) + " does not anchor it";
        return {};
    }

private:
    // Which cell covers each address and where each number stands in the
    // cell order, made again after each change of the grid. Numbers are
    // looked up among the cells: the next number may be far above them.
    struct Lookup {
        bool valid = false;
        // Row by row, so (row, col) stands at row * cols + col. Every address of a merged cell
        // holds the same index.
        std::vector<int32_t> atAddress;                // cell indexes; -1 for none
        std::vector<std::pair<GridID, int32_t>> ofID;  // (number, cell index), by number
    };
    // Made on the first question after a change and then reused, so several changes in a row cost
    // one rebuild at most.
    const Lookup& Indexed() const {
        if (fLookup.valid) return fLookup;
        fLookup.atAddress.assign(size_t(std::max(0, fGrid.rows * fGrid.cols)), -1);
        fLookup.ofID.clear();
        fLookup.ofID.reserve(fGrid.cells.size());
        for (size_t n = 0; n < fGrid.cells.size(); ++n) {
            const TableCell& c = fGrid.cells[n];
            // Clipped to the table because a grid can be stored without having passed Valid, and
            // an area that sticks out must not write outside the list.
            for (int32_t r = std::max(0, c.area.topRow); r < std::min(fGrid.rows, c.area.bottomRow); ++r)
                for (int32_t col = std::max(0, c.area.leftCol); col < std::min(fGrid.cols, c.area.rightCol); ++col)
                    fLookup.atAddress[size_t(r * fGrid.cols + col)] = int32_t(n);
            fLookup.ofID.push_back({c.id, int32_t(n)});
        }
        std::sort(fLookup.ofID.begin(), fLookup.ofID.end());
        fLookup.valid = true;
        return fLookup;
    }
    // The result points into the grid's cells, so it is good only until the grid is next replaced.
    // Null means outside the table or covered by no cell.
    const TableCell* At(const GridAddress& a) const {
        if (a.row < 0 || a.row >= fGrid.rows || a.col < 0 || a.col >= fGrid.cols) return nullptr;
        const int32_t n = Indexed().atAddress[size_t(a.row * fGrid.cols + a.col)];
        return n < 0 ? nullptr : &fGrid.cells[size_t(n)];
    }

    TableGrid fGrid;
    // Mutable because const questions fill it. It can be made again from fGrid, so it is not
    // stored.
    mutable Lookup fLookup;
};

// The cells' threads are the threads the table owns, in its cell order.
class TableTextContainer : public CPMUnknown<ITableTextContainer> {
public:
    using InterfaceType = ITableTextContainer;
    using CPMUnknown::CPMUnknown;

    ITextModel* QueryTextModel() const override {
        InterfacePtr<ITableModel> table(this, IID_ITABLEMODEL);
        return table ? TextStories::QueryTextModel(table->GetStoryRef()) : nullptr;
    }
    // The cells' threads lie one after another, so the range runs from the first cell's start to
    // the last one's end. If the first starts at 100 and the last at 140 with 5 characters, the
    // length is 45. Either pointer may be null.
    bool16 GetTextRange(int32_t* start, int32_t* length) const override {
        InterfacePtr<ITableModel> table(this, IID_ITABLEMODEL);
        int32_t first = -1, last = -1, span = 0;
        // For a table without cells the last index is -1, which Thread refuses. All failures give
        // -1 for both values.
        if (!table || !Thread(0, &first, nullptr) || !Thread(table->GetCellCount() - 1, &last, &span)) {
            if (start) *start = -1;
            if (length) *length = -1;
            return 0;
        }
        if (start) *start = first;
        if (length) *length = last + span - first;
        return 1;
    }
    // An unknown number becomes index -1 and so ends as -1 here, too.
    int32_t GetCellTextStart(GridID id) const override {
        InterfacePtr<ITableModel> table(this, IID_ITABLEMODEL);
        int32_t start = -1;
        return table && Thread(table->GetCellIndex(id), &start, nullptr) ? start : -1;
    }
    // Only the top left of the area is used, and it must be an anchor. Otherwise the length is 0
    // and the start -1.
    int32_t GetCellTextRange(const GridArea& area, int32_t* start) const override {
        InterfacePtr<ITableModel> table(this, IID_ITABLEMODEL);
        int32_t at = -1, span = 0;
        bool found = table && table->IsAnchor(area.TopLeft()) &&
                     Thread(table->GetCellIndex(table->GetGridID(area.TopLeft())), &at, &span);
        if (start) *start = found ? at : -1;
        return found ? span : 0;
    }

private:
    // The cell's index serves directly as the number of the thread among those the table owns.
    // This holds because commands that add or remove cells do the same to the threads, in the same
    // order.
    bool Thread(int32_t n, int32_t* start, int32_t* span) const {
        if (n < 0) return false;
        InterfacePtr<ITextModel> model(QueryTextModel());
        return model && model->FindOwnedThread(GetUIDRef(this).GetUID(), n, start, span) >= 0;
    }
};

// Keeps the UIDs of a story's tables in the order of their anchors in the text. PlaceInText relies
// on that order and also keeps it.
class TableList : public CPMPersist<ITableList> {
public:
    using InterfaceType = ITableList;
    using CPMPersist::CPMPersist;
    int32_t GetModelCount() const override { return fTables.Count(); }
    UID GetNthModelUID(int32_t n) const override { return fTables.At(n); }
    // A story's tables grow with the document: edits are journaled one by one.
    void AddModel(UID table) override { JournaledInsert(&TableList::fTables, table, PlaceInText(table)); }
    void RemoveModel(UID table) override { JournaledRemove(&TableList::fTables, table); }
    void ReadWrite(IPMStream* s, ImplementationID) override { fTables.ReadWrite(s); }
    // Each table is a table of this story, listed once.
    std::string CheckRead(ReadCheck&) const override {
        std::unordered_set<UID> seen;
        for (UID table : fTables.UIDs()) {
            InterfacePtr<ITableModel> model{Instantiate<ITableModel>({PersistDataBase(), table})};
            // A table that exists but names another story is refused as well.
            if (!model || model->GetStoryRef().GetUID() != PersistUID())
                return "its table " + std::to_string(table) + " is not a table of the story";
            if (!seen.insert(table).second) return "it lists its table " + std::to_string(table) + " twice";
        }
        return {};
    }

private:
    // Where the table goes so that the list keeps the order of the anchors:
    // before the first listed table anchored after it (the end when it is
    // anchored nowhere yet).
    int32_t PlaceInText(UID table) const {
        InterfacePtr<ITextModel> model(this, IID_ITEXTMODEL);
        const int32_t at = model ? model->GetAnchorIndex(table) : -1;
        if (at < 0) return -1;
        // Halves the range each time, which works only while the list is sorted by anchor. With
        // tables anchored at 10, 40 and 90, a new one at 50 goes past 40, stops before 90 and gets
        // place 2.
        int32_t low = 0, high = fTables.Count();
        while (low < high) {
            const int32_t mid = low + (high - low) / 2;
            if (model->GetAnchorIndex(fTables.At(mid)) < at)
                low = mid + 1;
            else
                high = mid;
        }
        return low;
    }
    UIDSequence fTables;
};

HOST_IMPLEMENTATION(TableModel, kTableModelImpl);
HOST_IMPLEMENTATION(TableTextContainer, kTableTextContainerImpl);
HOST_IMPLEMENTATION(TableList, kTableListImpl);
HostClassAddIn gTable(kTableModelBoss, "kTableModelBoss",
                      {{IID_IPMPERSIST, kPMPersistImpl},
                       {IID_ITABLEMODEL, kTableModelImpl},
                       {IID_ITABLETEXTCONTAINER, kTableTextContainerImpl},
                       {IID_ITABLEFRAME, kTableFrameImpl},
                       {IID_ITABLECOMMANDS, kTableCommandsImpl},
                       {IID_ITABLEANCHOR, kTableAnchorImpl},
                       {IID_ITABLETEXTRANGE, kTableTextRangeImpl}});
// Adds the table list to the story boss, which is named elsewhere. This puts the list next to the
// text model that PlaceInText asks for.
HostClassAddIn gStoryTables(kTextStoryBoss, nullptr, {{IID_ITABLELIST, kTableListImpl}});

}  // namespace

// Starts at the first anchor at or after the given address, so an address inside a merged cell
// moves on to the next cell.
CellIterator::CellIterator(const ITableModel* table, const GridAddress& at) : fTable(table), fAt(at) { SkipToAnchor(); }

// May step past the last column. SkipToAnchor then carries on at the start of the next row.
CellIterator& CellIterator::operator++() {
    ++fAt.col;
    SkipToAnchor();
    return *this;
}

// Looks for the next anchor row by row, so each merged cell is met once, at its top left. Without
// a table the position stays as it is.
void CellIterator::SkipToAnchor() {
    if (!fTable) return;
    const int32_t rows = fTable->GetTotalRows().count, cols = fTable->GetTotalCols().count;
    if (fAt.row < 0) fAt = {0, 0};
    if (fAt.col < 0) fAt.col = 0;
    // The column goes back to 0 only when the row advances, so the first row is searched from
    // where the iterator stood.
    for (; fAt.row < rows; ++fAt.row, fAt.col = 0)
        for (; fAt.col < cols; ++fAt.col)
            if (fTable->IsAnchor(fAt)) return;
    // The end position is the row after the last one, at column 0.
    fAt = {rows, 0};
}

// Gives the model's own grid, not a copy, and null for a null model or one of another class.
// Callers test this one result instead of testing the model first.
const TableGrid* GetTableGrid(const ITableModel* model) {
    auto* table = dynamic_cast<const TableModel*>(model);
    return table ? &table->Grid() : nullptr;
}

// Replaces the whole grid without checking it, so callers run Valid first where cells have
// changed. With a model of another class nothing happens.
void SetTableGrid(ITableModel* model, TableGrid grid) {
    if (auto* table = dynamic_cast<TableModel*>(model)) table->Set(std::move(grid));
}

// For changes to row and column sizes only, as the lookup of cells is not renewed afterwards.
void EditTableSizes(ITableModel* model, const std::function<void(TableGrid&)>& edit) {
    if (auto* table = dynamic_cast<TableModel*>(model)) table->EditSizes(edit);
}

// The place in the story's text of the first thread this table owns, to which callers add a cell
// index. Negative when there is no model, no text or no such thread.
int32_t FirstCellThread(const UIDRef& table) {
    InterfacePtr<ITableModel> model{Instantiate<ITableModel>(table)};
    InterfacePtr<ITextModel> text(model ? TextStories::QueryTextModel(model->GetStoryRef()) : nullptr);
    return text ? text->FindOwnedThread(table.GetUID(), 0, nullptr, nullptr) : -1;
}
