/*
 * Answers where a tool is working by asking the host on each call; nothing is kept between calls,
 * so a result holds only for the moment it was read. Text and layout queries take one path:
 * ActiveSelection fetches the selection, OneTarget reduces it to a single target, and that target
 * is asked for its interface; table queries skip OneTarget. The front document and its view feed
 * the spread, pasteboard and swatch lookups. FlattenGroups, CollectDocumentTables and
 * IsItemInLayoutSelection work from their arguments instead, so they do not depend on which
 * document is in front.
 */
#include "brindlemax/common/document/DocumentHelpers.h"

#include <algorithm>
#include <vector>

#include "host/core/InterfacePtr.h"
#include "host/document/IFrontDocumentUtils.h"
#include "host/document/IHierarchy.h"
#include "host/document/IPageItemTypeUtils.h"
#include "host/document/IPasteboardUtils.h"
#include "host/document/ISwatchList.h"
#include "host/document/Utils.h"
#include "host/selection/ISelection.h"
#include "host/tables/ITableList.h"
#include "host/tables/ITableModel.h"
#include "host/tables/ITableTextContainer.h"
#include "host/text/ITextModel.h"

namespace {

// The single target of the kind of a selection, or null (none, or more than one).
InterfacePtr<IPMUnknown> OneTarget(const IPMUnknown* selection, PMIID kind) {
    InterfacePtr<IIntegratorTarget> integrator(selection, IID_IINTEGRATORTARGET);
    if (!integrator) return {};
    // Each returned target carries a reference to settle here. A single one passes its reference
    // to the smart pointer; of three targets, all three are released and the result stays null.
    std::vector<IPMUnknown*> targets = integrator->GetTargets(kind);
    InterfacePtr<IPMUnknown> one;
    if (targets.size() == 1)
        one.reset(targets[0]);
    else
        for (IPMUnknown* t : targets) t->Release();
    return one;
}

// The member pointer lets one function serve the text, table, layout and general queries, with one
// check for a missing utility.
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
        // The temporary selection pointer lives until OneTarget returns; after that the target is
        // held by its own pointer.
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

void GetLayoutSelection(UIDRef& key, UIDList* items) {
    // Both results are cleared first, so the early return below cannot leave a caller with values
    // from an earlier call.
    key = kInvalidUIDRef;
    if (items) *items = UIDList();
    auto target = OneTarget(ActiveSelection(&ISelectionUtils::QueryActiveSelection), IID_ILAYOUTTARGET);
    InterfacePtr<ILayoutTarget> layout(target.get(), IID_ILAYOUTTARGET);
    if (!layout) return;
    if (items) *items = layout->GetUIDList(1, 0);
    key = layout->GetKeyItem();
}

// The story is written only when a text target exists, so callers set it up themselves;
// GetSelectedCellAddress relies on its empty default.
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
    // A table target without a database names no table, and the search then goes on from the text
    // selection.
    if (target && target->GetTable().GetDataBase()) {
        if (table) *table = target->GetTable();
        address = target->GetGridAddress();
        return;
    }
    // A text selection: the thread that holds its start tells the table and the cell.
    RangeData range;
    UIDRef story;
    GetTextSelectionRange(range, &story);
    InterfacePtr<ITextModel> model{Instantiate<ITextModel>(story)};
    int32_t threadStart = -1;
    UID owner = kInvalidUID;
    // The start of the thread identifies the cell wherever the selection begins in it: a selection
    // at 57 in a thread that begins at 50 is matched by 50. The owner is then tried as a table,
    // and an owner without a table model ends the search.
    if (!model || model->GetStoryThread(range.start, &threadStart, nullptr, &owner) < 0) return;
    UIDRef tableRef(story.GetDataBase(), owner);
    InterfacePtr<ITableModel> grid{Instantiate<ITableModel>(tableRef)};
    if (!grid) return;
    if (table) *table = tableRef;
    InterfacePtr<ITableTextContainer> text(grid.get(), IID_ITABLETEXTCONTAINER);
    if (!text) return;
    int32_t rows = grid->GetTotalRows().count, cols = grid->GetTotalCols().count;
    // The grid is searched row by row, so the cost grows with rows times columns: of 3 rows and 4
    // columns, cell (1, 2) is the seventh looked at. Only anchor positions have their text start
    // compared.
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t c = 0; c < cols; ++c) {
            GridAddress at{r, c};
            if (grid->IsAnchor(at) && text->GetCellTextStart(grid->GetGridID(at)) == threadStart) {
                address = at;
                return;
            }
        }
}

