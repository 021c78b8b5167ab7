#include "host/document/detail/DocumentHooks.h"

#include <vector>

namespace {
std::vector<std::function<void(const UIDRef&)>>& Hooks() {
    static std::vector<std::function<void(const UIDRef&)>> hooks;
    return hooks;
}
}  // namespace

NewDocumentHookRecord::NewDocumentHookRecord(std::function<void(const UIDRef& document)> built) {
    Hooks().push_back(std::move(built));
}

void DocumentEvents::Built(const UIDRef& document) {
    for (const auto& h : Hooks()) h(document);
}
