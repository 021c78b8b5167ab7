// Tables as objects anchored in text: where a table stands, what the text
// module asks of it (copy, paste, removal, layout), making and merging
// tables, and the table utilities.
#include <optional>
#include <set>
#include <tuple>

#include "host/core/CPMUnknown.h"
#include "host/core/HostIDs.h"
#include "host/core/ISession.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/ObjectModel.h"
#include "host/document/DocumentIDs.h"
#include "host/document/detail/WorkspaceReferences.h"
#include "host/tables/ITableAnchor.h"
#include "host/tables/ITableList.h"
#include "host/tables/ITableModel.h"
#include "host/tables/ITableStyles.h"
#include "host/tables/ITableUtils.h"
#include "host/tables/detail/TableAttrs.h"
#include "host/tables/detail/TableGrid.h"
#include "host/tables/detail/Tables.h"
#include "host/text/detail/AnchoredObjects.h"
#include "host/text/detail/CopyText.h"

namespace {

// Ties each table to one anchor character in a story's text and keeps the parts of a table in
// step: the table object with its grid, the cell threads it owns in the text model, and the
// story's table list. Copy, paste, removal and layout come in through the hooks registered in
// gTableHooks, while InsertTable and MergeCells are called directly. The n-th cell of the grid
// uses the n-th thread counted from FirstCellThread, so code that adds or drops cells must do the
// same to the threads, in the same order. Limits and test answers live on the session, not on the
// table.
bool IsTable(const UIDRef& object) {
    return object.GetDataBase() && object.ExistsInDB() &&
           object.GetDataBase()->GetClass(object.GetUID()) == kTableModelBoss;
}

// Goes from the table to its story reference and from there to the text model. The result is null
// when either step finds nothing, so callers test it.
InterfacePtr<ITextModel> StoryModel(const IPMUnknown* table) {
    InterfacePtr<ITableModel> model(table, IID_ITABLEMODEL);
    return InterfacePtr<ITextModel>(model ? TextStories::QueryTextModel(model->GetStoryRef()) : nullptr);
}

// The position is looked up in the text at each call instead of being stored, so edits in front of
// the table cannot leave it stale. Callers take a negative result as not anchored.
int32_t AnchorOf(const IPMUnknown* table) {
    InterfacePtr<ITextModel> text = StoryModel(table);
    return text ? text->GetAnchorIndex(GetUIDRef(table).GetUID()) : -1;
}

class TableAnchor : public CPMUnknown<ITableAnchor> {
public:
    using InterfaceType = ITableAnchor;
    using CPMUnknown::CPMUnknown;
    UIDRef GetStoryRef() const override {
        InterfacePtr<ITableModel> model(this, IID_ITABLEMODEL);
        return model ? model->GetStoryRef() : kInvalidUIDRef;
    }
    // forget() hands the reference to the caller, who has to release it.
    ITextModel* QueryTextModel() const override { return StoryModel(this).forget(); }
    // Either pointer may be null. An anchor at 12 gives start 12 and length 1; a table that is not
    // anchored gives -1 for both and returns false.
    bool16 GetAnchorRange(int32_t* start, int32_t* length) const override {
        const int32_t at = AnchorOf(this);
        if (start) *start = at;
        if (length) *length = at < 0 ? -1 : 1;
        return at >= 0;
    }
};

class TableTextRange : public CPMUnknown<ITableTextRange> {
public:
    using InterfaceType = ITableTextRange;
    using CPMUnknown::CPMUnknown;
    // The end is exclusive: an anchor at 12 reads as 12 to 13.
    RangeData GetRange() const override {
        const int32_t at = AnchorOf(this);
        return at < 0 ? RangeData(-1, -1) : RangeData(at, at + 1);
    }
};

// The answers a test set for the cell test, by table and cell.
class ITableCellTests : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITABLECELLTESTS;
    // The database is part of the key because a UID identifies an object only within its own
    // database. An entry means the cell holds more than text.
    std::set<std::tuple<const IDataBase*, UID, GridID>> notOnlyText;
};
class TableCellTests : public CPMUnknown<ITableCellTests> {
public:
    using InterfaceType = ITableCellTests;
    using CPMUnknown::CPMUnknown;
};

