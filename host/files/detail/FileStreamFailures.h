#pragma once
#include <cstdint>
#include "host/base/HostAPI.h"

// Test hook, for the session: file streams opened for writing from now on
// write the given number of bytes in all and fail on every byte after (as a
// full disk does), and their close reports a failure when told to.
namespace HOST_API FileStreamFailures {
void FailWritesAfter(int64_t bytes);
void FailClose(bool fail);
void Clear();
}  // namespace FileStreamFailures
