#pragma once
#include "host/base/HostAPI.h"
// The documents the document set-up command (0xE0A) was processed on, in
// order, kept per session for tests and the runner.
#include <vector>

#include "host/base/UIDRef.h"

namespace HOST_API DocumentCommandRecords {
std::vector<UIDRef> SetupCommands();
void Clear();
}  // namespace DocumentCommandRecords
