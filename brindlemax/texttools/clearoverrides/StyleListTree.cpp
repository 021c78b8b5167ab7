/*
 * Shows the rows of a style tree and lets the user mark them. The rows come from four parallel
 * lists on the tree's boss (names, marks, style UIDs and indexes), which the adapter turns into
 * nodes and the widget manager into text and a box. When the selection changes, the tree's
 * observer flips the marks of the selected rows and writes them back. A click on a row's box goes
 * the same way: its observer finds the tree and selects the row by the index stored on the box.
 * The lists have to stay the same length, which RowLists checks row by row.
 */
#include "brindlemax/texttools/clearoverrides/StyleListTree.h"

#include "brindlemax/common/BrindlemaxIDs.h"
#include "brindlemax/common/StringListTreeView.h"
#include "brindlemax/common/WidgetHelpers.h"
#include "host/alerts/CAlert.h"
#include "host/architecture/ISubject.h"
#include "host/commands/ICommandData.h"
#include "host/core/Factory.h"
#include "host/core/InterfacePtr.h"
#include "host/ui/IListData.h"
#include "host/ui/ITreeView.h"
#include "host/ui/IWidgetData.h"

NodeType NewstylistNodeID::GetNodeType() const { return kBrindlemaxNewstylistNodeType; }

// Only the index counts, so a node with a new mark still equals the old node of its row. Equal
// indexes give 0, 3 against 5 gives 1, and 5 against 3 gives -1. The cast requires the other node
// to be of this class too.
int32_t NewstylistNodeID::Compare(const NodeIDClass* other) const {
    const int32_t o = static_cast<const NewstylistNodeID*>(other)->fIndex;
    return fIndex == o ? 0 : o < fIndex ? -1 : 1;
}

// The order of the four fields is the stream layout. Read and Write both go through here, so a
// change of order or type applies to both at once.
void NewstylistNodeID::Transfer(IPMStream* stream) {
    fName.ReadWrite(stream);
    stream->XferInt16(fChecked);
    stream->XferUID(fStyle);
    stream->XferInt32(fIndex);
}

// Reads into a copy and takes it over only if the stream has not failed, so a broken read leaves
// this node with its old values.
void NewstylistNodeID::Read(IPMStream* stream) {
    NewstylistNodeID read(*this);
    read.Transfer(stream);
    if (!stream->Failed()) *this = read;
}

void NewstylistNodeID::Write(IPMStream* stream) const {
    // One transfer serves both directions; writing leaves the copy unchanged.
    NewstylistNodeID copy(*this);
    copy.Transfer(stream);
}

PMString NewstylistNodeID::GetDescription() const { return BrindlemaxNodeDescription(); }

namespace {

// The four lists of a style tree's boss; null members when one is missing.
struct RowLists {
    explicit RowLists(const IPMUnknown* tree)
        : names(tree, IID_ISTRINGLISTDATA),
          marks(tree, IID_IBOOLLISTDATA),
          styles(tree, IID_IUIDLISTDATA),
          indexes(tree, IID_IINTLISTDATA) {}
    // The tree's observer asks this before it uses the lists, as it reads them without further
    // null tests.
    bool Complete() const { return names && marks && styles && indexes; }
    // Whether row n is in every list.
    bool Has(int32_t n) const {
        // The sign is tested before the cast: -1 turned into size_t would be a huge number.
        // Checking every list also refuses rows while FillStyleTree has replaced only some of
        // them.
        return Complete() && n >= 0 && size_t(n) < names->Get().size() && size_t(n) < marks->Get().size() &&
               size_t(n) < styles->Get().size() && size_t(n) < indexes->Get().size();
    }
    InterfacePtr<IStringListData> names;
    InterfacePtr<IBoolListData> marks;
    InterfacePtr<IUIDListData> styles;
    InterfacePtr<IIntListData> indexes;
};

}  // namespace

