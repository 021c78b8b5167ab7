#pragma once
// How the host's process keeps its heap: set once when the host library is
// loaded, before any program built on it (the runner, the tests, the
// benchmarks) runs its main. See host/README.md, "Heap".
#include "host/core/HostAPI.h"

namespace HOST_API heappolicy {
// What the policy asked of the allocator, for benchmarks to print beside
// their figures; "not applied" when the allocator refused it (a sanitizer's
// allocator does).
const char* Describe();
}  // namespace heappolicy