class ITableLimits : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITABLELIMITS;
    // One value for the whole session, shared by its documents; InsertTable reads it through
    // GetLimits at each call.
    TableLimits limits;
};
class TableLimitsSetting : public CPMUnknown<ITableLimits> {
public:
    using InterfaceType = ITableLimits;
    using CPMUnknown::CPMUnknown;
};

class TableUtils : public CPMUnknown<ITableUtils> {
public:
    using InterfaceType = ITableUtils;
    using CPMUnknown::CPMUnknown;
    bool16 CellHoldsOnlyText(const ITableModel* table, GridID cell) const override {
        InterfacePtr<ITableCellTests> tests(GetExecutionContextSession(), IID_ITABLECELLTESTS);
        const UIDRef ref = table ? GetUIDRef(table) : kInvalidUIDRef;
        // A missing set and a missing entry both answer true, so only cells named by a test answer
        // false.
        return !tests || !tests->notOnlyText.count({ref.GetDataBase(), ref.GetUID(), cell});
    }
};

HOST_IMPLEMENTATION(TableAnchor, kTableAnchorImpl);
HOST_IMPLEMENTATION(TableTextRange, kTableTextRangeImpl);
HOST_IMPLEMENTATION(TableCellTests, kTableCellTestsImpl);
HOST_IMPLEMENTATION(TableUtils, kTableUtilsImpl);
HOST_IMPLEMENTATION(TableLimitsSetting, kTableLimitsImpl);
HostClassAddIn gCellTests(kSessionBoss, nullptr, {{IID_ITABLECELLTESTS, kTableCellTestsImpl}});
HostClassAddIn gTableLimits(kSessionBoss, nullptr, {{IID_ITABLELIMITS, kTableLimitsImpl}});
HostClassAddIn gTableUtils(kUtilsBoss, nullptr, {{IID_ITABLEUTILS, kTableUtilsImpl}});

// A table copied with the text that anchors it: its grid and each cell's
// whole thread (end mark and attributes included) with the page items
// anchored there.
struct TableCopy final : AnchoredObjectCopy {
    // The style UIDs in the styling belong to this database. PasteTable compares it with the
    // target to decide whether they can be used as they are.
    IDataBase* source = nullptr;
    TableGrid grid;
    // Runs parallel to grid.cells: scrap n is the thread of cell n.
    std::vector<TextScrap> cells;
    TableStyling styling;
};

// A new table's styling: the default table style of its document.
void SetDefaultTableStyle(const UIDRef& table) {
    InterfacePtr<IStyleGroupManager> styles(
        TableStyles::QueryGroupManager(table.GetDataBase(), IID_ITABLESTYLEGROUPMANAGER));
    InterfacePtr<ITableStyleData> styling{Instantiate<ITableStyleData>(table)};
    if (styles && styling) styling->SetTableStyle(styles->GetDefaultStyleUID());
}

std::shared_ptr<const AnchoredObjectCopy> CopyTable(const UIDRef& story, UID object) {
    const UIDRef table(story.GetDataBase(), object);
    if (!IsTable(table)) return nullptr;
    InterfacePtr<ITableModel> model{Instantiate<ITableModel>(table)};
    InterfacePtr<ITextModel> text{TextStories::QueryTextModel(story)};
    const TableGrid* grid = GetTableGrid(model.get());
    const int32_t first = FirstCellThread(table);
    if (!grid || !text || first < 0) return nullptr;
    auto copy = std::make_shared<TableCopy>();
    copy->source = story.GetDataBase();
    copy->grid = *grid;
    copy->styling = GetTableStyling(table);
    for (size_t n = 0; n < grid->cells.size(); ++n) {
        int32_t start = 0, span = 0;
        // One thread that cannot be found gives up the whole copy, since PasteTable pairs scraps
        // and cells by index.
        if (!text->GetThreadRange(first + int32_t(n), &start, &span)) return nullptr;
        // The thread is copied in two steps, its text and then its last character, the end mark.
        // With start 40 and span 6, Copy takes 40 to 45 (exclusive) and CopyTextWithRuns adds the
        // one character at 45.
        TextScrap cell = text->Copy(RangeData(start, start + span - 1));
        AppendTextWithRuns(cell, CopyTextWithRuns(text.get(), start + span - 1, 1));
        copy->cells.push_back(std::move(cell));
    }
    return copy;
}

