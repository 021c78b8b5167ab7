/*
 * Stores the pie panel's rows in lists on the tree view's boss, hands them to the tree as nodes
 * and writes the user's changes back. The adapter makes a node from element n of the lists; the
 * observers on a row's widgets read the id from that node, find the tree through their parents,
 * and change copies of the lists that they then set back. Inserting or deleting a row also asks
 * for a rebuild, while a new value or style changes just the lists. A style picked in a document
 * other than the front one is matched there by name.
 */
#include "brindlemax/drawing/pie/PieRows.h"

#include <algorithm>
#include <string>

#include "brindlemax/common/BrindlemaxIDs.h"
#include "brindlemax/common/StringListTreeView.h"
#include "brindlemax/common/WidgetHelpers.h"
#include "brindlemax/common/document/DocumentHelpers.h"
#include "host/alerts/CAlert.h"
#include "host/core/Factory.h"
#include "host/core/InterfacePtr.h"
#include "host/document/IDataBase.h"
#include "host/document/IObjectStyles.h"
#include "host/text/UnicodeClass.h"
#include "host/ui/IControlView.h"
#include "host/ui/IListData.h"
#include "host/ui/IPanelControlData.h"
#include "host/ui/ITreeView.h"
#include "host/ui/IWidgetData.h"
#include "host/ui/UIIDs.h"

