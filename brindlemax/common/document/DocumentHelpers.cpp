#include "brindlemax/common/document/DocumentHelpers.h"

#include <vector>

#include "host/core/InterfacePtr.h"
#include "host/document/IFrontDocumentUtils.h"
#include "host/document/IHierarchy.h"
#include "host/document/IPageItemTypeUtils.h"
#include "host/document/IPasteboardUtils.h"
#include "host/document/ISwatchList.h"
#include "host/document/Utils.h"
#include "host/selection/ISelection.h"

namespace {

// The single target of the kind of a selection, or null (none, or more than one).
InterfacePtr<IPMUnknown> OneTarget(const IPMUnknown* selection, PMIID kind) {
    InterfacePtr<IIntegratorTarget> integrator(selection, IID_IINTEGRATORTARGET);
    if (!integrator) return {};
    std::vector<IPMUnknown*> targets = integrator->GetTargets(kind);
    InterfacePtr<IPMUnknown> one;
    if (targets.size() == 1) one.reset(targets[0]);
    else
        for (IPMUnknown* t : targets) t->Release();
    return one;
}

InterfacePtr<IPMUnknown> ActiveSelection(IPMUnknown* (ISelectionUtils::*query)() const) {
    Utils<ISelectionUtils> utils;
    return InterfacePtr<IPMUnknown>(utils ? (utils.get()->*query)() : nullptr);
}

}  // namespace

IDocument* GetFrontDocument() {
    Utils<IFrontDocumentUtils> utils;
    return utils ? utils->GetFrontDocument() : nullptr;
}

IDataBase* GetFrontDocumentDataBase(const IPMUnknown* object) {
    if (!object) object = GetFrontDocument();
    return object ? GetDataBase(object) : nullptr;
}

UIDList GetSelectedItems(int32_t kind) {
    if (uint32_t(kind) == IID_ITEXTTARGET.Get()) {
        auto target = OneTarget(ActiveSelection(&ISelectionUtils::QueryActiveTextSelection), IID_ITEXTTARGET);
        InterfacePtr<ITextTarget> text(target.get(), IID_ITEXTTARGET);
        return text ? UIDList(text->GetTextModel()) : UIDList();
    }
    if (uint32_t(kind) == IID_ITABLETARGET.Get()) {
        auto selection = ActiveSelection(&ISelectionUtils::QueryActiveTableSelection);
        InterfacePtr<ITableTarget> table(selection.get(), IID_ITABLETARGET);
        return table ? UIDList(table->GetTable()) : UIDList();
    }
    if (uint32_t(kind) == IID_ILAYOUTTARGET.Get()) {
        auto target = OneTarget(ActiveSelection(&ISelectionUtils::QueryActiveLayoutSelection), IID_ILAYOUTTARGET);
        InterfacePtr<ILayoutTarget> layout(target.get(), IID_ILAYOUTTARGET);
        return layout ? layout->GetUIDList(1, 0) : UIDList();
    }
    return UIDList();
}

void GetTextSelectionRange(RangeData& range, UIDRef* story) {
    auto target = OneTarget(ActiveSelection(&ISelectionUtils::QueryActiveTextSelection), IID_ITEXTTARGET);
    InterfacePtr<ITextTarget> text(target.get(), IID_ITEXTTARGET);
    if (!text) {
        range = RangeData(0, 0);
        return;
    }
    if (story) *story = text->GetTextModel();
    range = text->GetRange();
}

void GetSelectedCellAddress(GridAddress& address, UIDRef* table) {
    address = GridAddress();
    auto selection = ActiveSelection(&ISelectionUtils::QueryActiveTableSelection);
    InterfacePtr<ITableTarget> target(selection.get(), IID_ITABLETARGET);
    if (target && target->GetTable().GetDataBase()) {
        if (table) *table = target->GetTable();
        address = target->GetGridAddress();
    }
    // A text selection inside a table cell is found once stories hold tables.
}

bool IsItemInLayoutSelection(const IPMUnknown* selection, const UIDRef& item) {
    auto target = OneTarget(selection, IID_ILAYOUTTARGET);
    InterfacePtr<ILayoutTarget> layout(target.get(), IID_ILAYOUTTARGET);
    if (!layout) return false;
    UIDList items = layout->GetUIDList(1, 0);
    return !items.IsEmpty() && items.GetDataBase() == item.GetDataBase() && items.Contains(item.GetUID());
}

// A stack that starts with the given items in order and takes the last pushed
// first: the given items come out last given first, the children of one
// parent last child first, each parent before its children. Guides are
// dropped with everything below them; objects without a hierarchy are dropped.
void FlattenGroups(const UIDList& items, UIDList& out) {
    IDataBase* db = items.GetDataBase();
    Utils<IPageItemTypeUtils> types;
    std::vector<UID> stack(items.begin(), items.end());
    // A malformed hierarchy must not loop: no item is walked twice per occurrence chain deeper than the database.
    size_t budget = db ? db->GetUIDs().size() * 4 + stack.size() : 0;
    while (!stack.empty() && budget-- > 0) {
        UID u = stack.back();
        stack.pop_back();
        if (types && types->IsGuide({db, u})) continue;
        InterfacePtr<IHierarchy> h{Instantiate<IHierarchy>({db, u})};
        if (!h) continue;
        out.Append(u);
        for (int32_t i = 0; i < h->GetChildCount(); ++i) stack.push_back(h->GetChildUID(i));
    }
}

PMRect GetFrontViewBounds() {
    Utils<IFrontDocumentUtils> utils;
    PMRect area;
    if (!utils || !utils->GetFrontViewArea(&area)) return {};
    return area;
}

IPMUnknown* GetSpreadInView() {
    Utils<IPasteboardUtils> utils;
    IDocument* document = GetFrontDocument();
    return utils && document ? utils->QuerySpreadNearestPoint(document, GetFrontViewBounds().GetCenter()) : nullptr;
}

UIDRef GetDefaultSwatchRef() {
    IDocument* document = GetFrontDocument();
    if (!document) return kInvalidUIDRef;
    InterfacePtr<ISwatchList> swatches{Instantiate<ISwatchList>(document->GetDocWorkspace())};
    if (!swatches) return kInvalidUIDRef;
    return {GetDataBase(document), swatches->GetDefaultSwatchUID()};
}
