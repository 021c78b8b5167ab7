// The find buttons of the table dialog: what they do to the tables, and
// that a failure anywhere leaves the document as it was.
#include "brindlemax/tables/dialog/TableOperations.h"
#include "brindlemax/tables/dialog/TableTargets.h"
#include "host/document/IPageItemAdornments.h"
#include "host/document/Utils.h"
#include "host/tables/TableIDs.h"
#include "host/text/ITextStyles.h"
#include "tests/brindlemax/tables/TableDialogFixture.h"

// Drives the find buttons of the row and column panels from end to end: a small table is built,
// the dialog opened, a pattern typed and a button pressed, and then the cells' texts and the row
// kinds are compared with the expected ones. Two further tests call the collecting functions
// directly, to see which rows, columns and cells match and which tables the selection points at.
// Command failures are planned in state shared by the whole run, so they are set just before the
// button is pressed and cleared right after it.
#define W(name) kBrindlemaxTable##name##WidgetID

namespace {

class FoundTextOperationsTest : public TableDialogTest {
protected:
    // Rows 2, 3 and 5 hold an "x"; row 0 is a header row.
    UIDRef Marked(const UIDRef& frame) {
        // The cells are given row by row, two to a row, and the last argument makes row 0 the
        // header. The cases rely on the layout: "e" is only in the last row, and "x2" and "c" are
        // only in column 1.
        return Table(frame, 0, 8, 2,
                     {u"H", u"h", u"a", u"", u"x1", u"", u"", u"x2", u"b", u"", u"x3", u"c", u"d", u"", u"e", u""}, 1);
    }
};

TEST_F(FoundTextOperationsTest, ButtonsChangeTheTablesOrLeaveThemAsTheyWere) {
    struct Case {
        const char* name;
        int32_t panel;
        const char* pattern;
        std::vector<WidgetID> clicks;  // before the button
        WidgetID button;
        std::function<void()> plan;  // failures and cancels
        std::u16string texts;        // afterwards; empty: unchanged
        std::string kinds;
    };
    // The table as Texts writes it before any button: a bar between cells, a slash between rows,
    // so row 3 with its empty first cell reads "|x2".
    const std::u16string marked = u"H|h/a|/x1|/|x2/b|/x3|c/d|/e|";
    // Panel 7 works on rows, 8 on columns. For "x" the last match is in row 5, so the header grows
    // over rows 0 to 5, and the first is in row 2, so the footer takes rows 2 to 7. "e" matches
    // row 7 alone, and a header down to there would leave no body row. "x2|c" matches in rows 3
    // and 5, both times in column 1, which goes.
    const Case cases[] = {
        {"rows 2, 3 and 5 go", 7, "x", {}, W(RowFindDeleteButton), {}, u"H|h/a|/b|/d|/e|", "hbbbb"},
        {"header to the last match", 7, "x", {}, W(RowFindStyleButton), {}, marked, "hhhhhhbb"},
        {"a header reaching the body's end changes nothing", 7, "e", {}, W(RowFindStyleButton), {}, marked, "hbbbbbbb"},
        {"footer from the first match", 7, "x", {W(RowFindFooter)}, W(RowFindStyleButton), {}, marked, "hbffffff"},
        {"every body row is never taken", 7, ".+", {}, W(RowFindDeleteButton), {}, marked, "hbbbbbbb"},
        {"every column is never taken", 8, ".+", {}, W(ColFindDeleteButton), {}, marked, "hbbbbbbb"},
        {"a column goes", 8, "x2|c", {}, W(ColFindDeleteButton), {}, u"H/a/x1//b/x3/d/e", "hbbbbbbb"},
        {"a cancelled bar rolls back",
         7,
         "x",
         {},
         W(RowFindDeleteButton),
         [] { ProgressBars::CancelAt(PMString("Table"), 0); },
         marked,
         "hbbbbbbb"},
        {"a failing deletion rolls back the earlier ones",
         7,
         "x",
         {},
         W(RowFindDeleteButton),
         [] { CommandFailures::Set(kDeleteTableRowsCmdBoss, 1); },
         marked,
         "hbbbbbbb"},
        {"no scope box on finds no table",
         7,
         "x",
         {W(RowFindScopeDocument)},
         W(RowFindDeleteButton),
         {},
         marked,
         "hbbbbbbb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UIDRef frame = Frame({0, 0, 300, 400}, u"x");
        // The table's anchor is the character at index 0, which is why deleting one character
        // there at the end of the loop removes the whole table.
        UIDRef table = Marked(frame);
        const int32_t steps = UndoHistory::StepCount();
        IDialog* d = Open();
        ASSERT_NE(d, nullptr);
        ASSERT_DONE(Show(d, c.panel));
        ASSERT_DONE(uidriver::SetText(d, c.panel == 7 ? W(RowFindGrep) : W(ColFindGrep), c.pattern));
        for (WidgetID w : c.clicks) {
            // The document box is on at opening: a click on it turns it off.
            ASSERT_DONE(w == W(RowFindScopeDocument) ? uidriver::SetChecked(d, w, false) : uidriver::Click(d, w));
        }
        // Planned after the clicks above, so that the failure or cancel meets the button's own
        // step and not the preparation.
        if (c.plan) c.plan();
        const int32_t drawn = Utils<ILayoutUIUtils>()->GetInvalidationCount(fDocument);
        ASSERT_DONE(uidriver::Click(d, c.button));
        // Each of these buttons has the views drawn again, whatever became of its step.
        EXPECT_EQ(Utils<ILayoutUIUtils>()->GetInvalidationCount(fDocument), drawn + 1);
        // A planned failure that was not used up could otherwise strike in a later case.
        CommandFailures::Clear();
        EXPECT_EQ(Texts(table), c.texts);
        EXPECT_EQ(Kinds(table), c.kinds);
        // Both have to be compared: a new header or footer leaves the texts equal to marked and
        // shows in the kinds alone.
        const bool changed = c.texts != marked || c.kinds != "hbbbbbbb";
        // A step that changed something is one undoable "Table"; a rolled-back one leaves no step.
        if (changed) {
            EXPECT_EQ(UndoHistory::StepCount(), steps + 1);
            EXPECT_EQ(UndoHistory::LastStepName(), PMString("Table"));
        }
        ASSERT_DONE(uidriver::PressCancel(d));
        // The next case's table is the document's only one.
        ASSERT_EQ(Model(frame)->Delete(0, 1), kSuccess);
    }
}

TEST_F(FoundTextOperationsTest, AParagraphStyleFilterRejectsTextOfOtherStyles) {
    UIDRef frame = Frame({0, 0, 300, 400}, u"x");
    UIDRef table = Marked(frame);
    const UID head = TextStyles::CreateStyle(fDB, IID_IPARASTYLEGROUPMANAGER, WideString("Head"));
    // Only the two characters of "x3" in row 5 get the style. "x1" and "x2" match the pattern
    // without it, which gives the filter something to reject.
    ASSERT_EQ(
        Model(frame)->ApplyAttributes(RangeData(CellStart(table, {5, 0}), CellStart(table, {5, 0}) + 2), {}, head, 1),
        kSuccess);
    IDialog* d = Open();
    ASSERT_NE(d, nullptr);
    ASSERT_DONE(Show(d, 7));
    ASSERT_DONE(uidriver::SetText(d, W(RowFindGrep), "x"));
    ASSERT_DONE(uidriver::Click(d, W(RowFindParaBox)));
    bool chosen = false;
    // The position of "Head" in the list is not assumed: entries are tried in turn, ten at most,
    // until the chosen style's UID is the new one. If an entry cannot be selected, the style is
    // not read for it.
    for (int32_t i = 0; i < 10 && !chosen; ++i)
        chosen = uidriver::SelectDropDown(d, W(RowFindParaStyle), i) &&
                 GetChosenStyleUID(Panel(d), W(RowFindParaStyle)) == head;
    ASSERT_TRUE(chosen);
    ASSERT_DONE(uidriver::Click(d, W(RowFindDeleteButton)));
    EXPECT_EQ(Texts(table), u"H|h/a|/x1|/|x2/b|/d|/e|");
}

TEST_F(FoundTextOperationsTest, AMergedCellIsTestedOnceThroughItsAnchor) {
    UIDRef frame = Frame({0, 0, 300, 400}, u"x");
    UIDRef table = Table(frame, 0, 4, 3, {u"a", u"", u"", u"x", u"", u"", u"", u"", u"", u"", u"", u"x"});
    // The area covers rows 1 and 2 and columns 0 and 1, with the "x" in its top left cell.
    ASSERT_TRUE(Tables::MergeCells(table, GridArea(1, 0, 3, 2)));
    const CellSearch search{WideString(u"x"), {}, {}, 0, 0};
    std::vector<tables::Span> rows, columns;
    ASSERT_EQ(CollectMatchingRows(rows, table, search), 0);
    // A span is a first index and a count. The merged cell counts for its anchor's row 1 and not
    // for row 2, which it also covers.
    EXPECT_EQ(rows, (std::vector<tables::Span>{{1, 1}, {3, 1}}));
    ASSERT_EQ(CollectMatchingColumns(columns, table, search), 0);
    // Likewise column 0 is reported and column 1 is not; column 2 comes from the "x" in the last
    // cell.
    EXPECT_EQ(columns, (std::vector<tables::Span>{{0, 1}, {2, 1}}));
    std::vector<GridAddress> cells;
    ASSERT_EQ(CollectMatchingCells(cells, table, search), 0);
    EXPECT_EQ(cells, (std::vector<GridAddress>{{1, 0}, {3, 2}}));
    bool16 found = 0;
    // No match is not an error: the status stays 0 and the answer is in found.
    ASSERT_EQ(TableHasMatchingCell(found, table, CellSearch{WideString(u"zz"), {}, {}, 0, 0}), 0);
    EXPECT_FALSE(found);
}

TEST_F(FoundTextOperationsTest, TheSelectionScopeTargetsTheTablesItDesignates) {
    UIDRef frame = Frame({0, 0, 300, 400}, u"ab");
    UIDRef first = Table(frame, 1, 2, 2, {u"1", u"2", u"3", u"4"});
    // Index 3 counts the first table's anchor: the text is now "a", anchor, "b", and the second
    // anchor follows.
    UIDRef second = Table(frame, 3, 1, 1, {u"5"});
    // Collects afresh on each call, so it follows the selection set just before it. The list's
    // order is kept, so the comparisons check that too.
    auto targets = [&] {
        UIDList tables(fDB);
        CollectTargetTables(tables);
        std::vector<UID> out;
        for (int32_t n = 0; n < tables.Length(); ++n) out.push_back(tables[n]);
        return out;
    };
    GetSelectionState()->Clear();
    EXPECT_TRUE(targets().empty());
    // An empty range, a mere insertion point inside a cell, is enough to target the table around
    // it.
    GetSelectionState()->SelectText(Story(frame), RangeData(CellStart(first, {1, 0}), CellStart(first, {1, 0})));
    EXPECT_EQ(targets(), std::vector<UID>{first.GetUID()});
    // This range of main text takes in both anchors, at 1 and 3.
    GetSelectionState()->SelectText(Story(frame), RangeData(0, 5));
    EXPECT_EQ(targets(), (std::vector<UID>{first.GetUID(), second.GetUID()}));
    GetSelectionState()->SelectTableCell(second, {0, 0});
    EXPECT_EQ(targets(), std::vector<UID>{second.GetUID()});
}

}  // namespace
