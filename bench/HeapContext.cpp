// Every benchmark runs on the host's heap and says so in its context, so that
// its figures are read with the heap they were measured on.
#include <benchmark/benchmark.h>

#include "host/core/detail/HeapPolicy.h"

namespace {
const bool gHeapContext = (benchmark::AddCustomContext("heap", heappolicy::Describe()), true);
}  // namespace
