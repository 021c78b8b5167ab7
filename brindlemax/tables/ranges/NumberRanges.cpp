#include "brindlemax/tables/ranges/NumberRanges.h"

#include <algorithm>

namespace tables {

NumberOutcome ChooseByNumber(const NumberRequest& r, int32_t total, std::vector<Span>& ranges) {
    ranges.clear();
    const int32_t n = std::max(0, r.n);
    switch (r.choice) {
    case NumberChoice::kFirst:
        if (n == 0) return NumberOutcome::kEnd;
        // More than the table has is all of it, never a range past its end.
        ranges.push_back({0, std::min(n, total)});
        return NumberOutcome::kRanges;
    case NumberChoice::kLast:
        // None of the last rows chooses nothing, as none of the first does.
        if (n == 0 || n > total) return NumberOutcome::kEnd;
        ranges.push_back({total - n, n});
        return NumberOutcome::kRanges;
    case NumberChoice::kSingle:
        if (n == 0 || n > total) return NumberOutcome::kEnd;
        ranges.push_back({n - 1, 1});
        return NumberOutcome::kRanges;
    case NumberChoice::kPattern: {
        const int64_t s = std::max(0, r.start), k = std::max(0, r.skip), g = std::max(0, r.size),
                      e = std::max(0, r.endMargin);
        if (g == 0) return NumberOutcome::kEnd;
        if (total < g + e + s) return NumberOutcome::kSkip;
        for (int64_t at = s; at < total - e; at += g + k)
            ranges.push_back({int32_t(at), int32_t(std::min<int64_t>(g, total - at))});
        return NumberOutcome::kRanges;
    }
    }
    return NumberOutcome::kEnd;
}

}  // namespace tables
