// Tables in stories, and the plug-in's helpers that find them.
#include <boost/json.hpp>

#include "brindlemax/common/document/DocumentHelpers.h"
#include "host/document/detail/DataBase.h"
#include "host/selection/ISelection.h"
#include "host/tables/ITableList.h"
#include "host/tables/ITableModel.h"
#include "host/tables/ITableTextContainer.h"
#include "host/tables/detail/Tables.h"
#include "tests/support/TextFixture.h"

namespace {

// The helpers look up an interface afresh from the table's UIDRef at each call, so a test holds
// only the reference. CellStart joins the two: the model turns an address into a grid ID, and the
// text container turns that ID into a text position.
class TablesTest : public TextDocument {
protected:
    InterfacePtr<ITableModel> Grid(const UIDRef& table) {
        return InterfacePtr<ITableModel>{Instantiate<ITableModel>(table)};
    }
    InterfacePtr<ITableTextContainer> Cells(const UIDRef& table) {
        return InterfacePtr<ITableTextContainer>{Instantiate<ITableTextContainer>(table)};
    }
    // The result is an index into the whole story's text, not into the cell. It goes stale once
    // text is inserted ahead of the cell, so callers ask again after an edit.
    int32_t CellStart(const UIDRef& table, GridAddress at) {
        return Cells(table)->GetCellTextStart(Grid(table)->GetGridID(at));
    }
};

TEST_F(TablesTest, ATableIsAnAnchorInTheMainTextAndOneThreadPerCell) {
    UIDRef frame = Frame({0, 0, 200, 100}, u"ab");
    UIDRef table = Tables::InsertTable(Story(frame), 1, 2, 3);
    ASSERT_NE(table, kInvalidUIDRef);
    auto model = Model(frame);
    // The table goes in at 1, between "a" and "b", as one U+FFFC. The six further end marks are
    // the 2 x 3 empty cells, one character each.
    EXPECT_EQ(Text(frame), std::u16string(u"a\uFFFCb\r") + std::u16string(6, u'\r'));
    EXPECT_EQ(model->GetPrimaryStoryThreadSpan(), 4);
    // One thread for the main text and 2 x 3 for the cells.
    EXPECT_EQ(model->GetThreadCount(), 7);

    InterfacePtr<ITableList> list{Instantiate<ITableList>(Story(frame))};
    ASSERT_EQ(list->GetModelCount(), 1);
    EXPECT_EQ(list->GetNthModelUID(0), table.GetUID());

    auto grid = Grid(table);
    EXPECT_EQ(grid->GetStoryRef(), Story(frame));
    EXPECT_EQ(grid->GetTotalRows(), (RowRange{0, 2}));
    EXPECT_EQ(grid->GetTotalCols(), (ColRange{0, 3}));
    EXPECT_EQ(grid->GetBodyRows(), (RowRange{0, 2}));
    // Row 2 and, below, column 3 are the first ones past a 2 x 3 grid.
    EXPECT_FALSE(grid->IsAnchor({2, 0}));
    EXPECT_EQ(grid->GetGridID({0, 3}), kInvalidGridID);

    // Cells' threads follow the main text in row-major order.
    int32_t start = -1, length = -1;
    EXPECT_TRUE(Cells(table)->GetTextRange(&start, &length));
    EXPECT_EQ(start, 4);
    EXPECT_EQ(length, 6);
    for (int32_t r = 0; r < 2; ++r)
        for (int32_t c = 0; c < 3; ++c) {
            GridAddress at{r, c};
            EXPECT_TRUE(grid->IsAnchor(at));
            EXPECT_EQ(grid->GetCellArea(at), GridArea(r, c, r + 1, c + 1));
            EXPECT_EQ(grid->GetGridAddress(grid->GetGridID(at)), at);
            int32_t cellStart = CellStart(table, at);
            // The main text takes 0 to 3 and each empty cell one character, so cell {1, 2} starts
            // at 4 + 3 + 2 = 9.
            EXPECT_EQ(cellStart, 4 + r * 3 + c);
            int32_t threadStart = -1;
            UID owner = kInvalidUID;
            // Thread 0 is the main text, so the cells count from 1; cell {1, 2} is thread 6, the
            // last of the seven.
            EXPECT_EQ(model->GetStoryThread(cellStart, &threadStart, nullptr, &owner), 1 + r * 3 + c);
            EXPECT_EQ(threadStart, cellStart);
            EXPECT_EQ(owner, table.GetUID());
        }
    // Text typed into a cell stays in its thread and moves the later cells.
    ASSERT_EQ(model->Insert(CellStart(table, {0, 1}), WideString(u"xy")), kSuccess);
    int32_t cellStart = -1;
    // The length takes in the cell's own end mark: "xy" and the mark make 3, and the next cell
    // starts right after them.
    EXPECT_EQ(Cells(table)->GetCellTextRange(grid->GetCellArea({0, 1}), &cellStart), 3);
    EXPECT_EQ(model->GetText(cellStart, 3).str(), u"xy\r");
    EXPECT_EQ(CellStart(table, {0, 2}), cellStart + 3);
    // The main text is owned by the story.
    UID owner = kInvalidUID;
    EXPECT_EQ(model->GetStoryThread(0, nullptr, nullptr, &owner), 0);
    EXPECT_EQ(owner, Story(frame).GetUID());
    // The total length is one past the last character, which no thread holds.
    EXPECT_EQ(model->GetStoryThread(model->TotalLength(), nullptr, nullptr, &owner), -1);
}

TEST_F(TablesTest, BadRequestsMakeNothing) {
    UIDRef frame = Frame({0, 0, 200, 100}, u"ab");
    UIDRef story = Story(frame);
    // Compared after every refused request, so that one which fails halfway and leaves something
    // behind is caught too.
    std::string before = Dump();
    struct Case {
        UIDRef story;
        int32_t index, rows, cols;
    };
    // In turn: no story, a UID that does not exist, an object that is not a story, an index below
    // 0, an index past the end mark ("ab" and its mark take 0 to 2), no rows, negative columns,
    // and twice as many cells as the limit.
    for (const Case& c : {Case{kInvalidUIDRef, 0, 1, 1}, Case{{fDB, 9999}, 0, 1, 1}, Case{fLayer, 0, 1, 1},
                          Case{story, -1, 1, 1}, Case{story, 3, 1, 1}, Case{story, 0, 0, 1}, Case{story, 0, 1, -2},
                          Case{story, 0, Tables::GetLimits().maxCells, 2}}) {
        EXPECT_EQ(Tables::InsertTable(c.story, c.index, c.rows, c.cols), kInvalidUIDRef) << c.index << c.rows << c.cols;
        EXPECT_EQ(Dump(), before);
    }
    // Before the final end mark is allowed.
    EXPECT_NE(Tables::InsertTable(story, 2, 1, 1), kInvalidUIDRef);
}

// Rows, columns and cells are bounded by settings of the session.
TEST_F(TablesTest, TheSizeLimitsAreSettings) {
    UIDRef story = Story(Frame({0, 0, 200, 100}, u"ab"));
    Tables::SetLimits({5, 4, 12});
    struct Case {
        int32_t rows, cols;
        bool made;
    };
    // Each refusal breaks a single limit: 6 rows exceed 5, 5 columns exceed 4, and 5 x 3 = 15
    // cells exceed 12 though rows and columns fit. 3 x 4 = 12 is exactly at the limit and is made.
    for (const Case& c : {Case{5, 2, true}, Case{6, 1, false}, Case{2, 5, false}, Case{3, 4, true}, Case{5, 3, false}})
        EXPECT_EQ(Tables::InsertTable(story, 0, c.rows, c.cols).ExistsInDB(), c.made) << c.rows << "x" << c.cols;
    // Default limits come back here, and 100 x 100 then just reaches the 10000 cells.
    Tables::SetLimits({});
    EXPECT_EQ(Tables::GetLimits().maxCells, 10000);
    EXPECT_TRUE(Tables::InsertTable(story, 0, 100, 100).ExistsInDB());
}

// A setting may be as high as one table of the host holds, each limit from 1
// to TableLimits::kMost; past that, or below 1, it is refused and the
// settings stay.
TEST_F(TablesTest, TheSizeLimitsGoNoHigherThanATableTheHostHolds) {
    const int32_t most = TableLimits::kMost;
    const struct {
        TableLimits limits;
        bool taken;
    } cases[] = {
        {{most, most, most}, true}, {{most + 1, 1, 1}, false}, {{1, most + 1, 1}, false},
        {{1, 1, most + 1}, false},  {{0, 1, 1}, false},        {{1, 0, 1}, false},
        {{1, 1, 0}, false},         {{1, 1, 1}, true},         {{INT32_MAX, INT32_MAX, INT32_MAX}, false},
    };
    // The order of the cases matters: each starts from the settings the last accepted one left.
    // The refusals after the first case must leave all three at kMost, and the last must leave {1,
    // 1, 1}.
    for (const auto& c : cases) {
        const TableLimits before = Tables::GetLimits();
        EXPECT_EQ(Tables::SetLimits(c.limits), c.taken)
            << c.limits.maxRows << " " << c.limits.maxColumns << " " << c.limits.maxCells;
        const TableLimits now = Tables::GetLimits(), want = c.taken ? c.limits : before;
        EXPECT_EQ(now.maxRows, want.maxRows);
        EXPECT_EQ(now.maxColumns, want.maxColumns);
        EXPECT_EQ(now.maxCells, want.maxCells);
    }
    // The last accepted setting allows a single cell, so the defaults are put back before the test
    // ends.
    Tables::SetLimits({});
}

TEST_F(TablesTest, RollBackAndFilesKeepTables) {
    UIDRef frame = Frame({0, 0, 200, 100}, u"ab");
    std::string before = Dump();
    InterfacePtr<IAbortableCmdSeq> sequence{CmdUtils::BeginAbortableCmdSeq()};
    // The mark is set before the table is made, so rolling back to it undoes both the insertion
    // and the text typed into the cell.
    SequenceMark mark = CmdUtils::SetSequenceMark(sequence);
    UIDRef table = Tables::InsertTable(Story(frame), 0, 2, 2);
    ASSERT_NE(table, kInvalidUIDRef);
    ASSERT_EQ(Model(frame)->Insert(CellStart(table, {1, 1}), WideString(u"z")), kSuccess);
    CmdUtils::RollBackCommandSequence(sequence, mark);
    CmdUtils::EndCommandSequence(sequence);
    EXPECT_EQ(Dump(), before);
    EXPECT_FALSE(table.ExistsInDB());

    table = Tables::InsertTable(Story(frame), 0, 2, 2);
    std::string json = boost::json::serialize(DocumentToJson(*static_cast<DataBase*>(fDB)));
    std::string error;
    auto copy = DocumentFromJsonText(json, &error);
    ASSERT_NE(copy, nullptr) << error;
    EXPECT_EQ(CanonicalDump(copy.get()), Dump());
    // The table is found in the reopened document under its old UID, so saving has to keep UIDs.
    InterfacePtr<ITableTextContainer> cells{Instantiate<ITableTextContainer>({copy.get(), table.GetUID()})};
    // The anchor, "ab" and the end mark take 0 to 3; the fourth cell, with ID 3, then starts at 4
    // + 3 = 7.
    EXPECT_EQ(cells->GetCellTextStart(3), 7);

    // Cells that overlap or leave a gap are not a table: the file is refused.
    std::string part = "\"0xF4F001\":[" + std::to_string(Story(frame).GetUID()) + ",2,2,0,0,4,4,0,0,1,1,0,0,1,1,2,1,";
    // A cell is saved as top, left, bottom, right and ID. The searched text holds the first two,
    // 0,0,1,1,0 and 0,1,1,2,1, and stops right before the third cell's top row.
    size_t at = json.find(part);
    ASSERT_NE(at, std::string::npos) << json;
    std::string bad = json;
    // The third cell goes from 1,0,2,1 to 2,0,2,1, so its top equals its bottom.
    bad.replace(at + part.size(), 1, "2");  // the third cell's top row: it becomes empty, a gap
    EXPECT_EQ(DocumentFromJsonText(bad, &error), nullptr);
}

TEST_F(TablesTest, CollectDocumentTablesFollowsTheStoryList) {
    UIDRef first = Frame({0, 0, 200, 100}, u"one");
    UIDRef second = Frame({0, 200, 200, 300}, u"two");
    UIDList out;
    CollectDocumentTables(out, GetDocumentRef(fDB));
    EXPECT_TRUE(out.IsEmpty());

    // The second story gets its tables first, so that the order of creation differs from the order
    // expected below: by story, then by place in the text.
    UIDRef b1 = Tables::InsertTable(Story(second), 0, 1, 1);
    UIDRef b2 = Tables::InsertTable(Story(second), 2, 1, 2);
    UIDRef a1 = Tables::InsertTable(Story(first), 1, 2, 1);
    CollectDocumentTables(out, GetDocumentRef(fDB));
    // The list was made without a database and takes that of the tables added.
    ASSERT_EQ(out.GetDataBase(), fDB);
    EXPECT_EQ(std::vector<UID>(out.begin(), out.end()), (std::vector<UID>{a1.GetUID(), b1.GetUID(), b2.GetUID()}));

    // A list of another database is not added to; a missing story list adds nothing.
    UIDList other(GetDataBase(GetDocumentList()->NewDocument(WideString("Other"), 600, 800)));
    CollectDocumentTables(other, GetDocumentRef(fDB));
    EXPECT_TRUE(other.IsEmpty());
    UIDList none;
    // A layer is passed where a document belongs, so there is no story list to be found.
    CollectDocumentTables(none, fLayer);
    EXPECT_TRUE(none.IsEmpty());
}

TEST_F(TablesTest, SelectedCellOfATextSelection) {
    UIDRef frame = Frame({0, 0, 200, 100}, u"text");
    UIDRef table = Tables::InsertTable(Story(frame), 2, 3, 3);
    ASSERT_EQ(Model(frame)->Insert(CellStart(table, {1, 2}), WideString(u"abc")), kSuccess);
    struct Case {
        int32_t start;
        GridAddress expected;
        bool inTable;
    };
    // The main text with its anchor takes 0 to 5, and five empty cells come before this one, so it
    // starts at 11. Its "abc" takes 11 to 13 and its end mark 14, which makes cell12 + 3 the last
    // position still in the cell. Positions 1 and 2 lie in the main text, the latter right at the
    // table's anchor.
    int32_t cell12 = CellStart(table, {1, 2});
    for (const Case& c :
         {Case{cell12, {1, 2}, true}, Case{cell12 + 2, {1, 2}, true}, Case{cell12 + 3, {1, 2}, true},
          Case{CellStart(table, {2, 1}), {2, 1}, true}, Case{1, {-1, -1}, false}, Case{2, {-1, -1}, false}}) {
        GetSelectionState()->SelectText(Story(frame), RangeData(c.start, c.start));
        // A value that no case expects, so an address left unwritten shows up as a failure.
        GridAddress cell{7, 7};
        UIDRef got = kInvalidUIDRef;
        GetSelectedCellAddress(cell, &got);
        EXPECT_EQ(cell, c.expected) << c.start;
        EXPECT_EQ(got, c.inTable ? table : kInvalidUIDRef) << c.start;
    }
    // No selection at all.
    GetSelectionState()->Clear();
    GridAddress cell{7, 7};
    GetSelectedCellAddress(cell);
    EXPECT_EQ(cell, GridAddress());
}

}  // namespace

