#include "brindlemax/drawing/pie/PieRows.h"

#include <algorithm>
#include <string>

#include "brindlemax/common/BrindlemaxIDs.h"
#include "brindlemax/common/StringListTreeView.h"
#include "brindlemax/common/WidgetHelpers.h"
#include "host/alerts/CAlert.h"
#include "host/core/Factory.h"
#include "host/core/InterfacePtr.h"
#include "host/document/IObjectStyles.h"
#include "host/text/UnicodeClass.h"
#include "host/ui/IControlView.h"
#include "host/ui/IListData.h"
#include "host/ui/IPanelControlData.h"
#include "host/ui/ITreeView.h"
#include "host/ui/IWidgetData.h"
#include "host/ui/UIIDs.h"

namespace {

// The three row lists on the tree view's boss; any of them may be missing.
struct RowLists {
    explicit RowLists(const IPMUnknown* tree)
        : styles(tree, IUIDListData::kDefaultIID), ids(tree, IIntListData::kDefaultIID),
          values(tree, IRealListData::kDefaultIID) {}
    bool Complete() const { return styles && ids && values; }
    InterfacePtr<IUIDListData> styles;
    InterfacePtr<IIntListData> ids;
    InterfacePtr<IRealListData> values;
};

K2Vector<int32_t> Numbered(size_t n) {
    K2Vector<int32_t> ids;
    for (size_t i = 0; i < n; ++i) ids.push_back(int32_t(i));
    return ids;
}

// The tree view that holds a widget of a row, with a reference: the nearest
// ancestor with the tree-view manager.
IPMUnknown* QueryTreeOf(const IPMUnknown* widget) {
    InterfacePtr<IWidgetParent> parent(widget, IID_IWIDGETPARENT);
    return parent ? parent->QueryParentFor(IID_ITREEVIEWMGR) : nullptr;
}

// The row a widget of a row sits in (its parent), no reference added.
IPMUnknown* RowOf(const IPMUnknown* widget) {
    InterfacePtr<IWidgetParent> parent(widget, IID_IWIDGETPARENT);
    return parent ? parent->GetParent() : nullptr;
}

const PieNodeID* RowNode(const IPMUnknown* row, NodeID& holder) {
    InterfacePtr<ITreeNodeIDData> data(row, IID_ITREENODEIDDATA);
    if (!data) return nullptr;
    holder = data->Get();
    return holder.GetNodeType() == kBrindlemaxPieNodeType ? static_cast<const PieNodeID*>(holder.Get()) : nullptr;
}

// Asks the tree for its rebuild through the panel that holds it.
void RefreshTree(const IPMUnknown* tree) {
    InterfacePtr<IWidgetParent> up(tree, IID_IWIDGETPARENT);
    InterfacePtr<IPanelControlData> panel(up ? up->GetParent() : nullptr, IID_IPANELCONTROLDATA);
    RefreshTreeView(panel, kBrindlemaxPieListWidgetID);
}

void DeleteRow(RowLists& rows, int32_t id) {
    K2Vector<PMReal> values = rows.values->Get();
    K2Vector<UID> styles = rows.styles->Get();
    if (id < 0 || size_t(id) >= values.size()) return;
    values.erase(values.begin() + id);
    if (size_t(id) < styles.size()) styles.erase(styles.begin() + id);
    rows.values->Set(values);
    rows.styles->Set(styles);
    rows.ids->Set(Numbered(values.size()));
}

// A row of value 0 and no style first (from the header row) or right after the row.
void InsertRowAfter(RowLists& rows, int32_t id) {
    K2Vector<PMReal> values = rows.values->Get();
    K2Vector<UID> styles = rows.styles->Get();
    const size_t at = id < 0 ? 0 : std::min(size_t(id) + 1, values.size());
    values.insert(values.begin() + at, 0.0);
    styles.insert(styles.begin() + std::min(at, styles.size()), UID(0));
    rows.values->Set(values);
    rows.styles->Set(styles);
    rows.ids->Set(Numbered(values.size()));
}

}  // namespace

NodeType PieNodeID::GetNodeType() const { return kBrindlemaxPieNodeType; }

int32_t PieNodeID::Compare(const NodeIDClass* other) const {
    const int32_t o = static_cast<const PieNodeID*>(other)->fID;
    return fID == o ? 0 : fID > o ? -1 : 1;
}

void PieNodeID::Transfer(IPMStream* stream) {
    stream->XferReal(fValue);
    stream->XferInt32(fID);
    stream->XferUID(fStyle);
}

void PieNodeID::Write(IPMStream* stream) const {
    // One body serves both directions; writing leaves the copy unchanged.
    PieNodeID copy(*this);
    copy.Transfer(stream);
}

PMString PieNodeID::GetDescription() const { return BrindlemaxNodeDescription(); }

int32_t PieListTreeViewAdapter::CountListItems() const {
    InterfacePtr<IRealListData> values(this, IRealListData::kDefaultIID);
    return values ? int32_t(values->Get().size()) : 0;
}

