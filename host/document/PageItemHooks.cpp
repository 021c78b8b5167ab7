/*
 * Keeps one program-wide list of page item callbacks and passes each event to them in the order
 * they were recorded, skipping those left empty.
 */
#include "host/document/detail/PageItemHooks.h"

#include <vector>

namespace {
// Built on first use, so that a global PageItemHookRecord in another file can register before this
// file's globals are initialized.
std::vector<PageItemHooks>& Hooks() {
    static std::vector<PageItemHooks> hooks;
    return hooks;
}
}  // namespace

PageItemHookRecord::PageItemHookRecord(PageItemHooks hooks) { Hooks().push_back(std::move(hooks)); }

void PageItemEvents::Made(const UIDRef& item) {
    for (const auto& h : Hooks())
        if (h.made) h.made(item);
}

void PageItemEvents::Copied(const PageItemHooks::Copies& copies) {
    for (const auto& h : Hooks())
        if (h.copied) h.copied(copies);
}

void PageItemEvents::Deleting(const UIDRef& item) {
    for (const auto& h : Hooks())
        if (h.deleting) h.deleting(item);
}

void PageItemEvents::LostChild(const UIDRef& parent) {
    for (const auto& h : Hooks())
        if (h.lostChild) h.lostChild(parent);
}

// The first hook to give a valid UID wins and later ones are not asked.
UID PageItemEvents::Content(const UIDRef& item) {
    for (const auto& h : Hooks())
        if (h.content)
            if (const UID content = h.content(item); content != kInvalidUID) return content;
    return kInvalidUID;
}