void CollectDocumentTables(UIDList& out, const UIDRef& document) {
    IDataBase* db = document.GetDataBase();
    InterfacePtr<IStoryList> stories{Instantiate<IStoryList>(document)};
    if (!stories) return;
    // This waits until the story list is known, so a document without one leaves the caller's list
    // as it was.
    if (!out.GetDataBase() && out.IsEmpty()) out = UIDList(db);
    if (out.GetDataBase() != db) return;  // UIDs of this document would name other objects there
    for (int32_t n = 0; n < stories->GetUserAccessibleStoryCount(); ++n) {
        InterfacePtr<ITableList> tables{Instantiate<ITableList>(stories->GetNthUserAccessibleStoryUID(n))};
        if (!tables) continue;
        for (int32_t j = 0; j < tables->GetModelCount(); ++j) out.Append(tables->GetNthModelUID(j));
    }
}

bool IsItemInLayoutSelection(const IPMUnknown* selection, const UIDRef& item) {
    auto target = OneTarget(selection, IID_ILAYOUTTARGET);
    InterfacePtr<ILayoutTarget> layout(target.get(), IID_ILAYOUTTARGET);
    if (!layout) return false;
    UIDList items = layout->GetUIDList(1, 0);
    // A UID is unique only within its database, so equal numbers from two documents must not
    // match.
    return !items.IsEmpty() && items.GetDataBase() == item.GetDataBase() && items.Contains(item.GetUID());
}

// A stack that starts with the given items in order and takes the last pushed
// first: the given items come out last given first, the children of one
// parent last child first, each parent before its children. Guides are
// dropped with everything below them; objects without a hierarchy are dropped.
void FlattenGroups(const UIDList& items, UIDList& out) {
    IDataBase* db = items.GetDataBase();
    Utils<IPageItemTypeUtils> types;
    // Given A and B, where A holds a1 and a2, the output is B, A, a2, a1. An item given together
    // with its group is walked twice; the callers in NamedItems.cpp drop the repeat.
    std::vector<UID> stack(items.begin(), items.end());
    // A malformed hierarchy must not loop: no item is walked twice per occurrence chain deeper than the database.
    // The bound is read without listing the database, which would cost as much as a page of a large document.
    size_t budget = db ? size_t(db->GetEndOfUIDRange()) * 4 + stack.size() : 0;
    // Every pop costs one unit, dropped objects included: a UID range ending at 1000 and two given
    // items allow 4002 pops. Without a database the budget is 0 and nothing is walked.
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
    return utils && document ? utils->QuerySpreadAtPoint(document, GetFrontViewBounds().GetCenter()) : nullptr;
}

PMReal GetPasteboardExtent() {
    Utils<IPasteboardUtils> utils;
    IDocument* document = GetFrontDocument();
    if (!utils || !document) return 0;
    const PMRect pasteboard = utils->GetPasteboardBounds(document);
    return std::max(pasteboard.Width(), pasteboard.Height());
}

UIDRef GetDefaultSwatchRef() {
    IDocument* document = GetFrontDocument();
    if (!document) return kInvalidUIDRef;
    InterfacePtr<ISwatchList> swatches{Instantiate<ISwatchList>(document->GetDocWorkspace())};
    if (!swatches) return kInvalidUIDRef;
    return {GetDataBase(document), swatches->GetDefaultSwatchUID()};
}
