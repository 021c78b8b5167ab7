#pragma once
// Which rows or columns of a table the by-number tools choose: the first n,
// the last n, the n-th (from 1) or a repeating pattern. Pure: counts in,
// ranges out.
#include <cstdint>
#include <vector>

namespace tables {

struct Span {
    int32_t start = 0;
    int32_t count = 0;
    friend bool operator==(const Span&, const Span&) = default;
};

enum class NumberChoice { kFirst, kLast, kSingle, kPattern };

struct NumberRequest {
    NumberChoice choice = NumberChoice::kFirst;
    int32_t n = 0;  // first n, last n, the n-th
    // The pattern: groups of `size` from `start` (from 0), `skip` apart, for
    // every group start below the total minus `endMargin`.
    int32_t start = 0, skip = 0, size = 0, endMargin = 0;
};

// kEnd: the whole operation ends here with success (nothing to choose:
// n = 0, n past the table, a pattern of size 0); kSkip: this table is left
// alone (a pattern that does not fit it); kRanges: the ranges, ascending,
// each inside [0, total).
enum class NumberOutcome { kRanges, kEnd, kSkip };
NumberOutcome ChooseByNumber(const NumberRequest& request, int32_t total, std::vector<Span>& ranges);

}  // namespace tables
