// The frame-creation panel driven as a user drives it: items named in the
// document, a table column remembered from the selection, each button once.
#include "brindlemax/common/WidgetHelpers.h"
#include "host/alerts/CAlert.h"
#include "host/alerts/detail/AlertLog.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ItemTargets.h"
#include "host/commands/detail/CommandFailures.h"
#include "host/document/IHierarchy.h"
#include "host/document/IObjectStyles.h"
#include "host/document/IPathGeometry.h"
#include "host/text/ITextStyles.h"
#include "host/ui/IControlView.h"
#include "host/ui/detail/UIDriver.h"
#include "tests/support/DriverChecks.h"
#include "tests/support/TablesFixture.h"

namespace {

// Each test opens the panel with Open(), sets its widgets and presses its buttons through
// uidriver, then reads back the labels, the alert log, the undo history and the document itself.
// The panel works from the current selection and from what an earlier button press remembered, so
// a test must select first, press the remembering button next, and only then press the button that
// uses it.
class CreatFramesPanelTest : public TablesTest {
protected:
    void SetUp() override {
        TablesTest::SetUp();
        // The log is shared by all tests, so it is emptied last in the setup: Messages() then
        // holds only what the test itself caused.
        AlertLog::Clear();
    }
    void TearDown() override {
        // Cleared before the base class tears down, so failures that a test provoked on purpose
        // are no longer recorded by then.
        CommandFailures::Clear();
        TablesTest::TearDown();
    }
    IControlView* Open() {
        std::string problem;
        IControlView* panel = uidriver::OpenPanel(kBrindlemaxPluginID, kBrindlemaxCreatFramesPanelRsrcID, &problem);
        // A function that returns a value cannot use the ASSERT macros, so a panel that fails to
        // open is reported here and null still goes back to the test.
        EXPECT_NE(panel, nullptr) << problem;
        return panel;
    }
    static std::string Shown(IControlView* panel, WidgetID w) {
        InterfacePtr<IPanelControlData> data(panel, IID_IPANELCONTROLDATA);
        return GetWidgetText(data, w).GetUTF8String();
    }
    std::vector<std::string> Messages() {
        std::vector<std::string> out;
        // Reading leaves the log as it is, so the list runs from the last Clear() in the log's
        // order. A test that wants one click's alerts alone has to clear the log first, as
        // ExpectNothingChanges does.
        for (const AlertRecord& a : AlertLog::Alerts()) out.push_back(a.message.GetUTF8String());
        return out;
    }
    // Presses the button and checks that the document stayed as it was,
    // without an undo step, after exactly the alerts given.
    void ExpectNothingChanges(IControlView* panel, WidgetID button, const std::vector<std::string>& alerts) {
        // The dump and the step count are both needed: a command that changed something and
        // changed it back would leave the same dump but an extra step. The state is taken here,
        // inside the helper, so items the caller makes while building its arguments or selection
        // do not count as changes.
        const std::string before = Dump();
        const int32_t steps = UndoHistory::StepCount();
        AlertLog::Clear();
        ASSERT_DONE(uidriver::Click(panel, button));
        EXPECT_EQ(Messages(), alerts);
        EXPECT_EQ(Dump(), before);
        EXPECT_EQ(UndoHistory::StepCount(), steps);
    }
    // A table of one column of the texts in an unnamed frame of its own, its
    // first cell selected.
    UIDRef ColumnTable(const std::vector<std::u16string>& texts) {
        // The holder gets no name, so searches for "N", "T" or "R" pass it by, while a search for
        // the empty name finds it. It stands low on the page, at 600 to 790, clear of the frames
        // the tests place above.
        const UIDRef holder = Frame({0, 600, 300, 790});
        // One row for each text: four texts give a table of 4 rows and 1 column. The texts are the
        // contents in row order.
        const UIDRef table = Table(holder, 0, int32_t(texts.size()), 1, texts);
        GetSelectionState()->SelectTableCell(table, {0, 0});
        return table;
    }
    // The text "old" makes both outcomes visible: a filled frame no longer has it, and an undone
    // insert brings it back.
    UIDRef Named(const PMRect& r, const char* name = "N") { return Frame(r, u"old", name); }
};

// Three named frames on the first page (made out of place order) and two on
// a second page; a column of six rows whose middle two are merged.
TEST_F(CreatFramesPanelTest, InsertFillsTheNamedFramesPageByPageInUidOrder) {
    AddPage(fSpread);
    // UIDs rise in the order of creation, a to e, while the places disagree: by place b and c at
    // the top would come before a, and e at 610 before d at 700. The texts checked below therefore
    // tell UID order from place order.
    const UIDRef a = Named({10, 300, 110, 330}), b = Named({10, 10, 110, 40}), c = Named({200, 10, 300, 40});
    const UIDRef d = Named({700, 10, 800, 40}), e = Named({610, 10, 690, 40});
    // A text frame of another name, which the count of 5 must leave out.
    Frame({10, 400, 110, 430}, u"other", "M");
    const UIDRef holder = Frame({0, 600, 300, 790});
    // The texts go row by row, so column 0 holds an "x" in every row and column 1 holds the
    // contents. An "x" in a frame would mean that the wrong column was read.
    const UIDRef grid =
        Table(holder, 0, 6, 2, {u"x", u"一", u"x", u"二", u"x", u"三", u"x", u"", u"x", u"四", u"x", u"五"});
    // Rows 2 and 3 of column 1 become one cell, the area's end row 4 and end column 2 being
    // excluded. That leaves five cells for the five frames: without the merge the column would
    // give six texts, the fourth of them empty.
    ASSERT_TRUE(Tables::MergeCells(grid, GridArea(2, 1, 4, 2)));
    // The cell is in row 4, below the merged one, to show that the selection only picks the table
    // and the column: the insert still begins with the text of row 0.
    GetSelectionState()->SelectTableCell(grid, {4, 1});
    const UID heading = TextStyles::CreateStyle(fDB, IID_IPARASTYLEGROUPMANAGER, WideString("Label"));

    IControlView* panel = Open();
    ASSERT_DONE(uidriver::SetText(panel, kBrindlemaxCreatFramesNameTextWidgetID, "N"));
    ASSERT_DONE(uidriver::Click(panel, kBrindlemaxCreatFramesCountButtonWidgetID));
    EXPECT_EQ(Shown(panel, kBrindlemaxCreatFramesCountTextWidgetID), "5");
    ASSERT_DONE(uidriver::Click(panel, kBrindlemaxCreatFramesTableButtonWidgetID));
    EXPECT_EQ(Shown(panel, kBrindlemaxCreatFramesTableTextWidgetID),
              "TableUID: " + std::to_string(grid.GetUID()) + "  Col: 1");
    // The new style is listed once the refresh list changes.
    InterfacePtr<IPanelControlData> data(panel, IID_IPANELCONTROLDATA);
    ASSERT_DONE(uidriver::SelectDropDown(panel, kBrindlemaxCreatFramesParaStyleRefreshWidgetID, 0));
    // Tries the first four entries and stops at the one that stands for the new style. That entry
    // stays chosen in the list, and the insert below takes its paragraph style from there, so the
    // loop must not move on after a match.
    int32_t label = -1;
    for (int32_t i = 0; i < 4 && label < 0; ++i) {
        ASSERT_DONE(uidriver::SelectDropDown(panel, kBrindlemaxCreatFramesParaStyleListWidgetID, i));
        if (GetChosenStyleUID(data, kBrindlemaxCreatFramesParaStyleListWidgetID) == heading) label = i;
    }
    ASSERT_GE(label, 0);

    const int32_t steps = UndoHistory::StepCount();
    ASSERT_DONE(uidriver::Click(panel, kBrindlemaxCreatFramesInsertButtonWidgetID));
    EXPECT_TRUE(Messages().empty());
    // Page 1 by UID (a, b, c), then page 2 (d, e); the merged cell gives one text.
    EXPECT_EQ(Text(a), u"一\r");
    EXPECT_EQ(Text(b), u"二\r");
    EXPECT_EQ(Text(c), u"三\r");
    EXPECT_EQ(Text(d), u"四\r");
    EXPECT_EQ(Text(e), u"五\r");
    // The style is checked on e, the last frame filled, so a style applied to the first frames
    // only would be noticed.
    InterfacePtr<IAttributeStrand> paras(
        static_cast<IAttributeStrand*>(Model(e)->QueryStrand(kParaAttrStrandBoss, IID_IATTRIBUTESTRAND)));
    EXPECT_EQ(paras->GetRunAt(0)->style, heading);
    // Five frames filled and styled make a single step, so the one undo below restores them all.
    ASSERT_EQ(UndoHistory::StepCount(), steps + 1);
    EXPECT_EQ(UndoHistory::LastStepName().GetUTF8String(), "insertstring");
    ASSERT_TRUE(UndoHistory::Undo());
    EXPECT_EQ(Text(a), u"old\r");
}

TEST_F(CreatFramesPanelTest, InsertRefusesWhatItCannotFillAndChangesNothing) {
    IControlView* panel = Open();
    const WidgetID insert = kBrindlemaxCreatFramesInsertButtonWidgetID;
    ASSERT_DONE(uidriver::SetText(panel, kBrindlemaxCreatFramesNameTextWidgetID, "N"));
    // Tops at 10, 60, 110, 160 and 210, each frame 30 high, so no two overlap.
    for (int32_t i = 0; i < 5; ++i) Named({10, 10 + 50.0 * i, 110, 40 + 50.0 * i});
    // Nothing remembered yet.
    ExpectNothingChanges(panel, insert, {"No Contents"});
    // Four texts for five frames.
    ColumnTable({u"1", u"2", u"3", u"4"});
    ASSERT_DONE(uidriver::Click(panel, kBrindlemaxCreatFramesTableButtonWidgetID));
    // The counts are compared before anything is written: with 4 texts and 5 frames not even the
    // first four frames are filled.
    ExpectNothingChanges(panel, insert, {"Wrong"});
    // The empty name answers every unnamed item: the tools that change items
    // refuse it silently, the count counts them (the table's frame too).
    ASSERT_DONE(uidriver::SetText(panel, kBrindlemaxCreatFramesNameTextWidgetID, ""));
    // The table is still remembered, and its four texts do not match the one unnamed frame, yet
    // the insert gives no "Wrong" here: the empty name stops it before the counts are compared.
    for (WidgetID button : {insert, kBrindlemaxCreatFramesFitButtonWidgetID, kBrindlemaxCreatFramesWidthButtonWidgetID,
                            kBrindlemaxCreatFramesBackgroundButtonWidgetID})
        ExpectNothingChanges(panel, button, {});
    ASSERT_DONE(uidriver::Click(panel, kBrindlemaxCreatFramesCountButtonWidgetID));
    // The five frames are all named "N", so the single unnamed item is the holder that ColumnTable
    // made.
    EXPECT_EQ(Shown(panel, kBrindlemaxCreatFramesCountTextWidgetID), "1");
}

// Two named frames of one thread (emptying the story of one would take the
// other's text), and a named rectangle, which holds no text: nothing is filled.
TEST_F(CreatFramesPanelTest, InsertRefusesNamedItemsItCannotEmpty) {
    // Both frames are named "T" and share one story after the link, so two items are found but
    // only one text could be held.
    const UIDRef first = Named({10, 10, 110, 40}, "T"), second = Frame({10, 100, 110, 130}, u"", "T");
    Link(first, second);
    Named({200, 10, 300, 40}, "R");
    Rect({200, 100, 300, 130}, "R");
    // Two texts for the two items of either name: the counts match, so the refusal can only come
    // from the items themselves. It is silent, unlike the "Wrong" for a mismatch.
    ColumnTable({u"1", u"2"});
    IControlView* panel = Open();
    ASSERT_DONE(uidriver::Click(panel, kBrindlemaxCreatFramesTableButtonWidgetID));
    for (const char* name : {"T", "R"}) {
        ASSERT_DONE(uidriver::SetText(panel, kBrindlemaxCreatFramesNameTextWidgetID, name));
        ExpectNothingChanges(panel, kBrindlemaxCreatFramesInsertButtonWidgetID, {});
    }
}

// A table remembered in a document that is closed before the insert reaches
// nothing, even where the front document has an object of that UID; so does
// one undone since.
TEST_F(CreatFramesPanelTest, ATableOfAClosedDocumentCountsAsMissing) {
    // Two named frames wait in the front document, so there is something to fill and the missing
    // table is the only reason left to refuse.
    for (int32_t i = 0; i < 2; ++i) Named({10, 10 + 50.0 * i, 110, 40 + 50.0 * i});
    IDocument* other = GetDocumentList()->NewDocument(WideString("Other"), 600, 800);
    IDataBase* otherDB = GetDataBase(other);
    InterfacePtr<ISpreadList> spreads(other, IID_ISPREADLIST);
    // The table is reached step by step in the other document: the content layer of its first
    // spread, a text frame on it, the frame's column, the column's story, and the table in that
    // story.
    const UIDRef holder = CreatePageItem(GetContentLayer({otherDB, spreads->GetNthSpreadUID(0)}), kTextFrameBoss,
                                         {RectanglePath({0, 0, 300, 300})});
    InterfacePtr<ITextFrameColumn> column{
        Instantiate<ITextFrameColumn>({otherDB, TextFrames::GetTextFrameUID(holder)})};
    const UIDRef table = Tables::InsertTable({otherDB, column->GetStoryUID()}, 0, 2, 1);
    GetSelectionState()->SelectTableCell(table, {0, 0});
    IControlView* panel = Open();
    ASSERT_DONE(uidriver::SetText(panel, kBrindlemaxCreatFramesNameTextWidgetID, "N"));
    ASSERT_DONE(uidriver::Click(panel, kBrindlemaxCreatFramesTableButtonWidgetID));
    // Proves that the table was remembered while its document was open. Without this check, "No
    // Contents" below could just as well mean that the button had read nothing.
    EXPECT_NE(Shown(panel, kBrindlemaxCreatFramesTableTextWidgetID), "");
    GetDocumentList()->CloseDocument(other);
    // The named frames are in this document, so it has to be in front again before the insert is
    // pressed.
    GetDocumentList()->SetFrontDocument(fDocument);
    ExpectNothingChanges(panel, kBrindlemaxCreatFramesInsertButtonWidgetID, {"No Contents"});
    // A table undone since it was remembered is missing too.
    UIDRef made;
    // The sequence joins the making of the frame and of the table into one undo step, so the
    // single undo below removes both.
    ASSERT_EQ(InSequence([&] {
                  made = ColumnTable({u"1", u"2"});
                  return 0;
              }),
              0);
    // Remembering the table must not add an undo step of its own, or the undo that follows would
    // take back that step and leave the table in place.
    ASSERT_DONE(uidriver::Click(panel, kBrindlemaxCreatFramesTableButtonWidgetID));
    ASSERT_TRUE(UndoHistory::Undo());
    ASSERT_FALSE(made.ExistsInDB());
    ExpectNothingChanges(panel, kBrindlemaxCreatFramesInsertButtonWidgetID, {"No Contents"});
}

TEST_F(CreatFramesPanelTest, WidthAndFitChangeEveryNamedItem) {
    // The widths start on either side of the 80 set below: a shrinks from 100, b grows from 50.
    // The texts differ in their number of paragraphs, one against two, for the fitting.
    const UIDRef a = Frame({10, 10, 110, 200}, u"一行", "N"), b = Frame({300, 50, 350, 60}, u"甲\r乙", "N");
    const UIDRef other = Frame({10, 400, 110, 430}, u"x", "M");
    const PMRect otherBounds = Bounds(other);
    IControlView* panel = Open();
    ASSERT_DONE(uidriver::SetText(panel, kBrindlemaxCreatFramesNameTextWidgetID, "N"));
    ASSERT_DONE(uidriver::SetValue(panel, kBrindlemaxCreatFramesWidthTextWidgetID, 80));
    ASSERT_DONE(uidriver::Click(panel, kBrindlemaxCreatFramesWidthButtonWidgetID));
    // Only the right edge moves: 10 + 80 = 90 for a and 300 + 80 = 380 for b. The left edges and
    // heights stay.
    EXPECT_EQ(Bounds(a), PMRect(10, 10, 90, 200));
    EXPECT_EQ(Bounds(b), PMRect(300, 50, 380, 60));
    EXPECT_EQ(UndoHistory::LastStepName().GetUTF8String(), "CreatFrames");
    ASSERT_DONE(uidriver::Click(panel, kBrindlemaxCreatFramesFitButtonWidgetID));
    EXPECT_EQ(UndoHistory::LastStepName().GetUTF8String(), "fit");
    // Fitted to their lines: one line for a, two for b, tops and widths kept.
    const PMRect fa = Bounds(a), fb = Bounds(b);
    EXPECT_EQ(fa.Top(), 10);
    EXPECT_EQ(fb.Top(), 50);
    EXPECT_EQ(fa.Width(), 80);
    // Before the fit, a was 190 high, from 10 to 200, far more than its one line needs.
    EXPECT_LT(fa.Height(), 190);
    EXPECT_NEAR(fb.Height(), 2 * fa.Height(), 1e-6);
    EXPECT_EQ(Bounds(other), otherBounds);
}

// The shape right behind the item in its parent.
TEST_F(CreatFramesPanelTest, BackgroundsLieRightBehindEachNamedItemInTheChosenStyle) {
    // The unnamed rectangle is made between the two, so the stacking from the back is a, other, b.
    // Nothing lies behind a, and b has a neighbour that is not a background; the checks after each
    // undo rely on this.
    const UIDRef a = Named({100, 100, 200, 140}), other = Rect({0, 0, 10, 10}), b = Named({300, 100, 340, 200});
    const UIDRef style = CreateObjectStyle(fDB, WideString("Soft"));
    IControlView* panel = Open();
    InterfacePtr<IPanelControlData> data(panel, IID_IPANELCONTROLDATA);
    ASSERT_DONE(uidriver::SetText(panel, kBrindlemaxCreatFramesNameTextWidgetID, "N"));
    ASSERT_DONE(uidriver::SelectDropDown(panel, kBrindlemaxCreatFramesObjectStyleRefreshWidgetID, 0));
    // Entry 4 is where the new style is expected after the refresh. The check below stops the test
    // if the list is ordered otherwise, before a wrong style could be applied.
    ASSERT_DONE(uidriver::SelectDropDown(panel, kBrindlemaxCreatFramesObjectStyleListWidgetID, 4));
    ASSERT_EQ(GetChosenStyleUID(data, kBrindlemaxCreatFramesObjectStyleListWidgetID), style.GetUID());
    // Child indexes count from the back, so the neighbour behind is at index - 1. An item at index
    // 0 has none and gives the invalid reference.
    auto behind = [&](const UIDRef& item) {
        InterfacePtr<IHierarchy> layer{Instantiate<IHierarchy>(fLayer)};
        const int32_t at = layer->GetChildIndex(item.GetUID());
        return at > 0 ? UIDRef(fDB, layer->GetChildUID(at - 1)) : kInvalidUIDRef;
    };
    // The margins to enter, and the bounds expected of the shapes behind a and b.
    struct Case {
        WidgetID radio;
        double mx, my;
        PMRect aroundA, aroundB;
    };
    // The square root of 2. An ellipse with the item's proportions passes through its corners when
    // each axis is that many times the item's side. Item a has its centre at (150, 120) and half
    // sides 50 and 20, so its ellipse reaches about 70.71 to the left and right and 28.28 up and
    // down.
    const double k = 1.414213562373;
    // A margin is added on both sides: with 5 and 2, item a grows from 100..200 to 95..205 across
    // and from 100..140 to 98..142 down.
    const Case cases[] = {
        {kBrindlemaxCreatFramesRectangleRadioWidgetID, 0, 0, {100, 100, 200, 140}, {300, 100, 340, 200}},
        {kBrindlemaxCreatFramesRectangleRadioWidgetID, 5, 2, {95, 98, 205, 142}, {295, 98, 345, 202}},
        {kBrindlemaxCreatFramesEllipseRadioWidgetID,
         0,
         0,
         {150 - 50 * k, 120 - 20 * k, 150 + 50 * k, 120 + 20 * k},
         {320 - 20 * k, 150 - 50 * k, 320 + 20 * k, 150 + 50 * k}},
    };
    for (const Case& c : cases) {
        ASSERT_DONE(uidriver::Click(panel, c.radio));
        ASSERT_DONE(uidriver::SetValue(panel, kBrindlemaxCreatFramesMarginXTextWidgetID, c.mx));
        ASSERT_DONE(uidriver::SetValue(panel, kBrindlemaxCreatFramesMarginYTextWidgetID, c.my));
        const int32_t steps = UndoHistory::StepCount();
        ASSERT_DONE(uidriver::Click(panel, kBrindlemaxCreatFramesBackgroundButtonWidgetID));
        // One press makes a shape for each of the two named items, and both belong to the same
        // step.
        ASSERT_EQ(UndoHistory::StepCount(), steps + 1);
        EXPECT_EQ(UndoHistory::LastStepName().GetUTF8String(), "CreatBG");
        for (const auto& [item, around] : {std::pair{a, c.aroundA}, std::pair{b, c.aroundB}}) {
            const UIDRef shape = behind(item);
            ASSERT_TRUE(shape.ExistsInDB());
            const PMRect r = Bounds(shape);
            EXPECT_NEAR(r.Left(), around.Left(), 1e-6);
            EXPECT_NEAR(r.Top(), around.Top(), 1e-6);
            EXPECT_NEAR(r.Right(), around.Right(), 1e-6);
            EXPECT_NEAR(r.Bottom(), around.Bottom(), 1e-6);
            InterfacePtr<IAppliedObjectStyle> applied{Instantiate<IAppliedObjectStyle>(shape)};
            EXPECT_EQ(applied->GetAppliedStyle(), style.GetUID());
        }
        // Undone after each case, so that the next one starts again from a, other, b with no
        // earlier background between them.
        ASSERT_TRUE(UndoHistory::Undo());
        EXPECT_EQ(behind(a), kInvalidUIDRef);
        EXPECT_EQ(behind(b), other);
    }
}

// Named items A < B < C < D (by UID) on the first page, one on the second.
TEST_F(CreatFramesPanelTest, ExchangeCyclesThePlacesFromTheSelectedItemToTheLast) {
    AddPage(fSpread);
    // The sizes differ on purpose: an exchange moves the centres, not the bounds, so the places
    // are compared by their centres.
    const UIDRef a = Named({10, 10, 60, 40}), b = Named({100, 10, 140, 40}), c = Named({200, 100, 260, 160});
    const UIDRef d = Named({10, 300, 30, 320}), elsewhere = Named({700, 10, 750, 40});
    const std::vector<UIDRef> items{a, b, c, d};
    std::vector<PMPoint> centres;
    for (const UIDRef& i : items) centres.push_back(Bounds(i).GetCenter());
    InterfacePtr<IHierarchy> layer{Instantiate<IHierarchy>(fLayer)};
    auto index = [&](const UIDRef& i) { return layer->GetChildIndex(i.GetUID()); };
    // Taken before any exchange, as the later checks compare against the original stacking.
    const std::vector<int32_t> indexes{index(a), index(b), index(c), index(d)};
    IControlView* panel = Open();
    ASSERT_DONE(uidriver::SetText(panel, kBrindlemaxCreatFramesNameTextWidgetID, "N"));
    // The last one selected: nothing to move, and that is no failure.
    Select({d});
    // The item on the second page has a higher UID than d, and still d counts as the last: the
    // cycle covers only the page of the selected item.
    ExpectNothingChanges(panel, kBrindlemaxCreatFramesExchangeButtonWidgetID, {});
    Select({a});
    ASSERT_DONE(uidriver::Click(panel, kBrindlemaxCreatFramesExchangeButtonWidgetID));
    EXPECT_EQ(UndoHistory::LastStepName().GetUTF8String(), "Exchange");
    // A takes D's place, B A's, C B's, D C's: centres and stacking.
    const std::vector<size_t> from{3, 0, 1, 2};
    // from[i] is the item whose old place item i takes. For a it is 3, so a's centre goes from
    // (35, 25) to d's (20, 310); for b it is 0, so b's goes from (120, 25) to a's (35, 25).
    for (size_t i = 0; i < items.size(); ++i) {
        const PMPoint centre = Bounds(items[i]).GetCenter();
        EXPECT_NEAR(centre.X(), centres[from[i]].X(), 1e-6) << i;
        EXPECT_NEAR(centre.Y(), centres[from[i]].Y(), 1e-6) << i;
        EXPECT_EQ(index(items[i]), indexes[from[i]]) << i;
    }
    EXPECT_EQ(Bounds(elsewhere).GetCenter(), PMPoint(725, 25));
    // Without a selection, or with an item of another name, nothing changes.
    GetSelectionState()->Clear();
    // The name is still "N" and its items are still there, so only the missing selection keeps the
    // places as they are.
    ExpectNothingChanges(panel, kBrindlemaxCreatFramesExchangeButtonWidgetID, {});
    Select({Rect({10, 500, 20, 510})});
    ExpectNothingChanges(panel, kBrindlemaxCreatFramesExchangeButtonWidgetID, {});
}

// Makes an open path of two points, which the panel takes for a line; the rectangles from Rect()
// do not count as one.
UIDRef LineOn(const UIDRef& layer, PMPoint from, PMPoint to) {
    PMPath path;
    path.points = {PMPathPoint(from), PMPathPoint(to)};
    path.closed = false;
    return CreatePageItem(layer, kSplineItemBoss, {path});
}

TEST_F(CreatFramesPanelTest, AnArrowCopyLiesAlongTheLineTiedToTheTarget) {
    // The arrow stands upright, 20 wide and 40 high, while the line runs level for 100. The copy
    // must therefore be turned as well as resized to lie along it.
    const UIDRef arrow = Rect({0, 0, 20, 40}, "arrow");
    const UIDRef target = Rect({300, 300, 340, 340});
    const UIDRef line = LineOn(fLayer, {100, 200}, {200, 200});
    IControlView* panel = Open();
    const WidgetID create = kBrindlemaxCreatFramesCreateArrowButtonWidgetID;
    Select({arrow});
    // The arrow is remembered first, because creating the copy uses the selection for the target
    // and the line.
    ASSERT_DONE(uidriver::Click(panel, kBrindlemaxCreatFramesArrowButtonWidgetID));
    // A width of 0, one selected item, or no line among the two: nothing happens.
    Select({target, line});
    ASSERT_DONE(uidriver::SetValue(panel, kBrindlemaxCreatFramesArrowWidthTextWidgetID, 0));
    ExpectNothingChanges(panel, create, {});
    // A usable width is set before the next two cases, so that each refusal has one cause: first
    // the number of items, then the lack of a line.
    ASSERT_DONE(uidriver::SetValue(panel, kBrindlemaxCreatFramesArrowWidthTextWidgetID, 10));
    Select({line});
    ExpectNothingChanges(panel, create, {"Wrong num"});
    Select({target, arrow});
    ExpectNothingChanges(panel, create, {});

    Select({target, line});
    const int32_t steps = UndoHistory::StepCount();
    ASSERT_DONE(uidriver::Click(panel, create));
    ASSERT_EQ(UndoHistory::StepCount(), steps + 1);
    EXPECT_EQ(UndoHistory::LastStepName().GetUTF8String(), "CreatArrow");
    EXPECT_FALSE(line.ExistsInDB());
    InterfacePtr<IHierarchy> layer{Instantiate<IHierarchy>(fLayer)};
    // The newest item is the last child of the layer. With the line gone and no copy made, the
    // last child would be the target, which the next check rules out.
    const UIDRef copy(fDB, layer->GetChildUID(layer->GetChildCount() - 1));
    ASSERT_NE(copy, target);
    // Ten wide, as long as the line, from its start to its end.
    const PMRect r = Bounds(copy);
    // The line runs from (100, 200) to (200, 200), so the copy spans 100 to 200 across and half
    // its width of 10 on either side of 200 down: 195 to 205.
    EXPECT_NEAR(r.Left(), 100, 1e-6);
    EXPECT_NEAR(r.Right(), 200, 1e-6);
    EXPECT_NEAR(r.Top(), 195, 1e-6);
    EXPECT_NEAR(r.Bottom(), 205, 1e-6);
    const auto tie = GetItemTarget(copy);
    // Checked first, because the tie is optional and is read through just below.
    ASSERT_TRUE(tie.has_value());
    EXPECT_EQ(tie->target, target.GetUID());
    EXPECT_EQ(tie->kind, 1);
    // The remembered arrow is only a pattern: it keeps its place and size and can serve again.
    EXPECT_EQ(Bounds(arrow), PMRect(0, 0, 20, 40));
    // Removing the line and adding the tied copy are one step, so one undo brings the line back
    // and takes the copy away.
    ASSERT_TRUE(UndoHistory::Undo());
    EXPECT_TRUE(line.ExistsInDB());
    EXPECT_FALSE(copy.ExistsInDB());
}

// Both selected items lines: the second is the line, the first the target.
// An arrow of a document closed since reaches nothing: the step rolls back.
TEST_F(CreatFramesPanelTest, TwoLinesAndAnArrowOfAClosedDocument) {
    // Both are lines, so the kind of item cannot decide which is the target, and the order has to.
    const UIDRef first = LineOn(fLayer, {0, 0}, {0, 50}), second = LineOn(fLayer, {100, 100}, {100, 300});
    const UIDRef arrow = Rect({0, 0, 20, 40}, "arrow");
    IControlView* panel = Open();
    ASSERT_DONE(uidriver::SetValue(panel, kBrindlemaxCreatFramesArrowWidthTextWidgetID, 6));
    Select({arrow});
    ASSERT_DONE(uidriver::Click(panel, kBrindlemaxCreatFramesArrowButtonWidgetID));
    Select({first, second});
    ASSERT_DONE(uidriver::Click(panel, kBrindlemaxCreatFramesCreateArrowButtonWidgetID));
    EXPECT_TRUE(first.ExistsInDB());
    EXPECT_FALSE(second.ExistsInDB());
    InterfacePtr<IHierarchy> layer{Instantiate<IHierarchy>(fLayer)};
    const UIDRef copy(fDB, layer->GetChildUID(layer->GetChildCount() - 1));
    EXPECT_EQ(GetItemTarget(copy)->target, first.GetUID());
    // Along an upright line the 6 lies across it and the length of 200 runs from 100 to 300 down.
    const PMRect r = Bounds(copy);
    EXPECT_NEAR(r.Width(), 6, 1e-6);
    EXPECT_NEAR(r.Top(), 100, 1e-6);
    EXPECT_NEAR(r.Bottom(), 300, 1e-6);

    IDocument* other = GetDocumentList()->NewDocument(WideString("Other"), 600, 800);
    InterfacePtr<ISpreadList> spreads(other, IID_ISPREADLIST);
    const UIDRef otherArrow =
        Rect({0, 0, 20, 40}, "", GetContentLayer({GetDataBase(other), spreads->GetNthSpreadUID(0)}));
    // The selection below is made in the other document, so that document is brought to the front
    // before the arrow is remembered from it. This replaces the arrow remembered earlier.
    GetDocumentList()->SetFrontDocument(other);
    GetSelectionState()->SelectItems(UIDList(otherArrow));
    ASSERT_DONE(uidriver::Click(panel, kBrindlemaxCreatFramesArrowButtonWidgetID));
    GetDocumentList()->CloseDocument(other);
    GetDocumentList()->SetFrontDocument(fDocument);
    // A new line is needed because the first copy consumed the second one; the first line is still
    // there and serves as the target again.
    const UIDRef line = LineOn(fLayer, {300, 0}, {300, 100});
    Select({first, line});
    ExpectNothingChanges(panel, kBrindlemaxCreatFramesCreateArrowButtonWidgetID, {});
}

TEST_F(CreatFramesPanelTest, ShapeRadiosAreExclusiveAndTheArrowIsOneSelectedItem) {
    const UIDRef item = Rect({10, 10, 50, 50});
    Select({item});
    IControlView* panel = Open();
    InterfacePtr<IPanelControlData> data(panel, IID_IPANELCONTROLDATA);
    // A freshly opened panel has the ellipse chosen.
    EXPECT_TRUE(GetWidgetBool(data, kBrindlemaxCreatFramesEllipseRadioWidgetID));
    EXPECT_FALSE(GetWidgetBool(data, kBrindlemaxCreatFramesRectangleRadioWidgetID));
    ASSERT_DONE(uidriver::Click(panel, kBrindlemaxCreatFramesRectangleRadioWidgetID));
    EXPECT_FALSE(GetWidgetBool(data, kBrindlemaxCreatFramesEllipseRadioWidgetID));
    EXPECT_TRUE(GetWidgetBool(data, kBrindlemaxCreatFramesRectangleRadioWidgetID));
    // The arrow: exactly one selected item is remembered, else "Wrong".
    ASSERT_DONE(uidriver::Click(panel, kBrindlemaxCreatFramesArrowButtonWidgetID));
    EXPECT_EQ(Shown(panel, kBrindlemaxCreatFramesArrowTextWidgetID), "Arrow: " + std::to_string(item.GetUID()));
    Select({item, Rect({100, 10, 150, 50})});
    ASSERT_DONE(uidriver::Click(panel, kBrindlemaxCreatFramesArrowButtonWidgetID));
    // The log has not been cleared since the setup, so this also shows that remembering the single
    // item gave no alert.
    EXPECT_EQ(Messages(), std::vector<std::string>{"Wrong"});
    // A refused press also clears the label of the arrow remembered before.
    EXPECT_EQ(Shown(panel, kBrindlemaxCreatFramesArrowTextWidgetID), "");
    // A selection outside tables remembers no table.
    ASSERT_DONE(uidriver::Click(panel, kBrindlemaxCreatFramesTableButtonWidgetID));
    // The two rectangles are still selected here, so the button finds no table cell to read.
    EXPECT_EQ(Shown(panel, kBrindlemaxCreatFramesTableTextWidgetID), "");
}

}  // namespace
