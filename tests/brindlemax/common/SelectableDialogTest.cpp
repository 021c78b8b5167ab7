/*
 * Drives the selectable dialog, the plain dialog and the string list tree in a test host, partly
 * through uidriver, which acts as a user would, and partly by direct calls on the interfaces. The
 * fixture opens the selectable dialog on its second panel and keeps the panel data, switcher and
 * list for its tests; the other tests build a host of their own and open the plain dialog. Picking
 * a list row reaches the switcher, which shows that row's panel and hides the previous one. In the
 * string tree a changed list shows up only after the root is changed again.
 */
#include <gtest/gtest.h>

#include "brindlemax/common/BrindlemaxIDs.h"
#include "brindlemax/common/SelectableDialog.h"
#include "brindlemax/common/StringListTreeView.h"
#include "host/core/InterfacePtr.h"
#include "host/ui/IListData.h"
#include "host/ui/IWidgetData.h"
#include "host/ui/LocaleSetting.h"
#include "host/ui/detail/UIDriver.h"
#include "host/ui/detail/UIEvents.h"
#include "tests/brindlemax/common/UiTestHost.h"
#include "tests/support/DriverChecks.h"

using namespace uifixture;

namespace {

class SelectableDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        dialog = OpenSelectableDialog(kPanel2);
        // A fatal assertion in SetUp makes GoogleTest skip the test body, so the tests can use the
        // dialog and the switcher without checking them again.
        ASSERT_NE(dialog, nullptr);
        panel = InterfacePtr<IPanelControlData>(dialog, IID_IPANELCONTROLDATA);
        // The cast gives null if the widget carries another implementation, which the assertion
        // below catches. The temporary InterfacePtr ends with this statement, so the bare pointer
        // is good only while the open dialog keeps the widget.
        switcher = dynamic_cast<SelectableDialogSwitcher*>(
            InterfacePtr<ISelectableDialogSwitcher>(panel->FindWidget(kSwitcher), IID_ISELECTABLEDIALOGSWITCHER).get());
        ASSERT_NE(switcher, nullptr);
        list = panel->FindWidget(kSelectionListWidgetID);
    }
    bool Shown(WidgetID p) { return switcher->GetDialogPanel(p)->IsVisible() != 0; }
    int32_t SelectedRows() {
        NodeIDList selected;
        InterfacePtr<ITreeViewController>(list, IID_ITREEVIEWCONTROLLER)->GetSelectedItems(selected);
        return int32_t(selected.size());
    }

    // Declared first, so it is built before the other members and destroyed after them: the
    // interface pointer in panel is dropped while the host still exists.
    UiTestHost fixture;
    IDialog* dialog = nullptr;
    InterfacePtr<IPanelControlData> panel;
    SelectableDialogSwitcher* switcher = nullptr;
    IControlView* list = nullptr;
};

TEST_F(SelectableDialogs, TheTreeListsThePanelsAndSwitchesThem) {
    EXPECT_EQ(switcher->GetNumDialogPanels(), 3);
    InterfacePtr<ITreeViewHierarchyAdapter> adapter(list, IID_ITREEVIEWHIERARCHYADAPTER);
    EXPECT_EQ(adapter->GetNumChildren(adapter->GetRootNode()), 3);
    // The count leaves out the root: three children give 3, not 4.
    EXPECT_EQ(InterfacePtr<ITreeViewMgr>(list, IID_ITREEVIEWMGR)->GetNodeCount(), 3);
    EXPECT_TRUE(Shown(kPanel2));
    EXPECT_FALSE(Shown(kPanel1));
    // Rows count from 0 in panel order, so row 2 stands for kPanel3 and row 0 for kPanel1.
    ASSERT_TRUE(uidriver::PickTreeRow(dialog, kSelectionListWidgetID, 2));
    EXPECT_TRUE(Shown(kPanel3));
    EXPECT_FALSE(Shown(kPanel2));
    ASSERT_TRUE(uidriver::PickTreeRow(dialog, kSelectionListWidgetID, 0));
    EXPECT_TRUE(Shown(kPanel1));
    // The description writes the panel ID in decimal, so kPanel1, 0x7E0111, is looked for as
    // "panel":8257809.
    EXPECT_EQ(uidriver::DescribeWidget(dialog, kSwitcher).find("\"panel\":" + std::to_string(kPanel1.Get())) !=
                  std::string::npos,
              true);
    EXPECT_TRUE(uidriver::PressCancel(dialog));
}

