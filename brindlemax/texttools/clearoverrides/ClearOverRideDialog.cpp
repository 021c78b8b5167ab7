// The clear-overrides dialog: a selectable dialog whose panels hold, for each
// style kind, a box that takes the kind into the run and a tree of the front
// document's styles of that kind in which the user marks styles. OK runs the
// clearing (ClearOverrides.h).
#include <set>

#include "brindlemax/common/BrindlemaxIDs.h"
#include "brindlemax/common/SelectableDialog.h"
#include "brindlemax/common/WidgetHelpers.h"
#include "brindlemax/common/document/DocumentHelpers.h"
#include "brindlemax/texttools/clearoverrides/ClearOverrides.h"
#include "brindlemax/texttools/clearoverrides/StyleListTree.h"
#include "host/core/Factory.h"
#include "host/core/InterfacePtr.h"
#include "host/tables/ITableStyles.h"
#include "host/text/ITextStyles.h"
#include "host/ui/IControlView.h"
#include "host/ui/IListData.h"
#include "host/ui/ITreeView.h"
#include "host/ui/IWidgetData.h"
#include "host/ui/UIIDs.h"

using ClearOverRideDialogCreator =
    PreparedSelectableDialogCreator<kBrindlemaxClearOverRideDialogRsrcID.Get(),
                                    kBrindlemaxClearOverRidePanelListRsrcID.Get(), IDialog::kMovableModal>;

using ClearOverRidePanel_1_Creator = SelectablePanelCreator<kBrindlemaxClearOverRidePanel1RsrcID.Get()>;
using ClearOverRidePanel_2_Creator = SelectablePanelCreator<kBrindlemaxClearOverRidePanel2RsrcID.Get()>;
using ClearOverRidePanel_3_Creator = SelectablePanelCreator<kBrindlemaxClearOverRidePanel3RsrcID.Get()>;
using ClearOverRidePanel_4_Creator = SelectablePanelCreator<kBrindlemaxClearOverRidePanel4RsrcID.Get()>;
using ClearOverRidePanel_5_Creator = SelectablePanelCreator<kBrindlemaxClearOverRidePanel5RsrcID.Get()>;

// Adds no behaviour to its base. Being a class of its own, it can be registered under its own
// implementation ID at the end.
class ClearOverRideTreeViewDlgSwitcher : public SelectableDialogSwitcher {
public:
    using SelectableDialogSwitcher::SelectableDialogSwitcher;
};

class ClearOverRideTreeViewAdapter : public PanelListTreeViewAdapter {
public:
    using PanelListTreeViewAdapter::PanelListTreeViewAdapter;
};

// Each row of the panel list shows the name of its panel.
using ClearOverRideTreeViewWidgetMgr = NamedPanelListWidgetMgr<kBrindlemaxClearOverRideNodeStyleRsrcID.Get(),
                                                               kBrindlemaxClearOverRideNodeWidgetRsrcID.Get(),
                                                               kBrindlemaxClearOverRidePanelNodeTextWidgetID.Get()>;

// Ties the boxes to their trees and starts the clearing. AutoAttach fills the trees through
// FillStyleTree and puts boxes and trees in their starting state; Update then follows the boxes
// and waits for OK. The marks live in the list data on each tree, where RunClearOverRide reads
// them, so the class holds no state of its own.
class ClearOverRideDialogObserver : public SelectableDialogObserver {
public:
    using SelectableDialogObserver::SelectableDialogObserver;

