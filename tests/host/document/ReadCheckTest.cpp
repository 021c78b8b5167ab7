#include <gtest/gtest.h>

#include <string>

#include "host/document/detail/ReadCheck.h"

namespace {

// Chains of parents: a circle is found whatever its length (a look along a
// short path, a set along a long one, and the change from one to the other),
// a chain one past its bound is refused, and chains that meet one checked
// before stop there.
TEST(ReadCheckChains, CirclesAndBoundsAtAnyLength) {
    struct Case {
        UID length;   // nodes 1..length, each the child of the next
        UID closeTo;  // the last node's parent: 0 ends the chain, else a circle back to this node
        int32_t most;
        const char* error;  // the start of the error, empty when the chain is sound
    } cases[] = {
        {1, 1, 100, "its chain of parents runs in a circle through 1"},
        {2, 1, 100, "its chain of parents runs in a circle through 1"},
        {32, 1, 100, "its chain of parents runs in a circle through 1"},
        {33, 1, 100, "its chain of parents runs in a circle through 1"},
        {34, 2, 100, "its chain of parents runs in a circle through 2"},
        {80, 40, 100, "its chain of parents runs in a circle through 40"},
        {80, 0, 100, ""},
        {100, 0, 100, ""},
        {101, 0, 100, "its chain of parents is longer than 100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.length) + " to " + std::to_string(c.closeTo));
        ReadCheck check(nullptr);
        const auto up = [&](UID at) { return at < c.length ? at + 1 : c.closeTo; };
        const std::string error = check.Chain(1, 1, c.most, up);
        if (*c.error == 0)
            EXPECT_EQ(error, "");
        else
            EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        // A chain that meets the first one is sound when that one is.
        if (*c.error == 0) {
            EXPECT_EQ(check.Chain(1, 5, c.most, up), "");
        }
    }
}

}  // namespace
