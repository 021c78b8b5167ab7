#pragma once
#include "host/core/HostAPI.h"
#include "host/commands/ICommand.h"

// Test hook: makes commands of a class fail, so that every roll-back path can be tried.
namespace HOST_API CommandFailures {
// The next afterN commands of the class succeed; every later one fails with the code.
void Set(ClassID cls, int32_t afterN = 0, ErrorCode code = kFailure);
void Clear();
}  // namespace CommandFailures