// Rebuilds the table from the copy as a new object with its own UID, then gives it its grid,
// styling, threads, anchor and list entry in that order. A copy of another kind, or a story
// without text model or table list, is turned away before an object is made.
UID PasteTable(const UIDRef& story, const AnchoredObjectCopy& from, int32_t index) {
    auto* copy = dynamic_cast<const TableCopy*>(&from);
    IDataBase* db = story.GetDataBase();
    InterfacePtr<ITextModel> text{TextStories::QueryTextModel(story)};
    InterfacePtr<ITableList> list{Instantiate<ITableList>(story)};
    if (!copy || !db || !text || !list) return kInvalidUID;
    // A table stands in the main text only: pasted into a cell or a note, it is its anchor alone.
    if (text->GetThreadIndex(index) != 0) return kInvalidUID;
    const UIDRef table(db, db->NewUID(kTableModelBoss));
    InterfacePtr<ITableModel> model{Instantiate<ITableModel>(table)};
    if (!model) return kInvalidUID;
    TableGrid grid = copy->grid;
    // The copied grid still names the story it came from, so it is pointed at the target before it
    // is stored.
    grid.story = story.GetUID();
    SetTableGrid(model.get(), std::move(grid));
    // Into another document, the styles come along with what the cells'
    // text and objects name, each brought once.
    std::optional<WorkspaceReferences> references;
    TableStyling styling = copy->styling;
    // Within one database the style UIDs stay valid and are kept; across databases the table style
    // and each cell's style are replaced by what Bring returns.
    if (copy->source != db) {
        references.emplace(copy->source, db);
        styling.tableStyle = references->Bring(styling.tableStyle);
        for (auto& [id, cell] : styling.cells) cell.style = references->Bring(cell.style);
    }
    SetTableStyling(table, styling);
    // A style the target has no tree for: its default, as a new table's.
    if (references && styling.tableStyle == kInvalidUID) SetDefaultTableStyle(table);
    for (size_t n = 0; n < copy->cells.size(); ++n) {
        // Threads are appended in the order of the grid's cells, which keeps cell n on owned
        // thread n, as the lookup below expects.
        text->DoAppendThread(copy->cells[n], table.GetUID());
        int32_t start = 0;
        if (!copy->cells[n].objects.empty() && text->FindOwnedThread(table.GetUID(), int32_t(n), &start, nullptr) >= 0)
            AnchoredObjects::PasteCopies(text.get(), story, start, copy->cells[n]);
    }
    // Anchored first, so that the list takes it in at its place in the text.
    text->DoSetAnchoredObject(index, table.GetUID());
    list->AddModel(table.GetUID());
    return table.GetUID();
}

// Takes away the cell threads, the list entry and the object itself. The anchor character is not
// deleted here. The list entry and the object go even when no cell threads are found.
void RemoveTable(const UIDRef& story, UID object) {
    const UIDRef table(story.GetDataBase(), object);
    if (!IsTable(table)) return;
    InterfacePtr<ITableModel> model{Instantiate<ITableModel>(table)};
    InterfacePtr<ITextModel> text{TextStories::QueryTextModel(story)};
    const int32_t first = FirstCellThread(table);
    // Thread 0 is the main text, so a first thread of 0 must not be removed as a cell. The count
    // comes from the model, so this has to run while the table still exists.
    if (text && model && first > 0) text->DoRemoveThreads(first, model->GetCellCount());
    if (InterfacePtr<ITableList> list{Instantiate<ITableList>(story)}) list->RemoveModel(object);
    // Lets go of the table's interface before its object is deleted.
    model.reset();
    story.GetDataBase()->DeleteUID(object);
}