NodeID StyleListRowNode(const IPMUnknown* tree, int32_t n) {
    RowLists lists(tree);
    // A row that is not in every list still gets a node: unnamed, unmarked, without a style, and
    // with n as its index.
    if (!lists.Has(n)) return NewstylistNodeID::Create(PMString(), kInvalidUID, 0, n);
    const size_t i = size_t(n);
    return NewstylistNodeID::Create(lists.names->Get()[i], lists.styles->Get()[i], lists.marks->Get()[i],
                                    lists.indexes->Get()[i]);
}

StyleListTreeViewAdapter::~StyleListTreeViewAdapter() = default;

NodeID StyleListTreeViewAdapter::GetRootNode() const {
    PMString root("Root");
    root.Translate();
    // The index -1 lies outside the row numbers, so the root never equals a row in Compare, and
    // RowLists::Has refuses it.
    return NewstylistNodeID::Create(root, kInvalidUID, 0, -1);
}

int32_t StyleListTreeViewAdapter::CountListItems() const {
    InterfacePtr<IStringListData> names(this, IID_ISTRINGLISTDATA);
    // Counts names only. If another list is shorter, the rows beyond it get the placeholder nodes
    // of StyleListRowNode.
    return names ? int32_t(names->Get().size()) : 0;
}

NodeID StyleListTreeViewAdapter::GetNthListItem(int32_t n) const { return StyleListRowNode(this, n); }

StyleListTVWidgetMgr::~StyleListTVWidgetMgr() = default;

bool16 StyleListTVWidgetMgr::RegisterStyles() {
    RegisterStyleWidget(2, kBrindlemaxStyleListNodeWidgetRsrcID, kBrindlemaxPluginID);
    return 1;
}

bool16 StyleListTVWidgetMgr::ApplyNodeDataToWidget(const NodeID& node, IPanelControlData* row, int32_t) const {
    // A node of another type leaves the row's widgets untouched.
    if (node.GetNodeType() != kBrindlemaxNewstylistNodeType) return 1;
    const auto* data = static_cast<const NewstylistNodeID*>(node.Get());
    PMString name = data->GetName();
    // Style names are the user's own text, so they are shown as they stand.
    name.SetTranslatable(false);
    SetWidgetText(row, kBrindlemaxStyleListNodeTextWidgetID, name);
    // A row's box is on, and can be clicked, only while its style is marked.
    if (data->IsChecked()) {
        SelectWidget(row, kBrindlemaxStyleListNodeCheckWidgetID, 0);
        EnableWidget(row, kBrindlemaxStyleListNodeCheckWidgetID);
    } else {
        DeselectWidget(row, kBrindlemaxStyleListNodeCheckWidgetID, 0);
        DisableWidget(row, kBrindlemaxStyleListNodeCheckWidgetID);
    }
    // Leaves the row's index on its box, where ClearOverRideRadioObserver reads it to find out
    // which row was clicked.
    InterfacePtr<IIntData> index(row ? row->FindWidget(kBrindlemaxStyleListNodeCheckWidgetID) : nullptr, IID_IINTDATA);
    if (index) index->Set(data->GetIndex());
    return 1;
}

ClearOverRidebuttonObserver::~ClearOverRidebuttonObserver() = default;

// Sits on the tree's own boss and listens to its selection; Update takes the controller, the
// manager and the lists from that same boss.
void ClearOverRidebuttonObserver::AutoAttach() {
    InterfacePtr<ISubject> subject(this, IID_ISUBJECT);
    AttachObserver(this, subject, IID_ITREEVIEWCONTROLLER);
}

void ClearOverRidebuttonObserver::AutoDetach() {
    InterfacePtr<ISubject> subject(this, IID_ISUBJECT);
    DetachObserver(this, subject, IID_ITREEVIEWCONTROLLER);
}

