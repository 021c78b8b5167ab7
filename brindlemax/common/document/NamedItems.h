#pragma once
// Page items of the front document found by the name a user gave them
// (the host's name utilities, 0x2C05). An item lies on the one page under
// its centre; items on the pasteboard are found on no page.
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/document/UIDList.h"
#include "host/strings/PMString.h"

// One list per page of the front document, spreads and their pages in
// order: the items of exactly that name on the page, groups and frames
// looked into, in ascending UID order. Empty without a front document.
std::vector<UIDList> CollectNamedItemsByPage(const PMString& name);
class ISpread;
// The list of one page of the spread (by its index in the spread).
UIDList CollectNamedItemsOnPage(const ISpread* spread, int32_t page, const PMString& name, bool16 masterItems = 0);
// The same items in one list, page after page: appended to the list.
void CollectNamedItems(const PMString& name, UIDList& items);
// For many names at once, from one walk of the document: the list of each
// name in the map receives that name's items as CollectNamedItems gives them.
void CollectNamedItems(std::unordered_map<std::u16string_view, UIDList>& named);
