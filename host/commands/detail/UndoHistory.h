#pragma once
// The front document's undo history: one named step per kept sequence that
// changed it. Tests and the runner read it, and undo as the user's Edit menu
// would: in the front document, its own changes only.
#include "host/base/HostAPI.h"
#include "host/strings/PMString.h"

namespace HOST_API UndoHistory {
int32_t StepCount();
PMString StepName(int32_t index);
PMString LastStepName();
bool Undo();
}  // namespace UndoHistory
