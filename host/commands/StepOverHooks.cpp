/*
 * Collects hooks in a list built on first use and runs them in registration order, even when the
 * span of changes is empty.
 */
#include "host/commands/detail/StepOverHooks.h"

#include <vector>

namespace {
std::vector<StepOverHook>& Hooks() {
    static std::vector<StepOverHook> hooks;
    return hooks;
}
}  // namespace

StepOverHookRecord::StepOverHookRecord(StepOverHook hook) { Hooks().push_back(std::move(hook)); }

void StepOverHooks::Run(std::span<const std::pair<DataBase*, UID>> changed) {
    for (const auto& h : Hooks()) h(changed);
}
