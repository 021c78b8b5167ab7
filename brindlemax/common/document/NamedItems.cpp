/*
 * Finds page items by name in two ways that have to agree. The single-name functions go through
 * NamedItemsByPage, which calls CollectNamedItemsOnPage for each page; the map version walks the
 * document once and sorts the hits into the lists of all names. Both flatten the groups on a page,
 * compare whole names and drop repeats within the page, so a change to one of these rules belongs
 * in both.
 */
#include "brindlemax/common/document/NamedItems.h"

#include <algorithm>
#include <set>

#include "brindlemax/common/document/DocumentHelpers.h"
#include "host/commands/IPageItemNameUtils.h"
#include "host/core/InterfacePtr.h"
#include "host/document/ISpread.h"
#include "host/document/ISpreadList.h"
#include "host/document/Utils.h"

namespace {

// The pages' lists; `masterItems` is the items-on-page flag that also asks
// for the items of each page's master.
std::vector<UIDList> NamedItemsByPage(const PMString& name, bool16 masterItems) {
    std::vector<UIDList> lists;
    IDocument* document = GetFrontDocument();
    InterfacePtr<ISpreadList> spreads(document, IID_ISPREADLIST);
    if (!document || !spreads) return lists;
    IDataBase* db = GetDataBase(document);
    for (int32_t s = 0; s < spreads->GetSpreadCount(); ++s) {
        InterfacePtr<ISpread> spread{Instantiate<ISpread>({db, spreads->GetNthSpreadUID(s)})};
        // Each page adds a list, even an empty one, so the index counts pages across spreads: with
        // spreads of 1, 2 and 2 pages, the first page of the third spread is at index 3.
        for (int32_t p = 0; spread && p < spread->GetNumPages(); ++p)
            lists.push_back(CollectNamedItemsOnPage(spread.get(), p, name, masterItems));
    }
    return lists;
}

}  // namespace

UIDList CollectNamedItemsOnPage(const ISpread* spread, int32_t page, const PMString& name, bool16 masterItems) {
    IDataBase* db = GetDataBase(spread);
    UIDList list(db);
    Utils<IPageItemNameUtils> names;
    if (!spread || !names) return list;
    UIDList onPage(db), flat(db);
    spread->GetItemsOnPage(page, &onPage, 0, masterItems, 1);
    FlattenGroups(onPage, flat);
    const WideString wanted = name.GetWideString();
    // The set both sorts and removes repeats: 40, 12, 40 becomes 12, 40.
    std::set<UID> kept;
    for (UID u : flat)
        if (names->GetPageItemName({db, u}) == wanted) kept.insert(u);
    for (UID u : kept) list.Append(u);
    return list;
}

std::vector<UIDList> CollectNamedItemsByPage(const PMString& name) { return NamedItemsByPage(name, 0); }

void CollectNamedItems(const PMString& name, UIDList& items) {
    // The flag 1 asks for master items too, which CollectNamedItemsByPage leaves out. Repeats are
    // removed per page only, so an item reported on two pages is appended for both.
    for (const UIDList& page : NamedItemsByPage(name, 1)) {
        // A list of no database takes the document's.
        if (!items.GetDataBase() && items.IsEmpty()) items = UIDList(page.GetDataBase());
        if (items.GetDataBase() != page.GetDataBase()) return;
        for (UID u : page) items.Append(u);
    }
}

// The map's keys are views, so the caller keeps their text alive during the call.
void CollectNamedItems(std::unordered_map<std::u16string_view, UIDList>& named) {
    IDocument* document = GetFrontDocument();
    InterfacePtr<ISpreadList> spreads(document, IID_ISPREADLIST);
    Utils<IPageItemNameUtils> names;
    if (!document || !spreads || !names || named.empty()) return;
    IDataBase* db = GetDataBase(document);
    for (auto& [name, items] : named)
        if (!items.GetDataBase() && items.IsEmpty()) items = UIDList(db);
    std::vector<std::pair<UIDList*, UID>> found;
    for (int32_t s = 0; s < spreads->GetSpreadCount(); ++s) {
        InterfacePtr<ISpread> spread{Instantiate<ISpread>({db, spreads->GetNthSpreadUID(s)})};
        for (int32_t p = 0; spread && p < spread->GetNumPages(); ++p) {
            UIDList onPage(db), flat(db);
            spread->GetItemsOnPage(p, &onPage, 0, 1, 1);
            FlattenGroups(onPage, flat);
            found.clear();
            for (UID u : flat) {
                const auto it = named.find(names->GetPageItemName({db, u}).view());
                if (it != named.end() && it->second.GetDataBase() == db) found.emplace_back(&it->second, u);
            }
            // Within a page: each item once, in ascending UID order.
            std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
                return a.second != b.second ? a.second < b.second : a.first < b.first;
            });
            // Only neighbours are compared here, hence the sort first. Hits (A, 9), (B, 4), (A,
            // 2), (A, 9) leave 2 and 9 for A and 4 for B.
            found.erase(std::unique(found.begin(), found.end()), found.end());
            for (const auto& [items, u] : found) items->Append(u);
        }
    }
}
