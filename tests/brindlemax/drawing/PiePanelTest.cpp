// The pie panel driven as a user drives it: its row list (load, insert,
// delete, type, pick a style) and its drawings (pie, ring and rose charts,
// rings of one value, redraws) checked in the document.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>

#include "brindlemax/common/document/DocumentHelpers.h"
#include "brindlemax/common/document/PageItemHelpers.h"
#include "brindlemax/drawing/pie/PiePanel.h"
#include "host/commands/CmdUtils.h"
#include "host/document/IObjectStyles.h"
#include "host/document/ISpreadList.h"
#include "host/document/TransformUtils.h"
#include "host/document/detail/DocumentBuilder.h"
#include "host/ui/IListData.h"
#include "host/ui/IStyleListControl.h"
#include "host/ui/ITreeView.h"
#include "host/ui/IWidgetData.h"
#include "tests/brindlemax/drawing/DrawingFixture.h"

namespace {

// What one drawn item shows: its paths' point counts and how far its anchors
// lie from the centre (pasteboard).
struct Slice {
    // One entry per path, so a full ring reads {4, 4} while a slice drawn as one outline has a
    // single number.
    std::vector<size_t> points;
    // Distances are taken to anchors only, so a nearest of 0 means the outline has a point at the
    // centre itself.
    double nearest = 0, farthest = 0;
};

// Keeps the panel open over a document whose view is centred at (200, 200). The rows live in three
// parallel lists on the tree widget (values, styles, ids). The helpers write or read those lists
// directly, or drive the widgets, and the tests compare the two.
class PiePanelTest : public DrawingTest {
protected:
    // The base set-up comes first because the document and database used here are its members. A
    // fatal failure here, such as a panel that doesn't open, keeps the test body from running.
    void SetUp() override {
        DrawingTest::SetUp();
        GetDocumentList()->SetViewArea(fDocument, PMRect(0, 0, 400, 400));
        fStyle = CreateObjectStyle(fDB, WideString("Slice")).GetUID();
        std::string problem;
        fPanel = uidriver::OpenPanel(kBrindlemaxPluginID, kBrindlemaxPiePanelRsrcID, &problem);
        ASSERT_NE(fPanel, nullptr) << problem;
    }
    IControlView* Tree() const { return uidriver::FindWidget(fPanel, kBrindlemaxPieListWidgetID); }
    // This and the two getters below return the list by value, so a result held across a click
    // doesn't follow the panel; call again after each change.
    K2Vector<PMReal> Values() const { return InterfacePtr<IRealListData>(Tree(), IRealListData::kDefaultIID)->Get(); }
    K2Vector<UID> Styles() const { return InterfacePtr<IUIDListData>(Tree(), IUIDListData::kDefaultIID)->Get(); }
    K2Vector<int32_t> Ids() const { return InterfacePtr<IIntListData>(Tree(), IIntListData::kDefaultIID)->Get(); }
    // Rows as the user would type them, every row with the style.
    void SetRows(const K2Vector<PMReal>& values, UID style) {
        // Writing the lists directly skips the text box and its parsing, so a test can put in
        // values such as NaN.
        InterfacePtr<IRealListData>(Tree(), IRealListData::kDefaultIID)->Set(values);
        InterfacePtr<IUIDListData>(Tree(), IUIDListData::kDefaultIID)->Set(K2Vector<UID>(values.size(), style));
        K2Vector<int32_t> ids;
        for (size_t i = 0; i < values.size(); ++i) ids.push_back(int32_t(i));
        InterfacePtr<IIntListData>(Tree(), IIntListData::kDefaultIID)->Set(ids);
        // The tree is rebuilt only after all three lists have the same length, so that rows are
        // made from a matching set.
        Rebuild();
    }
    // Any change of the panel's refresh drop-down rebuilds the rows.
    void Rebuild() {
        InterfacePtr<IStyleListControl> refresh(uidriver::FindWidget(fPanel, kBrindlemaxPieListRefreshWidgetID),
                                                IID_ISTYLELISTCONTROL);
        ASSERT_TRUE(refresh);
        refresh->Rebuild(1);
    }
    // The radii go in as text, so Exact must keep every digit that matters: one case uses a radius
    // just a single double above the limit.
    void SetRadii(double inner, double outer, double growth) {
        ASSERT_DONE(uidriver::SetText(fPanel, kBrindlemaxPieInnerRadiusWidgetID, Exact(inner)));
        ASSERT_DONE(uidriver::SetText(fPanel, kBrindlemaxPieOuterRadiusWidgetID, Exact(outer)));
        ASSERT_DONE(uidriver::SetText(fPanel, kBrindlemaxPieGrowthWidgetID, Exact(growth)));
    }
    // Counts tree rows, where 0 is the title row: the value at list index i is on row i + 1.
    InterfacePtr<IControlView> Row(int32_t row) const {
        InterfacePtr<ITreeViewMgr> mgr(Tree(), IID_ITREEVIEWMGR);
        return InterfacePtr<IControlView>(mgr->QueryWidgetFromNode(mgr->GetNthNode(row)));
    }
    // The lists in step, ids 0 to n - 1, and the rows shown: the title row, then one per value.
    void ExpectRowsInStep() const {
        const size_t n = Values().size();
        EXPECT_EQ(Styles().size(), n);
        // Stops here on a wrong length, since the loop below indexes the ids up to n.
        ASSERT_EQ(Ids().size(), n);
        for (size_t i = 0; i < n; ++i) EXPECT_EQ(Ids()[i], int32_t(i));
        InterfacePtr<ITreeViewMgr> mgr(Tree(), IID_ITREEVIEWMGR);
        ASSERT_EQ(mgr->GetNodeCount(), int32_t(n + 1));
        for (int32_t row = 0; row <= int32_t(n); ++row) {
            InterfacePtr<IPanelControlData> panel(Row(row), IID_IPANELCONTROLDATA);
            // The label counts from 1 while the ids count from 0: the row with id 0 shows "1".
            EXPECT_EQ(GetWidgetText(panel, kBrindlemaxPieRowNumberWidgetID).GetUTF8String(),
                      row == 0 ? "ID" : std::to_string(row));
        }
    }
    // The items a drawing left on the layer after the first `before`.
    std::vector<Slice> SliceItems(size_t before, const UIDRef& layer, const PMPoint& c) {
        // Relies on new items coming after the old ones among the layer's children, so the count
        // taken before a drawing is the index of its first slice.
        std::vector<Slice> out;
        const std::vector<UIDRef> items = Children(layer);
        for (size_t i = before; i < items.size(); ++i) {
            // The nearest distance starts huge so that the first anchor replaces it; an item
            // without anchors would keep 1e300 and fail a comparison.
            Slice d{{}, 1e300, 0};
            // Path points are in the item's own coordinates and must be brought to the pasteboard
            // before they are measured from c.
            const PMMatrix toPasteboard = InnerToPasteboardMatrix(items[i]);
            for (const PMPath& path : Paths(items[i])) {
                d.points.push_back(path.points.size());
                for (const PMPathPoint& p : path.points) {
                    const PMPoint a = toPasteboard.Transform(p.anchor);
                    const double r = std::hypot(a.X() - c.X(), a.Y() - c.Y());
                    d.nearest = std::min(d.nearest, r);
                    d.farthest = std::max(d.farthest, r);
                }
            }
            out.push_back(d);
        }
        return out;
    }
    // The user goes through the row's style entries until the row has the style.
    bool PickStyle(int32_t row, UID style) {
        // Here `row` is a list index, hence the + 1 for the tree. Each selection overwrites the
        // row's style, so a failed search leaves the row with the last entry tried. The loop ends
        // at the first entry that can't be selected, or after 16.
        for (int32_t i = 0; i < 16; ++i) {
            if (!uidriver::SelectRowDropDown(fPanel, kBrindlemaxPieListWidgetID, row + 1,
                                             kBrindlemaxPieRowStyleDropDownWidgetID, i))
                return false;
            if (Styles()[size_t(row)] == style) return true;
        }
        return false;
    }
    // The object styles applied to a layer's items, in order.
    static std::vector<UID> AppliedStyles(const UIDRef& layer) {
        InterfacePtr<IHierarchy> h{Instantiate<IHierarchy>(layer)};
        std::vector<UID> out;
        for (int32_t i = 0; h && i < h->GetChildCount(); ++i) {
            InterfacePtr<IAppliedObjectStyle> applied{
                Instantiate<IAppliedObjectStyle>({layer.GetDataBase(), h->GetChildUID(i)})};
            // An item without the interface still gets an entry, which keeps the result in step
            // with the child order.
            out.push_back(applied ? applied->GetAppliedStyle() : kInvalidUID);
        }
        return out;
    }
    // Returns what has gathered since the log was last cleared, so a test that expects an exact
    // list clears the log first.
    std::vector<std::string> Alerts() {
        std::vector<std::string> out;
        for (const AlertRecord& a : AlertLog::Alerts()) out.push_back(a.message.GetUTF8String());
        return out;
    }
    IControlView* fPanel = nullptr;
    // A UID has meaning only within its database; this one belongs to fDB, and the same number in
    // another document can be a different style.
    UID fStyle = kInvalidUID;
};

TEST_F(PiePanelTest, RowOperationsKeepTheListsInStep) {
    // Space, tab and newline all separate values, and the double space before "abc" doesn't
    // produce an extra one.
    ASSERT_DONE(uidriver::SetText(fPanel, kBrindlemaxPieValuesTextWidgetID, "3 -2\t5  abc\n7"));
    ASSERT_DONE(uidriver::Click(fPanel, kBrindlemaxPieLoadValuesButtonWidgetID));
    EXPECT_EQ(Values(), (K2Vector<PMReal>{3, 5, 0, 7}));  // letters read as 0; negatives dropped
    // These numbers serve as markers for following each row's style as rows move; nothing is drawn
    // with them.
    InterfacePtr<IUIDListData>(Tree(), IUIDListData::kDefaultIID)->Set({11, 12, 13, 14});
    Rebuild();
    // The cases run in order on the same list, each starting from what the one before left, so
    // they can't be reordered or removed singly.
    struct Case {
        const char* what;
        // Inserting on row n puts the new entry at list index n, and deleting on row n removes
        // index n - 1. Insert on row 2 turns {3, 5, 0, 7} into {3, 5, 0, 0, 7}.
        int32_t row;  // 0 the title row
        WidgetID widget;
        const char* typed;
        K2Vector<PMReal> values;
        // After the first insert two neighbouring values are both 0, and only the styles, 0 and
        // 13, show which of them is new.
        K2Vector<UID> styles;
    } cases[] = {
        {"insert after the second",
         2,
         kBrindlemaxPieRowInsertButtonWidgetID,
         nullptr,
         {3, 5, 0, 0, 7},
         {11, 12, 0, 13, 14}},
        {"delete the first", 1, kBrindlemaxPieRowDeleteButtonWidgetID, nullptr, {5, 0, 0, 7}, {12, 0, 13, 14}},
        {"insert at the top", 0, kBrindlemaxPieRowInsertButtonWidgetID, nullptr, {0, 5, 0, 0, 7}, {0, 12, 0, 13, 14}},
        {"delete the last", 5, kBrindlemaxPieRowDeleteButtonWidgetID, nullptr, {0, 5, 0, 0}, {0, 12, 0, 13}},
        {"type a value", 2, kBrindlemaxPieRowValueWidgetID, "12.5", {0, 12.5, 0, 0}, {0, 12, 0, 13}},
        {"insert after the last",
         4,
         kBrindlemaxPieRowInsertButtonWidgetID,
         nullptr,
         {0, 12.5, 0, 0, 0},
         {0, 12, 0, 13, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The row is looked up afresh for each case because the step before may have added,
        // removed or rebuilt rows.
        InterfacePtr<IControlView> row = Row(c.row);
        ASSERT_TRUE(row);
        if (c.typed) {
            ASSERT_DONE(uidriver::SetText(row.get(), c.widget, c.typed));
        } else {
            ASSERT_DONE(uidriver::Click(row.get(), c.widget));
        }
        EXPECT_EQ(Values(), c.values);
        EXPECT_EQ(Styles(), c.styles);
        ExpectRowsInStep();
    }
    // The rows show their values again after each rebuild.
    InterfacePtr<ITextValue> box(uidriver::FindWidget(Row(2).get(), kBrindlemaxPieRowValueWidgetID), IID_ITEXTVALUE);
    EXPECT_EQ(box->GetTextAsValue(), 12.5);
    // Loading keeps the styles by position; an empty text leaves no rows.
    ASSERT_DONE(uidriver::SetText(fPanel, kBrindlemaxPieValuesTextWidgetID, "1 2 3 4 5 6 7"));
    ASSERT_DONE(uidriver::Click(fPanel, kBrindlemaxPieLoadValuesButtonWidgetID));
    // Five rows grow to seven: the first five styles stay where they were and the two added rows
    // get 0, no style.
    EXPECT_EQ(Styles(), (K2Vector<UID>{0, 12, 0, 13, 0, 0, 0}));
    ExpectRowsInStep();
    ASSERT_DONE(uidriver::SetText(fPanel, kBrindlemaxPieValuesTextWidgetID, ""));
    ASSERT_DONE(uidriver::Click(fPanel, kBrindlemaxPieLoadValuesButtonWidgetID));
    EXPECT_TRUE(Values().empty());
    // With no values left this still expects one node, the title row.
    ExpectRowsInStep();
    // The title row's insert button makes the first row; its own value box says "Val" whatever is typed.
    ASSERT_DONE(uidriver::Click(Row(0).get(), kBrindlemaxPieRowInsertButtonWidgetID));
    EXPECT_EQ(Values(), (K2Vector<PMReal>{0}));
    EXPECT_EQ(Styles(), (K2Vector<UID>{0}));
    ExpectRowsInStep();
    InterfacePtr<ITextControlData> title(uidriver::FindWidget(Row(0).get(), kBrindlemaxPieRowValueWidgetID),
                                         IID_ITEXTCONTROLDATA);
    EXPECT_EQ(title->GetString().GetUTF8String(), "Val");
    EXPECT_REFUSED(uidriver::SetText(Row(0).get(), kBrindlemaxPieRowValueWidgetID, "9"), "disabled");
    // Writes to the control's data directly, past the disabled state that stopped the driver, to
    // show that the title text and the row's value hold even then.
    title->SetString(PMString("9"), 1, 1);
    EXPECT_EQ(title->GetString().GetUTF8String(), "Val");
    EXPECT_EQ(Values(), (K2Vector<PMReal>{0}));
}

TEST_F(PiePanelTest, ARowTakesTheStylePickedAndShowsTheFirstWithoutOne) {
    SetRows({1, 2}, 0);
    // Row 1 is the first value's row. It is never picked in this test, so what its list shows
    // comes from the control alone.
    InterfacePtr<IStyleListControl> list(uidriver::FindWidget(Row(1).get(), kBrindlemaxPieRowStyleDropDownWidgetID),
                                         IID_ISTYLELISTCONTROL);
    ASSERT_TRUE(list);
    EXPECT_NE(list->GetChosenStyleUID(), kInvalidUID);  // the first entry shows
    EXPECT_EQ(Styles(), (K2Vector<UID>{0, 0}));         // but the row keeps no style
    // The user goes through the entries until the row has the style.
    bool picked = false;
    for (int32_t i = 0; !picked && i < 16; ++i) {
        if (!uidriver::SelectRowDropDown(fPanel, kBrindlemaxPieListWidgetID, 2, kBrindlemaxPieRowStyleDropDownWidgetID,
                                         i))
            break;
        picked = Styles()[1] == fStyle;
    }
    EXPECT_TRUE(picked);
    // Picking in the second row leaves the first at 0, even though its list displays an entry.
    EXPECT_EQ(Styles(), (K2Vector<UID>{0, fStyle}));
}

// The expected numbers follow from the geometry. Slices have an anchor at each end of their arc
// and one more for each further quarter turn: of {1, 1, 2}, a quarter has 2 plus the centre, 3,
// and the half has 3 plus the centre, 4. A ring slice has both arcs and no centre, so {1, 3} gives
// 4 and 8.
TEST_F(PiePanelTest, DrawingsAsTheValuesRadiiAndGrowthSay) {
    const PMPoint c(200, 200);
    const double e = GetPasteboardExtent();  // the longest radius
    struct Case {
        const char* what;
        K2Vector<PMReal> values;
        // A slice reaches outer + growth * value * value / sum. For {1, 1, 2} with outer 100 and
        // growth 2 that is 100 + 2 * 1 / 4 = 100.5 and 100 + 2 * 4 / 4 = 102. The radii may come
        // in either order, and a negative inner radius draws as 0.
        double inner, outer, growth;
        // False where nothing is left to draw: equal radii, or values whose sum is next to
        // nothing. A slice too thin to draw is left out by itself, and the remaining one closes
        // into a full ring of two paths.
        bool drawn;
        std::vector<std::vector<size_t>> points;  // per item, per path
        std::vector<double> farthest, nearest;
    } cases[] = {
        {"pie", {1, 1, 2}, 0, 100, 0, true, {{3}, {3}, {4}}, {100, 100, 100}, {0, 0, 0}},
        {"rose", {1, 1, 2}, 0, 100, 2, true, {{3}, {3}, {4}}, {100.5, 100.5, 102}, {0, 0, 0}},
        {"ring chart", {1, 3}, 10, 30, 0, true, {{4}, {8}}, {30, 30}, {10, 10}},
        {"radii swapped", {1, 3}, 30, 10, 0, true, {{4}, {8}}, {30, 30}, {10, 10}},
        {"equal radii", {1, 3}, 20, 20, 0, false, {}, {}, {}},
        {"one value of two", {0, 5}, 40, 100, 0, true, {{4, 4}}, {100}, {40}},
        {"tiny values", {0, 1e-9}, 40, 100, 0, false, {}, {}, {}},
        {"a slice too thin", {1e9, 1}, 40, 100, 0, true, {{4, 4}}, {100}, {40}},
        {"radii as long as the pasteboard", {1, 3}, e, 10, 0, true, {{4}, {8}}, {e, e}, {10, 10}},
        {"an inner radius as long the other way", {1, 3}, -e, e, 0, true, {{3}, {5}}, {e, e}, {0, 0}},
        {"a slice as long as the pasteboard",
         {1, 1, 2},
         0,
         e - 100,
         100,
         true,
         {{3}, {3}, {4}},
         {e - 75, e - 75, e},
         {0, 0, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        SetRows(k.values, fStyle);
        SetRadii(k.inner, k.outer, k.growth);
        // Drawings pile up on the layer from case to case, so each case looks only at items past
        // this count.
        const size_t before = Children(fLayer).size();
        const int32_t steps = UndoHistory::StepCount();
        ASSERT_DONE(uidriver::Click(fPanel, kBrindlemaxPieDrawButtonWidgetID));
        const std::vector<Slice> drawn = SliceItems(before, fLayer, c);
        ASSERT_EQ(drawn.size(), k.points.size());
        // The whole drawing is one undo step however many slices it has, and a click that draws
        // nothing must not add an empty one.
        EXPECT_EQ(UndoHistory::StepCount(), steps + (k.drawn ? 1 : 0));
        if (k.drawn) {
            EXPECT_EQ(UndoHistory::LastStepName().GetUTF8String(), "Pie");
        }
        for (size_t i = 0; i < drawn.size(); ++i) {
            EXPECT_EQ(drawn[i].points, k.points[i]) << i;
            EXPECT_NEAR(drawn[i].farthest, k.farthest[i], 1e-9) << i;
            EXPECT_NEAR(drawn[i].nearest, k.nearest[i], 1e-9) << i;
        }
    }
    // A row without a style fails its slice, and the whole drawing goes back.
    SetRows({1, 2, 3}, fStyle);
    // The style is missing in the middle row, so there is a drawable slice on either side of the
    // one that fails; neither may remain.
    InterfacePtr<IUIDListData>(Tree(), IUIDListData::kDefaultIID)->Set({fStyle, 0, fStyle});
    Rebuild();
    SetRadii(0, 100, 0);
    const std::string before = Dump();
    ASSERT_DONE(uidriver::Click(fPanel, kBrindlemaxPieDrawButtonWidgetID));
    EXPECT_EQ(Dump(), before);
}

TEST_F(PiePanelTest, ARingOnASecondSpreadLiesAroundTheViewCentre) {
    const UIDRef second = AddSpread(GetDocumentRef(fDB), 1);
    InterfacePtr<IGeometry> geometry{Instantiate<IGeometry>(second)};
    const PMRect bounds = geometry->GetBoundingBox(InnerToPasteboardMatrix(second));
    // The drawing goes to the spread under the view's centre. The bounds are in pasteboard
    // coordinates, like the view area, so their centre lies on the second spread.
    GetDocumentList()->SetViewArea(fDocument, bounds);
    SetRows({5}, fStyle);
    SetRadii(10, 50, 0);
    const UIDRef layer = GetContentLayer(second);
    ASSERT_DONE(uidriver::Click(fPanel, kBrindlemaxPieDrawButtonWidgetID));
    const std::vector<Slice> drawn = SliceItems(0, layer, bounds.GetCenter());
    ASSERT_EQ(drawn.size(), 1u);
    // A single value takes the full turn, so the item is a ring with an outer and an inner circle
    // of four anchors each.
    EXPECT_EQ(drawn[0].points, (std::vector<size_t>{4, 4}));
    EXPECT_NEAR(drawn[0].farthest, 50, 1e-9);
    EXPECT_NEAR(drawn[0].nearest, 10, 1e-9);
}

TEST_F(PiePanelTest, RedrawReplacesOnlyTheLastDrawingInItsOwnDocument) {
    SetRows({1, 1, 2}, fStyle);
    SetRadii(0, 100, 0);
    ASSERT_DONE(uidriver::Click(fPanel, kBrindlemaxPieDrawButtonWidgetID));
    std::vector<UIDRef> first = Children(fLayer);
    ASSERT_EQ(first.size(), 3u);
    // The user deletes one of them; redraw deletes the other two and draws anew.
    ASSERT_EQ(DeleteItems(UIDList(first[1])), kSuccess);
    ASSERT_DONE(uidriver::Click(fPanel, kBrindlemaxPieRedrawButtonWidgetID));
    std::vector<UIDRef> second = Children(fLayer);
    ASSERT_EQ(second.size(), 3u);
    for (const UIDRef& item : second) EXPECT_TRUE(std::find(first.begin(), first.end(), item) == first.end());
    // A drawing in another document is the one a redraw there replaces;
    // this document's items stay.
    IDocument* other = GetDocumentList()->NewDocument(WideString("Other"), 600, 800);
    GetDocumentList()->SetViewArea(other, PMRect(0, 0, 400, 400));
    InterfacePtr<ISpreadList> spreads(other, IID_ISPREADLIST);
    const UIDRef otherLayer = GetContentLayer({GetDataBase(other), spreads->GetNthSpreadUID(0)});
    // The rows need a style from the other document's own database, as fStyle's UID belongs to the
    // first.
    SetRows({1, 1, 2}, CreateObjectStyle(GetDataBase(other), WideString("Slice")).GetUID());
    ASSERT_DONE(uidriver::Click(fPanel, kBrindlemaxPieDrawButtonWidgetID));
    ASSERT_DONE(uidriver::Click(fPanel, kBrindlemaxPieRedrawButtonWidgetID));
    EXPECT_EQ(Children(otherLayer).size(), 3u);
    // Compares the items themselves, not just their number, so a redraw that replaced them with
    // three new ones would fail.
    EXPECT_EQ(Children(fLayer), second);
    // Closed, that document's items are gone: a redraw here deletes nothing and draws.
    GetDocumentList()->CloseDocument(other);
    GetDocumentList()->SetFrontDocument(fDocument);
    SetRows({1, 1, 2}, fStyle);
    ASSERT_DONE(uidriver::Click(fPanel, kBrindlemaxPieRedrawButtonWidgetID));
    // Three old and three new. The last drawing was the one in the closed document, so this
    // document's earlier items are not taken for it and stay.
    EXPECT_EQ(Children(fLayer).size(), 6u);
}

TEST_F(PiePanelTest, NumbersThatOverflowAreRefusedAndTheLastDrawingIsKept) {
    SetRows({1, 1, 2}, fStyle);
    SetRadii(0, 100, 0);
    ASSERT_DONE(uidriver::Click(fPanel, kBrindlemaxPieDrawButtonWidgetID));
    const std::vector<UIDRef> drawn = Children(fLayer);
    ASSERT_EQ(drawn.size(), 3u);
    const double inf = std::numeric_limits<double>::infinity();
    // The smallest double above the extent. The extent itself is accepted as a radius, so this
    // pins the limit to the last bit.
    const double e = GetPasteboardExtent(), past = std::nextafter(e, 2 * e);
    // Each case breaks one limit. 1e308 fits a double but twice that doesn't; the inner radius is
    // limited by its size, so -past is refused too. In the last case the largest slice reaches e -
    // 100 + 100.000001 * 4 / 4, just past e, though its outer radius alone is allowed.
    struct Case {
        const char* what;
        const char* text;  // loaded into the rows, else `rows`
        K2Vector<PMReal> rows;
        double inner, outer, growth;
    } cases[] = {
        {"infinite", "inf", {}, 0, 100, 0},
        {"beyond doubles", "1e400 2", {}, 0, 100, 0},
        {"a sum beyond doubles", "1e308 1e308", {}, 0, 100, 0},
        {"no number", nullptr, {1, std::numeric_limits<double>::quiet_NaN()}, 0, 100, 0},
        {"an infinite radius", nullptr, {1, 2}, 0, inf, 0},
        {"an infinite growth", nullptr, {1, 2}, 0, 100, inf},
        {"a slice's radius beyond doubles", nullptr, {1e300, 1e300}, 0, 100, 1e300},
        {"an outer radius past the pasteboard", nullptr, {1, 2}, 0, past, 0},
        {"an inner radius past the pasteboard", nullptr, {1, 2}, -past, 100, 0},
        {"a slice past the pasteboard", nullptr, {1, 1, 2}, 0, e - 100, 100.000001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.text) {
            ASSERT_DONE(uidriver::SetText(fPanel, kBrindlemaxPieValuesTextWidgetID, c.text));
            ASSERT_DONE(uidriver::Click(fPanel, kBrindlemaxPieLoadValuesButtonWidgetID));
        } else {
            SetRows(c.rows, fStyle);
        }
        SetRadii(c.inner, c.outer, c.growth);
        // Taken after the rows and radii are set, so the comparison covers only what the buttons
        // do.
        const std::string before = Dump();
        const int32_t steps = UndoHistory::StepCount();
        // Redraw is tried as well because it deletes the old drawing: the numbers have to be
        // refused before anything is removed.
        for (WidgetID button : {kBrindlemaxPieDrawButtonWidgetID, kBrindlemaxPieRedrawButtonWidgetID}) {
            // Cleared before each click, so the check below also catches a second alert from the
            // same click.
            AlertLog::Clear();
            ASSERT_DONE(uidriver::Click(fPanel, button));
            EXPECT_EQ(Alerts(), std::vector<std::string>{"Invalid value"});
            EXPECT_EQ(Dump(), before);
            EXPECT_EQ(UndoHistory::StepCount(), steps);
        }
    }
    // The drawing before is still the one a redraw replaces.
    SetRows({1, 3}, fStyle);
    SetRadii(0, 100, 0);
    ASSERT_DONE(uidriver::Click(fPanel, kBrindlemaxPieRedrawButtonWidgetID));
    const std::vector<UIDRef> now = Children(fLayer);
    // Two slices for {1, 3}, in place of the first three. Had a refused click dropped the memory
    // of that drawing, there would be five items.
    EXPECT_EQ(now.size(), 2u);
    for (const UIDRef& item : drawn) EXPECT_FALSE(item.ExistsInDB());
}

TEST_F(PiePanelTest, WithTheViewCentreOnNoSpreadNothingIsDrawn) {
    SetRows({1, 3}, fStyle);
    SetRadii(0, 100, 0);
    // A first drawing gives the redraw below something it could wrongly delete.
    ASSERT_DONE(uidriver::Click(fPanel, kBrindlemaxPieDrawButtonWidgetID));
    GetDocumentList()->SetViewArea(fDocument, PMRect(20000, 20000, 20400, 20300));
    const std::string before = Dump();
    const int32_t steps = UndoHistory::StepCount();
    for (WidgetID button : {kBrindlemaxPieDrawButtonWidgetID, kBrindlemaxPieRedrawButtonWidgetID}) {
        AlertLog::Clear();
        ASSERT_DONE(uidriver::Click(fPanel, button));
        // Unlike an invalid number, a view centre off all spreads is passed over without an alert.
        EXPECT_TRUE(Alerts().empty());
        EXPECT_EQ(Dump(), before);
        EXPECT_EQ(UndoHistory::StepCount(), steps);
    }
}

TEST_F(PiePanelTest, AStyleBelongsToTheDocumentItWasPickedIn) {
    // Document One: the rows take its style "Slice", picked as a user picks it.
    SetRows({1, 3}, 0);
    // The rows start without a style and get it through the drop-down, so that the pick itself
    // ties the row to this document's style.
    ASSERT_TRUE(PickStyle(0, fStyle));
    ASSERT_TRUE(PickStyle(1, fStyle));
    SetRadii(0, 100, 0);
    // Two copies of One, so that the style's UID is another style there, "Z";
    // Two also has a "Slice" of its own, Three has none.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("pie-styles-" + std::to_string(::getpid()) + ".json");
    std::string error;
    // One saved file is opened twice, so both copies keep the UIDs of the original. The process id
    // in the name keeps test runs going on at the same time from sharing the file.
    ASSERT_TRUE(GetDocumentList()->SaveDocument(fDocument, file, &error)) << error;
    IDocument* copies[2] = {};
    for (IDocument*& copy : copies) {
        copy = GetDocumentList()->OpenDocument(file, &error);
        ASSERT_NE(copy, nullptr) << error;
        GetDocumentList()->SetViewArea(copy, PMRect(0, 0, 400, 400));
        // The copied style keeps its UID but loses its name. Looking it up by UID would now find
        // "Z", and by name nothing, so the two ways give different results.
        InterfacePtr<IObjectStyleAttributes> {
            Instantiate<IObjectStyleAttributes>({GetDataBase(copy), fStyle})
            } -> SetName(WideString("Z"));
    }
    std::filesystem::remove(file);
    IDocument* two = copies[0];
    IDocument* three = copies[1];
    const UID twoSlice = CreateObjectStyle(GetDataBase(two), WideString("Slice")).GetUID();
    // The new style must have another UID, or the checks below couldn't tell a lookup by name from
    // one by UID.
    ASSERT_NE(twoSlice, fStyle);
    // The document the style was picked in is closed before the rows are used again, so the name
    // must be found without it.
    GetDocumentList()->CloseDocument(fDocument);
    auto layerOf = [](IDocument* doc) {
        InterfacePtr<ISpreadList> spreads(doc, IID_ISPREADLIST);
        return GetContentLayer({GetDataBase(doc), spreads->GetNthSpreadUID(0)});
    };
    // In Two the rows stand for Two's "Slice", shown and drawn so.
    GetDocumentList()->SetFrontDocument(two);
    // Rebuilt with Two in front, so that the rows' lists show Two's styles.
    Rebuild();
    InterfacePtr<IStyleListControl> shown(uidriver::FindWidget(Row(1).get(), kBrindlemaxPieRowStyleDropDownWidgetID),
                                          IID_ISTYLELISTCONTROL);
    EXPECT_EQ(shown->GetChosenStyleUID(), twoSlice);
    AlertLog::Clear();
    ASSERT_DONE(uidriver::Click(fPanel, kBrindlemaxPieRedrawButtonWidgetID));
    EXPECT_TRUE(Alerts().empty());
    // No drawing exists in Two yet, so the redraw only adds: two items, one for each row.
    EXPECT_EQ(AppliedStyles(layerOf(two)), (std::vector<UID>{twoSlice, twoSlice}));
    // In Three there is no "Slice": an alert, and nothing drawn.
    GetDocumentList()->SetFrontDocument(three);
    const int32_t steps = UndoHistory::StepCount();
    ASSERT_DONE(uidriver::Click(fPanel, kBrindlemaxPieDrawButtonWidgetID));
    // Both rows lack their style here, but the first one ends the attempt, so there is a single
    // alert. No rebuild came before the click, so the styles are matched to the front document
    // when drawing as well.
    EXPECT_EQ(Alerts(), std::vector<std::string>{"Row 1: no object style \"Slice\" in this document"});
    EXPECT_TRUE(AppliedStyles(layerOf(three)).empty());
    EXPECT_EQ(UndoHistory::StepCount(), steps);
    // A style picked in Three takes the other rows over to Three: "Z" there is
    // what the user sees and picks; the row without a "Slice" there still says so.
    Rebuild();
    // The same number as fStyle, because Three is a copy; in Three it stands for "Z".
    const UID threeZ = fStyle;
    ASSERT_TRUE(PickStyle(1, threeZ));
    // The first row has no match in Three and its UID becomes invalid, yet it still remembers the
    // name "Slice", as the next alert shows.
    EXPECT_EQ(Styles(), (K2Vector<UID>{kInvalidUID, threeZ}));
    AlertLog::Clear();
    ASSERT_DONE(uidriver::Click(fPanel, kBrindlemaxPieDrawButtonWidgetID));
    EXPECT_EQ(Alerts(), std::vector<std::string>{"Row 1: no object style \"Slice\" in this document"});
    // Back in Two, both rows are Two's again by name: "Slice" and "Z".
    GetDocumentList()->SetFrontDocument(two);
    AlertLog::Clear();
    ASSERT_DONE(uidriver::Click(fPanel, kBrindlemaxPieDrawButtonWidgetID));
    EXPECT_TRUE(Alerts().empty());
    const std::vector<UID> applied = AppliedStyles(layerOf(two));
    // Two items from the redraw above and two from this draw, which adds without replacing; the
    // new ones are at 2 and 3.
    ASSERT_EQ(applied.size(), 4u);
    EXPECT_EQ(applied[2], twoSlice);
    EXPECT_EQ(applied[3], fStyle);  // Two's "Z"
}

}  // namespace
