// The index builder's rules that need no document.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "brindlemax/annotation/index/IndexLevels.h"

namespace {

// Records of these levels at ascending starts.
LevelRecords Levels(std::initializer_list<int16_t> levels) {
    LevelRecords records;
    int32_t start = 0;
    for (int16_t level : levels) records.push_back({level, RangeData(start, start + 1)}), start += 2;
    return records;
}

TEST(IndexLevels, FindParentEntryWalksBackToTheLevelAbove) {
    struct Case {
        std::initializer_list<int16_t> levels;
        int32_t j, parent;
    } cases[] = {
        {{1, 3, 2}, 2, 0},      // the level-3 record between them is passed over
        {{1, 3, 2}, 1, -1},     // no level 2 before the level-3 record
        {{1, 2, 1, 3}, 3, -1},  // the walk stops at the second level-1 record
        {{1, 2, 1, 3}, 1, 0},  {{1, 2, 2, 3}, 3, 2}, {{1, 2, 3, 4}, 3, 2}, {{2}, 0, -1},  // j = 0 has none
        {{1, 2}, 0, -1},       {{1, 2}, 2, -1},                                           // past the end
    };
    for (const Case& c : cases) EXPECT_EQ(FindParentEntry(Levels(c.levels), c.j), c.parent) << "j = " << c.j;
}

TEST(IndexLevels, RecordsSortByStartAndKeepTheirOrderAtEqualStarts) {
    // Collected level by level: level 1's paragraph and level 2's run at its start.
    LevelRecords records{{1, {10, 20}}, {1, {0, 8}}, {2, {10, 12}}, {2, {0, 2}}, {3, {10, 11}}};
    SortLevelRecords(records);
    const LevelRecords sorted{{1, {0, 8}}, {2, {0, 2}}, {1, {10, 20}}, {2, {10, 12}}, {3, {10, 11}}};
    ASSERT_EQ(records.size(), sorted.size());
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].level, sorted[i].level) << i;
        EXPECT_EQ(records[i].range, sorted[i].range) << i;
    }
    EXPECT_EQ(FindParentEntry(records, 1), 0);
    EXPECT_EQ(FindParentEntry(records, 4), 3);
}

TEST(IndexLevels, KindListEntriesMapToPageRangeKinds) {
    const std::optional<int32_t> kinds[] = {std::nullopt, 2, 3, 4, 5, 6, 7, 8, 0};
    for (int32_t entry = 0; entry <= 8; ++entry) EXPECT_EQ(PageRangeKindOfEntry(entry), kinds[entry]) << entry;
    EXPECT_EQ(PageRangeKindOfEntry(-1), std::nullopt);
    EXPECT_EQ(PageRangeKindOfEntry(9), std::nullopt);
}

TEST(IndexLevels, TheTwoStylesChooseTheCollector) {
    EXPECT_EQ(ChooseStyleCollector(kInvalidUID, 7), StyleCollector::kCharacter);
    EXPECT_EQ(ChooseStyleCollector(5, kInvalidUID), StyleCollector::kParagraph);
    EXPECT_EQ(ChooseStyleCollector(5, 7), StyleCollector::kBoth);
    EXPECT_EQ(ChooseStyleCollector(kInvalidUID, kInvalidUID), StyleCollector::kCharacter);
}

TEST(IndexLevels, TheRangeCountIsClampedThenTruncated) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double value;
        int32_t count;
    } cases[] = {{nan, 0},
                 {1e12, INT32_MAX},
                 {-1e12, INT32_MIN},
                 {2.9, 2},
                 {-2.9, -2},
                 {0, 0},
                 {2147483647.5, INT32_MAX},
                 {INFINITY, INT32_MAX},
                 {-INFINITY, INT32_MIN}};
    for (const auto& c : cases) EXPECT_EQ(RangeCountOfValue(c.value), c.count) << c.value;
}

}  // namespace