// Flattens the grid and the cells' text ranges into plain values for the text layout. It yields
// nothing if one cell has no thread, so a partial grid is not handed out.
std::optional<AnchoredGrid> TableLayout(const UIDRef& story, UID object) {
    const UIDRef table(story.GetDataBase(), object);
    if (!IsTable(table)) return std::nullopt;
    InterfacePtr<ITableModel> model{Instantiate<ITableModel>(table)};
    InterfacePtr<ITextModel> text{TextStories::QueryTextModel(story)};
    const TableGrid* grid = GetTableGrid(model.get());
    const int32_t first = FirstCellThread(table);
    if (!grid || !text || first < 0) return std::nullopt;
    AnchoredGrid out;
    out.rows = grid->rows;
    out.cols = grid->cols;
    for (size_t n = 0; n < grid->cells.size(); ++n) {
        const GridArea& a = grid->cells[n].area;
        // Bottom and right are exclusive: a single cell in row 1, column 2 is 1, 2, 2, 3. The two
        // zeros are the text start and span, filled in by the next call.
        AnchoredGrid::Cell cell{a.topRow, a.leftCol, a.bottomRow, a.rightCol, 0, 0};
        if (!text->GetThreadRange(first + int32_t(n), &cell.start, &cell.span)) return std::nullopt;
        out.cells.push_back(cell);
    }
    for (const TableRowSize& r : grid->rowSizes) out.rowSizes.push_back({r.height, r.grow != 0, r.maximum});
    out.colWidths = grid->colWidths;
    out.headerRows = grid->headerRows;
    out.footerRows = grid->footerRows;
    out.repeatHeader = grid->repeatHeader != 0;
    out.repeatFooter = grid->repeatFooter != 0;
    out.border = grid->border;
    return out;
}

AnchoredObjectHookRecord gTableHooks(AnchoredObjectHooks{CopyTable, PasteTable, RemoveTable, TableLayout});

}  // namespace

// All arguments are checked before an object is made, so a refused call leaves document and text
// alone.
UIDRef Tables::InsertTable(const UIDRef& story, int32_t index, int32_t rows, int32_t cols, int32_t headerRows,
                           int32_t footerRows) {
    IDataBase* db = story.GetDataBase();
    if (!db || !story.ExistsInDB() || !GetLimits().Allow(rows, cols)) return kInvalidUIDRef;
    // At least one body row must remain: of 3 rows, 1 header and 1 footer row pass, while 1 header
    // and 2 footer rows are refused.
    if (headerRows < 0 || footerRows < 0 || headerRows + footerRows >= rows) return kInvalidUIDRef;
    InterfacePtr<ITextModel> model{TextStories::QueryTextModel(story)};
    InterfacePtr<ITableList> list{Instantiate<ITableList>(story)};
    // The index must lie before the end of the main thread: with a span of 10 the highest is 9,
    // which puts the anchor ahead of the last character. A place between the two halves of a
    // surrogate pair is refused, as the anchor would break the character apart.
    if (!model || !list || index < 0 || index >= model->GetPrimaryStoryThreadSpan() ||
        SplitsSurrogatePair(model.get(), index))
        return kInvalidUIDRef;
    UIDRef table(db, db->NewUID(kTableModelBoss));
    InterfacePtr<ITableModel> grid{Instantiate<ITableModel>(table)};
    if (!grid) {
        // Gives the new object back, so that a failure leaves no empty table in the database.
        db->DeleteUID(table.GetUID());
        return kInvalidUIDRef;
    }
    grid->Init(story.GetUID(), rows, cols, headerRows, footerRows);
    SetDefaultTableStyle(table);
    // The character has to be in the text before the table can be attached to its index.
    model->DoInsert(index, TextScrap{WideString(std::u16string(1, kTextChar_ObjectReplacement)), {}, {}});
    model->DoSetAnchoredObject(index, table.GetUID());
    TextScrap cell{WideString(std::u16string(1, kEndOfCellChar)), {}, {}};
    // Each cell begins as a thread holding only its end mark, so a table of 2 rows and 3 columns
    // gets 6 threads.
    for (int32_t n = 0; n < rows * cols; ++n) model->DoAppendThread(cell, table.GetUID());
    list->AddModel(table.GetUID());
    return table;
}

