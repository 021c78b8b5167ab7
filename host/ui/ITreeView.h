#pragma once
#include "host/core/IPMUnknown.h"
#include "host/ui/IControlView.h"
#include "host/ui/IPanelControlData.h"
#include "host/ui/NodeID.h"

// The shape of a tree (0x673): the tree view asks it for nodes.
class ITreeViewHierarchyAdapter : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITREEVIEWHIERARCHYADAPTER;
    virtual NodeID GetRootNode() const = 0;
    virtual NodeID GetParentNode(const NodeID& node) const = 0;
    virtual int32_t GetNumChildren(const NodeID& node) const = 0;
    virtual NodeID GetNthChild(const NodeID& node, int32_t n) const = 0;
    // The child's index under the parent, or -1.
    virtual int32_t GetChildIndex(const NodeID& parent, const NodeID& child) const = 0;
    virtual NodeID GetDefaultNode() const = 0;
};

// Makes and fills the widget of each node (private interface).
class ITreeViewWidgetMgr : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITREEVIEWWIDGETMGR;
    virtual bool16 RegisterStyles() = 0;
    // The node's widget, with a reference.
    virtual IControlView* CreateWidgetForNode(const NodeID& node) const = 0;
    virtual int32_t GetWidgetStyleOfNode(const NodeID& node) const = 0;
    virtual bool16 ApplyNodeDataToWidget(const NodeID& node, IPanelControlData* widgetList, int32_t message) const = 0;
};

// The rows of a tree view (0x66B): built from the adapter, one node widget
// each; the root is not a row. A row widget made while the tree's window is
// open (an open dialog, a shown panel) attaches its observers at once, and
// detaches them when its row goes.
class ITreeViewMgr : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITREEVIEWMGR;
    // Rebuilds the rows from the adapter's root; keeps the selection of rows
    // that are still there.
    virtual void ChangeRoot(bool16 keepExpansion = 0) = 0;
    // Removes every row and the selection.
    virtual void ClearTree(bool16 invalidate = 1) = 0;
    // Applies the node's data to its widget again.
    virtual void NodeChanged(const NodeID& node) = 0;  // 4
    // Takes the nodes a caller has just acted on, to bring their rows into
    // view; a headless host has nothing to scroll and changes nothing.
    virtual void RevealNodes(const NodeIDList& nodes) = 0;  // 7
    // ChangeRoot once the current user event has been handled (at once when
    // none is under way), so that what the handler puts into the adapter's
    // data by then is shown.
    virtual void ChangeRootAfterEvent(bool16 keepExpansion = 0) = 0;  // 21
    // Whether the root is shown as the first row (a title row: it takes no
    // selection); a view resource's tree widget sets it with "root-row": true.
    virtual void SetRootRow(bool16 shown) = 0;
    virtual int32_t GetNodeCount() const = 0;
    virtual NodeID GetNthNode(int32_t row) const = 0;
    // The row widget of a node, with a reference, or null.
    virtual IControlView* QueryWidgetFromNode(const NodeID& node) const = 0;
};

// A row widget's node (0x671 on the row's boss), set when the tree makes the
// row; the empty node on a widget that is no row.
class ITreeNodeIDData : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITREENODEIDDATA;
    virtual void Set(const NodeID& node) = 0;
    virtual NodeID Get() const = 0;
};

// The selection of a tree view (0x66A). A change of selection tells the tree's
// subject kTreeSelectionChangedMessage under the protocol 0x66A when notifying.
class ITreeViewController : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ITREEVIEWCONTROLLER;
    virtual void GetSelectedItems(NodeIDList& out) const = 0;  // 8
    // As a plain click: the node becomes the whole selection. Selecting the
    // only selected node changes nothing; the adapter's root is not selectable.
    virtual void Select(const NodeID& node, bool16 invalidate = 1, bool16 notify = 1) = 0;  // 5
    // As a click with the modifier key: adds the node to the selection.
    virtual void ExtendSelection(const NodeID& node, bool16 invalidate = 1, bool16 notify = 1) = 0;
    virtual void Deselect(const NodeID& node, bool16 invalidate = 1, bool16 notify = 1) = 0;
    virtual void DeselectAll(bool16 invalidate = 1, bool16 notify = 1) = 0;
    virtual bool16 IsSelected(const NodeID& node) const = 0;
};
