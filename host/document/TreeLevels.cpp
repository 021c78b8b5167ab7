/*
 * Measures how deep an object stands in the hierarchy and how deep the tree under an item goes, so
 * that FitUnder can refuse a placement before the chain of parents exceeds kMostItemLevels.
 */
#include "host/document/detail/TreeLevels.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "host/core/InterfacePtr.h"
#include "host/document/IDataBase.h"
#include "host/document/IHierarchy.h"
#include "host/document/detail/PageItemHooks.h"

// Counts the object itself: one with a parent and a grandparent gives 3. A chain past the limit
// gives kMostItemLevels + 1, enough to fail the test in FitUnder.
int32_t LevelsAbove(const UIDRef& object) {
    IDataBase* db = object.GetDataBase();
    int32_t levels = 0;
    // Documents hold no circle; the walk stops past the limit all the same.
    for (UID at = object.GetUID(); db && at != kInvalidUID && levels <= kMostItemLevels; ++levels) {
        InterfacePtr<IHierarchy> h{Instantiate<IHierarchy>({db, at})};
        at = h ? h->GetParentUID() : kInvalidUID;
    }
    return levels;
}

int32_t LevelsBelow(const UIDRef& item) {
    IDataBase* db = item.GetDataBase();
    if (!db || item.GetUID() == kInvalidUID) return 0;
    int32_t most = 0;
    // An explicit stack instead of recursion, so deep trees do not use up the call stack. The item
    // counts as level 1.
    std::vector<std::pair<UID, int32_t>> stack{{item.GetUID(), 1}};
    while (!stack.empty()) {
        const auto [at, level] = stack.back();
        stack.pop_back();
        most = std::max(most, level);
        InterfacePtr<IHierarchy> h{Instantiate<IHierarchy>({db, at})};
        for (int32_t i = 0; h && i < h->GetChildCount(); ++i) stack.push_back({h->GetChildUID(i), level + 1});
        // Content counts as a level below its holder, just as a child does.
        if (const UID content = PageItemEvents::Content({db, at}); content != kInvalidUID)
            stack.push_back({content, level + 1});
    }
    return most;
}

bool FitUnder(const UIDRef& parent, const UIDList& items, int32_t between) {
    // With 2 levels above, 1 between and an item holding one child, the chain is 2 + 1 + 2 = 5; a
    // chain equal to the limit still fits.
    const int32_t above = LevelsAbove(parent) + between;
    for (UID u : items)
        if (above + LevelsBelow({items.GetDataBase(), u}) > kMostItemLevels) return false;
    return true;
}

std::string TooDeepProblem() {
    return "it would make a chain of parents longer than " + std::to_string(kMostItemLevels);
}
