#pragma once
#include <cstdint>

// How long one find call may run before the host stops it (ICU match steps,
// about milliseconds), for the session that runs now. Tests and the runner
// lower it to try runaway patterns quickly.
void SetFindTimeLimit(int32_t steps);
int32_t GetFindTimeLimit();
