#pragma once
#include <cstddef>

#include "host/core/HostAPI.h"

// Small blocks kept for reuse: the objects that commands make and drop by the
// million (bosses, commands, their data, undo records) take a block of their
// size class and give it back, a push and a pop instead of a trip through the
// allocator. The memory stays with the pool. Like the host's objects, the
// pool is used from one thread. Sanitizer builds use the allocator alone, so
// that it still sees every use after free.
namespace HOST_API BlockPool {
void* Take(std::size_t bytes);
void Give(void* block, std::size_t bytes);
}  // namespace BlockPool

// Class-specific allocation through the pool: HOST_POOLED_OBJECT in a class body.
#define HOST_POOLED_OBJECT                                                                    \
    static void* operator new(std::size_t bytes) { return BlockPool::Take(bytes); }           \
    static void operator delete(void* block, std::size_t bytes) { BlockPool::Give(block, bytes); }
