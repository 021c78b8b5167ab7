/*
 * Turns level records into a hierarchy by text order and maps dialog values to settings. Records
 * must go through SortLevelRecords before FindParentEntry, which trusts their positions.
 */
#include "brindlemax/annotation/index/IndexLevels.h"

#include <algorithm>
#include <cmath>
#include <limits>

void SortLevelRecords(LevelRecords& records) {
    std::stable_sort(records.begin(), records.end(),
                     [](const LevelRecord& a, const LevelRecord& b) { return a.range.start < b.range.start; });
}

int32_t FindParentEntry(const LevelRecords& records, int32_t j) {
    if (j <= 0 || size_t(j) >= records.size()) return -1;
    const int32_t target = records[size_t(j)].level - 1;
    for (int32_t i = j - 1; i >= 0; --i) {
        const int32_t level = records[size_t(i)].level;
        if (level == target) return i;
        // A shallower record closes the branch: with levels 1, 2, 1, 3 the last record meets the
        // second 1 first and gets -1.
        if (level < target) return -1;
    }
    return -1;
}

StyleCollector ChooseStyleCollector(UID paraStyle, UID charStyle) {
    if (paraStyle == kInvalidUID) return StyleCollector::kCharacter;
    if (charStyle == kInvalidUID) return StyleCollector::kParagraph;
    return StyleCollector::kBoth;
}

std::optional<int32_t> PageRangeKindOfEntry(int32_t entry) {
    if (entry >= 1 && entry <= 7) return entry + 1;
    if (entry == 8) return 0;
    return std::nullopt;
}

int32_t RangeCountOfValue(double value) {
    // Tested first because clamping lets NaN through, and converting NaN to an integer is
    // undefined.
    if (std::isnan(value)) return 0;
    const double low = std::numeric_limits<int32_t>::min(), high = std::numeric_limits<int32_t>::max();
    return int32_t(std::trunc(std::clamp(value, low, high)));
}
