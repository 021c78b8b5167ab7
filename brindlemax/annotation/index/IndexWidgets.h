/*
 * Maps a level number to the widget IDs of its panel, so that the index code can treat all four
 * levels alike. Callers ask IndexLevel for a level and pass the IDs they get to the panel helpers.
 * The table is constant and shared, and callers receive a reference into it.
 */
#pragma once
// The widgets of each level panel of the Chinese index dialog, by level.
#include "brindlemax/common/BrindlemaxIDs.h"

// The table below fills these fields by position. Adding or moving one means changing all four
// rows in step, as the IDs share a type and a mix-up would still compile.
struct IndexLevelWidgets {
    WidgetID levelBox;  // levels 2 to 4: whether the level is built
    WidgetID group;     // levels 2 to 4: what the level box enables
    // A level's style counts only while its box is checked; the list alone does not switch it on.
    WidgetID charBox, charList;
    WidgetID paraBox, paraList;
    // The character style given to the page references of the level's topics, separate from the
    // style in charList that finds the runs.
    WidgetID pageRefCharList;
    // The chosen position in this list, not its text, is what PageRangeKindOfEntry turns into a
    // kind.
    WidgetID kindList;
    WidgetID rangeStyleCaption, rangeStyleList;
    // The box holds text that is read as a number and cut to a whole count.
    WidgetID countCaption, countBox;
};

// Levels 1 to 4 at indexes 0 to 3; level 1 has no level box and no group.
inline const IndexLevelWidgets& IndexLevel(int32_t level) {
    static const IndexLevelWidgets kLevels[4] = {
        {kDefaultWidgetId, kDefaultWidgetId, kBrindlemaxChineseIndexLevel1CharStyleBoxWidgetID,
         kBrindlemaxChineseIndexLevel1CharStyleListWidgetID, kBrindlemaxChineseIndexLevel1ParaStyleBoxWidgetID,
         kBrindlemaxChineseIndexLevel1ParaStyleListWidgetID, kBrindlemaxChineseIndexLevel1PageRefCharStyleListWidgetID,
         kBrindlemaxChineseIndexLevel1PageRangeKindListWidgetID, kBrindlemaxChineseIndexLevel1RangeStyleCaptionWidgetID,
         kBrindlemaxChineseIndexLevel1RangeStyleListWidgetID, kBrindlemaxChineseIndexLevel1RangeCountCaptionWidgetID,
         kBrindlemaxChineseIndexLevel1RangeCountBoxWidgetID},
        {kBrindlemaxChineseIndexLevel2BoxWidgetID, kBrindlemaxChineseIndexLevel2GroupWidgetID,
         kBrindlemaxChineseIndexLevel2CharStyleBoxWidgetID, kBrindlemaxChineseIndexLevel2CharStyleListWidgetID,
         kBrindlemaxChineseIndexLevel2ParaStyleBoxWidgetID, kBrindlemaxChineseIndexLevel2ParaStyleListWidgetID,
         kBrindlemaxChineseIndexLevel2PageRefCharStyleListWidgetID,
         kBrindlemaxChineseIndexLevel2PageRangeKindListWidgetID, kBrindlemaxChineseIndexLevel2RangeStyleCaptionWidgetID,
         kBrindlemaxChineseIndexLevel2RangeStyleListWidgetID, kBrindlemaxChineseIndexLevel2RangeCountCaptionWidgetID,
         kBrindlemaxChineseIndexLevel2RangeCountBoxWidgetID},
        {kBrindlemaxChineseIndexLevel3BoxWidgetID, kBrindlemaxChineseIndexLevel3GroupWidgetID,
         kBrindlemaxChineseIndexLevel3CharStyleBoxWidgetID, kBrindlemaxChineseIndexLevel3CharStyleListWidgetID,
         kBrindlemaxChineseIndexLevel3ParaStyleBoxWidgetID, kBrindlemaxChineseIndexLevel3ParaStyleListWidgetID,
         kBrindlemaxChineseIndexLevel3PageRefCharStyleListWidgetID,
         kBrindlemaxChineseIndexLevel3PageRangeKindListWidgetID, kBrindlemaxChineseIndexLevel3RangeStyleCaptionWidgetID,
         kBrindlemaxChineseIndexLevel3RangeStyleListWidgetID, kBrindlemaxChineseIndexLevel3RangeCountCaptionWidgetID,
         kBrindlemaxChineseIndexLevel3RangeCountBoxWidgetID},
        {kBrindlemaxChineseIndexLevel4BoxWidgetID, kBrindlemaxChineseIndexLevel4GroupWidgetID,
         kBrindlemaxChineseIndexLevel4CharStyleBoxWidgetID, kBrindlemaxChineseIndexLevel4CharStyleListWidgetID,
         kBrindlemaxChineseIndexLevel4ParaStyleBoxWidgetID, kBrindlemaxChineseIndexLevel4ParaStyleListWidgetID,
         kBrindlemaxChineseIndexLevel4PageRefCharStyleListWidgetID,
         kBrindlemaxChineseIndexLevel4PageRangeKindListWidgetID, kBrindlemaxChineseIndexLevel4RangeStyleCaptionWidgetID,
         kBrindlemaxChineseIndexLevel4RangeStyleListWidgetID, kBrindlemaxChineseIndexLevel4RangeCountCaptionWidgetID,
         kBrindlemaxChineseIndexLevel4RangeCountBoxWidgetID},
    };
    // The level must be 1 to 4, as nothing checks it here: level 1 reads entry 0 and level 4 reads
    // entry 3.
    return kLevels[level - 1];
}
