#pragma once
// The global error code: a command's Do may set it instead of returning an
// error; the command processor clears it before each command and fails a
// command that leaves it set; the caller's own code is kept meanwhile.
#include "host/base/HostAPI.h"
#include "host/base/IDs.h"

namespace HOST_API ErrorUtils {
void PMSetGlobalErrorCode(ErrorCode code);
ErrorCode PMGetGlobalErrorCode();
}  // namespace ErrorUtils
