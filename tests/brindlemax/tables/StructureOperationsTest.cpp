// The structure buttons: equal rows and columns, merged cells split, cells
// carried, empty rows and columns, tables in paragraphs of their own.
#include "brindlemax/tables/dialog/StructureOperations.h"
#include "host/text/IAnchoredItems.h"
#include "tests/brindlemax/tables/TableDialogFixture.h"

// Runs the operations that change a table's structure or its place in the text, mostly through the
// dialog's buttons. Tables are built from a flat list of texts, row by row, and compared as one
// string with "|" between cells and "/" between rows. Where an operation works on the selection,
// the test selects cells or text before it opens the dialog. Merged cells, header and footer rows,
// graphic cells and inline objects are the edge cases that decide what may go and where a walk
// stops.
#define W(name) kBrindlemaxTable##name##WidgetID

namespace {

class StructureOperationsTest : public TableDialogTest {
protected:
    // The area is given as top, left, bottom and right, zero-based, with bottom and right
    // exclusive.
    void SelectCells(const UIDRef& table, const GridArea& area) { GetSelectionState()->SelectTableCells(table, area); }
};

TEST_F(StructureOperationsTest, RowsAndColumnsEqualToTheOneBeforeGo) {
    struct Case {
        const char* what;
        int32_t rows, cols;
        std::vector<std::u16string> texts;
        bool byRows;
        int graphicRow;  // a graphic cell in column 0 of this row; -1 none
        std::u16string after;
        int32_t header = 0, footer = 0;
        std::string kinds = "";  // the rows' kinds after, when given
    };
    // Only neighbours are compared, so in the first case the last "a|2" stays, as "b|3" stands
    // before it. Of the four columns the second repeats the first and goes, but "b|2" and "b|3"
    // differ in their second row and both stay.
    const Case cases[] = {
        {"rows 3 to 5 equal row 2",
         7,
         2,
         {u"x", u"1", u"a", u"2", u"a", u"2", u"a", u"2", u"a", u"2", u"b", u"3", u"a", u"2"},
         true,
         -1,
         u"x|1/a|2/b|3/a|2"},
        {"a graphic cell is never equal", 4, 1, {u"x", u"a", u"a", u"a"}, true, 2, u"x/a/a/a"},
        {"without it", 4, 1, {u"x", u"a", u"a", u"a"}, true, -1, u"x/a"},
        {"columns", 2, 4, {u"a", u"a", u"b", u"b", u"1", u"1", u"2", u"3"}, false, -1, u"a|b|b/1|2|3"},
        // The footer repeats the row before it and goes; the one body row left
        // stays although it repeats the header.
        {"header and footer rows",
         4,
         2,
         {u"Item", u"Qty", u"Item", u"Qty", u"Item", u"Qty", u"Item", u"Qty"},
         true,
         -1,
         u"Item|Qty/Item|Qty",
         1,
         1,
         "hb"},
        {"equal header rows", 4, 1, {u"H", u"H", u"b", u"f"}, true, -1, u"H/b/f", 2, 1, "hbf"},
        {"the last body row between header and footer", 3, 1, {u"a", u"a", u"a"}, true, -1, u"a/a", 1, 1, "hb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UIDRef frame = Frame({0, 0, 300, 400});
        UIDRef table = Table(frame, 0, c.rows, c.cols, c.texts, c.header, c.footer);
        // Made a graphic cell after the texts are in place. It breaks the run of equal rows on
        // both sides: row 2 is not equal to row 1, nor row 3 to row 2.
        if (c.graphicRow >= 0) Tables::SetGraphicCell(table, Grid(table)->GetGridID({c.graphicRow, 0}), 1);
        // One cell is enough to name the table: rows far below the selected one are deleted too.
        SelectCells(table, GridArea(0, 0, 1, 1));
        IDialog* d = Open();
        ASSERT_NE(d, nullptr);
        ASSERT_DONE(Show(d, 3));
        if (!c.byRows) {
            ASSERT_DONE(uidriver::Click(d, W(EqualColumns)));
        }
        ASSERT_DONE(uidriver::Click(d, W(DeleteEqualButton)));
        EXPECT_EQ(Texts(table), c.after);
        // The texts alone cannot tell which of several equal rows is left; the kinds show that a
        // header and a body row remain.
        if (!c.kinds.empty()) {
            EXPECT_EQ(Kinds(table), c.kinds);
        }
        ASSERT_DONE(uidriver::PressCancel(d));
    }
}

TEST_F(StructureOperationsTest, TheSelectionScopeFindsTablesPastOtherAnchoredObjects) {
    struct Case {
        const char* what;
        int32_t start, end;
    };
    // "a", an inline rectangle, "bc", the table, "def".
    const Case cases[] = {{"the rectangle first", 0, 6}, {"the table alone", 3, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UIDRef frame = Frame({0, 0, 300, 400}, u"abcdef");
        // The rectangle takes index 1 and moves "bcdef" along by one, so index 4 for the table
        // lies between "c" and "d".
        ASSERT_TRUE(AnchoredItems::AnchorItem(Story(frame), 1, Rect({0, 500, 10, 510})).ExistsInDB());
        UIDRef table = Table(frame, 4, 3, 2, {u"x", u"", u"", u"", u"y", u""});
        // The range 0 to 6 meets the rectangle at index 1 before the table at 4, and the search
        // must go on past it. The range 3 to 6 holds the table as its only anchored object.
        GetSelectionState()->SelectText(Story(frame), RangeData(c.start, c.end));
        IDialog* d = Open();
        ASSERT_NE(d, nullptr);
        ASSERT_DONE(Show(d, 2));
        ASSERT_DONE(uidriver::Click(d, W(DeleteEmptyScopeSelection)));
        ASSERT_DONE(uidriver::Click(d, W(DeleteEmptyButton)));
        // The second column has no text in any row, so it goes together with the empty middle row.
        EXPECT_EQ(Texts(table), u"x/y");
        ASSERT_DONE(uidriver::PressCancel(d));
    }
}

TEST_F(StructureOperationsTest, MergedCellsAreSplitWhicheverWayTheyAreMerged) {
    UIDRef frame = Frame({0, 0, 300, 400});
    UIDRef table = Table(frame, 0, 3, 3, {u"down", u"across", u"", u"", u"", u"", u"", u"", u""});
    // One merge runs down two rows and the other across two columns, which leaves 7 cells of the
    // 9.
    ASSERT_TRUE(Tables::MergeCells(table, GridArea(0, 0, 2, 1)));
    ASSERT_TRUE(Tables::MergeCells(table, GridArea(0, 1, 1, 3)));
    ASSERT_EQ(InSequence([&] { return UnmergeCells(table); }), 0);
    EXPECT_EQ(Grid(table)->GetCellCount(), 9);
    // The text of a merged cell stays in its top left cell; the cells split off from it are empty.
    EXPECT_EQ(Texts(table), u"down|across|/||/||");
}

TEST_F(StructureOperationsTest, CellsAreCarriedIntoEmptyOnesUpToAMergedCell) {
    struct Case {
        const char* what;
        WidgetID box;
        bool reverse;
        GridArea selected;
        std::u16string after;
    };
    // Each line starts without a source; an empty cell takes the last cell
    // with text before it. A merged cell's anchor is a cell like any other;
    // the first address inside it ends the whole walk.
    const Case cases[] = {
        {"down the columns", W(CarryColumnsBox), false, GridArea(0, 0, 2, 2), u"a|1|p/a|1|q/b|1|/b|1|1/b|1|1"},
        {"up the columns", W(CarryColumnsBox), true, GridArea(0, 0, 2, 2), u"a|1|p/b||q/b||/||/||"},
        {"along the rows", W(CarryRowsBox), false, GridArea(0, 0, 3, 2), u"a|1|p/||q/b|b|b/||/||"},
    };
    // Down the columns, column 0 becomes a, a, b, b, b, and column 1 carries its 1 into the merged
    // cell, whose text is listed at all four of its addresses. Going up, column 0 is filled first,
    // then the walk starts column 1 inside the merged cell and ends. Along the rows, row 1 has no
    // text before its empty cells, so they stay empty.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UIDRef frame = Frame({0, 0, 300, 400});
        UIDRef table =
            Table(frame, 0, 5, 3, {u"a", u"1", u"p", u"", u"", u"q", u"b", u"", u"", u"", u"", u"", u"", u"", u""});
        // Rows 3 and 4 of the last two columns are one cell: the walk ends there.
        ASSERT_TRUE(Tables::MergeCells(table, GridArea(3, 1, 5, 3)));
        // The selection chooses whole columns or rows: two selected rows still let the carry run
        // to the bottom of the table.
        SelectCells(table, c.selected);
        IDialog* d = Open();
        ASSERT_NE(d, nullptr);
        ASSERT_DONE(Show(d, 3));
        ASSERT_DONE(uidriver::SetChecked(d, c.box, true));
        ASSERT_DONE(uidriver::SetChecked(d, W(CarryReverseBox), c.reverse));
        ASSERT_DONE(uidriver::Click(d, W(CarryButton)));
        EXPECT_EQ(Texts(table), c.after);
        ASSERT_DONE(uidriver::PressCancel(d));
    }
}

TEST_F(StructureOperationsTest, EmptyRowsGoAndTablesStandInParagraphsOfTheirOwn) {
    UIDRef frame = Frame({0, 0, 300, 400}, u"abcd");
    // With the table at index 2, text stands directly before and after it in the same paragraph.
    UIDRef table = Table(frame, 2, 3, 2, {u"x", u"", u"", u"", u"y", u""});
    IDialog* d = Open();
    ASSERT_NE(d, nullptr);
    ASSERT_DONE(Show(d, 2));
    ASSERT_DONE(uidriver::Click(d, W(DeleteEmptyButton)));
    EXPECT_EQ(Texts(table), u"x/y");
    ASSERT_DONE(uidriver::Click(d, W(IsolateButton)));
    // A return is added on each side of the table, which makes 2 + 1 + 1 + 1 + 2 = 7 characters.
    EXPECT_EQ(Model(frame)->GetText(0, 7).str(), u"ab\r\uFFFC\rcd");
    ASSERT_DONE(uidriver::PressCancel(d));
}

}  // namespace
