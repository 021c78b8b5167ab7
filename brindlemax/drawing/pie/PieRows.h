#pragma once
// The pie panel's row list: a list tree view whose rows each show a number,
// a value box, an object-style drop-down and buttons that delete the row or
// insert one after it. The rows live in three parallel lists on the tree's
// boss (styles 0x1006, ids 0x1351A, values 0x1026): equal lengths, ids 0 to
// n - 1 in order, row i showing element i of each. The root is the header
// row (id -1); its insert button adds a row at the top.
//
// A row's style belongs to the document it was picked in: the styles list
// keeps that document's database, and a fourth list (names 0x102B) the name
// each style had when picked, so that in another document the row stands for
// the style of the same name.
#include "host/document/UIDRef.h"
#include "host/strings/WideString.h"
#include "host/ui/CObserver.h"
#include "host/ui/NodeID.h"
#include "host/ui/TreeViewBases.h"

class IPanelControlData;

class PieNodeID : public NodeIDClass {
public:
    PieNodeID(PMReal value, UID style, int32_t id) : fValue(value), fStyle(style), fID(id) {}
    static NodeID Create(PMReal value, UID style, int32_t id) { return NodeID(new PieNodeID(value, style, id)); }
    PMReal GetValue() const { return fValue; }
    UID GetStyle() const { return fStyle; }
    int32_t GetID() const { return fID; }

    NodeType GetNodeType() const override;
    // 0 for equal ids, -1 when this id is the larger, 1 otherwise.
    int32_t Compare(const NodeIDClass* other) const override;
    NodeIDClass* Clone() const override { return new PieNodeID(fValue, fStyle, fID); }
    void Read(IPMStream* stream) override { Transfer(stream); }
    void Write(IPMStream* stream) const override;
    PMString GetDescription() const override;

private:
    void Transfer(IPMStream* stream);
    PMReal fValue;
    UID fStyle;
    int32_t fID;
};

class PieListTreeViewAdapter : public ListTreeViewAdapter {
public:
    using ListTreeViewAdapter::ListTreeViewAdapter;
    NodeID GetRootNode() const override { return PieNodeID::Create(0, 0, -1); }
    int32_t CountListItems() const override;
    NodeID GetNthListItem(int32_t n) const override;
};

class PieListTVWidgetMgr : public CTreeViewWidgetMgr {
public:
    explicit PieListTVWidgetMgr(IPMUnknown* boss) : CTreeViewWidgetMgr(boss, 0) {}
    bool16 RegisterStyles() override;
    bool16 ApplyNodeDataToWidget(const NodeID& node, IPanelControlData* widget, int32_t message) const override;
};

// On the row widget: its delete and insert buttons.
class PieTreeNodeObserver : public CObserver {
public:
    using CObserver::CObserver;
    void AutoAttach() override;
    void AutoDetach() override;
    void Update(MessageID change, ISubject* subject, PMIID protocol, void* changedBy) override;
};

// On the row's value box: shows the value and stores what is typed.
class PieEditboxObserver : public CObserver {
public:
    using CObserver::CObserver;
    void AutoAttach() override;
    void AutoDetach() override;
    void Update(MessageID change, ISubject* subject, PMIID protocol, void* changedBy) override;
};

// On the row's object-style drop-down: shows the row's style and stores the one picked.
class PieObjectstyleddlObserver : public CObserver {
public:
    using CObserver::CObserver;
    void AutoAttach() override;
    void AutoDetach() override;
    void Update(MessageID change, ISubject* subject, PMIID protocol, void* changedBy) override;
};

// Asks the tree view below the panel to rebuild its rows from its adapter,
// once the event under way has been handled; nothing without the widget.
void RefreshTreeView(IPanelControlData* panel, WidgetID tree);

// The rows after loading the numbers of a text (separated by white space;
// negative numbers dropped): values in text order, ids 0 to n - 1, and row
// j keeping the style row j had (0 where there was none).
void LoadPieRows(IPMUnknown* tree, const WideString& text);

// A row's object style in the front document: the row's own in the document
// it was picked in; in another, the style of the same name there (the name
// the style has now while its own document is open, else the name it had).
struct RowStyle {
    UID style = kInvalidUID;
    WideString name;    // the name looked for in another document
    bool lost = false;  // the row has a style, but the front document none of its name
};
RowStyle RowStyleInFront(const IPMUnknown* tree, int32_t row);
