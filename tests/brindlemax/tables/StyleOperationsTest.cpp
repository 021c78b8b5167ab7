// The buttons of the table dialog that give cells and tables their styles,
// and the style filters.
#include <map>

#include "brindlemax/tables/dialog/TableCellHelpers.h"
#include "host/tables/ITableStyles.h"
#include "tests/brindlemax/tables/TableDialogFixture.h"

// Checks that cell and table styles reach exactly the cells, rows, columns or tables that the
// dialog's buttons choose, and that style filters narrow a search. The fixture creates one cell
// style and one table style before the dialog is opened, because the style lists do not show later
// ones until they are refreshed. Tests pick a list entry by the style it carries and not by its
// position. Results are read from the cells' own style ids, drawn as a grid of "H" and ".", beside
// the row kinds.
#define W(name) kBrindlemaxTable##name##WidgetID

namespace {

class StyleOperationsTest : public TableDialogTest {
protected:
    void SetUp() override {
        TableDialogTest::SetUp();
        fHot = TableStyles::CreateStyle(fDB, IID_ICELLSTYLEGROUPMANAGER, WideString("Hot"));
        fPlain = TableStyles::CreateStyle(fDB, IID_ITABLESTYLEGROUPMANAGER, WideString("Plain"));
        fNone = TableStyles::FindStyle(fDB, IID_ICELLSTYLEGROUPMANAGER, WideString("[None]"));
        // Cells are compared with this id later. If the style could not be created, a cell without
        // a valid style id would read as one of the style Hot.
        ASSERT_NE(fHot, kInvalidUID);
        ASSERT_NE(fPlain, kInvalidUID);
    }
    // Chooses the entry of a style list that carries the style.
    ::testing::AssertionResult Choose(IDialog* d, WidgetID list, UID style) {
        // Tries the first ten entries in turn and stops with the right one selected, ready for the
        // button. On failure the list is left on whichever entry was selected last, and the
        // message names the list and the style.
        for (int32_t i = 0; i < 10; ++i)
            if (uidriver::SelectDropDown(d, list, i) && GetChosenStyleUID(Panel(d), list) == style)
                return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "no entry of " << uidriver::DescribeWidget(d, list) << " is " << style;
    }
    // Each cell row by row: "H" of the style Hot, "." otherwise, "/" between rows.
    std::string HotCells(const UIDRef& table) {
        auto grid = Grid(table);
        std::string out;
        // Walks every grid address, so the string has the shape of the table, and a style that
        // reaches one cell too far is visible at its place.
        for (int32_t r = 0; r < grid->GetTotalRows().count; ++r) {
            if (r) out += "/";
            for (int32_t c = 0; c < grid->GetTotalCols().count; ++c)
                out += GetCellStyleUID(grid.get(), {r, c}) == fHot ? "H" : ".";
        }
        return out;
    }
    UID fHot = kInvalidUID, fPlain = kInvalidUID, fNone = kInvalidUID;
};

// The same table serves every case, so the grids can be compared: the header "a" "b", then "" "x",
// "x" "" and "c" "d".
TEST_F(StyleOperationsTest, CellStylesGoWhereTheButtonsSay) {
    struct Case {
        const char* name;
        int32_t panel;
        std::vector<WidgetID> clicks;
        std::vector<std::pair<WidgetID, double>> values;
        WidgetID list;  // the cell-style list to choose Hot in
        WidgetID button;
        std::string cells;
        std::string kinds;
    };
    // A count of 12 is clipped to the 4 rows and covers the table, yet the header stays one row. A
    // count of 2 also turns row 1 into a header, so the kinds become "hhbb". Column 2 is counted
    // from 1 and is the right-hand one.
    const Case cases[] = {
        {"cells with text", 6, {}, {}, W(CellStyle), W(CellStyleButton), "HH/.H/H./HH", "hbbb"},
        {"rows with x",
         7,
         {W(RowFindApplyStyleBox), W(RowFindBody)},
         {},
         W(RowFindApplyStyle),
         W(RowFindStyleButton),
         "../HH/HH/..",
         "hbbb"},
        {"columns with x", 8, {}, {}, W(ColFindApplyStyle), W(ColFindStyleButton), "HH/HH/HH/HH", "hbbb"},
        // More first rows than the table has are all of them: the header stays, the style covers the table.
        {"first 12 rows styled",
         10,
         {W(RowNumApplyStyleBox)},
         {{W(RowNumFirstCount), 12}},
         W(RowNumApplyStyle),
         W(RowNumStyleButton),
         "HH/HH/HH/HH",
         "hbbb"},
        {"first 2 rows as header",
         10,
         {W(RowNumApplyStyleBox)},
         {{W(RowNumFirstCount), 2}},
         W(RowNumApplyStyle),
         W(RowNumStyleButton),
         "HH/HH/../..",
         "hhbb"},
        {"column 2",
         11,
         {W(ColNumSingle)},
         {{W(ColNumColumn), 2}},
         W(ColNumApplyStyle),
         W(ColNumStyleButton),
         ".H/.H/.H/.H",
         "hbbb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UIDRef frame = Frame({0, 0, 300, 400}, u"x");
        UIDRef table = Table(frame, 0, 4, 2, {u"a", u"b", u"", u"x", u"x", u"", u"c", u"d"}, 1);
        IDialog* d = Open();
        ASSERT_NE(d, nullptr);
        ASSERT_DONE(Show(d, c.panel));
        // The search panels need a pattern before their button is clicked; the other panels choose
        // by text or by number.
        if (c.panel == 7) {
            ASSERT_DONE(uidriver::SetText(d, W(RowFindGrep), "x"));
        }
        // "." matches any one character. Both columns have text in some row, so every cell of the
        // table is styled, the empty ones included.
        if (c.panel == 8) {
            ASSERT_DONE(uidriver::SetText(d, W(ColFindGrep), "."));
        }
        for (WidgetID w : c.clicks) ASSERT_DONE(uidriver::Click(d, w));
        for (const auto& [box, value] : c.values) ASSERT_DONE(uidriver::SetValue(d, box, value));
        ASSERT_TRUE(Choose(d, c.list, fHot));
        ASSERT_DONE(uidriver::Click(d, c.button));
        EXPECT_EQ(HotCells(table), c.cells);
        // Only the case that makes two header rows changes a kind; elsewhere the style must leave
        // the kinds alone.
        EXPECT_EQ(Kinds(table), c.kinds);
        ASSERT_DONE(uidriver::PressCancel(d));
        // Takes the table out of the story, so that the buttons of the next case do not style it
        // again.
        ASSERT_EQ(Model(frame)->Delete(0, 1), kSuccess);
    }
}

TEST_F(StyleOperationsTest, AnEmptyMatchCountsForNoButton) {
    // Rows: "a" "ab2" / "axx" "" / "c" "d". Each pattern also matches the
    // empty text before or after every cell's text, which finds nothing.
    struct Case {
        const char* pattern;
        int32_t panel;
        std::string cells;  // "styled": the table style
    };
    // "x*" finds "xx" in "axx" and only empty text elsewhere, so one cell, its row, its column or
    // the table is styled. "$" matches nothing but the empty end of a text and finds nothing.
    // "b2|" finds "b2" in "ab2", and its empty branch does not count for the other cells.
    const Case cases[] = {
        {"x*", 6, "../H./.."},  {"x*", 7, "../HH/.."},  {"x*", 8, "H./H./H."},  {"x*", 9, "styled"},
        {"$", 6, "../../.."},   {"$", 7, "../../.."},   {"$", 8, "../../.."},   {"$", 9, ""},
        {"b2|", 6, ".H/../.."}, {"b2|", 7, "HH/../.."}, {"b2|", 8, ".H/.H/.H"}, {"b2|", 9, "styled"},
    };
    // The three widgets that differ between the search panels. Inside this test the name hides the
    // Panel function, which Choose can still call.
    struct Panel {
        WidgetID grep, list, button;
    };
    // Looked up by panel number; a case for a panel without an entry here would throw at the
    // lookup.
    const std::map<int32_t, Panel> panels = {
        {6, {W(CellFindGrep), W(CellStyle), W(CellStyleButton)}},
        {7, {W(RowFindGrep), W(RowFindApplyStyle), W(RowFindStyleButton)}},
        {8, {W(ColFindGrep), W(ColFindApplyStyle), W(ColFindStyleButton)}},
        {9, {W(TableFindGrep), W(TableFindApplyStyle), W(TableFindStyleButton)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " on panel " + std::to_string(c.panel));
        UIDRef frame = Frame({0, 0, 300, 400}, u"x");
        UIDRef table = Table(frame, 0, 3, 2, {u"a", u"ab2", u"axx", u"", u"c", u"d"});
        const Panel& p = panels.at(c.panel);
        IDialog* d = Open();
        ASSERT_NE(d, nullptr);
        ASSERT_DONE(Show(d, c.panel));
        ASSERT_DONE(uidriver::SetText(d, p.grep, c.pattern));
        if (c.panel == 7) {
            // Style each matching row as it is, without changing its kind.
            ASSERT_DONE(uidriver::Click(d, W(RowFindApplyStyleBox)));
            ASSERT_DONE(uidriver::SetChecked(d, W(RowFindHeader), false));
        }
        // Panel 9 styles whole tables, so its list holds table styles and the cell style would not
        // be found in it.
        ASSERT_TRUE(Choose(d, p.list, c.panel == 9 ? fPlain : fHot));
        ASSERT_DONE(uidriver::Click(d, p.button));
        // Read for every panel but compared for panel 9 only, where "" stands for a table that
        // kept its style.
        const std::string styled = GetTableStyleUID(Grid(table).get()) == fPlain ? "styled" : "";
        EXPECT_EQ(c.panel == 9 ? styled : HotCells(table), c.cells);
        ASSERT_DONE(uidriver::PressCancel(d));
        ASSERT_EQ(Model(frame)->Delete(0, 1), kSuccess);
    }
}

TEST_F(StyleOperationsTest, StyleFiltersPassOverOtherTablesAndCells) {
    UIDRef frame = Frame({0, 0, 300, 400}, u"ab");
    UIDRef plain = Table(frame, 0, 3, 1, {u"x", u"y", u"x"});
    // Holds the same texts but neither style, so only the filters can keep its rows.
    UIDRef other = Table(frame, 2, 3, 1, {u"x", u"y", u"x"});
    ASSERT_EQ(InSequence([&] { return ApplyTableStyle(plain, {fDB, fPlain}, 0); }), 0);
    // Only the last row's cell becomes Hot. Row 0 has the same "x" without the style and shows
    // whether the cell filter works.
    ASSERT_EQ(InSequence([&] { return ApplyCellStyleToArea(plain, {fDB, fHot}, GridArea(2, 0, 3, 1), 0); }), 0);
    IDialog* d = Open();
    ASSERT_NE(d, nullptr);
    ASSERT_DONE(Show(d, 7));
    ASSERT_DONE(uidriver::SetText(d, W(RowFindGrep), "x"));
    // Each filter counts only when its box is on, and all conditions must hold for the same row: a
    // table of the style Plain, a Hot cell and a match of "x".
    ASSERT_DONE(uidriver::Click(d, W(RowFindTableBox)));
    ASSERT_TRUE(Choose(d, W(RowFindTableStyle), fPlain));
    ASSERT_DONE(uidriver::Click(d, W(RowFindCellBox)));
    ASSERT_TRUE(Choose(d, W(RowFindCellStyle), fHot));
    ASSERT_DONE(uidriver::Click(d, W(RowFindDeleteButton)));
    EXPECT_EQ(Texts(plain), u"x/y");  // only the hot cell's row
    EXPECT_EQ(Texts(other), u"x/y/x");

    // A table style for the tables that hold a match.
    ASSERT_DONE(Show(d, 9));
    // Both tables hold a "y". The first has the style Plain already, so the second one is where
    // the change shows.
    ASSERT_DONE(uidriver::SetText(d, W(TableFindGrep), "y"));
    ASSERT_TRUE(Choose(d, W(TableFindApplyStyle), fPlain));
    ASSERT_DONE(uidriver::Click(d, W(TableFindStyleButton)));
    EXPECT_EQ(GetTableStyleUID(Grid(other).get()), fPlain);
    EXPECT_EQ(UndoHistory::LastStepName(), PMString("Table"));
}

TEST_F(StyleOperationsTest, RefreshWidgetsListNewStylesOnEveryPanel) {
    Frame({0, 0, 300, 400}, u"x");
    IDialog* d = Open();
    ASSERT_NE(d, nullptr);
    // Created after the dialog was opened, when its style lists had already been filled.
    const UID later = TableStyles::CreateStyle(fDB, IID_ICELLSTYLEGROUPMANAGER, WideString("Later"));
    ASSERT_DONE(Show(d, 6));
    // Showing a panel does not fill its lists again, so the new style is not offered yet.
    EXPECT_FALSE(Choose(d, W(CellStyle), later));
    // The refresh control is itself a list, and selecting its entry starts the refresh.
    ASSERT_DONE(uidriver::SelectDropDown(d, W(RefreshCellStyles), 0));
    for (auto [panel, list] :
         {std::pair{6, W(CellStyle)}, std::pair{8, W(ColFindApplyStyle)}, std::pair{11, W(ColNumApplyStyle)}}) {
        // One refresh must reach the lists of all panels, also those that have not been shown
        // since the style was created.
        ASSERT_DONE(Show(d, panel));
        EXPECT_TRUE(Choose(d, list, later)) << panel;
    }
    // Each refresh list tells what it refreshes.
    const std::pair<WidgetID, const char*> tips[] = {{W(RefreshObjectStyles), "object styles"},
                                                     {W(RefreshCharStyles), "character styles"},
                                                     {W(RefreshParaStyles), "paragraph styles"},
                                                     {W(RefreshTableStyles), "table styles"},
                                                     {W(RefreshCellStyles), "cell styles"}};
    for (const auto& [widget, kind] : tips) {
        std::string tip;
        ASSERT_DONE(uidriver::Hover(d, widget, &tip));
        // Looks for the kind of style anywhere in the tip, so the rest of its wording is free to
        // change.
        EXPECT_NE(tip.find(kind), std::string::npos) << tip;
    }
}

}  // namespace
