#pragma once
// Flat tree views that show a list of strings (the string-list data 0x102B on
// the tree's boss), one row per string: the page-item tree and the DPKCmp tree.
#include "host/strings/PMString.h"
#include "host/ui/TreeViewBases.h"

// A node that holds one string.
class stylistNodeID : public NodeIDClass {
public:
    explicit stylistNodeID(const PMString& text) : fText(text) {}
    static NodeID Create(const PMString& text) { return NodeID(new stylistNodeID(text)); }
    const PMString& GetString() const { return fText; }

    NodeType GetNodeType() const override;
    int32_t Compare(const NodeIDClass* other) const override;
    NodeIDClass* Clone() const override { return new stylistNodeID(fText); }
    void Read(IPMStream* stream) override { fText.ReadWrite(stream); }
    void Write(IPMStream* stream) const override;
    PMString GetDescription() const override;

private:
    PMString fText;
};

// The text every node class of the plug-in gives as its description.
PMString BrindlemaxNodeDescription();

class StringListTreeViewAdapter : public ListTreeViewAdapter {
public:
    using ListTreeViewAdapter::ListTreeViewAdapter;
    NodeID GetRootNode() const override;
    int32_t CountListItems() const override;
    NodeID GetNthListItem(int32_t n) const override;
};

class PageitemTreeViewAdapter : public StringListTreeViewAdapter {
public:
    using StringListTreeViewAdapter::StringListTreeViewAdapter;
};

class DPKCmpTreeViewAdapter : public StringListTreeViewAdapter {
public:
    using StringListTreeViewAdapter::StringListTreeViewAdapter;
};

// Node widgets of style 2 from the given resource; the node's string goes to
// the text widget inside.
class StringListTVWidgetMgr : public CTreeViewWidgetMgr {
public:
    StringListTVWidgetMgr(IPMUnknown* boss, RsrcID nodeWidget, WidgetID textWidget)
        : CTreeViewWidgetMgr(boss, 0), fNodeWidget(nodeWidget), fTextWidget(textWidget) {}
    bool16 RegisterStyles() override;
    bool16 ApplyNodeDataToWidget(const NodeID& node, IPanelControlData* widget, int32_t message) const override;

private:
    RsrcID fNodeWidget;
    WidgetID fTextWidget;
};

class pageitemTVWidgetMgr : public StringListTVWidgetMgr {
public:
    explicit pageitemTVWidgetMgr(IPMUnknown* boss);
};

class DPKCmpTVWidgetMgr : public StringListTVWidgetMgr {
public:
    explicit DPKCmpTVWidgetMgr(IPMUnknown* boss);
};
