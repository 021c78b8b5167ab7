#pragma once
// The style trees of the clear-overrides dialog: flat lists of a document's
// styles of one kind, each row a style with a check box that marks it. The
// rows live in four parallel lists on the tree's boss: names (0x102B), marks
// (0x1021), styles (0x1006) and row indexes (0x1351A).
#include "host/base/IDs.h"
#include "host/strings/PMString.h"
#include "host/ui/CObserver.h"
#include "host/ui/TreeViewBases.h"

// One row of a style tree; the root has the index -1.
class NewstylistNodeID : public NodeIDClass {
public:
    NewstylistNodeID(const PMString& name, UID style, bool16 checked, int32_t index)
        : fName(name), fStyle(style), fChecked(checked), fIndex(index) {}
    static NodeID Create(const PMString& name, UID style, bool16 checked, int32_t index) {
        return NodeID(new NewstylistNodeID(name, style, checked, index));
    }
    const PMString& GetName() const { return fName; }
    UID GetStyleUID() const { return fStyle; }
    bool16 IsChecked() const { return fChecked; }
    int32_t GetIndex() const { return fIndex; }

    NodeType GetNodeType() const override;
    // By index only, the reverse of ascending order.
    int32_t Compare(const NodeIDClass* other) const override;
    NodeIDClass* Clone() const override { return new NewstylistNodeID(fName, fStyle, fChecked, fIndex); }
    void Read(IPMStream* stream) override;
    void Write(IPMStream* stream) const override;
    PMString GetDescription() const override;

private:
    void Transfer(IPMStream* stream);
    PMString fName;
    UID fStyle;
    int16_t fChecked;
    int32_t fIndex;
};

// The node of row n of the tree's lists; an empty node when a list is missing.
NodeID StyleListRowNode(const IPMUnknown* tree, int32_t n);

class StyleListTreeViewAdapter : public ListTreeViewAdapter {
public:
    using ListTreeViewAdapter::ListTreeViewAdapter;
    ~StyleListTreeViewAdapter() override;
    NodeID GetRootNode() const override;
    int32_t CountListItems() const override;
    NodeID GetNthListItem(int32_t n) const override;
};

class StyleListTVWidgetMgr : public CTreeViewWidgetMgr {
public:
    explicit StyleListTVWidgetMgr(IPMUnknown* boss) : CTreeViewWidgetMgr(boss, 0) {}
    ~StyleListTVWidgetMgr() override;
    bool16 RegisterStyles() override;
    bool16 ApplyNodeDataToWidget(const NodeID& node, IPanelControlData* row, int32_t message) const override;
};

// On a style tree's boss: every selection change inverts the marks of the
// rows then selected.
class ClearOverRidebuttonObserver : public CObserver {
public:
    using CObserver::CObserver;
    ~ClearOverRidebuttonObserver() override;
    void AutoAttach() override;
    void AutoDetach() override;
    void Update(MessageID change, ISubject* subject, PMIID protocol, void* changedBy) override;
};

// On a row's check box: a click selects its row in the tree.
class ClearOverRideRadioObserver : public CObserver {
public:
    using CObserver::CObserver;
    ~ClearOverRideRadioObserver() override;
    void AutoAttach() override;
    void AutoDetach() override;
    void Update(MessageID change, ISubject* subject, PMIID protocol, void* changedBy) override;
};
