// A table's grid and cells, its text container and a story's table list.
#include <algorithm>

#include "host/core/CPMUnknown.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/ObjectModel.h"
#include "host/document/CPMPersist.h"
#include "host/document/DocumentIDs.h"
#include "host/document/UIDSequence.h"
#include "host/tables/ITableModel.h"

namespace {

struct Cell {
    GridArea area;
    GridID id = kInvalidGridID;
};

// Marks a stream failed: the data read is not a table.
void Refuse(IPMStream* s) {
    int16_t poison = 0;
    while (s->RemainingValues() > 0) s->XferInt16(poison);
    s->XferInt16(poison);
}

class TableModel : public CPMPersist<ITableModel> {
public:
    using InterfaceType = ITableModel;
    using CPMPersist::CPMPersist;

    UIDRef GetStoryRef() const override { return {PersistDataBase(), fStory}; }
    RowRange GetHeaderRows() const override { return {0, fHeaderRows}; }
    RowRange GetBodyRows() const override { return {fHeaderRows, fRows - fHeaderRows - fFooterRows}; }
    RowRange GetFooterRows() const override { return {fRows - fFooterRows, fFooterRows}; }
    RowRange GetTotalRows() const override { return {0, fRows}; }
    ColRange GetTotalCols() const override { return {0, fCols}; }
    bool16 IsAnchor(const GridAddress& a) const override {
        const Cell* c = At(a);
        return c && c->area.TopLeft() == a;
    }
    GridArea GetCellArea(const GridAddress& a) const override {
        const Cell* c = At(a);
        return c ? c->area : GridArea();
    }
    GridID GetGridID(const GridAddress& a) const override {
        const Cell* c = At(a);
        return c ? c->id : kInvalidGridID;
    }
    GridAddress GetGridAddress(GridID id) const override {
        int32_t n = GetCellIndex(id);
        return n < 0 ? GridAddress() : fCells[size_t(n)].area.TopLeft();
    }
    int32_t GetCellCount() const override { return int32_t(fCells.size()); }
    GridID GetNthCellID(int32_t n) const override {
        return n >= 0 && size_t(n) < fCells.size() ? fCells[size_t(n)].id : kInvalidGridID;
    }
    int32_t GetCellIndex(GridID id) const override {
        auto it = std::find_if(fCells.begin(), fCells.end(), [id](const Cell& c) { return c.id == id; });
        return id == kInvalidGridID || it == fCells.end() ? -1 : int32_t(it - fCells.begin());
    }

    void Init(UID story, int32_t rows, int32_t cols) override {
        PreDirty();
        fStory = story;
        fRows = rows;
        fCols = cols;
        fHeaderRows = fFooterRows = 0;
        fCells.clear();
        for (int32_t r = 0; r < rows; ++r)
            for (int32_t c = 0; c < cols; ++c) fCells.push_back({GridArea(r, c, r + 1, c + 1), r * cols + c});
        fNextID = rows * cols;
    }

    void ReadWrite(IPMStream* s, ImplementationID) override {
        s->XferUID(fStory);
        s->XferInt32(fRows);
        s->XferInt32(fCols);
        s->XferInt32(fHeaderRows);
        s->XferInt32(fFooterRows);
        s->XferInt32(fNextID);
        int32_t n = int32_t(fCells.size());
        XferCount(s, n, 5);
        if (s->IsReading()) fCells.assign(size_t(n), Cell());
        for (Cell& c : fCells) {
            s->XferInt32(c.area.topRow);
            s->XferInt32(c.area.leftCol);
            s->XferInt32(c.area.bottomRow);
            s->XferInt32(c.area.rightCol);
            s->XferInt32(c.id);
        }
        if (s->IsReading() && !s->Failed() && !Valid()) Refuse(s);
    }

private:
    const Cell* At(const GridAddress& a) const {
        if (a.row < 0 || a.row >= fRows || a.col < 0 || a.col >= fCols) return nullptr;
        for (const Cell& c : fCells)
            if (c.area.Contains(a)) return &c;
        return nullptr;
    }
    // The cells tile the grid exactly, with distinct numbers below the next one.
    bool Valid() const {
        if (fRows < 1 || fCols < 1 || int64_t(fRows) * fCols > Tables::kMaxCells) return false;
        if (fHeaderRows < 0 || fFooterRows < 0 || fHeaderRows + fFooterRows > fRows) return false;
        std::vector<int32_t> cover(size_t(fRows * fCols), 0);
        std::vector<GridID> ids;
        for (const Cell& c : fCells) {
            const GridArea& g = c.area;
            if (g.IsEmpty() || g.topRow < 0 || g.leftCol < 0 || g.bottomRow > fRows || g.rightCol > fCols) return false;
            if (c.id < 0 || c.id >= fNextID) return false;
            ids.push_back(c.id);
            for (int32_t r = g.topRow; r < g.bottomRow; ++r)
                for (int32_t col = g.leftCol; col < g.rightCol; ++col)
                    if (cover[size_t(r * fCols + col)]++) return false;
        }
        std::sort(ids.begin(), ids.end());
        return std::adjacent_find(ids.begin(), ids.end()) == ids.end() &&
               std::all_of(cover.begin(), cover.end(), [](int32_t k) { return k == 1; });
    }