// The answer 0 is ambiguous: it stands for no selection as well as for the first row, so callers
// cannot tell the two apart by the index.
TEST_F(SelectableDialogs, SelectedPanelIndexIsZeroWithoutASelection) {
    auto* observer = dynamic_cast<SelectableDialogObserver*>(InterfacePtr<IObserver>(dialog, IID_IOBSERVER).get());
    ASSERT_NE(observer, nullptr);
    EXPECT_EQ(observer->GetSelectedPanelIndex(), 0);
    // The last argument is the notification flag. With 0 the row is selected and the index reads
    // 2, but the visible panel stays as it was.
    switcher->SelectPanelNode(2, 0, 0);
    EXPECT_EQ(SelectedRows(), 1);
    EXPECT_EQ(observer->GetSelectedPanelIndex(), 2);
    EXPECT_TRUE(Shown(kPanel2));  // without notification nothing switches
    // Selecting index 1 replaces index 2 instead of adding to it, so one row remains selected.
    switcher->SelectPanelNode(1, 0, 1);
    EXPECT_EQ(SelectedRows(), 1);
    EXPECT_EQ(observer->GetSelectedPanelIndex(), 1);
    // A selected node that is no row of the list counts as none.
    InterfacePtr<ITreeViewController> controller(list, IID_ITREEVIEWCONTROLLER);
    // Row 1 has to be deselected first, or it could still supply the index and hide what node 99
    // does.
    controller->DeselectAll(1, 0);
    controller->Select(IntNodeID::Create(99), 1, 0);
    EXPECT_EQ(observer->GetSelectedPanelIndex(), 0);
}

TEST_F(SelectableDialogs, PanelNamesAreTranslatedAndTheCounterMovesByOne) {
    EXPECT_EQ(switcher->GetPanelNameOfNode(0).GetUTF8String(), "Alpha");
    // The name is looked up at each call, so the new language shows without rebuilding the tree.
    // The fixture's destructor sets English again.
    WLocaleSetting::SetUserInterfaceLanguage(kChineseLanguageID);
    EXPECT_EQ(switcher->GetPanelNameOfNode(2).GetUTF8String(), "丙");
    // Three panels give the indexes 0 to 2; an index beyond them yields an empty name, not a
    // failure.
    EXPECT_TRUE(switcher->GetPanelNameOfNode(7).IsEmpty());
    // The counter runs 0, 1, 2 and back to 1.
    EXPECT_EQ(switcher->GetPanelCounter(), 0);
    switcher->IncrementPanelCounter();
    switcher->IncrementPanelCounter();
    switcher->DecrementPanelCounter();
    EXPECT_EQ(switcher->GetPanelCounter(), 1);
    // Selects a row so that the reset has something to clear. The reset drops the selection but
    // leaves the three rows in place.
    switcher->SelectPanelNode(1, 0, 0);
    switcher->ResetPanelTree();
    EXPECT_EQ(SelectedRows(), 0);
    EXPECT_EQ(InterfacePtr<ITreeViewMgr>(list, IID_ITREEVIEWMGR)->GetNodeCount(), 3);
}

TEST_F(SelectableDialogs, OkClosesThroughTheDialogObserver) {
    EXPECT_TRUE(uidriver::PressOK(dialog));
    // The dialog is looked up by its ID, because the old pointer should not be used once the
    // dialog has closed.
    EXPECT_EQ(uidriver::FindOpenDialog(kSelectableDialog), nullptr);
}

TEST(PlainDialog, OkAppliesOnlyValidFields) {
    UiTestHost fixture;
    IDialog* dialog = uidriver::OpenDialog(kBrindlemaxPluginID, kPlainDialog);
    ASSERT_NE(dialog, nullptr);
    // The log is shared but cleared by the UiTestHost constructor, so 1 counts this dialog alone.
    EXPECT_EQ(Log().initialized, 1);
    ASSERT_TRUE(uidriver::SetValue(dialog, kNumber, 0));
    // A true result means that OK was pressed, not that the dialog closed: FixtureController
    // rejects 0 by returning kNumber, and nothing is applied.
    EXPECT_TRUE(uidriver::PressOK(dialog));
    EXPECT_TRUE(dialog->IsOpen());  // the invalid number keeps it open
    EXPECT_EQ(Log().applied, 0);
    ASSERT_TRUE(uidriver::SetValue(dialog, kNumber, 2));
    EXPECT_TRUE(uidriver::PressOK(dialog));
    EXPECT_EQ(Log().applied, 1);
    EXPECT_EQ(uidriver::FindOpenDialog(kPlainDialog), nullptr);
}

