#pragma once
// The rules of the index builder that need no document: how the level
// records are ordered and find their parents, which collector a level's two
// styles choose, and how the page-reference fields become settings.
#include <cstdint>
#include <optional>
#include <vector>

#include "host/base/SelectionTypes.h"
#include "host/base/UIDRef.h"

// One style run of a level (1 to 4).
struct LevelRecord {
    int16_t level = 0;
    RangeData range;
};
using LevelRecords = std::vector<LevelRecord>;

// By range start, keeping the collection order at equal starts: a level's
// records are collected before the deeper levels', so the shallower record
// stays first and a deeper run that starts with its parent finds it.
void SortLevelRecords(LevelRecords& records);

// The record of level (level of j) - 1 before j that j belongs to: the walk
// goes back from j, passes over deeper records and stops at a shallower one.
// -1 when there is none (always for j = 0).
int32_t FindParentEntry(const LevelRecords& records, int32_t j);

// Which runs a level collects from its two style UIDs (0 for an unchecked box).
enum class StyleCollector {
    kCharacter,  // the paragraph style is 0: runs of the character style
    kParagraph,  // the character style is 0: paragraphs of the paragraph style
    kBoth,       // runs of the character style in paragraphs of the paragraph style
};
StyleCollector ChooseStyleCollector(UID paraStyle, UID charStyle);

// The page-range kind of an entry of the kind list: entries 1 to 7 are kinds
// 2 to 8, entry 8 is kind 0; any other entry (0 first) sets none.
std::optional<int32_t> PageRangeKindOfEntry(int32_t entry);

// The range count typed into the count box as a 32-bit integer: truncated
// toward zero after clamping to the 32-bit range; not a number counts as 0.
int32_t RangeCountOfValue(double value);
