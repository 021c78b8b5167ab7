#pragma once
#include <functional>
#include <utility>

#include "host/base/HostAPI.h"
#include "host/document/detail/ChangeJournal.h"

// Work that other host modules do once an undo step is over: its outermost
// sequence has ended and the one who began it has let it go (its last
// reference went), so no roll-back of it can follow; a new outermost
// sequence, or a command outside every sequence, first tells the steps
// still held. A step that a roll-back emptied is told nothing. No sequence
// is open meanwhile: what a hook (or an observer it tells) changes is a step
// of its own, told in turn after this one. The hook asks for the objects
// the step changed, as a roll-back or undo left them, when it needs them.
using StepOverHook = std::function<void(const std::function<ChangeJournal::ChangedObjects()>& changed)>;

// Entered at static initialisation by each module.
struct HOST_API StepOverHookRecord {
    explicit StepOverHookRecord(StepOverHook hook);
};

namespace HOST_API StepOverHooks {
void Run(const std::function<ChangeJournal::ChangedObjects()>& changed);
}