NodeID PieListTreeViewAdapter::GetNthListItem(int32_t n) const {
    const RowLists rows(this);
    auto at = [n](const auto& list, auto none) {
        return list && n >= 0 && size_t(n) < list->Get().size() ? list->Get()[size_t(n)] : none;
    };
    return PieNodeID::Create(at(rows.values, PMReal(0)), at(rows.styles, UID(0)), at(rows.ids, n));
}

bool16 PieListTVWidgetMgr::RegisterStyles() {
    RegisterStyleWidget(2, kBrindlemaxPieNodeWidgetRsrcID, kBrindlemaxPluginID);
    return 1;
}

bool16 PieListTVWidgetMgr::ApplyNodeDataToWidget(const NodeID& node, IPanelControlData* widget, int32_t) const {
    if (node.GetNodeType() != kBrindlemaxPieNodeType) return 1;
    const int32_t id = static_cast<const PieNodeID*>(node.Get())->GetID();
    SetWidgetText(widget, kBrindlemaxPieRowNumberWidgetID, PMString(std::to_string(id + 1).c_str()));
    if (!widget || !widget->FindWidget(kBrindlemaxPieRowValueWidgetID, IPanelControlData::kWholeTree)) return 1;
    for (WidgetID w : {kBrindlemaxPieRowValueWidgetID, kBrindlemaxPieRowFieldBWidgetID, kBrindlemaxPieRowDeleteButtonWidgetID,
                       kBrindlemaxPieRowFieldAWidgetID, kBrindlemaxPieRowNumberWidgetID}) {
        if (id == -1) DisableWidget(widget, w);
        else EnableWidget(widget, w);
    }
    if (id == -1) SetWidgetText(widget, kBrindlemaxPieRowNumberWidgetID, PMString("ID"));
    return 1;
}

void RefreshTreeView(IPanelControlData* panel, WidgetID tree) {
    IControlView* view = panel ? panel->FindWidget(tree, IPanelControlData::kWholeTree) : nullptr;
    InterfacePtr<ITreeViewMgr> manager(view, IID_ITREEVIEWMGR);
    if (manager) manager->ChangeRootAfterEvent(1);
}

void LoadPieRows(IPMUnknown* tree, const WideString& text) {
    RowLists rows(tree);
    if (!rows.Complete()) return;
    K2Vector<PMReal> values;
    WideString token;
    auto take = [&] {
        if (token.IsEmpty()) return;
        const double v = PMString(token).GetAsDouble();
        if (v >= 0) values.push_back(v);
        token.Clear();
    };
    for (size_t i = 0; i < size_t(text.Length());) {
        const UTF32TextChar c = text.CodePointAt(i);
        i += c.GetValue() > 0xFFFF ? 2 : 1;
        if (UnicodeClass::IsWhiteSpace(c.GetValue())) take();
        else token.Append(c);
    }
    take();
    const K2Vector<UID> before = rows.styles->Get();
    K2Vector<UID> styles;
    for (size_t j = 0; j < values.size(); ++j) styles.push_back(j < before.size() ? before[j] : UID(0));
    rows.ids->Set(Numbered(values.size()));
    rows.values->Set(values);
    rows.styles->Set(styles);
}

// ---- Row observers ----

void PieTreeNodeObserver::AutoAttach() {
    InterfacePtr<IPanelControlData> row(this, IID_IPANELCONTROLDATA);
    for (WidgetID w : {kBrindlemaxPieRowDeleteButtonWidgetID, kBrindlemaxPieRowInsertButtonWidgetID})
        AttachWidgetObserver(row, this, w, IID_IBOOLEANCONTROLDATA);
}

void PieTreeNodeObserver::AutoDetach() {
    InterfacePtr<IPanelControlData> row(this, IID_IPANELCONTROLDATA);
    for (WidgetID w : {kBrindlemaxPieRowDeleteButtonWidgetID, kBrindlemaxPieRowInsertButtonWidgetID})
        DetachWidgetObserver(row, this, w, IID_IBOOLEANCONTROLDATA);
}

void PieTreeNodeObserver::Update(MessageID change, ISubject* subject, PMIID, void*) {
    InterfacePtr<IPanelControlData> rowPanel(this, IID_IPANELCONTROLDATA);
    if (!rowPanel) {
        CAlert::InformationAlert(PMString("???"));
        return;
    }
    InterfacePtr<IControlView> button(subject, IID_ICONTROLVIEW);
    if (!button || change != kTrueStateMessage) return;
    NodeID holder;
    const PieNodeID* node = RowNode(this, holder);
    InterfacePtr<IPMUnknown> tree(QueryTreeOf(this));
    RowLists rows(tree.get());
    if (!node || !rows.Complete()) return;
    // The rebuild is asked for first: it runs once this click has been handled.
    if (button->GetWidgetID() == kBrindlemaxPieRowDeleteButtonWidgetID) {
        RefreshTree(tree.get());
        DeleteRow(rows, node->GetID());
    } else if (button->GetWidgetID() == kBrindlemaxPieRowInsertButtonWidgetID) {
        RefreshTree(tree.get());
        InsertRowAfter(rows, node->GetID());
    }
}

