// Tree views: the selection, the rows and the defaults of adapter and widget manager.
#include <algorithm>

#include "host/architecture/ISubject.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/Host.h"
#include "host/core/detail/ObjectModel.h"
#include "host/ui/IDialog.h"
#include "host/ui/LocaleSetting.h"
#include "host/ui/TreeViewBases.h"
#include "host/ui/detail/UIEvents.h"
#include "host/ui/detail/ViewResources.h"

// Shows a hierarchy of nodes as a flat run of row widgets and keeps track of the selected nodes.
// ChangeRoot drives the build: it takes nodes from the adapter, gets a widget for each from the
// widget manager, puts it in the panel and records the pair in fRows. The selection lives in a
// separate controller as nodes, not row numbers, so it can outlast a rebuild. These parts share a
// boss and find one another by interface ID. The adapter and widget manager bases provide the
// defaults for a flat list with plain rows.
NodeID ListTreeViewAdapter::GetParentNode(const NodeID& node) const {
    NodeID root = GetRootNode();
    // Whatever is not the root counts as a row, without a check that it is listed. The root's own
    // parent is the empty node.
    return node == root ? NodeID() : root;
}

int32_t ListTreeViewAdapter::GetNumChildren(const NodeID& node) const {
    // Rows report no children, which ends the tree manager's descent after one level; a negative
    // count from a subclass counts as none.
    return node == GetRootNode() ? std::max(0, CountListItems()) : 0;
}

NodeID ListTreeViewAdapter::GetNthChild(const NodeID& node, int32_t n) const {
    if (!(node == GetRootNode()) || n < 0 || n >= CountListItems()) return NodeID();
    return GetNthListItem(n);
}

int32_t ListTreeViewAdapter::GetChildIndex(const NodeID& parent, const NodeID& child) const {
    if (!(parent == GetRootNode())) return -1;
    // Compares nodes instead of reading a number from them, because a subclass may use rows that
    // are not integer nodes.
    for (int32_t i = 0, n = CountListItems(); i < n; ++i)
        if (GetNthListItem(i) == child) return i;
    return -1;
}

// The caller receives a reference it must release. A style registered for the node decides the
// widget, and the plain one is used only when none is registered.
IControlView* CTreeViewWidgetMgr::CreateWidgetForNode(const NodeID& node) const {
    auto it = fStyles.find(GetWidgetStyleOfNode(node));
    if (it != fStyles.end())
        return CreateViewFromResource({WLocaleSetting::GetLocale(), it->second.plugin, kViewRsrcType, it->second.rsrc});
    Host* host = Host::Current();
    IPMUnknown* boss = host ? host->Model().CreateObject(kTreeNodeWidgetBoss) : nullptr;
    if (!boss) return nullptr;
    auto* view = static_cast<IControlView*>(boss->QueryInterface(IID_ICONTROLVIEW));
    // The reference from QueryInterface passes to the caller and keeps the object alive; this
    // gives back the one from its creation.
    boss->Release();
    return view;
}

namespace {

class TreeViewController : public CPMUnknown<ITreeViewController> {
public:
    using InterfaceType = ITreeViewController;
    using CPMUnknown::CPMUnknown;
    void GetSelectedItems(NodeIDList& out) const override { out = fSelected; }
    void Select(const NodeID& node, bool16, bool16 notify) override {
        // Selecting the sole selected node again is silent. With A and B selected, selecting A
        // leaves only A and notifies; a second call does nothing.
        if (!node || IsRoot(node) || (fSelected.size() == 1 && fSelected[0] == node)) return;
        fSelected.assign(1, node);
        Changed(notify);
    }
    void ExtendSelection(const NodeID& node, bool16, bool16 notify) override {
        if (!node || IsRoot(node) || IsSelected(node)) return;
        fSelected.push_back(node);
        Changed(notify);
    }
    void Deselect(const NodeID& node, bool16, bool16 notify) override {
        size_t before = fSelected.size();
        std::erase_if(fSelected, [&](const NodeID& n) { return n == node; });
        // Comparing sizes keeps a node that was not selected from causing a message.
        if (fSelected.size() != before) Changed(notify);
    }
    void DeselectAll(bool16, bool16 notify) override {
        if (fSelected.empty()) return;
        fSelected.clear();
        Changed(notify);
    }
    bool16 IsSelected(const NodeID& node) const override {
        return std::any_of(fSelected.begin(), fSelected.end(), [&](const NodeID& n) { return n == node; });
    }

private:
    // The root cannot be selected even when it has a row. Without an adapter no node counts as the
    // root.
    bool IsRoot(const NodeID& node) const {
        InterfacePtr<ITreeViewHierarchyAdapter> adapter(this, IID_ITREEVIEWHIERARCHYADAPTER);
        return adapter && adapter->GetRootNode() == node;
    }
    // Called after fSelected is updated, so an observer that reads the selection gets the new one.
    void Changed(bool16 notify) {
        if (!notify) return;
        InterfacePtr<ISubject> subject(this, IID_ISUBJECT);
        if (subject) subject->Change(kTreeSelectionChangedMessage, IID_ITREEVIEWCONTROLLER, nullptr);
    }
    NodeIDList fSelected;
};

class TreeViewMgr : public CPMUnknown<ITreeViewMgr> {
public:
    using InterfaceType = ITreeViewMgr;
    using CPMUnknown::CPMUnknown;

