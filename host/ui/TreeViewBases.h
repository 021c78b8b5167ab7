#pragma once
#include <map>
#include "host/base/HostAPI.h"

#include "host/core/CPMUnknown.h"
#include "host/ui/ITreeView.h"

// Base of the adapter of a flat list: a root whose children are the rows.
// Rows are integer nodes numbered from 0 and the root is the integer node -1
// unless a subclass says otherwise.
class HOST_API ListTreeViewAdapter : public CPMUnknown<ITreeViewHierarchyAdapter> {
public:
    using InterfaceType = ITreeViewHierarchyAdapter;
    using CPMUnknown::CPMUnknown;

    NodeID GetRootNode() const override { return IntNodeID::Create(-1); }
    virtual int32_t CountListItems() const { return 0; }
    virtual NodeID GetNthListItem(int32_t n) const { return IntNodeID::Create(n); }

    NodeID GetParentNode(const NodeID& node) const override;
    int32_t GetNumChildren(const NodeID& node) const override;
    NodeID GetNthChild(const NodeID& node, int32_t n) const override;
    int32_t GetChildIndex(const NodeID& parent, const NodeID& child) const override;
    NodeID GetDefaultNode() const override { return NodeID(); }
};

// Base of a tree's widget manager: node widgets come from the view resources
// registered per style; without one, from the host's plain node widget.
class HOST_API CTreeViewWidgetMgr : public CPMUnknown<ITreeViewWidgetMgr> {
public:
    using InterfaceType = ITreeViewWidgetMgr;
    explicit CTreeViewWidgetMgr(IPMUnknown* boss, int32_t options = 0) : CPMUnknown(boss), fOptions(options) {}

    bool16 RegisterStyles() override { return 1; }
    IControlView* CreateWidgetForNode(const NodeID& node) const override;
    int32_t GetWidgetStyleOfNode(const NodeID&) const override { return 2; }
    bool16 ApplyNodeDataToWidget(const NodeID&, IPanelControlData*, int32_t) const override { return 1; }

    void RegisterStyleWidget(int32_t style, RsrcID rsrc, PluginID plugin) { fStyles[style] = {rsrc, plugin}; }
    int32_t GetOptions() const { return fOptions; }

private:
    struct Style {
        RsrcID rsrc;
        PluginID plugin;
    };
    int32_t fOptions;
    std::map<int32_t, Style> fStyles;
};