    // The trees are filled and the boxes reset before the observer is attached, so those resets
    // cannot reach Update through the attachments made here. Without panel data only the base's
    // part and PreparePanel have run.
    void AutoAttach() override {
        SelectableDialogObserver::AutoAttach();
        InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
        PreparePanel(view);
        IPanelControlData* panel = GetPanelControlData();
        if (!panel) return;
        for (const ClearOverRideKind& kind : ClearOverRideKinds()) FillStyleTree(panel, kind.group, kind.tree);
        // Each box starts off with its tree disabled, the same pairing that Update keeps
        // afterwards.
        for (const ClearOverRideKind& kind : ClearOverRideKinds()) {
            DeselectWidget(panel, kind.check, 0);
            DisableWidget(panel, kind.tree);
        }
        // Update has no branch of its own for this list, so its messages are left to the base
        // class, which Update calls first.
        AttachWidgetObserver(panel, this, kSelectionListWidgetID, IID_ITREEVIEWCONTROLLER);
        for (const ClearOverRideKind& kind : ClearOverRideKinds())
            AttachWidgetObserver(panel, this, kind.check, IID_ITRISTATECONTROLDATA);
    }
    // Has to name the same widgets and protocols as AutoAttach. Both loop over ClearOverRideKinds,
    // so a kind added there is covered in both.
    void AutoDetach() override {
        SelectableDialogObserver::AutoDetach();
        IPanelControlData* panel = GetPanelControlData();
        if (!panel) return;
        DetachWidgetObserver(panel, this, kSelectionListWidgetID, IID_ITREEVIEWCONTROLLER);
        for (const ClearOverRideKind& kind : ClearOverRideKinds())
            DetachWidgetObserver(panel, this, kind.check, IID_ITRISTATECONTROLDATA);
    }
    void Update(MessageID change, ISubject* subject, PMIID protocol, void* changedBy) override {
        // OK closes the dialog before the run, and may let its boss go: keep
        // it while the run reads the widgets as the user left them.
        InterfacePtr<IPMUnknown> self(this, IID_IOBSERVER);
        SelectableDialogObserver::Update(change, subject, protocol, changedBy);
        IPanelControlData* panel = GetPanelControlData();
        InterfacePtr<IControlView> view(subject, IID_ICONTROLVIEW);
        if (!panel || !view) return;
        const WidgetID widget = view->GetWidgetID();
        // Anything but kTrueStateMessage counts as off: a box then disables its tree, and OK
        // starts no run.
        const bool on = change == kTrueStateMessage;
        for (const ClearOverRideKind& kind : ClearOverRideKinds())
            if (widget == kind.check) {
                // Disabling a tree leaves its marks in place, so they count again once the box is
                // turned back on. While the box is off, RunClearOverRide passes over the kind
                // whatever is marked.
                if (on)
                    EnableWidget(panel, kind.tree);
                else
                    DisableWidget(panel, kind.tree);
                return;
            }
        if (widget == kOKButtonWidgetID && on) RunClearOverRide(panel);
    }

