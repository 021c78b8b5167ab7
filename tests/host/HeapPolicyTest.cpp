// The host's process keeps the memory it has used (host/README.md, "Heap").
#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdlib>

#include "host/core/detail/HeapPolicy.h"

namespace {

void* volatile gBlock = nullptr;  // the compiler may not drop the allocation

TEST(HeapPolicy, LargeBlocksComeFromTheHeapAndStayWhenFreed) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator keeps a heap of its own";
#endif
    EXPECT_STRNE(heappolicy::Describe(), "not applied");
    const size_t mapped = mallinfo2().hblkhd;
    gBlock = std::malloc(size_t(64) << 20);
    ASSERT_NE(gBlock, nullptr);
    EXPECT_EQ(mallinfo2().hblkhd, mapped);  // no mapping of its own
    const size_t heap = mallinfo2().arena;
    std::free(gBlock);
    EXPECT_GE(mallinfo2().arena, heap);  // nothing given back
}

}  // namespace