void PieEditboxObserver::AutoAttach() {
    NodeID holder;
    const PieNodeID* node = RowNode(RowOf(this), holder);
    if (node && node->GetID() == -1) {
        InterfacePtr<ITextControlData> text(this, IID_ITEXTCONTROLDATA);
        if (text) text->SetString(PMString("Val"), 1, 0);
    } else if (node) {
        InterfacePtr<ITextValue> value(this, IID_ITEXTVALUE);
        if (value) value->SetTextFromValue(node->GetValue(), 1, 0);
    }
    InterfacePtr<ISubject> subject(this, IID_ISUBJECT);
    AttachObserver(this, subject.get(), IID_ITEXTCONTROLDATA);
}

void PieEditboxObserver::AutoDetach() {
    InterfacePtr<ISubject> subject(this, IID_ISUBJECT);
    DetachObserver(this, subject.get(), IID_ITEXTCONTROLDATA);
}

void PieEditboxObserver::Update(MessageID, ISubject*, PMIID protocol, void*) {
    if (protocol != IID_ITEXTCONTROLDATA) return;
    IPMUnknown* row = RowOf(this);
    NodeID holder;
    const PieNodeID* node = RowNode(row, holder);
    if (!node) return;
    if (node->GetID() == -1) {
        InterfacePtr<ITextControlData> text(this, IID_ITEXTCONTROLDATA);
        if (text) text->SetString(PMString("Val"), 1, 0);
        return;
    }
    InterfacePtr<IPMUnknown> tree(QueryTreeOf(row));
    RowLists rows(tree.get());
    InterfacePtr<ITextValue> box(this, IID_ITEXTVALUE);
    if (!rows.values || !box || size_t(node->GetID()) >= rows.values->Get().size()) return;
    K2Vector<PMReal> values = rows.values->Get();
    values[size_t(node->GetID())] = box->GetTextAsValue(0, 0);
    rows.values->Set(values);
}

void PieObjectstyleddlObserver::AutoAttach() {
    IPMUnknown* row = RowOf(this);
    NodeID holder;
    const PieNodeID* node = RowNode(row, holder);
    InterfacePtr<IPanelControlData> rowPanel(row, IID_IPANELCONTROLDATA);
    // The header row and a row without a style show the first entry; the
    // row keeps its style 0 until an entry is picked.
    const UID style = node && node->GetID() >= 0 ? node->GetStyle() : UID(0);
    FillStyleDropDown(rowPanel, kBrindlemaxPieRowStyleDropDownWidgetID, IID_IOBJECTSTYLEGROUPMANAGER, style);
    InterfacePtr<ISubject> subject(this, IID_ISUBJECT);
    AttachObserver(this, subject.get(), IID_IPANELCONTROLDATA);
}

void PieObjectstyleddlObserver::AutoDetach() {
    InterfacePtr<ISubject> subject(this, IID_ISUBJECT);
    DetachObserver(this, subject.get(), IID_IPANELCONTROLDATA);
}

void PieObjectstyleddlObserver::Update(MessageID, ISubject*, PMIID protocol, void*) {
    if (protocol != IID_IPANELCONTROLDATA) return;
    IPMUnknown* row = RowOf(this);
    NodeID holder;
    const PieNodeID* node = RowNode(row, holder);
    InterfacePtr<IPMUnknown> tree(QueryTreeOf(row));
    RowLists rows(tree.get());
    InterfacePtr<IPanelControlData> rowPanel(row, IID_IPANELCONTROLDATA);
    if (!node || node->GetID() < 0 || !rows.styles || size_t(node->GetID()) >= rows.styles->Get().size()) return;
    const UID chosen = GetChosenStyleUID(rowPanel, kBrindlemaxPieRowStyleDropDownWidgetID);
    if (chosen == rows.styles->Get()[size_t(node->GetID())]) return;
    K2Vector<UID> styles = rows.styles->Get();
    styles[size_t(node->GetID())] = chosen;
    rows.styles->Set(styles);
}

HOST_IMPLEMENTATION(PieListTreeViewAdapter, kBrindlemaxPieListTreeViewAdapterImpl);
HOST_IMPLEMENTATION(PieListTVWidgetMgr, kBrindlemaxPieListTVWidgetMgrImpl);
HOST_IMPLEMENTATION(PieTreeNodeObserver, kBrindlemaxPieTreeNodeObserverImpl);
HOST_IMPLEMENTATION(PieEditboxObserver, kBrindlemaxPieEditboxObserverImpl);
HOST_IMPLEMENTATION(PieObjectstyleddlObserver, kBrindlemaxPieObjectstyleddlObserverImpl);