namespace {

// The row lists on the tree view's boss; any of them may be missing.
struct RowLists {
    explicit RowLists(const IPMUnknown* tree)
        : styles(tree, IUIDListData::kDefaultIID),
          ids(tree, IIntListData::kDefaultIID),
          values(tree, IRealListData::kDefaultIID),
          names(tree, IStringListData::kDefaultIID) {}
    // Asked before a change that writes several lists, so that none is updated without the others.
    // Code that needs a single list tests just that one.
    bool Complete() const { return styles && ids && values && names; }
    // The names, one per style (those never given are empty).
    K2Vector<PMString> Names() const {
        K2Vector<PMString> out = names ? names->Get() : K2Vector<PMString>();
        // Sized to the styles, so an index valid for the styles is valid here too; DeleteRow and
        // RebaseRows rely on this and check just one of the two.
        out.resize(styles ? styles->Get().size() : 0);
        return out;
    }
    InterfacePtr<IUIDListData> styles;
    InterfacePtr<IIntListData> ids;
    InterfacePtr<IRealListData> values;
    InterfacePtr<IStringListData> names;
};

// An object style's name, empty when the database has no such style (now).
WideString StyleName(IDataBase* db, UID style) {
    InterfacePtr<IObjectStyleAttributes> attributes{
        db && style != kInvalidUID ? Instantiate<IObjectStyleAttributes>(UIDRef(db, style)) : nullptr};
    return attributes ? attributes->GetName() : WideString();
}

// The caller must have checked rows.styles; a missing names list is allowed. A row picked in
// document A as "Blue" while B is in front gives B's "Blue", or lost with the name "Blue" when B
// has none.
RowStyle ResolveRow(const RowLists& rows, size_t row, IDataBase* front) {
    RowStyle out;
    const K2Vector<UID>& styles = rows.styles->Get();
    const UID uid = row < styles.size() ? styles[row] : kInvalidUID;
    IDataBase* own = rows.styles->GetDataBase();
    // Rows given no database are taken as the front document's.
    if (uid != kInvalidUID && (!own || own == front)) {
        out.style = uid;
        return out;
    }
    // The current name goes first, so a style renamed in its own document is looked for under its
    // new name; the stored name serves when the style can't be read.
    out.name = StyleName(own, uid);
    if (out.name.IsEmpty()) {
        const K2Vector<PMString> names = rows.Names();
        if (row < names.size()) out.name = names[row].GetWideString();
    }
    if (uid == kInvalidUID && out.name.IsEmpty()) return out;  // no style
    // Without a front document nothing can be found, so a row with a name counts as lost.
    out.style = front && !out.name.IsEmpty() ? FindObjectStyle(front, out.name) : kInvalidUID;
    out.lost = out.style == kInvalidUID;
    return out;
}

// Every row's style taken into the front document (by name from another
// one; a style it lacks keeps its name and no UID).
void RebaseRows(RowLists& rows, IDataBase* front) {
    if (rows.styles->GetDataBase() == front) return;
    K2Vector<UID> styles = rows.styles->Get();
    K2Vector<PMString> names = rows.Names();
    // ResolveRow reads the stored lists, so they must stay untouched until the loop ends. Were the
    // database set earlier, the remaining old UIDs would be taken for the front document's.
    for (size_t i = 0; i < styles.size(); ++i) {
        const RowStyle r = ResolveRow(rows, i, front);
        styles[i] = r.style;
        // A lost row keeps the name it was looked for by, so it can still be matched in a document
        // that has such a style.
        names[i] = PMString(r.style != kInvalidUID ? StyleName(front, r.style) : r.name);
    }
    rows.styles->Set(styles);
    rows.styles->SetDataBase(front);
    rows.names->Set(names);
}

// Rebuilt after each insertion or deletion, because observers use a row's id as its index:
// deleting id 1 of 0, 1, 2 leaves two rows, numbered 0 and 1 again.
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

// The pointer returned comes from holder, so the caller must keep holder alive and unchanged while
// using it. The node type is tested first because the cast itself checks nothing.
const PieNodeID* RowNode(const IPMUnknown* row, NodeID& holder) {
    InterfacePtr<ITreeNodeIDData> data(row, IID_ITREENODEIDDATA);
    if (!data) return nullptr;
    holder = data->Get();
    return holder.GetNodeType() == kBrindlemaxPieNodeType ? static_cast<const PieNodeID*>(holder.Get()) : nullptr;
}

// Asks the tree for its rebuild through the panel that holds it.
void RefreshTree(const IPMUnknown* tree) {
    InterfacePtr<IWidgetParent> up(tree, IID_IWIDGETPARENT);
    // RefreshTreeView searches downwards from a panel, hence the step up to the tree's parent.
    InterfacePtr<IPanelControlData> panel(up ? up->GetParent() : nullptr, IID_IPANELCONTROLDATA);
    RefreshTreeView(panel, kBrindlemaxPieListWidgetID);
}

// An id outside the values, such as the header row's -1, changes nothing. If the styles are
// shorter than the values and have no such element, just the value goes.
void DeleteRow(RowLists& rows, int32_t id) {
    K2Vector<PMReal> values = rows.values->Get();
    K2Vector<UID> styles = rows.styles->Get();
    K2Vector<PMString> names = rows.Names();
    if (id < 0 || size_t(id) >= values.size()) return;
    values.erase(values.begin() + id);
    if (size_t(id) < styles.size()) {
        styles.erase(styles.begin() + id);
        names.erase(names.begin() + id);
    }
    rows.values->Set(values);
    rows.styles->Set(styles);
    rows.names->Set(names);
    rows.ids->Set(Numbered(values.size()));
}

// A row of value 0 and no style first (from the header row) or right after the row.
void InsertRowAfter(RowLists& rows, int32_t id) {
    K2Vector<PMReal> values = rows.values->Get();
    K2Vector<UID> styles = rows.styles->Get();
    K2Vector<PMString> names = rows.Names();
    // The first row of an empty list starts the styles of the front document.
    if (values.empty()) rows.styles->SetDataBase(GetFrontDocumentDataBase());
    // The header's -1 gives 0, the top. With three rows, id 0 gives 1 and id 2 gives 3, the end; a
    // larger id is held to the end as well.
    const size_t at = id < 0 ? 0 : std::min(size_t(id) + 1, values.size());
    values.insert(values.begin() + at, 0.0);
    // Held to each list's own size, since inserting past the end is undefined if a list is shorter
    // than the values.
    styles.insert(styles.begin() + std::min(at, styles.size()), UID(0));
    names.insert(names.begin() + std::min(at, names.size()), PMString());
    rows.values->Set(values);
    rows.styles->Set(styles);
    rows.names->Set(names);
    rows.ids->Set(Numbered(values.size()));
}

}  // namespace

NodeType PieNodeID::GetNodeType() const { return kBrindlemaxPieNodeType; }

// The other node must be a PieNodeID, as the cast is unchecked. The order is descending: 5 against
// 3 gives -1.
int32_t PieNodeID::Compare(const NodeIDClass* other) const {
    const int32_t o = static_cast<const PieNodeID*>(other)->fID;
    return fID == o ? 0 : fID > o ? -1 : 1;
}