TEST(StringListTree, RowsShowTheStringsOfTheList) {
    UiTestHost fixture;
    IDialog* dialog = uidriver::OpenDialog(kBrindlemaxPluginID, kPlainDialog);
    ASSERT_NE(dialog, nullptr);
    IControlView* tree = uidriver::FindWidget(dialog, kStringTree);
    InterfacePtr<IStringListData> strings(tree, IID_ISTRINGLISTDATA);
    InterfacePtr<ITreeViewMgr> mgr(tree, IID_ITREEVIEWMGR);
    mgr->ChangeRoot(0);
    EXPECT_EQ(mgr->GetNodeCount(), 0);  // an empty list: the root alone
    // The second string differs from the others only in case and the third repeats the first,
    // which the node comparisons below rely on. Duplicates keep their own rows, so the count is 3.
    strings->Set({PMString("Frame A"), PMString("frame a"), PMString("Frame A")});
    mgr->ChangeRoot(0);
    ASSERT_EQ(mgr->GetNodeCount(), 3);
    InterfacePtr<IControlView> row(mgr->QueryWidgetFromNode(mgr->GetNthNode(1)));
    InterfacePtr<IPanelControlData> rowPanel(row, IID_IPANELCONTROLDATA);
    InterfacePtr<ITextControlData> text(rowPanel->FindWidget(kBrindlemaxPageItemTreeNodeTextWidgetID),
                                        IID_ITEXTCONTROLDATA);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->GetString().GetUTF8String(), "frame a");
    InterfacePtr<ITreeViewHierarchyAdapter> adapter(tree, IID_ITREEVIEWHIERARCHYADAPTER);
    NodeID a = adapter->GetNthChild(adapter->GetRootNode(), 0);
    // Nodes compare by their string, not by their position: children 0 and 2 are equal, while
    // child 1 differs by case alone.
    EXPECT_TRUE(a == adapter->GetNthChild(adapter->GetRootNode(), 2));
    EXPECT_FALSE(a == adapter->GetNthChild(adapter->GetRootNode(), 1));
    EXPECT_EQ(a->GetDescription().GetUTF8String(),
              "Override NodeID::GetDescription() to provide useful information here");
    // The cast is unchecked and relies on the adapter handing out stylistNodeID nodes, the root
    // included. The root's text follows the interface language, so it is fetched again after the
    // switch.
    EXPECT_EQ(static_cast<const stylistNodeID*>(adapter->GetRootNode().Get())->GetString().GetUTF8String(), "Root");
    WLocaleSetting::SetUserInterfaceLanguage(kChineseLanguageID);
    EXPECT_EQ(static_cast<const stylistNodeID*>(adapter->GetRootNode().Get())->GetString().GetUTF8String(), "根");
    EXPECT_TRUE(uidriver::PressCancel(dialog));
}

TEST(StringListTree, AClickReplacesTheSelectionAndAModifierClickExtendsIt) {
    UiTestHost fixture;
    IDialog* dialog = uidriver::OpenDialog(kBrindlemaxPluginID, kPlainDialog);
    ASSERT_NE(dialog, nullptr);
    IControlView* tree = uidriver::FindWidget(dialog, kStringTree);
    InterfacePtr<ITreeViewMgr> mgr(tree, IID_ITREEVIEWMGR);
    InterfacePtr<ITreeViewController> controller(tree, IID_ITREEVIEWCONTROLLER);
    InterfacePtr<IStringListData>(tree, IID_ISTRINGLISTDATA)->Set({PMString("a"), PMString("b"), PMString("c")});
    mgr->ChangeRoot(0);
    // Returns the strings of the selected nodes in the controller's order; the comparisons below
    // are therefore sensitive to order too.
    auto selected = [&] {
        NodeIDList nodes;
        controller->GetSelectedItems(nodes);
        std::vector<std::string> out;
        for (const NodeID& n : nodes)
            out.push_back(static_cast<const stylistNodeID*>(n.Get())->GetString().GetUTF8String());
        return out;
    };
    ASSERT_DONE(uidriver::PickTreeRow(dialog, kStringTree, 0));
    ASSERT_DONE(uidriver::PickTreeRow(dialog, kStringTree, 1));
    EXPECT_EQ(selected(), (std::vector<std::string>{"b"}));
    ASSERT_DONE(uidriver::ExtendTreeSelection(dialog, kStringTree, 2));
    EXPECT_EQ(selected(), (std::vector<std::string>{"b", "c"}));
    // Three strings give rows 0 to 2. The refused call leaves the selection alone, as the
    // comparison after the root attempt confirms.
    EXPECT_REFUSED(uidriver::ExtendTreeSelection(dialog, kStringTree, 3), "no row 3");
    // The root is not a row and cannot be selected.
    InterfacePtr<ITreeViewHierarchyAdapter> adapter(tree, IID_ITREEVIEWHIERARCHYADAPTER);
    controller->Select(adapter->GetRootNode(), 1, 1);
    EXPECT_EQ(selected(), (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(mgr->GetNodeCount(), 3);

    // A rebuild asked for during an event shows what the event's handler did afterwards.
    {
        // While the scope is open the rebuild is only pending, so the count stays 3 even after the
        // list has shrunk. Closing the scope rebuilds from the list as it is then, which gives 1.
        UIEvents::Scope event;
        mgr->ChangeRootAfterEvent(0);
        InterfacePtr<IStringListData>(tree, IID_ISTRINGLISTDATA)->Set({PMString("d")});
        EXPECT_EQ(mgr->GetNodeCount(), 3);
    }
    EXPECT_EQ(mgr->GetNodeCount(), 1);
    EXPECT_TRUE(selected().empty());  // the selected rows went
    EXPECT_TRUE(uidriver::PressCancel(dialog));
}

}  // namespace
