#pragma once
#include <cstddef>

#include "host/base/HostAPI.h"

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
#define HOST_POOLED_OBJECT                                                          \
    static void* operator new(std::size_t bytes) { return BlockPool::Take(bytes); } \
    static void operator delete(void* block, std::size_t bytes) { BlockPool::Give(block, bytes); }

// An allocator through the pool, for the small lists every object keeps
// (its interfaces, its persistent parts): made and dropped with the object.
template <class T>
struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(BlockPool::Take(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) { BlockPool::Give(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const PoolAllocator<U>&) const {
        return true;
    }
};
