/*
 * Connects a dialog's panel list with the panels it stands for. A row number leads to a tree node,
 * the node's integer to a panel widget ID, and that ID to the panel, whose own text control
 * supplies the name shown in the row. The switcher searches for the list widget, while the adapter
 * and the widget manager climb through IWidgetParent to the switcher. The adapter's row count is
 * the switcher's panel count, so panels have to be loaded before the tree is rebuilt.
 */
#include "brindlemax/common/SelectableDialog.h"

#include "brindlemax/common/BrindlemaxIDs.h"
#include "brindlemax/common/WidgetHelpers.h"
#include "host/core/ISession.h"
#include "host/core/InterfacePtr.h"
#include "host/ui/IWidgetData.h"
#include "host/ui/LocaleSetting.h"

namespace {

// The selection list (0x607) of the dialog that holds the widget.
IControlView* FindSelectionList(const IPMUnknown* widget) {
    // The widget's own panel data is tried first; only when the list is not found there does the
    // search climb to the enclosing dialog. The result is null when neither holds the list.
    InterfacePtr<IPanelControlData> own(widget, IID_IPANELCONTROLDATA);
    if (own)
        if (IControlView* list = own->FindWidget(kSelectionListWidgetID)) return list;
    InterfacePtr<IWidgetParent> parent(widget, IID_IWIDGETPARENT);
    InterfacePtr<IPMUnknown> dialog(parent ? parent->QueryParentFor(IID_IDIALOG) : nullptr);
    InterfacePtr<IPanelControlData> top(dialog, IID_IPANELCONTROLDATA);
    return top ? top->FindWidget(kSelectionListWidgetID) : nullptr;
}

// The node of a row: the root's child number `row`.
NodeID RowNode(IControlView* list, int32_t row) {
    // An empty NodeID stands for a missing list or adapter, so callers test the node before they
    // use it.
    InterfacePtr<ITreeViewHierarchyAdapter> adapter(list, IID_ITREEVIEWHIERARCHYADAPTER);
    return adapter ? adapter->GetNthChild(adapter->GetRootNode(), row) : NodeID();
}

}  // namespace

void SelectableDialogSwitcher::LoadDialogPanels() {
    // The base call comes first: CountListItems reads the number of loaded panels, and a tree
    // rebuilt earlier would count without them.
    CSelectableDialogSwitcher::LoadDialogPanels();
    InterfacePtr<ITreeViewMgr> tree(FindSelectionList(this), IID_ITREEVIEWMGR);
    if (tree) tree->ChangeRoot(0);
}

void SelectableDialogSwitcher::ResetPanelTree() {
    InterfacePtr<ITreeViewMgr> tree(FindSelectionList(this), IID_ITREEVIEWMGR);
    if (!tree) return;
    tree->ClearTree(1);
    tree->ChangeRoot(0);
}

PMString SelectableDialogSwitcher::GetPanelNameOfNode(int32_t row) {
    PMString name;
    NodeID node = RowNode(FindSelectionList(this), row);
    // The type test guards the cast below, since only a kIntNodeType node carries the integer.
    // That integer, not the row number itself, is what GetPanelWidgetID receives.
    if (node && node.GetNodeType() == kIntNodeType) {
        WidgetID panel = GetPanelWidgetID(static_cast<const IntNodeID*>(node.Get())->Get());
        if (panel != kDefaultWidgetId) {
            InterfacePtr<ITextControlData> text(GetDialogPanel(panel), IID_ITEXTCONTROLDATA);
            if (text) {
                name = text->GetString();
                name.SetTranslatable(true);
            }
        }
    }
    name.Translate();
    return name;
}

void SelectableDialogSwitcher::SelectPanelNode(int32_t row, int32_t, bool16 notify) {
    IControlView* list = FindSelectionList(this);
    InterfacePtr<ITreeViewController> controller(list, IID_ITREEVIEWCONTROLLER);
    NodeID node = RowNode(list, row);
    // Tested before DeselectAll, so a row without a node leaves the present selection alone.
    if (!controller || !node) return;
    controller->DeselectAll(1, notify);
    controller->Select(node, 1, notify);
}

int32_t PanelListTreeViewAdapter::CountListItems() const {
    InterfacePtr<IWidgetParent> parent(this, IID_IWIDGETPARENT);
    InterfacePtr<ISelectableDialogSwitcher> switcher(
        parent ? static_cast<ISelectableDialogSwitcher*>(parent->QueryParentFor(IID_ISELECTABLEDIALOGSWITCHER))
               : nullptr);
    // Without a switcher above the tree the list simply has no rows.
    return switcher ? switcher->GetNumDialogPanels() : 0;
}

PanelListTreeViewWidgetMgr::~PanelListTreeViewWidgetMgr() = default;

bool16 PanelListTreeViewWidgetMgr::ShowPanelName(const NodeID& node, IPanelControlData* widget,
                                                 WidgetID nameWidget) const {
    // Returns 1 on each early exit as well, so the result does not tell whether a name was
    // written.
    if (!node || node.GetNodeType() != kIntNodeType) return 1;
    InterfacePtr<IWidgetParent> parent(this, IID_IWIDGETPARENT);
    InterfacePtr<ISelectableDialogSwitcher> switcher(
        parent ? static_cast<ISelectableDialogSwitcher*>(parent->QueryParentFor(IID_ISELECTABLEDIALOGSWITCHER))
               : nullptr);
    if (!switcher) return 1;
    const WidgetID panel = switcher->GetPanelWidgetID(static_cast<const IntNodeID*>(node.Get())->Get());
    if (panel == kDefaultWidgetId) return 1;
    InterfacePtr<ITextControlData> text(switcher->GetDialogPanel(panel), IID_ITEXTCONTROLDATA);
    if (!text) return 1;
    PMString name = text->GetString();
    name.SetTranslatable(true);
    // Translation has to happen before SetWidgetText, which marks its text as not translatable and
    // would show the untranslated string.
    name.Translate();
    SetWidgetText(widget, nameWidget, name);
    return 1;
}

void SelectableDialogCreator::GetOrderedPanelIDs(K2Vector<ClassID>& panels) {
    // Hands the work to the base class overload that also takes the plug-in whose resources hold
    // the panel order.
    CDialogCreator::GetOrderedPanelIDs(panels, kBrindlemaxPluginID);
}

IDialog* CreateBrindlemaxDialog(RsrcID rsrc, int32_t dialogType) {
    InterfacePtr<IDialogMgr> mgr(GetExecutionContextApplication(), IID_IDIALOGMGR);
    if (!mgr) return nullptr;
    // The resource is addressed by locale, plug-in, type and ID together, so the same ID can lead
    // to a different view in another locale.
    return mgr->CreateNewDialog({WLocaleSetting::GetLocale(), kBrindlemaxPluginID, kViewRsrcType, rsrc}, dialogType, 1,
                                1, 0);
}

// DetachObserver accepts a null subject and an observer that is not attached, so this may run more
// than once.
void OwnDropDownObserver::AutoDetach() {
    InterfacePtr<ISubject> subject(this, IID_ISUBJECT);
    DetachObserver(this, subject, kOwnDropDownProtocol);
}
