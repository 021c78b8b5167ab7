/*
 * Collects hooks in a list built on first use, so static initialisers can register in whatever
 * order, and runs them unless nothing changed.
 */
#include "host/commands/detail/SequenceEndHooks.h"

namespace {
std::vector<SequenceEndHook>& Hooks() {
    static std::vector<SequenceEndHook> hooks;
    return hooks;
}
}  // namespace

SequenceEndHookRecord::SequenceEndHookRecord(SequenceEndHook hook) { Hooks().push_back(std::move(hook)); }

void SequenceEndHooks::Run(std::span<const std::pair<DataBase*, UID>> changed) {
    if (changed.empty()) return;
    for (const auto& h : Hooks()) h(changed);
}
