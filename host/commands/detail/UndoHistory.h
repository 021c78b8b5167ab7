#pragma once
// The undo history: one named step per kept sequence. Tests and the runner
// read it, and undo as the user's Edit menu would.
#include "host/core/HostAPI.h"
#include "host/strings/PMString.h"

namespace HOST_API UndoHistory {
int32_t StepCount();
PMString StepName(int32_t index);
PMString LastStepName();
bool Undo();
}  // namespace UndoHistory