    // Lists the front workspace's styles of the kind in the tree, all unmarked.
    static void FillStyleTree(IPanelControlData* panel, PMIID kind, WidgetID treeID) {
        // The panel is used unchecked here, so the caller must have tested it, as AutoAttach does.
        IControlView* tree = panel->FindWidget(treeID);
        InterfacePtr<ITreeViewMgr> mgr(tree, IID_ITREEVIEWMGR);
        // Stands before the early returns, so the request is made even when there is no document
        // or no style group.
        if (mgr) mgr->ChangeRootAfterEvent(1);
        IDocument* document = GetFrontDocument();
        const UIDRef workspace = document ? document->GetDocWorkspace() : kInvalidUIDRef;
        IDataBase* db = workspace.GetDataBase();
        InterfacePtr<IStyleGroupManager> group{db ? Instantiate<IStyleGroupManager>(workspace, kind) : nullptr};
        if (!group || group->GetRootHierarchyUID() == kInvalidUID) return;

        // Depth first, parents before children, children in their order.
        std::vector<UID> walk, stack{group->GetRootHierarchyUID()};
        std::set<UID> seen;  // a damaged file may hold a node twice
        // The stack yields a depth-first order. With a root R holding A and B, and A holding C,
        // the pops are R, A, C, B, and walk ends in that order with the root at position 0.
        while (!stack.empty()) {
            const UID at = stack.back();
            stack.pop_back();
            // Also keeps the loop finite: a node that turned up among its own descendants would
            // otherwise be pushed again and again.
            if (!seen.insert(at).second) continue;
            walk.push_back(at);
            InterfacePtr<IStyleHierarchy> node{Instantiate<IStyleHierarchy>({db, at})};
            // Children are pushed from last to first, so that the first one is popped next. A node
            // that cannot be opened gives -1 and adds no children.
            for (int32_t i = node ? node->GetChildCount() - 1 : -1; i >= 0; --i) stack.push_back(node->GetChildUID(i));
        }

        InterfacePtr<ITreeViewController> controller(tree, IID_ITREEVIEWCONTROLLER);
        InterfacePtr<ITreeViewHierarchyAdapter> adapter(tree, IID_ITREEVIEWHIERARCHYADAPTER);
        InterfacePtr<IStringListData> names(tree, IID_ISTRINGLISTDATA);
        InterfacePtr<IBoolListData> marks(tree, IID_IBOOLLISTDATA);
        InterfacePtr<IUIDListData> styles(tree, IID_IUIDLISTDATA);
        InterfacePtr<IIntListData> indexes(tree, IID_IINTLISTDATA);
        // Tested together before the first list is touched, so the four lists are replaced either
        // all or not at all.
        if (!mgr || !controller || !adapter || !names || !marks || !styles || !indexes) return;
        // The index list is emptied first and set last. RowLists::Has wants a row in all four
        // lists, so it accepts no row while the others are being replaced.
        indexes->Set({});
        const bool skipTwo = kind == IID_IPARASTYLEGROUPMANAGER || kind == IID_ITABLESTYLEGROUPMANAGER;
        K2Vector<PMString> nameList;
        K2Vector<bool16> markList;
        K2Vector<UID> styleList;
        K2Vector<int32_t> indexList;
        // Position 0 is the root and is never listed. Paragraph and table styles also leave out
        // the entry after it: for a walk of R, A, B, C they list B and C, the other kinds A, B and
        // C.
        for (size_t w = skipTwo ? 2 : 1; w < walk.size(); ++w) {
            const PMString shown = StyleDisplayName(walk[w]);
            // StyleDisplayName is empty for a group, so groups get no row, while the styles inside
            // them still do.
            if (shown.IsEmpty()) continue;
            std::u16string listed = shown.GetWideString().str();
            // The separator is replaced in the shown text only; the run works from the UID, so the
            // altered name does not affect which style is cleared.
            for (char16_t& c : listed)
                if (c == kStylePathSeparator) c = u':';
            PMString name{WideString(listed)};
            name.SetTranslatable(false);
            nameList.push_back(name);
            markList.push_back(0);
            styleList.push_back(walk[w]);
            // The size before the push is the row's own number, giving 0, 1, 2 and so on. It
            // counts listed rows and not walk positions, so a skipped group leaves no gap and the
            // four lists stay parallel.
            indexList.push_back(int32_t(indexList.size()));
        }
        names->Set(nameList);
        marks->Set(markList);
        styles->Set(styleList);
        indexes->Set(indexList);
    }
};

HOST_IMPLEMENTATION(ClearOverRideDialogCreator, kBrindlemaxClearOverRideDialogCreatorImpl);
// The panel creators come from one template and differ only in the resource ID given to it.
HOST_IMPLEMENTATION(ClearOverRidePanel_1_Creator, kBrindlemaxClearOverRidePanel1CreatorImpl);
HOST_IMPLEMENTATION(ClearOverRidePanel_2_Creator, kBrindlemaxClearOverRidePanel2CreatorImpl);
HOST_IMPLEMENTATION(ClearOverRidePanel_3_Creator, kBrindlemaxClearOverRidePanel3CreatorImpl);
HOST_IMPLEMENTATION(ClearOverRidePanel_4_Creator, kBrindlemaxClearOverRidePanel4CreatorImpl);
HOST_IMPLEMENTATION(ClearOverRidePanel_5_Creator, kBrindlemaxClearOverRidePanel5CreatorImpl);
HOST_IMPLEMENTATION(ClearOverRideTreeViewDlgSwitcher, kBrindlemaxClearOverRideTreeViewDlgSwitcherImpl);
HOST_IMPLEMENTATION(ClearOverRideTreeViewAdapter, kBrindlemaxClearOverRideTreeViewAdapterImpl);
HOST_IMPLEMENTATION(ClearOverRideTreeViewWidgetMgr, kBrindlemaxClearOverRideTreeViewWidgetMgrImpl);
HOST_IMPLEMENTATION(ClearOverRideDialogObserver, kBrindlemaxClearOverRideDialogObserverImpl);
