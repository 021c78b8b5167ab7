#pragma once
#include <functional>
#include <utility>
#include <vector>
#include "host/base/HostAPI.h"

#include "host/base/UIDRef.h"

// What other host modules learn of page items that document code makes,
// copies and deletes, so that they can keep their own objects in step (the
// text model gives text frames their stories). Each hook runs inside the
// change, so whatever it does is rolled back with it.
struct PageItemHooks {
    using Copies = std::vector<std::pair<UIDRef, UIDRef>>;  // (source, copy), parents before children
    std::function<void(const UIDRef& item)> made;           // after CreatePageItem
    std::function<void(const Copies& copies)> copied;       // once per copied subtree, every object of it
    std::function<void(const UIDRef& item)> deleting;       // each object of a deleted subtree, before it goes
    std::function<void(const UIDRef& parent)> lostChild;    // the parent of a deleted subtree, once it went
    // An object that names the item as its parent without being its child (a
    // text frame's text), or kInvalidUID.
    std::function<UID(const UIDRef& item)> content;
};

// Entered at static initialisation by each module.
struct HOST_API PageItemHookRecord {
    explicit PageItemHookRecord(PageItemHooks hooks);
};

namespace HOST_API PageItemEvents {
void Made(const UIDRef& item);
void Copied(const PageItemHooks::Copies& copies);
void Deleting(const UIDRef& item);
void LostChild(const UIDRef& parent);
// The first content a hook answers for the item; kInvalidUID for none.
UID Content(const UIDRef& item);
}  // namespace PageItemEvents
