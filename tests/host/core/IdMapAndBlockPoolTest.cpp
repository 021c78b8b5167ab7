// The host's look-up table by ID and its pool of small blocks.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <set>

#include "host/core/BlockPool.h"
#include "host/core/detail/FlatIdMap.h"

namespace {

// Random adds, changes and removals against std::map, with keys crowded
// into runs of neighbouring slots and spread over the whole range.
TEST(FlatIdMap, MatchesAnOrderedMap) {
    std::mt19937 random(3);
    FlatIdMap<std::unique_ptr<int>> table;
    std::map<uint32_t, int> plain;
    for (int step = 0; step < 20000; ++step) {
        const uint32_t key = random() % 2 ? random() % 600 : uint32_t(random());
        switch (random() % 3) {
        case 0:
            table[key] = std::make_unique<int>(step);
            plain[key] = step;
            break;
        case 1: ASSERT_EQ(table.Erase(key), plain.erase(key) == 1) << step; break;
        default: {
            auto* found = table.Find(key);
            ASSERT_EQ(found != nullptr, plain.count(key) == 1) << step;
            if (found) {
                ASSERT_EQ(**found, plain[key]) << step;
            }
        }
        }
        ASSERT_EQ(table.Size(), plain.size());
    }
    std::map<uint32_t, int> listed;
    table.ForEach([&](uint32_t key, const std::unique_ptr<int>& v) { listed[key] = *v; });
    EXPECT_EQ(listed, plain);
    for (const auto& [key, v] : plain) ASSERT_TRUE(table.Erase(key));
    EXPECT_TRUE(table.Empty());
    EXPECT_EQ(table.Find(1), nullptr);
}

struct Pooled {
    HOST_POOLED_OBJECT
    char bytes[40];
};

// Blocks held at once are distinct and whole; given back, they serve again.
TEST(BlockPool, BlocksServeOneHolderAtATime) {
    std::vector<std::unique_ptr<Pooled>> held;
    std::set<void*> seen;
    for (int i = 0; i < 5000; ++i) {
        held.push_back(std::make_unique<Pooled>());
        std::fill(std::begin(held.back()->bytes), std::end(held.back()->bytes), char(i));
        ASSERT_TRUE(seen.insert(held.back().get()).second);
    }
    for (size_t i = 0; i < held.size(); ++i)
        for (char c : held[i]->bytes) ASSERT_EQ(c, char(i));
    held.clear();
    // Sizes beyond the pool's classes go to the allocator.
    void* big = BlockPool::Take(100000);
    BlockPool::Give(big, 100000);
    void* none = BlockPool::Take(0);
    BlockPool::Give(none, 0);
}

}  // namespace