// Read and Write both come through here, so the order of the fields is the stored layout; changing
// it makes nodes written earlier unreadable.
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

// The values alone decide how many rows there are; GetNthListItem fills in for the other lists
// where they are shorter or missing.
int32_t PieListTreeViewAdapter::CountListItems() const {
    InterfacePtr<IRealListData> values(this, IRealListData::kDefaultIID);
    return values ? int32_t(values->Get().size()) : 0;
}

NodeID PieListTreeViewAdapter::GetNthListItem(int32_t n) const {
    const RowLists rows(this);
    // Tests each list separately, so a gap in one costs just that field: value 0, style 0, or the
    // position n as id, which is what Numbered would have stored.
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
    // Rows are shown counting from 1, so id 0 reads "1". The header would read "0" and has its
    // text replaced below.
    SetWidgetText(widget, kBrindlemaxPieRowNumberWidgetID, PMString(std::to_string(id + 1).c_str()));
    if (!widget || !widget->FindWidget(kBrindlemaxPieRowValueWidgetID, IPanelControlData::kWholeTree)) return 1;
    // The insert button is left out on purpose of this list: it has to keep working on the header,
    // where it adds a row at the top. The enabling branch undoes the disabling if the same widget
    // showed the header before.
    for (WidgetID w :
         {kBrindlemaxPieRowValueWidgetID, kBrindlemaxPieRowFieldBWidgetID, kBrindlemaxPieRowDeleteButtonWidgetID,
          kBrindlemaxPieRowFieldAWidgetID, kBrindlemaxPieRowNumberWidgetID}) {
        if (id == -1)
            DisableWidget(widget, w);
        else
            EnableWidget(widget, w);
    }
    if (id == -1) SetWidgetText(widget, kBrindlemaxPieRowNumberWidgetID, PMString("ID"));
    return 1;
}

void RefreshTreeView(IPanelControlData* panel, WidgetID tree) {
    IControlView* view = panel ? panel->FindWidget(tree, IPanelControlData::kWholeTree) : nullptr;
    InterfacePtr<ITreeViewMgr> manager(view, IID_ITREEVIEWMGR);
    if (manager) manager->ChangeRootAfterEvent(1);
}

// Replaces the contents of all the lists but asks for no rebuild itself. Nothing changes when a
// list is missing.
void LoadPieRows(IPMUnknown* tree, const WideString& text) {
    RowLists rows(tree);
    if (!rows.Complete()) return;
    K2Vector<PMReal> values;
    WideString token;
    // Ends the current token. Runs of white space arrive here with an empty token and add no row:
    // "3  -1 4" gives the values 3 and 4, and the 4, now row 1, takes the style row 1 had.
    auto take = [&] {
        if (token.IsEmpty()) return;
        const double v = PMString(token).GetAsDouble();
        if (v >= 0) values.push_back(v);
        token.Clear();
    };
    for (size_t i = 0; i < size_t(text.Length());) {
        const UTF32TextChar c = text.CodePointAt(i);
        // A code point above 0xFFFF fills two UTF-16 units, so the index must step over both.
        i += c.GetValue() > 0xFFFF ? 2 : 1;
        if (UnicodeClass::IsWhiteSpace(c.GetValue()))
            take();
        else
            token.Append(c);
    }
    // The last number may have no white space after it.
    take();
    // Copied before anything is set. Styles beyond the new number of rows are dropped, so loading
    // two values over five rows keeps the first two styles.
    const K2Vector<UID> before = rows.styles->Get();
    const K2Vector<PMString> beforeNames = rows.Names();
    K2Vector<UID> styles;
    K2Vector<PMString> names;
    for (size_t j = 0; j < values.size(); ++j) {
        styles.push_back(j < before.size() ? before[j] : UID(0));
        names.push_back(j < beforeNames.size() ? beforeNames[j] : PMString());
    }
    // The styles kept are still those of the document they were picked in.
    if (!rows.styles->GetDataBase()) rows.styles->SetDataBase(GetFrontDocumentDataBase());
    rows.ids->Set(Numbered(values.size()));
    rows.values->Set(values);
    rows.styles->Set(styles);
    rows.names->Set(names);
}

