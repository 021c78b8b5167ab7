#pragma once
#include <cstdint>
#include "host/base/HostAPI.h"

// How long one find call may run before the host stops it (ICU match steps,
// about milliseconds), for the session that runs now. Tests and the runner
// lower it to try runaway patterns quickly.
HOST_API void SetFindTimeLimit(int32_t steps);
