#pragma once
#include "host/core/HostAPI.h"
#include <functional>

#include "host/document/UIDRef.h"

// What other host modules learn of page items that document code makes,
// copies and deletes, so that they can keep their own objects in step (the
// text model gives text frames their stories). Each hook runs inside the
// change, so whatever it does is rolled back with it.
struct PageItemHooks {
    std::function<void(const UIDRef& item)> made;                            // after CreatePageItem
    std::function<void(const UIDRef& source, const UIDRef& copy)> copied;   // each object of a copied subtree
    std::function<void(const UIDRef& item)> deleting;                        // each object of a deleted subtree, before it goes
};

// Entered at static initialisation by each module.
struct HOST_API PageItemHookRecord {
    explicit PageItemHookRecord(PageItemHooks hooks);
};

namespace HOST_API PageItemEvents {
void Made(const UIDRef& item);
void Copied(const UIDRef& source, const UIDRef& copy);
void Deleting(const UIDRef& item);
}  // namespace PageItemEvents
