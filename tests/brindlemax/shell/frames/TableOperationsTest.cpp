// The table building blocks and the table menu actions.
#include "brindlemax/common/document/CommandSequence.h"
#include "brindlemax/common/tables/TableOperations.h"
#include "brindlemax/shell/frames/TableActions.h"
#include "host/alerts/CAlert.h"
#include "host/alerts/RangeProgressBar.h"
#include "host/alerts/detail/AlertLog.h"
#include "host/alerts/detail/ProgressBars.h"
#include "tests/support/TablesFixture.h"

namespace {

// Fixture for tests that compare a table's cell texts, with "|" between columns and "/" between
// rows, and the story text, where a table shows as its anchor character U+FFFC. Building blocks
// run through InSequence and menu commands through RunAction; a Dump taken beforehand shows
// whether a refused operation left the document as it was.
class TableOperationsTest : public TablesTest {
protected:
    // The log keeps growing within a test, so a test that counts alerts clears it first.
    int32_t Alerts() { return int32_t(AlertLog::Alerts().size()); }
};

TEST_F(TableOperationsTest, EmptyRowsAndColumnsGoFromTheLastToTheFirst) {
    UIDRef frame = Frame({0, 0, 300, 400}, u"x");
    // Row 1 and column 2 hold nothing but blanks, tabs, LF and CR; " 42" is no blank cell.
    UIDRef table =
        Table(frame, 0, 4, 3, {u"a", u"b", u"", u"", u" ", u"\r", u"c", u" 42", u"\t", u"d", u"", u"\n \u3000"});
    // Row 1 and column 2 cross in one cell, and both go. The empty cell beside "d" stays, because
    // its row holds "d" and its column holds "b" and " 42".
    ASSERT_EQ(InSequence([&] { return DeleteEmptyRowsAndColumns(table); }), 0);
    EXPECT_EQ(Grid(table)->GetTotalRows().count, 3);
    EXPECT_EQ(Grid(table)->GetTotalCols().count, 2);
    EXPECT_EQ(Texts(table), u"a|b/c| 42/d|");

    // Without the white-space flag any text counts; the cell test can keep a blank cell.
    EXPECT_FALSE(IsRowEmpty(Grid(table).get(), 2, false));
    UIDRef blank = Table(frame, 0, 1, 2, {u"a", u" "});
    // The same " " cell is empty with the flag and filled without it.
    EXPECT_TRUE(IsColumnEmpty(Grid(blank).get(), 1, true));
    EXPECT_FALSE(IsColumnEmpty(Grid(blank).get(), 1, false));
    // A cell marked as holding more than text keeps its column even when its text is blank.
    Tables::SetCellHoldsOnlyText(blank, Grid(blank)->GetGridID({0, 1}), 0);
    EXPECT_FALSE(IsColumnEmpty(Grid(blank).get(), 1, true));
    // A missing table counts as empty, so a caller can't take true as proof that there is a row to
    // delete.
    EXPECT_TRUE(IsRowEmpty(nullptr, 0, true));
}

TEST_F(TableOperationsTest, ATableOfBlankRowsIsDeletedWhole) {
    UIDRef frame = Frame({0, 0, 300, 400}, u"ab");
    UIDRef table = Table(frame, 1, 2, 2, {u" ", u"", u"\t", u""});
    // With no header or footer to keep, a wholly blank table is removed together with its anchor,
    // rather than refused.
    ASSERT_EQ(InSequence([&] { return DeleteEmptyRowsAndColumns(table); }), 0);
    EXPECT_FALSE(table.ExistsInDB());
    EXPECT_EQ(Text(frame), u"ab\r");
}

TEST_F(TableOperationsTest, DeleteNullRollsBackEveryTableWhenOneKeepsOnlyItsHeader) {
    UIDRef frame = Frame({0, 0, 300, 400}, u"ab");
    UIDRef good = Table(frame, 0, 3, 1, {u"a", u"", u"b"});
    // Index 2 counts the first table's anchor, so this table lands between "a" and "b". Its one
    // header row has text; both body rows are blank.
    UIDRef header = Table(frame, 2, 3, 1, {u"H", u"", u""}, 1, 0);  // made later: cleaned second
    const std::string before = Dump();
    // A refusal gives 2, while a table that no longer exists gives 1. The clean-up turns the
    // refusal into its own 1.
    EXPECT_EQ(InSequence([&] { return DeleteTableRows(header, {1, 2}); }), 2);  // every body row: refused
    EXPECT_EQ(InSequence([&] { return DeleteEmptyRowsAndColumns(header); }), 1);
    EXPECT_EQ(Dump(), before);
    AlertLog::Clear();
    RunAction(kBrindlemaxRemoveEmptyRowsColumnsActionID);
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(Alerts(), 0);
    // The blank row of the first table is back too: one table's failure undoes the whole step,
    // without an alert.
    EXPECT_EQ(Texts(good), u"a//b");

    // Once the header table has a body, both are cleaned in one step.
    Model(frame)->DoInsert(CellStart(header, {2, 0}), TextScrap{WideString(u"z"), {}, {}});
    // Row 2 now holds "z", so deleting blank row 1 leaves the header table one body row.
    RunAction(kBrindlemaxRemoveEmptyRowsColumnsActionID);
    EXPECT_EQ(UndoHistory::LastStepName(), PMString("deletenull"));
    EXPECT_EQ(Texts(good), u"a/b");
    EXPECT_EQ(Texts(header), u"H/z");
}

TEST_F(TableOperationsTest, WithoutTablesOrDocumentTheActionsDoNothing) {
    Frame({0, 0, 300, 400}, u"ab");
    ProgressBars::Clear();
    EXPECT_EQ(DeleteNull(), 0);
    EXPECT_EQ(SplitTextAndTables(), 0);
    // Each call shows its bar even though the document has no table.
    ASSERT_EQ(ProgressBars::Shown().size(), 2u);
    EXPECT_EQ(ProgressBars::Shown()[0].title, PMString("Table"));
    EXPECT_EQ(ProgressBars::Shown()[0].max, -1);
    GetDocumentList()->CloseDocument(fDocument);
    EXPECT_EQ(DeleteNull(), 0);
    EXPECT_EQ(SplitTextAndTables(), 0);
}

TEST_F(TableOperationsTest, SplittingAtColumnTwoOfFive) {
    UIDRef frame = Frame({0, 0, 400, 400}, u"ab");
    UIDRef table = Table(frame, 1, 2, 5, {u"0", u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9"});
    // Cell addresses are row first, then column: this is row 1, column 2. The column alone sets
    // the cut, so both rows are split, with columns 0 and 1 staying and 2 to 4 going to the copy.
    GetSelectionState()->SelectTableCell(table, {1, 2});
    RunAction(kBrindlemaxSplitTableColumnsActionID);
    EXPECT_EQ(UndoHistory::LastStepName(), PMString("chaifenlie"));
    EXPECT_EQ(Texts(table), u"0|1/5|6");
    auto model = Model(frame);
    // The story reads "a", table, return, copy, "b", which puts the copy's anchor at index 3.
    const UID copy = model->GetAnchoredObject(3);
    ASSERT_NE(copy, kInvalidUID);
    EXPECT_EQ(Texts({fDB, copy}), u"2|3|4/7|8|9");
    EXPECT_EQ(model->GetText(0, 5).str(), u"a\uFFFC\r\uFFFCb");  // one return between the tables

    // Column 0 has nothing before it: nothing changes; no selection likewise.
    const std::string before = Dump();
    GetSelectionState()->SelectTableCell(table, {0, 0});
    EXPECT_EQ(InSequence(SplitTableAtColumn), 1);
    GetSelectionState()->Clear();
    EXPECT_EQ(InSequence(SplitTableAtColumn), 1);
    EXPECT_EQ(Dump(), before);
}

TEST_F(TableOperationsTest, SplittingAtRowsKeepsBodyRowsInBothHalves) {
    UIDRef frame = Frame({0, 0, 400, 400}, u"ab");
    // Row 0 is the header, rows 1 to 3 the body and row 4 the footer. A cut goes above the
    // selected row, so row 4 would leave the copy without a body and row 1 would leave the
    // original with its header alone.
    UIDRef table = Table(frame, 1, 5, 1, {u"H", u"1", u"2", u"3", u"F"}, 1, 1);
    const std::string before = Dump();
    AlertLog::Clear();
    // A footer row: one alert, nothing changed.
    GetSelectionState()->SelectTableCell(table, {4, 0});
    RunAction(kBrindlemaxSplitTableRowsActionID);
    EXPECT_EQ(Dump(), before);
    ASSERT_EQ(Alerts(), 1);
    EXPECT_EQ(AlertLog::Alerts()[0].message.GetWideString(), WideString(u"不允许拆分表头、表尾"));
    // The first body row and a header row are refused alike; row 0 and no selection without an alert.
    for (int32_t row : {1, 0}) {
        GetSelectionState()->SelectTableCell(table, {row, 0});
        EXPECT_EQ(InSequence(SplitTableAtRow), 1) << row;
    }
    GetSelectionState()->Clear();
    EXPECT_EQ(InSequence(SplitTableAtRow), 1);
    // One alert came from footer row 4 and one from body row 1.
    EXPECT_EQ(Alerts(), 2);
    EXPECT_EQ(Dump(), before);

    // The cut above row 2 leaves "H" and "1" in the original and moves "2", "3" and "F" to the
    // copy. The header therefore stays with the first half and the footer goes with the second;
    // neither is repeated.
    GetSelectionState()->SelectTableCell(table, {2, 0});
    RunAction(kBrindlemaxSplitTableRowsActionID);
    EXPECT_EQ(UndoHistory::LastStepName(), PMString("chaifenhang"));
    EXPECT_EQ(Texts(table), u"H/1");
    const UID copy = Model(frame)->GetAnchoredObject(3);
    EXPECT_EQ(Texts({fDB, copy}), u"2/3/F");
    EXPECT_EQ(Grid(table)->GetHeaderRows().count, 1);
    EXPECT_EQ(Grid(table)->GetFooterRows().count, 0);
    EXPECT_EQ(Grid({fDB, copy})->GetHeaderRows().count, 0);
    EXPECT_EQ(Grid({fDB, copy})->GetFooterRows().count, 1);
    // A single undo takes back the copy, the return and the rows deleted from both halves.
    ASSERT_TRUE(UndoHistory::Undo());
    EXPECT_EQ(Dump(), before);
}

TEST_F(TableOperationsTest, TablesGoIntoParagraphsOfTheirOwn) {
    struct Case {
        std::u16string text;
        int32_t index;
        std::u16string after;
    };
    // A return is added only on a side that lacks one. In "ab" with the table at 1 both sides need
    // it; in "a" with the table at 1 the story's end mark already serves as the one after.
    for (const Case& c :
         {Case{u"a\r\rb", 2, u"a\r\uFFFC\rb\r"},                                // already between returns: nothing
          Case{u"b", 0, u"\uFFFC\rb\r"},                                        // at the story's start: only after it
          Case{u"ab", 1, u"a\r\uFFFC\rb\r"}, Case{u"a", 1, u"a\r\uFFFC\r"}}) {  // before the final end mark
        UIDRef frame = Frame({0, 0, 300, 400}, c.text);
        UIDRef table = Table(frame, c.index, 1, 1, {});
        ASSERT_EQ(InSequence([&] { return IsolateTable(Model(frame).get(), Grid(table).get()); }), 0);
        EXPECT_EQ(Model(frame)->GetText(0, Model(frame)->GetPrimaryStoryThreadSpan()).str(), c.after);
    }
    // Every table of a story, and of the document through the action.
    UIDRef frame = Frame({0, 0, 300, 400}, u"abc");
    Table(frame, 1, 1, 1, {});
    // Index 3 counts the first table's anchor, so this table stands between "b" and "c". Isolating
    // the first table adds two returns and moves this one to index 5 before its own are added.
    Table(frame, 3, 1, 1, {});
    ASSERT_EQ(InSequence([&] { return IsolateStoryTables(Model(frame).get()); }), 0);
    EXPECT_EQ(Model(frame)->GetText(0, 10).str(), u"a\r\uFFFC\rb\r\uFFFC\rc\r");
    UIDRef other = Frame({0, 0, 300, 400}, u"xy");
    Table(other, 1, 1, 1, {});
    RunAction(kBrindlemaxSplitTextAndTableActionID);
    EXPECT_EQ(UndoHistory::LastStepName(), PMString("splittextandtable"));
    EXPECT_EQ(Model(other)->GetText(0, 5).str(), u"x\r\uFFFC\ry");
    EXPECT_EQ(IsolateTable(nullptr, nullptr), 1);
}

TEST_F(TableOperationsTest, DuplicateAndDeleteTable) {
    UIDRef frame = Frame({0, 0, 300, 400}, u"ab");
    UIDRef table = Table(frame, 1, 1, 2, {u"p", u"q"});
    UIDRef copy;
    ASSERT_EQ(InSequence([&] { return DuplicateTableAfter(table, copy); }), 0);
    ASSERT_TRUE(copy.ExistsInDB());
    EXPECT_EQ(Texts(copy), u"p|q");
    EXPECT_EQ(Model(frame)->GetAnchoredObject(3), copy.GetUID());
    // Deleting the copy removes its anchor but not the return that duplication put before it, so
    // "b" stays in a new paragraph.
    ASSERT_EQ(InSequence([&] { return DeleteTable(copy); }), 0);
    EXPECT_FALSE(copy.ExistsInDB());
    EXPECT_EQ(Model(frame)->GetText(0, 5).str(), u"a\uFFFC\rb\r");
    // The reference outlives its table; using it again gives 1.
    EXPECT_EQ(DeleteTable(copy), 1);
    EXPECT_EQ(DeleteTableRows(copy, {0, 1}), 1);
}

}  // namespace