namespace {

// Merging a story into another (text utilities operation 10): its main text
// goes before the target's end mark with its tables, and the story goes with
// its frame; undone, all is back.
TEST_F(TablesTest, AMergedStoryTakesItsTablesAlongAndGoesWithItsFrame) {
    const UIDRef target = Frame({0, 0, 200, 100}, u"ab");
    const UIDRef source = Frame({0, 200, 200, 300}, u"cd");
    const UIDRef table = Tables::InsertTable(Story(source), 1, 1, 2);
    Model(source)->DoInsert(CellStart(table, {0, 1}), TextScrap{WideString(u"x"), {}, {}});
    const UIDRef sourceStory = Story(source), targetStory = Story(target);
    Utils<ITextUtils> utils;
    // A story merged into itself, or no source story, gives no command at all.
    EXPECT_EQ(InterfacePtr<ICommand>(utils->QueryMergeStoryCommand(targetStory, targetStory, 0)), nullptr);
    EXPECT_EQ(InterfacePtr<ICommand>(utils->QueryMergeStoryCommand(kInvalidUIDRef, targetStory, 0)), nullptr);
    // Taken after the table and its text are in place, so the single undo at the end has to bring
    // back exactly this state.
    const std::string before = Dump();
    InterfacePtr<ICommand> merge(utils->QueryMergeStoryCommand(sourceStory, targetStory, 0));
    ASSERT_TRUE(merge);
    merge->SetItemList(UIDList(targetStory));
    ASSERT_EQ(CmdUtils::ProcessCommand(merge), kSuccess);
    // "c", the anchor and "d" land before the target's end mark; the source's own end mark is
    // dropped. The two cells follow the main text, the first empty, the second with "x".
    EXPECT_EQ(Text(target), u"abc\uFFFCd\r\rx\r");
    InterfacePtr<ITableList> tables{Instantiate<ITableList>(targetStory)};
    ASSERT_EQ(tables->GetModelCount(), 1);
    // The target holds a table with another UID, as the source's own one no longer exists, and it
    // must name the target as its story.
    EXPECT_EQ(Grid({fDB, tables->GetNthModelUID(0)})->GetStoryRef(), targetStory);
    EXPECT_FALSE(sourceStory.ExistsInDB());
    EXPECT_FALSE(source.ExistsInDB());
    EXPECT_FALSE(table.ExistsInDB());
    EXPECT_TRUE(UndoHistory::Undo());
    EXPECT_EQ(Dump(), before);
}

}  // namespace