    // Builds all rows anew but keeps the selection of nodes that still have a row.
    void ChangeRoot(bool16) override {
        InterfacePtr<ITreeViewHierarchyAdapter> adapter(this, IID_ITREEVIEWHIERARCHYADAPTER);
        InterfacePtr<ITreeViewWidgetMgr> widgets(this, IID_ITREEVIEWWIDGETMGR);
        InterfacePtr<IPanelControlData> panel(this, IID_IPANELCONTROLDATA);
        if (!adapter || !widgets || !panel) return;
        // The result is kept, so styles are registered once, and tried again on the next call if
        // that failed.
        if (!fStylesRegistered) fStylesRegistered = widgets->RegisterStyles();
        RemoveRows(*panel);
        if (fRootRow) AddRow(adapter->GetRootNode(), *widgets, *panel);
        AddChildren(adapter->GetRootNode(), *adapter, *widgets, *panel, 0);
        InterfacePtr<ITreeViewController> controller(this, IID_ITREEVIEWCONTROLLER);
        if (controller) {
            // Works on a copy, since Deselect removes from the controller's own list during the
            // loop. Nodes that vanished are dropped without a message.
            NodeIDList selected;
            controller->GetSelectedItems(selected);
            for (const NodeID& node : selected)
                if (Row(node) < 0) controller->Deselect(node, 0, 0);
        }
    }
    void ClearTree(bool16) override {
        InterfacePtr<IPanelControlData> panel(this, IID_IPANELCONTROLDATA);
        if (panel) RemoveRows(*panel);
        InterfacePtr<ITreeViewController> controller(this, IID_ITREEVIEWCONTROLLER);
        if (controller) controller->DeselectAll(0, 0);
    }
    // Refreshes the existing widget in place; rows are neither added nor removed, and a node
    // without a row is ignored.
    void NodeChanged(const NodeID& node) override {
        int32_t row = Row(node);
        InterfacePtr<ITreeViewWidgetMgr> widgets(this, IID_ITREEVIEWWIDGETMGR);
        if (row < 0 || !widgets) return;
        InterfacePtr<IPanelControlData> widgetPanel(fRows[size_t(row)].widget, IID_IPANELCONTROLDATA);
        widgets->ApplyNodeDataToWidget(node, widgetPanel, 0);
    }
    void RevealNodes(const NodeIDList&) override {}
    void ChangeRootAfterEvent(bool16 keepExpansion) override {
        // The captured pointer keeps the tree alive until the deferred call, and a row widget
        // handling the current event is not removed under it.
        InterfacePtr<ITreeViewMgr> self(this, IID_ITREEVIEWMGR);
        UIEvents::AfterEvent([self, keepExpansion] { self->ChangeRoot(keepExpansion); });
    }
    void SetRootRow(bool16 shown) override { fRootRow = shown; }
    int32_t GetNodeCount() const override { return int32_t(fRows.size()); }
    NodeID GetNthNode(int32_t row) const override {
        return row >= 0 && row < GetNodeCount() ? fRows[size_t(row)].node : NodeID();
    }
    IControlView* QueryWidgetFromNode(const NodeID& node) const override {
        int32_t row = Row(node);
        if (row < 0) return nullptr;
        IControlView* w = fRows[size_t(row)].widget;
        // The row only borrows the widget from the panel, so the caller gets a reference of its
        // own to release.
        w->AddRef();
        return w;
    }

private:
    struct RowEntry {
        NodeID node;
        IControlView* widget;  // held by the tree's panel
        bool attached;         // its observers were attached by this manager
    };
    int32_t Row(const NodeID& node) const {
        for (size_t i = 0; i < fRows.size(); ++i)
            if (fRows[i].node == node) return int32_t(i);
        return -1;
    }
    void RemoveRows(IPanelControlData& panel) {
        // The rows are moved out first, so a call that comes back while observers detach finds an
        // empty tree and no half-removed rows.
        std::vector<RowEntry> rows = std::move(fRows);
        fRows.clear();
        for (const RowEntry& r : rows) {
            // Detaching comes before removal because the panel is what holds the widget. Only rows
            // this manager attached are detached here.
            if (r.attached) DetachViewObservers(r.widget);
            panel.RemoveWidget(r.widget);
        }
    }
    // Whether the tree's window is open: its top widget is an open dialog or a shown view.
    bool Live() const {
        InterfacePtr<IControlView> top(this, IID_ICONTROLVIEW);
        // Climbs to the last view without a parent view; the limit stops the climb if parents ever
        // form a loop.
        for (int depth = 0; top && depth < 256; ++depth) {
            InterfacePtr<IWidgetParent> up(top, IID_IWIDGETPARENT);
            IPMUnknown* parent = up ? up->GetParent() : nullptr;
            InterfacePtr<IControlView> next(parent, IID_ICONTROLVIEW);
            if (!next) break;
            top = next;
        }
        if (!top) return false;
        if (InterfacePtr<IDialog> dialog(top, IID_IDIALOG); dialog) return dialog->IsOpen();
        return top->IsVisible();
    }
    void AddChildren(const NodeID& parent, const ITreeViewHierarchyAdapter& adapter, const ITreeViewWidgetMgr& widgets,
                     IPanelControlData& panel, int32_t level) {
        if (level > 64) return;  // a runaway adapter must not take the host down
        for (int32_t i = 0, n = adapter.GetNumChildren(parent); i < n; ++i) {
            NodeID node = adapter.GetNthChild(parent, i);
            if (!node) continue;
            // A row comes before its children: A with children A1 and A2, followed by B, gives A,
            // A1, A2, B. A node whose widget fails gets no row, but its children are still
            // visited.
            AddRow(node, widgets, panel);
            AddChildren(node, adapter, widgets, panel, level + 1);
        }
    }
    void AddRow(const NodeID& node, const ITreeViewWidgetMgr& widgets, IPanelControlData& panel) {
        InterfacePtr<IControlView> widget(widgets.CreateWidgetForNode(node));
        if (!widget) return;
        panel.AddWidget(widget);
        // A walk under way attaches the rows it has not reached yet.
        const bool attach = !AttachingViewObservers() && Live();
        // Recorded before the data is applied, so a widget manager that looks the node up
        // meanwhile finds its row. The plain pointer is enough because the panel already has the
        // widget.
        fRows.push_back({node, widget.get(), attach});
        if (InterfacePtr<ITreeNodeIDData> data(widget, IID_ITREENODEIDDATA); data) data->Set(node);
        InterfacePtr<IPanelControlData> widgetPanel(widget, IID_IPANELCONTROLDATA);
        widgets.ApplyNodeDataToWidget(node, widgetPanel, 0);
        // Attached last, so filling in the row does not set off the observers attached here.
        if (attach) AttachViewObservers(widget);
    }
    std::vector<RowEntry> fRows;
    bool fStylesRegistered = false;
    bool fRootRow = false;
};

// Lets a row widget tell which node it shows; AddRow sets it on widgets that carry this interface.
class TreeNodeIDData : public CPMUnknown<ITreeNodeIDData> {
public:
    using InterfaceType = ITreeNodeIDData;
    using CPMUnknown::CPMUnknown;
    void Set(const NodeID& node) override { fNode = node; }
    NodeID Get() const override { return fNode; }

private:
    NodeID fNode;
};

// Registers no styles, so its nodes get the plain node widget.
class DefaultTreeViewWidgetMgr : public CTreeViewWidgetMgr {
public:
    using CTreeViewWidgetMgr::CTreeViewWidgetMgr;
};

HOST_IMPLEMENTATION(TreeViewController, kTreeViewControllerImpl);
HOST_IMPLEMENTATION(TreeViewMgr, kTreeViewMgrImpl);
// The base is registered as it stands; it counts zero items, so a tree without its own adapter has
// no child rows.
HOST_IMPLEMENTATION(ListTreeViewAdapter, kDefaultTreeViewAdapterImpl);
HOST_IMPLEMENTATION(DefaultTreeViewWidgetMgr, kDefaultTreeViewWidgetMgrImpl);
HOST_IMPLEMENTATION(TreeNodeIDData, kTreeNodeIDDataImpl);

}  // namespace
