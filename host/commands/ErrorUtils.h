#pragma once
// The global error code: a command's Do may set it instead of returning an
// error; the command processor clears it before each command and fails a
// command that leaves it set; the caller's own code is kept meanwhile.
// A command may give the reason with the code; its caller reads it once the
// command has failed.
#include "host/base/HostAPI.h"
#include "host/base/IDs.h"
#include "host/strings/PMString.h"

namespace HOST_API ErrorUtils {
// Sets the code without a reason.
void PMSetGlobalErrorCode(ErrorCode code);
// Sets the code and why, in words for the user.
void PMSetGlobalErrorCode(ErrorCode code, const PMString& reason);
ErrorCode PMGetGlobalErrorCode();
// After a command failed: the reason it gave with its code, empty when it
// gave none. A command that succeeds leaves the reason as it was before it.
PMString PMGetGlobalErrorString();
}  // namespace ErrorUtils