// The cell at the area's top-left grows to the whole area and keeps its text; the other cells go
// together with their threads, and their text is not joined to it. Every refusal comes before the
// first change.
bool Tables::MergeCells(const UIDRef& table, const GridArea& area) {
    InterfacePtr<ITableModel> model{Instantiate<ITableModel>(table)};
    const TableGrid* grid = GetTableGrid(model.get());
    InterfacePtr<ITextModel> text(model ? TextStories::QueryTextModel(model->GetStoryRef()) : nullptr);
    const int32_t first = FirstCellThread(table);
    if (!grid || !text || first < 0 || area.IsEmpty() || area.topRow < 0 || area.leftCol < 0 ||
        area.bottomRow > grid->rows || area.rightCol > grid->cols)
        return false;
    TableGrid merged = *grid;
    std::vector<int32_t> going;  // cell indexes, ascending
    int32_t kept = -1;
    for (size_t n = 0; n < grid->cells.size(); ++n) {
        const GridArea& a = grid->cells[n].area;
        // Areas are half-open, so touching is not meeting: a cell over rows 0 to 2 does not meet
        // an area that starts at row 2.
        const bool meets = a.topRow < area.bottomRow && area.topRow < a.bottomRow && a.leftCol < area.rightCol &&
                           area.leftCol < a.rightCol;
        if (!meets) continue;
        const bool inside = a.topRow >= area.topRow && a.bottomRow <= area.bottomRow && a.leftCol >= area.leftCol &&
                            a.rightCol <= area.rightCol;
        // The area may not cut through a merged cell: one over rows 0 to 2 meets an area over rows
        // 1 to 3 but is not inside it, so the merge is refused.
        if (!inside) return false;
        if (a.TopLeft() == area.TopLeft())
            kept = int32_t(n);
        else
            going.push_back(int32_t(n));
    }
    // An area that covers just one existing cell leaves nothing to merge and returns false.
    if (kept < 0 || going.empty()) return false;
    merged.cells[size_t(kept)].area = area;
    // Goes from the highest index down so that the remaining indexes stay right for cells and
    // threads alike. With 1 and 4 going, removing 1 first would move cell 4 to index 3.
    for (auto n = going.rbegin(); n != going.rend(); ++n) {
        merged.cells.erase(merged.cells.begin() + *n);
        text->DoRemoveThreads(first + *n, 1);
    }
    SetTableGrid(model.get(), std::move(merged));
    return true;
}

TableLimits Tables::GetLimits() {
    InterfacePtr<ITableLimits> setting(GetExecutionContextSession(), IID_ITABLELIMITS);
    // Without a setting on the session the default limits apply.
    return setting ? setting->limits : TableLimits();
}

bool Tables::SetLimits(const TableLimits& limits) {
    InterfacePtr<ITableLimits> setting{GetExecutionContextSession(), IID_ITABLELIMITS};
    // Limits that are not valid are refused and the earlier ones stay in force.
    if (!setting || !limits.Valid()) return false;
    setting->limits = limits;
    return true;
}

void Tables::SetCellHoldsOnlyText(const UIDRef& table, GridID cell, bool16 onlyText) {
    InterfacePtr<ITableCellTests> tests(GetExecutionContextSession(), IID_ITABLECELLTESTS);
    if (!tests) return;
    // Only the exceptions are stored, so setting true erases the entry and brings back the default
    // answer.
    if (onlyText)
        tests->notOnlyText.erase({table.GetDataBase(), table.GetUID(), cell});
    else
        tests->notOnlyText.insert({table.GetDataBase(), table.GetUID(), cell});
}
