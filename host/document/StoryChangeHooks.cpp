#include "host/document/detail/StoryChangeHooks.h"

#include <vector>

namespace {
std::vector<StoryChangeHook>& Hooks() {
    static std::vector<StoryChangeHook> hooks;
    return hooks;
}
}  // namespace

StoryChangeHookRecord::StoryChangeHookRecord(StoryChangeHook hook) { Hooks().push_back(std::move(hook)); }

void StoryChangeHooks::Run(const StoryChange& change) {
    for (const auto& h : Hooks()) h(change);
}
