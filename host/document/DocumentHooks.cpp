/*
 * Collects callbacks through the constructors of record objects and runs them, in the order they
 * were registered, when a document is built or closed or the front one changes.
 */
#include "host/document/detail/DocumentHooks.h"

#include <vector>

namespace {
// Built on first use, so that records at namespace scope elsewhere can register whatever the order
// of static initialization.
std::vector<std::function<void(const UIDRef&)>>& Hooks() {
    static std::vector<std::function<void(const UIDRef&)>> hooks;
    return hooks;
}
std::vector<DocumentListHooks>& ListHooks() {
    static std::vector<DocumentListHooks> hooks;
    return hooks;
}
}  // namespace

NewDocumentHookRecord::NewDocumentHookRecord(std::function<void(const UIDRef& document)> built) {
    Hooks().push_back(std::move(built));
}

DocumentListHookRecord::DocumentListHookRecord(DocumentListHooks hooks) { ListHooks().push_back(std::move(hooks)); }

void DocumentEvents::Built(const UIDRef& document) {
    // A hook must not register another one here, since growing the vector would invalidate this
    // loop.
    for (const auto& h : Hooks()) h(document);
}

void DocumentEvents::Closed(const IDataBase* closed) {
    for (const DocumentListHooks& h : ListHooks())
        if (h.closed) h.closed(closed);
}

void DocumentEvents::FrontChanged() {
    for (const DocumentListHooks& h : ListHooks())
        if (h.frontChanged) h.frontChanged();
}
