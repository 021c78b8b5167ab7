// Which rows or columns the by-number tools choose.
#include <gtest/gtest.h>

#include "brindlemax/tables/ranges/NumberRanges.h"

namespace {

using tables::NumberChoice;
using tables::NumberOutcome;
using tables::Span;

// Checks the arithmetic that turns a by-number request and a total into spans of rows or columns,
// with no document or dialog involved. Each case states the outcome and the exact spans, given as
// a zero-based start and a count. The outcomes differ in meaning: kRanges comes with spans, while
// kEnd and kSkip leave none, kSkip being for a pattern too large for this total.
struct Case {
    const char* name;
    tables::NumberRequest request;
    int32_t total;
    NumberOutcome outcome;
    std::vector<Span> ranges;
};

TEST(NumberRangesTest, ChoicesGiveTheirRanges) {
    // Pattern requests give start, skip, group size and end margin after the unused number. Start
    // 0, skip 1 and size 2 in 7 rows step by 1 + 2 = 3 to rows 0, 3 and 6, the last group clipped
    // to one row. With start 2, size 3 and margin 1, 2 + 3 + 1 = 6 exceeds 5, hence kSkip.
    const Case cases[] = {
        {"first 3 of 10", {NumberChoice::kFirst, 3}, 10, NumberOutcome::kRanges, {{0, 3}}},
        {"first 0 ends", {NumberChoice::kFirst, 0}, 10, NumberOutcome::kEnd, {}},
        // More than the table has is clipped to the table.
        {"first 12 of 10", {NumberChoice::kFirst, 12}, 10, NumberOutcome::kRanges, {{0, 10}}},
        {"last 2 of 10", {NumberChoice::kLast, 2}, 10, NumberOutcome::kRanges, {{8, 2}}},
        {"last 10 of 10", {NumberChoice::kLast, 10}, 10, NumberOutcome::kRanges, {{0, 10}}},
        {"last 11 ends", {NumberChoice::kLast, 11}, 10, NumberOutcome::kEnd, {}},
        // None of the last chooses nothing, as none of the first does.
        {"last 0 ends", {NumberChoice::kLast, 0}, 10, NumberOutcome::kEnd, {}},
        {"row 1", {NumberChoice::kSingle, 1}, 10, NumberOutcome::kRanges, {{0, 1}}},
        {"row 10 of 10", {NumberChoice::kSingle, 10}, 10, NumberOutcome::kRanges, {{9, 1}}},
        {"row 0 ends", {NumberChoice::kSingle, 0}, 10, NumberOutcome::kEnd, {}},
        {"row 11 ends", {NumberChoice::kSingle, 11}, 10, NumberOutcome::kEnd, {}},
        {"every second from the second",
         {NumberChoice::kPattern, 0, 1, 1, 1, 0},
         6,
         NumberOutcome::kRanges,
         {{1, 1}, {3, 1}, {5, 1}}},
        {"pairs, last group clipped",
         {NumberChoice::kPattern, 0, 0, 1, 2, 0},
         7,
         NumberOutcome::kRanges,
         {{0, 2}, {3, 2}, {6, 1}}},
        {"groups clipped to the table",
         {NumberChoice::kPattern, 0, 2, 0, 3, 0},
         7,
         NumberOutcome::kRanges,
         {{2, 3}, {5, 2}}},
        {"end margin keeps rows free",
         {NumberChoice::kPattern, 0, 0, 0, 1, 2},
         5,
         NumberOutcome::kRanges,
         {{0, 1}, {1, 1}, {2, 1}}},
        {"size 0 ends", {NumberChoice::kPattern, 0, 0, 1, 0, 0}, 5, NumberOutcome::kEnd, {}},
        {"pattern larger than the table skips it",
         {NumberChoice::kPattern, 0, 2, 0, 3, 1},
         5,
         NumberOutcome::kSkip,
         {}},
    };
    for (const Case& c : cases) {
        // A leftover span stands in the list beforehand, so the cases that expect none also prove
        // that the call clears it.
        std::vector<Span> ranges{{99, 99}};
        EXPECT_EQ(tables::ChooseByNumber(c.request, c.total, ranges), c.outcome) << c.name;
        EXPECT_EQ(ranges, c.ranges) << c.name;
        // Whatever the request, a span lies inside the table and is not empty; callers can index
        // rows by it without further clipping.
        for (const Span& s : ranges) EXPECT_TRUE(s.start >= 0 && s.count > 0 && s.start + s.count <= c.total) << c.name;
    }
}

}  // namespace
