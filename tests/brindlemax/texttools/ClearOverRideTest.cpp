// The clear-overrides dialog: the styles each kind lists, the marks kept by
// the trees, and OK's run that leaves the places of the marked styles with
// their style and without local overrides, kind by kind.
#include <boost/json.hpp>

#include "brindlemax/common/document/PageItemHelpers.h"
#include "brindlemax/texttools/clearoverrides/ClearOverrides.h"
#include "brindlemax/texttools/clearoverrides/StyleListTree.h"
#include "host/alerts/RangeProgressBar.h"
#include "host/commands/detail/CommandFailures.h"
#include "host/document/IObjectStyles.h"
#include "host/document/detail/JsonStream.h"
#include "host/tables/ITableStyles.h"
#include "host/tables/detail/Tables.h"
#include "host/text/IAnchoredItems.h"
#include "host/ui/IListData.h"
#include "tests/brindlemax/texttools/TextToolsFixture.h"

namespace {

// Drives the dialog through simulated clicks, then compares marks, text runs, table data or a dump
// of the document with the expected values. The fixture creates styles of the text and table
// kinds. A test adds overrides, and Run opens the dialog, marks styles by picking their rows and
// presses OK. Planned command failures and progress cancels are kept outside the fixture, so they
// are set before Run and cleared after it. Where a run changes the document, one undo must bring
// back the earlier dump, which shows that all its kinds share one step.
constexpr ClassID kSize = kTextAttrPointSizeBoss;

class ClearOverRideTest : public TextToolsTest {
protected:
    // The base set-up comes first because the styles are created in its fDB. P2 goes into group G
    // so that one paragraph style has a group path to display, while P1 has none.
    void SetUp() override {
        TextToolsTest::SetUp();
        P1 = TextStyles::CreateStyle(fDB, IID_IPARASTYLEGROUPMANAGER, WideString("P1"));
        UID group = TextStyles::CreateGroup(fDB, IID_IPARASTYLEGROUPMANAGER, WideString("G"));
        P2 = TextStyles::CreateStyle(fDB, IID_IPARASTYLEGROUPMANAGER, WideString("P2"), group);
        C1 = TextStyles::CreateStyle(fDB, IID_ICHARSTYLEGROUPMANAGER, WideString("C1"));
        T1 = TableStyles::CreateStyle(fDB, IID_ITABLESTYLEGROUPMANAGER, WideString("T1"));
        K1 = TableStyles::CreateStyle(fDB, IID_ICELLSTYLEGROUPMANAGER, WideString("K1"));
    }
    // A test that stops at a failed assertion can leave a planned failure or cancel behind. Both
    // are cleared here so that they cannot reach the next test.
    void TearDown() override {
        CommandFailures::Clear();
        ProgressBars::Clear();
        TextToolsTest::TearDown();
    }
    IControlView* Tree(IDialog* d, WidgetID tree) { return uidriver::FindWidget(d, tree); }
    // Reads the tree's string list, not its row widgets, so the result follows the list's order
    // whatever is drawn.
    std::vector<std::string> Names(IDialog* d, WidgetID tree) {
        std::vector<std::string> out;
        for (const PMString& s : InterfacePtr<IStringListData>(Tree(d, tree), IID_ISTRINGLISTDATA)->Get())
            out.push_back(s.GetUTF8String());
        return out;
    }
    std::vector<bool> Marks(IDialog* d, WidgetID tree) {
        std::vector<bool> out;
        for (bool16 m : InterfacePtr<IBoolListData>(Tree(d, tree), IID_IBOOLLISTDATA)->Get()) out.push_back(m);
        return out;
    }
    // The row of the style in the tree.
    int32_t Row(IDialog* d, WidgetID tree, UID style) {
        const auto& styles = InterfacePtr<IUIDListData>(Tree(d, tree), IID_IUIDLISTDATA)->Get();
        // Matches by UID because the displayed text can differ from the style's own name: P2 is
        // listed as "P2(G:P2)". A style that is not listed gives -1, which Run rejects before
        // picking.
        for (size_t i = 0; i < styles.size(); ++i)
            if (styles[i] == style) return int32_t(i);
        return -1;
    }
    // Opens the dialog, turns the kinds' boxes on and marks the styles; OK.
    void Run(const std::vector<std::pair<size_t, std::vector<UID>>>& kinds) {
        IDialog* d = Open(kBrindlemaxClearOverRideDialogRsrcID);
        ASSERT_NE(d, nullptr);
        // The order inside the loop matters: the kind's row brings up its panel, its box then
        // enables the tree, and only an enabled tree accepts a pick. A kind with an empty style
        // list still gets its box turned on.
        for (const auto& [k, styles] : kinds) {
            const ClearOverRideKind& kind = ClearOverRideKinds()[k];
            ASSERT_DONE(uidriver::PickTreeRow(d, kSelectionListWidgetID, int32_t(k)));  // its panel
            ASSERT_DONE(uidriver::SetChecked(d, kind.check, true));
            for (UID style : styles) {
                ASSERT_GE(Row(d, kind.tree, style), 0);
                // A pick selects this row alone and inverts its mark; rows that leave the
                // selection keep theirs. Picking P1 and then P2 therefore leaves both marked.
                ASSERT_DONE(uidriver::PickTreeRow(d, kind.tree, Row(d, kind.tree, style)));
            }
        }
        ASSERT_DONE(uidriver::PressOK(d));
    }
    // The runs of the frame's main text: style name or "-", then "+" when overridden.
    std::vector<std::string> Runs(const UIDRef& frame, ClassID strand) {
        InterfacePtr<IAttributeStrand> runs(
            static_cast<IAttributeStrand*>(Model(frame)->QueryStrand(strand, IID_IATTRIBUTESTRAND)));
        std::vector<std::string> out;
        // Only the primary thread is walked, so text inside table cells adds no runs. The span
        // includes the end mark, which is why an empty last paragraph appears as a run of its own.
        for (const AttributeRun& r : runs->GetRuns(0, Model(frame)->GetPrimaryStoryThreadSpan())) {
            // A run with style 0 has no style object to instantiate, so the pointer stays null and
            // the run is shown as "-".
            InterfacePtr<ITextStyle> style{r.style ? Instantiate<ITextStyle>({fDB, r.style}) : nullptr};
            out.push_back((style ? style->GetName().ToUTF8() : std::string("-")) + (r.overrides.empty() ? "" : "+"));
        }
        return out;
    }
    void Override(const UIDRef& frame, int32_t start, int32_t end, UID style, bool paragraph) {
        // The style is applied first and the size in a second call that names no style. The size
        // thus stays as a local override on top of the style, and Runs shows "P1+" for it.
        ASSERT_EQ(Model(frame)->ApplyAttributes(RangeData(start, end), {}, style, paragraph), kSuccess);
        ASSERT_EQ(Model(frame)->ApplyAttributes(RangeData(start, end), {{kSize, 20.0}}, kInvalidUID, paragraph),
                  kSuccess);
    }
    InterfacePtr<ITableStyleData> StyleData(const UIDRef& table) {
        return InterfacePtr<ITableStyleData>{Instantiate<ITableStyleData>(table)};
    }
    UID P1, P2, C1, T1, K1;
};

TEST_F(ClearOverRideTest, TheTreesListTheStylesOfEachKind) {
    // A character style inside a group checks that the group path is displayed for this kind too,
    // not just for paragraph styles.
    TextStyles::CreateStyle(fDB, IID_ICHARSTYLEGROUPMANAGER, WideString("C2"),
                            TextStyles::CreateGroup(fDB, IID_ICHARSTYLEGROUPMANAGER, WideString("Outer")));
    IDialog* d = Open(kBrindlemaxClearOverRideDialogRsrcID);
    ASSERT_NE(d, nullptr);
    const std::vector<std::pair<WidgetID, std::vector<std::string>>> expected = {
        {kBrindlemaxClearOverRideParaStyleTreeWidgetID, {"[Basic Paragraph]", "P1", "P2(G:P2)"}},
        {kBrindlemaxClearOverRideCharStyleTreeWidgetID, {"[None]", "C1", "C2(Outer:C2)"}},
        {kBrindlemaxClearOverRideTableStyleTreeWidgetID, {"[Basic Table]", "T1"}},
        {kBrindlemaxClearOverRideCellStyleTreeWidgetID, {"[None]", "K1"}},
        {kBrindlemaxClearOverRideObjectStyleTreeWidgetID,
         {"[None]", "[Basic Graphics Frame]", "[Basic Text Frame]", "[Basic Grid]"}},
    };
    for (const auto& [tree, names] : expected) {
        SCOPED_TRACE(tree.Get());
        EXPECT_EQ(Names(d, tree), names);
        EXPECT_EQ(Marks(d, tree), std::vector<bool>(names.size(), false));
        // The rows were made after the lists were filled, and the root is none of them.
        InterfacePtr<ITreeViewMgr> mgr(Tree(d, tree), IID_ITREEVIEWMGR);
        // The count equals the number of names: three for the paragraph tree, for example. A row
        // made for the root would give four.
        EXPECT_EQ(mgr->GetNodeCount(), int32_t(names.size()));
        EXPECT_FALSE(Tree(d, tree)->IsEnabled());
    }
    // A kind's box enables its tree.
    EXPECT_REFUSED(uidriver::PickTreeRow(d, kBrindlemaxClearOverRideParaStyleTreeWidgetID, 0), "disabled");
    ASSERT_DONE(uidriver::SetChecked(d, kBrindlemaxClearOverRideParaStyleCheckWidgetID, true));
    EXPECT_TRUE(Tree(d, kBrindlemaxClearOverRideParaStyleTreeWidgetID)->IsEnabled());
    EXPECT_DONE(uidriver::PressCancel(d));
}

TEST_F(ClearOverRideTest, NodesCompareByIndexAndStreamBothWays) {
    // The root has index -1 and the row index 0. The comparison runs backwards: the node with the
    // smaller index gives 1 and the larger gives -1.
    const NodeID root = NewstylistNodeID::Create(PMString("Root"), kInvalidUID, 0, -1);
    const NodeID row = NewstylistNodeID::Create(PMString("P1"), P1, 1, 0);
    EXPECT_EQ(root->Compare(row.Get()), 1);
    EXPECT_EQ(row->Compare(root.Get()), -1);
    // Name, style and mark all differ here, but the index is 0 in both nodes, so they count as
    // equal.
    EXPECT_EQ(row->Compare(NewstylistNodeID::Create(PMString("x"), 0, 0, 0).Get()), 0);

    boost::json::array data;
    JsonStream out(data);
    row->Write(&out);
    // The const view selects the reading stream; the mutable array above selects the writing one.
    JsonStream in(std::as_const(data));
    // Starts with index 7 so that the 0 expected below can only have come from the stream.
    NewstylistNodeID back(PMString(), kInvalidUID, 0, 7);
    back.Read(&in);
    EXPECT_TRUE(in.ReadAll());
    EXPECT_EQ(back.GetName().GetUTF8String(), "P1");
    EXPECT_EQ(back.GetStyleUID(), P1);
    EXPECT_TRUE(back.IsChecked());
    EXPECT_EQ(back.GetIndex(), 0);
    // Holds a name and one number, fewer values than a node writes, so the read runs out partway.
    const boost::json::array shortData = boost::json::parse("[\"P9\", 1]").as_array();
    JsonStream shortStream(shortData);
    back.Read(&shortStream);
    EXPECT_EQ(back.GetIndex(), 0);  // a failed read changes nothing
}

TEST_F(ClearOverRideTest, SelectionChangesInvertTheMarksOfTheSelectedRows) {
    for (const char* name : {"C2", "C3", "C4"})
        TextStyles::CreateStyle(fDB, IID_ICHARSTYLEGROUPMANAGER, WideString(name));
    IDialog* d = Open(kBrindlemaxClearOverRideDialogRsrcID);
    ASSERT_NE(d, nullptr);
    const WidgetID tree = kBrindlemaxClearOverRideCharStyleTreeWidgetID;
    ASSERT_DONE(uidriver::PickTreeRow(d, kSelectionListWidgetID, 1));
    ASSERT_DONE(uidriver::SetChecked(d, kBrindlemaxClearOverRideCharStyleCheckWidgetID, true));
    // Rows 1 and 2 selected in one change, then row 3 added.
    InterfacePtr<ITreeViewMgr> mgr(Tree(d, tree), IID_ITREEVIEWMGR);
    InterfacePtr<ITreeViewController> controller(Tree(d, tree), IID_ITREEVIEWCONTROLLER);
    // The last argument holds back the change notice for row 1, and the next call sends one for
    // both rows. Two notices would invert row 1 twice and leave it unmarked.
    controller->Select(mgr->GetNthNode(1), 1, 0);
    controller->ExtendSelection(mgr->GetNthNode(2), 1, 1);
    EXPECT_EQ(Marks(d, tree), (std::vector<bool>{false, true, true, false, false}));
    // The selection is now rows 1, 2 and 3, and all three are inverted: 1 and 2 go from marked to
    // unmarked, 3 becomes marked.
    ASSERT_DONE(uidriver::ExtendTreeSelection(d, tree, 3));
    EXPECT_EQ(Marks(d, tree), (std::vector<bool>{false, false, false, true, false}));
    // Row 3's box is on and usable; a click on it selects its row alone, which unmarks it.
    InterfacePtr<IControlView> row3(mgr->QueryWidgetFromNode(mgr->GetNthNode(3)));
    InterfacePtr<IPanelControlData> rowPanel(row3, IID_IPANELCONTROLDATA);
    IControlView* box = rowPanel->FindWidget(kBrindlemaxStyleListNodeCheckWidgetID);
    ASSERT_TRUE(box && box->IsEnabled());
    ASSERT_DONE(uidriver::Click(rowPanel, kBrindlemaxStyleListNodeCheckWidgetID));
    EXPECT_EQ(Marks(d, tree), std::vector<bool>(5, false));
    NodeIDList selected;
    controller->GetSelectedItems(selected);
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(static_cast<const NewstylistNodeID*>(selected[0].Get())->GetIndex(), 3);
    // The row's box is enabled only while the row is marked, so it turns off together with the
    // mark.
    EXPECT_FALSE(box->IsEnabled());
    // Picking the only selected row again changes nothing.
    ASSERT_DONE(uidriver::PickTreeRow(d, tree, 3));
    EXPECT_EQ(Marks(d, tree), std::vector<bool>(5, false));
    EXPECT_DONE(uidriver::PressCancel(d));

    // The next opening starts unmarked.
    d = Open(kBrindlemaxClearOverRideDialogRsrcID);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(Marks(d, tree), std::vector<bool>(5, false));
    EXPECT_DONE(uidriver::PressCancel(d));
}

TEST_F(ClearOverRideTest, OKClearsTheOverridesOfTheMarkedStylesKindByKind) {
    // These values index ClearOverRideKinds() and also serve as rows of the selection list, so
    // they must keep that order. Object styles follow as 4.
    enum { kPara, kChar, kTable, kCell };
    struct Case {
        const char* what;
        std::vector<std::pair<size_t, std::vector<UID>>> kinds;  // filled in below from names
        std::function<void()> plan;
        std::vector<std::string> paragraphs, characters;
        bool tableOverridden, cellOverridden;
    };
    const UIDRef frame = Frame({0, 0, 300, 200}, u"aaaa bbbb cccc\rdddd\r");
    const UIDRef table = Tables::InsertTable(Story(frame), 15, 2, 3);
    // Merges row 0 across columns 0 to 2. The addresses {0, 0}, {0, 1} and {0, 2} used below
    // therefore all reach the same cell.
    ASSERT_TRUE(Tables::MergeCells(table, GridArea(0, 0, 1, 3)));
    // Paragraph 1 has P1 with an override, paragraph 2 P2 with one; C1 runs
    // with overrides on "aaaa" and "cccc"; the table and its merged cell are
    // styled and overridden.
    Override(frame, 0, 1, P1, true);
    Override(frame, 16, 17, P2, true);
    Override(frame, 0, 4, C1, false);
    Override(frame, 10, 14, C1, false);
    StyleData(table)->SetTableStyle(T1);
    StyleData(table)->SetTableOverride(kTableSpaceBeforeAttr, 4);
    ASSERT_TRUE(StyleData(table)->SetCellStyle({0, 1}, K1));
    StyleData(table)->SetCellOverride({0, 2}, kCellInsetAttr, 2);
    const std::string before = Dump();
    const std::vector<std::string> paragraphs = {"P1+", "P2+", "-"}, characters = {"C1+", "-", "C1+", "-"};
    // A failure count of 1 lets the first cell command through and fails the second, so the merged
    // cell passes only if it is restyled once. A count of 0 fails the first. In the cancelled case
    // the text kinds keep their overrides while tables and cells are still cleared.
    const std::vector<Case> cases = {
        {"nothing marked", {{kPara, {}}}, nullptr, paragraphs, characters, true, true},
        {"a paragraph style, another kept", {{kPara, {P1}}}, nullptr, {"P1", "P2+", "-"}, characters, true, true},
        {"two runs of a character style", {{kChar, {C1}}}, nullptr, paragraphs, {"C1", "-", "C1", "-"}, true, true},
        {"a merged cell restyled once",
         {{kCell, {K1}}},
         [] { CommandFailures::Set(kApplyCellStyleCmdBoss, 1); },
         paragraphs,
         characters,
         true,
         false},
        {"tables before cells: a failing cell kind takes the table kind back",
         {{kTable, {T1}}, {kCell, {K1}}},
         [] { CommandFailures::Set(kApplyCellStyleCmdBoss, 0); },
         paragraphs,
         characters,
         true,
         true},
        {"a cancelled character kind takes the paragraph kind back; later kinds stay",
         {{kPara, {P1, P2}}, {kChar, {C1}}, {kTable, {T1}}, {kCell, {K1}}},
         [] { ProgressBars::CancelAt(PMString("Char Style"), 0); },
         paragraphs,
         characters,
         false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.plan) c.plan();
        Run(c.kinds);
        CommandFailures::Clear();
        ProgressBars::Clear();
        EXPECT_EQ(Runs(frame, kParaAttrStrandBoss), c.paragraphs);
        EXPECT_EQ(Runs(frame, kCharAttrStrandBoss), c.characters);
        EXPECT_EQ(StyleData(table)->GetTableStyle(), T1);
        EXPECT_EQ(StyleData(table)->GetTableOverrides().empty(), !c.tableOverridden);
        EXPECT_EQ(StyleData(table)->GetCellStyle({0, 2}), K1);
        EXPECT_EQ(StyleData(table)->GetCellOverrides({0, 0}).empty(), !c.cellOverridden);
        // A case that changed nothing must skip the undo, which would otherwise take back a step
        // of the set-up above.
        if (Dump() != before) {
            EXPECT_EQ(UndoHistory::LastStepName().GetUTF8String(), "clear override");
            ASSERT_TRUE(UndoHistory::Undo());
        }
        EXPECT_EQ(Dump(), before);
    }
}

TEST_F(ClearOverRideTest, ObjectStylesComeBackOnPageItemsAndAnchoredItems) {
    auto style = [&](const char* name, double weight) {
        const UID uid = CreateObjectStyle(fDB, WideString(name)).GetUID();
        InterfacePtr<IObjectStyleAttributes> {
            Instantiate<IObjectStyleAttributes>({fDB, uid})
            } -> SetStrokeWeight(weight);
        return uid;
    };
    const UID o1 = style("O1", 3), o2 = style("O2", 4);
    const UIDRef frame = Frame({0, 0, 300, 200}, u"ab");
    const UIDRef a = Rect({0, 300, 50, 350}, "a"), b = Rect({0, 400, 50, 450}, "b"), c = Rect({0, 500, 50, 550}, "c");
    ASSERT_TRUE(AnchoredItems::AnchorItem(Story(frame), 1, b).ExistsInDB());
    auto weight = [&](const UIDRef& item) {
        return InterfacePtr<IGraphicStyle> { Instantiate<IGraphicStyle>(item) } -> GetStrokeWeight();
    };
    for (auto [item, uid] : {std::pair{a, o1}, std::pair{b, o1}, std::pair{c, o2}}) {
        ASSERT_EQ(ApplyObjectStyle(UIDList(item), uid), kSuccess);
        // Set after the style, so 7 is a local override of the style's weight of 3 or 4.
        InterfacePtr<IGraphicStyle> { Instantiate<IGraphicStyle>(item) } -> SetStrokeWeight(7);
    }
    const std::string before = Dump();
    Run({{4, {}}});  // the box on, nothing marked: every item is looked at, none changes
    EXPECT_EQ(Dump(), before);
    ASSERT_FALSE(ProgressBars::Shown().empty());
    EXPECT_EQ(ProgressBars::Shown().back().title.GetUTF8String(), "Object Style");
    // Three rectangles and the text frame make at least four items for the bar to count.
    EXPECT_GE(ProgressBars::Shown().back().max, 4);

    Run({{4, {o1}}});
    EXPECT_EQ(weight(a), 3);
    EXPECT_EQ(weight(b), 3);  // anchored: found through its story
    // Item c has O2, which is not marked, so its override of 7 stays.
    EXPECT_EQ(weight(c), 7);
    EXPECT_EQ(UndoHistory::LastStepName().GetUTF8String(), "clear override");
    ASSERT_TRUE(UndoHistory::Undo());
    EXPECT_EQ(Dump(), before);
}

TEST_F(ClearOverRideTest, WithoutADocumentAKindWithStylesFails) {
    UIDList styles(fDB);
    styles.Append(P1);
    GetDocumentList()->CloseDocument(fDocument);
    // An empty list has nothing to clear and returns 0 even with no document open; a list with a
    // style returns 1.
    EXPECT_EQ(ClearParaStyleOverridesInDocument(UIDList()), 0);
    for (auto clear :
         {ClearParaStyleOverridesInDocument, ClearCharStyleOverridesInDocument, ClearTableStyleOverridesInDocument,
          ClearCellStyleOverridesInDocument, ClearObjectStyleOverrides})
        EXPECT_EQ(clear(styles), 1);
    EXPECT_TRUE(StyleDisplayName(P1).IsEmpty());
}

}  // namespace
