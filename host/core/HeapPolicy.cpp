// The heap of a long-running editor keeps the memory it has used: freed
// memory stays in the process for the next operation instead of going back
// to the system, where fresh pages cost a fault each (tens of microseconds on
// a virtual machine). glibc's allocator is told so once, at load time:
// - no trimming of the heap's top (M_TRIM_THRESHOLD at its largest), and
// - no block of its own mapping (M_MMAP_MAX 0): a large block otherwise
//   comes from a mapping that is unmapped again when it is freed, so that a
//   list of tens of megabytes is faulted in anew on every call.
#include "host/core/detail/HeapPolicy.h"

#include <malloc.h>

#include <climits>

namespace {

bool Apply() { return mallopt(M_TRIM_THRESHOLD, INT_MAX) == 1 && mallopt(M_MMAP_MAX, 0) == 1; }

const bool gApplied = Apply();

}  // namespace

namespace heappolicy {

const char* Describe() {
    return gApplied ? "glibc: no trimming, no mappings of its own (M_TRIM_THRESHOLD INT_MAX, M_MMAP_MAX 0)"
                    : "not applied";
}

}  // namespace heappolicy