void ClearOverRidebuttonObserver::Update(MessageID change, ISubject*, PMIID protocol, void*) {
    if (protocol != IID_ITREEVIEWCONTROLLER || change != kTreeSelectionChangedMessage) return;
    InterfacePtr<ITreeViewController> controller(this, IID_ITREEVIEWCONTROLLER);
    InterfacePtr<ITreeViewMgr> mgr(this, IID_ITREEVIEWMGR);
    RowLists lists(this);
    if (!controller || !mgr || !lists.Complete()) return;
    NodeIDList selected;
    controller->GetSelectedItems(selected);
    // An emptied selection changes no marks, so deselecting rows leaves them marked.
    if (selected.empty()) return;
    mgr->RevealNodes(selected);
    const K2Vector<PMString> names = lists.names->Get();
    // Changes go into a copy that is written back once after the loop.
    K2Vector<bool16> marks = lists.marks->Get();
    for (const NodeID& node : selected) {
        if (node.GetNodeType() != kBrindlemaxNewstylistNodeType) continue;
        const int32_t e = static_cast<const NewstylistNodeID*>(node.Get())->GetIndex();
        // Passes over the root and rows that have since dropped out of the lists, which also keeps
        // the accesses below within range.
        if (!lists.Has(e)) continue;
        const size_t i = size_t(e);
        // Flips each selected row, not just one added last. With rows 1 and 2 selected and marks 0
        // and 1, the marks become 1 and 0.
        marks[i] = !marks[i];
        // The node carries the new mark itself, because the stored list keeps the old one until
        // the loop is over.
        mgr->NodeChanged(NewstylistNodeID::Create(names[i], lists.styles->Get()[i], marks[i], lists.indexes->Get()[i]));
    }
    lists.marks->Set(marks);
}

ClearOverRideRadioObserver::~ClearOverRideRadioObserver() = default;

void ClearOverRideRadioObserver::AutoAttach() {
    InterfacePtr<ISubject> subject(this, IID_ISUBJECT);
    AttachObserver(this, subject, IID_ITRISTATECONTROLDATA);
}

void ClearOverRideRadioObserver::AutoDetach() {
    InterfacePtr<ISubject> subject(this, IID_ISUBJECT);
    DetachObserver(this, subject, IID_ITRISTATECONTROLDATA);
}

// Answers a click by selecting the row and does not touch the marks itself; flipping them is left
// to the tree's observer. A box is enabled only on a marked row.
void ClearOverRideRadioObserver::Update(MessageID, ISubject*, PMIID protocol, void*) {
    if (protocol != IID_ITRISTATECONTROLDATA) return;
    // The tree is three levels up: box, its group, the row, the tree.
    const IPMUnknown* tree = this;
    // Each pass goes one parent up, so the count of 3 depends on how the row's widgets are nested.
    // A missing parent leaves tree null and ends the climb, and the manager is then missing too.
    for (int level = 0; level < 3 && tree; ++level) {
        InterfacePtr<IWidgetParent> parent(tree, IID_IWIDGETPARENT);
        tree = parent ? parent->GetParent() : nullptr;
    }
    InterfacePtr<ITreeViewMgr> mgr(tree, IID_ITREEVIEWMGR);
    if (!mgr) {
        CAlert::InformationAlert(PMString("ff"));
        return;
    }
    InterfacePtr<IIntData> index(this, IID_IINTDATA);
    InterfacePtr<ITreeViewController> controller(tree, IID_ITREEVIEWCONTROLLER);
    // The index was stored when the row was drawn, so it is checked against the lists as they are
    // now before a node is built from it.
    if (!index || !controller || !RowLists(tree).Has(index->Get())) return;
    controller->Select(StyleListRowNode(tree, index->Get()), 1, 1);
}

HOST_IMPLEMENTATION(StyleListTreeViewAdapter, kBrindlemaxStyleListTreeViewAdapterImpl);
HOST_IMPLEMENTATION(StyleListTVWidgetMgr, kBrindlemaxStyleListTVWidgetMgrImpl);
HOST_IMPLEMENTATION(ClearOverRidebuttonObserver, kBrindlemaxClearOverRidebuttonObserverImpl);
HOST_IMPLEMENTATION(ClearOverRideRadioObserver, kBrindlemaxClearOverRideRadioObserverImpl);
