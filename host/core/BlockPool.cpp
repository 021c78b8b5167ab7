#include "host/core/BlockPool.h"

#include <new>

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

constexpr std::size_t kStep = 16;     // size classes in steps of this
constexpr std::size_t kClasses = 32;  // up to 512 bytes
constexpr std::size_t kChunk = 64 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

FreeBlock* gFree[kClasses];
char* gCursor = nullptr;  // the unused rest of the newest chunk
char* gEnd = nullptr;

bool InPool(std::size_t bytes) { return kPooled && bytes > 0 && bytes <= kStep * kClasses; }

}  // namespace

void* BlockPool::Take(std::size_t bytes) {
    if (!InPool(bytes)) return ::operator new(bytes);
    const std::size_t c = (bytes - 1) / kStep;
    if (FreeBlock* b = gFree[c]) {
        gFree[c] = b->next;
        return b;
    }
    const std::size_t size = (c + 1) * kStep;
    if (std::size_t(gEnd - gCursor) < size) {
        // The rest of the old chunk is too small for this class: it goes to
        // the free list of the class that fits it.
        if (std::size_t rest = std::size_t(gEnd - gCursor); rest >= kStep) Give(gCursor, rest - rest % kStep);
        gCursor = static_cast<char*>(::operator new(kChunk));  // chunks stay for the process
        gEnd = gCursor + kChunk;
    }
    void* block = gCursor;
    gCursor += size;
    return block;
}

void BlockPool::Give(void* block, std::size_t bytes) {
    if (!block) return;
    if (!InPool(bytes)) {
        ::operator delete(block);
        return;
    }
    const std::size_t c = (bytes - 1) / kStep;
    auto* b = static_cast<FreeBlock*>(block);
    b->next = gFree[c];
    gFree[c] = b;
}
