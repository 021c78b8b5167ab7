#pragma once
#include <functional>
#include <span>
#include <utility>

#include "host/base/HostAPI.h"
#include "host/base/UIDRef.h"

class DataBase;

// Work that other host modules do once an undo step is over: its outermost
// sequence has ended and the one who began it has let it go (its last
// reference went), so no roll-back of it can follow; a new outermost
// sequence, or a command outside every sequence, first tells the steps
// still held. A step that a roll-back emptied is told nothing. No sequence
// is open meanwhile: what a hook (or an observer it tells) changes is a step
// of its own, told in turn after this one. The hook learns the objects the
// step changed, as a roll-back or undo left them.
using StepOverHook = std::function<void(std::span<const std::pair<DataBase*, UID>> changed)>;

// Entered at static initialisation by each module.
struct HOST_API StepOverHookRecord {
    explicit StepOverHookRecord(StepOverHook hook);
};

namespace HOST_API StepOverHooks {
void Run(std::span<const std::pair<DataBase*, UID>> changed);
}
