/*
 * Keeps one list of fit callbacks, which FrameFitHookRecord objects join as they are constructed,
 * and offers a frame to each in order of registration until one returns true.
 */
#include "host/commands/detail/FrameFitHooks.h"

#include <vector>

namespace {
std::vector<FrameFitHook>& Hooks() {
    // Built on first use, so a record constructed during another file's static initialization
    // still finds a live list.
    static std::vector<FrameFitHook> hooks;
    return hooks;
}
}  // namespace

FrameFitHookRecord::FrameFitHookRecord(FrameFitHook hook) { Hooks().push_back(std::move(hook)); }

bool FrameFitHooks::Fit(const UIDRef& frame) {
    for (const auto& h : Hooks())
        if (h(frame)) return true;
    return false;
}