    UID fStory = kInvalidUID;
    int32_t fRows = 0, fCols = 0, fHeaderRows = 0, fFooterRows = 0;
    GridID fNextID = 0;
    std::vector<Cell> fCells;  // in the order of their text threads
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
    bool16 GetTextRange(int32_t* start, int32_t* length) const override {
        InterfacePtr<ITableModel> table(this, IID_ITABLEMODEL);
        int32_t first = -1, last = -1, span = 0;
        if (!table || !Thread(0, &first, nullptr) || !Thread(table->GetCellCount() - 1, &last, &span)) {
            if (start) *start = -1;
            if (length) *length = -1;
            return 0;
        }
        if (start) *start = first;
        if (length) *length = last + span - first;
        return 1;
    }
    int32_t GetCellTextStart(GridID id) const override {
        InterfacePtr<ITableModel> table(this, IID_ITABLEMODEL);
        int32_t start = -1;
        return table && Thread(table->GetCellIndex(id), &start, nullptr) ? start : -1;
    }
    int32_t GetCellTextRange(const GridArea& area, int32_t* start) const override {
        InterfacePtr<ITableModel> table(this, IID_ITABLEMODEL);
        int32_t at = -1, span = 0;
        bool found = table && table->IsAnchor(area.TopLeft()) &&
                     Thread(table->GetCellIndex(table->GetGridID(area.TopLeft())), &at, &span);
        if (start) *start = found ? at : -1;
        return found ? span : 0;
    }

private:
    bool Thread(int32_t n, int32_t* start, int32_t* span) const {
        if (n < 0) return false;
        InterfacePtr<ITextModel> model(QueryTextModel());
        return model && model->FindOwnedThread(GetUIDRef(this).GetUID(), n, start, span) >= 0;
    }
};

class TableList : public CPMPersist<ITableList> {
public:
    using InterfaceType = ITableList;
    using CPMPersist::CPMPersist;
    int32_t GetModelCount() const override { return fTables.Count(); }
    UID GetNthModelUID(int32_t n) const override { return fTables.At(n); }
    // A story's tables grow with the document: edits are journaled one by one.
    void AddModel(UID table) override { JournaledInsert(&TableList::fTables, table, -1); }
    void RemoveModel(UID table) override { JournaledRemove(&TableList::fTables, table); }
    void ReadWrite(IPMStream* s, ImplementationID) override { fTables.ReadWrite(s); }

private:
    UIDSequence fTables;
};

HOST_IMPLEMENTATION(TableModel, kTableModelImpl);
HOST_IMPLEMENTATION(TableTextContainer, kTableTextContainerImpl);
HOST_IMPLEMENTATION(TableList, kTableListImpl);
HostClassAddIn gTable(kTableModelBoss, "kTableModelBoss",
                      {{IID_IPMPERSIST, kPMPersistImpl},
                       {IID_ITABLEMODEL, kTableModelImpl},
                       {IID_ITABLETEXTCONTAINER, kTableTextContainerImpl}});
HostClassAddIn gStoryTables(kTextStoryBoss, nullptr, {{IID_ITABLELIST, kTableListImpl}});

}  // namespace

UIDRef Tables::InsertTable(const UIDRef& story, int32_t index, int32_t rows, int32_t cols) {
    IDataBase* db = story.GetDataBase();
    if (!db || !story.ExistsInDB() || rows < 1 || cols < 1 || int64_t(rows) * cols > kMaxCells) return kInvalidUIDRef;
    InterfacePtr<ITextModel> model{TextStories::QueryTextModel(story)};
    InterfacePtr<ITableList> list{Instantiate<ITableList>(story)};
    if (!model || !list || index < 0 || index >= model->GetPrimaryStoryThreadSpan()) return kInvalidUIDRef;
    UIDRef table(db, db->NewUID(kTableModelBoss));
    InterfacePtr<ITableModel> grid{Instantiate<ITableModel>(table)};
    if (!grid) {
        db->DeleteUID(table.GetUID());
        return kInvalidUIDRef;
    }
    grid->Init(story.GetUID(), rows, cols);
    model->DoInsert(index, TextScrap{WideString(std::u16string(1, kTextChar_ObjectReplacement)), {}, {}});
    TextScrap cell{WideString(std::u16string(1, kEndOfCellChar)), {}, {}};
    for (int32_t n = 0; n < rows * cols; ++n) model->DoAppendThread(cell, table.GetUID());
    list->AddModel(table.GetUID());
    return table;
}