// Only reads: unlike RebaseRows it stores nothing, so asking does not move the rows to the front
// document. A negative row or a missing styles list gives no style, and not a lost one.
RowStyle RowStyleInFront(const IPMUnknown* tree, int32_t row) {
    const RowLists rows(tree);
    if (!rows.styles || row < 0) return {};
    return ResolveRow(rows, size_t(row), GetFrontDocumentDataBase());
}

// ---- Row observers ----

void PieTreeNodeObserver::AutoAttach() {
    InterfacePtr<IPanelControlData> row(this, IID_IPANELCONTROLDATA);
    for (WidgetID w : {kBrindlemaxPieRowDeleteButtonWidgetID, kBrindlemaxPieRowInsertButtonWidgetID})
        AttachWidgetObserver(row, this, w, IID_IBOOLEANCONTROLDATA);
}

// Must name the same buttons and protocol as AutoAttach, or an observer stays attached.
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
    // Other changes of the button's state are ignored, so one press makes one change.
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
    // The node is kept on the row widget, not on the box, hence RowOf.
    const PieNodeID* node = RowNode(RowOf(this), holder);
    if (node && node->GetID() == -1) {
        InterfacePtr<ITextControlData> text(this, IID_ITEXTCONTROLDATA);
        if (text) text->SetString(PMString("Val"), 1, 0);
    } else if (node) {
        InterfacePtr<ITextValue> value(this, IID_ITEXTVALUE);
        if (value) value->SetTextFromValue(node->GetValue(), 1, 0);
    }
    // Attached after the box has been filled, so that filling it is not taken for typing.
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
    // The header's box is a column title: whatever is typed there is replaced by "Val".
    if (node->GetID() == -1) {
        InterfacePtr<ITextControlData> text(this, IID_ITEXTCONTROLDATA);
        if (text) text->SetString(PMString("Val"), 1, 0);
        return;
    }
    InterfacePtr<IPMUnknown> tree(QueryTreeOf(row));
    RowLists rows(tree.get());
    InterfacePtr<ITextValue> box(this, IID_ITEXTVALUE);
    // DeleteRow shortens the lists at once while the rebuild waits, so a node may briefly carry an
    // id past the end.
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
    // row keeps its style 0 until an entry is picked. A style picked in
    // another document shows as this one's style of its name.
    InterfacePtr<IPMUnknown> tree(QueryTreeOf(row));
    // The node's own style UID is not used, since it belongs to the document it was picked in and
    // could mean something else in this one.
    const UID style = node && node->GetID() >= 0 ? RowStyleInFront(tree.get(), node->GetID()).style : UID(0);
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
    if (!node || node->GetID() < 0 || !rows.Complete() || size_t(node->GetID()) >= rows.styles->Get().size()) return;
    const size_t id = size_t(node->GetID());
    IDataBase* front = GetFrontDocumentDataBase();
    const UID chosen = GetChosenStyleUID(rowPanel, kBrindlemaxPieRowStyleDropDownWidgetID);
    // Choosing the style the row already stands for leaves the lists and their database alone;
    // otherwise it would move every row to the front document.
    if (chosen == ResolveRow(rows, id, front).style) return;
    // The drop-down lists the front document's styles: every row goes over to it.
    RebaseRows(rows, front);
    // Copied after RebaseRows, which rewrites both lists; earlier copies would put the old
    // document's UIDs back.
    K2Vector<UID> styles = rows.styles->Get();
    K2Vector<PMString> names = rows.Names();
    styles[id] = chosen;
    // The name is stored with the pick, as ResolveRow needs it once the style itself can't be
    // read.
    names[id] = PMString(StyleName(front, chosen));
    rows.styles->Set(styles);
    rows.names->Set(names);
}

HOST_IMPLEMENTATION(PieListTreeViewAdapter, kBrindlemaxPieListTreeViewAdapterImpl);
HOST_IMPLEMENTATION(PieListTVWidgetMgr, kBrindlemaxPieListTVWidgetMgrImpl);
HOST_IMPLEMENTATION(PieTreeNodeObserver, kBrindlemaxPieTreeNodeObserverImpl);
HOST_IMPLEMENTATION(PieEditboxObserver, kBrindlemaxPieEditboxObserverImpl);
HOST_IMPLEMENTATION(PieObjectstyleddlObserver, kBrindlemaxPieObjectstyleddlObserverImpl);
