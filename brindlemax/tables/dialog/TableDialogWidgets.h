/*
 * Bundles the widget IDs of the table dialog into constant structs, so that one piece of code can
 * serve several groups by taking the struct as its argument. Four find groups share one shape and
 * two by-number groups another, and both shapes begin with a scope trio. The constants are filled
 * by position and nearly every field is a plain WidgetID, so two swapped entries still compile.
 * Change the field order and all initialisers of that shape together.
 */
#pragma once
// The widgets of the table dialog's find and by-number groups, as the
// operations and the dialog's observer read them.
#include "brindlemax/common/BrindlemaxIDs.h"

// The order matches the three box parameters of CollectScopeTables, which tests document first,
// then story, then selection, and takes the first box that is on.
struct ScopeTrio {
    WidgetID document, story, selection;
};

// A find group: scope, GREP box, preset list, and four filters (paragraph,
// character, table and cell style), each a box and the list it enables.
struct FindGroupWidgets {
    ScopeTrio scope;
    WidgetID grep, preset;
    // Parallel arrays: one index means the same filter in both. Index 0 is paragraph, 1 character,
    // 2 table and 3 cell style, so filterBox[2] belongs to filterList[2].
    WidgetID filterBox[4], filterList[4];
};

// The inner braces follow the fields: scope, then GREP box and preset list, then the four boxes,
// then the four lists.
inline constexpr FindGroupWidgets kCellFindGroup{
    {kBrindlemaxTableCellFindScopeDocumentWidgetID, kBrindlemaxTableCellFindScopeStoryWidgetID,
     kBrindlemaxTableCellFindScopeSelectionWidgetID},
    kBrindlemaxTableCellFindGrepWidgetID,
    kBrindlemaxTableCellFindPresetWidgetID,
    {kBrindlemaxTableCellFindParaBoxWidgetID, kBrindlemaxTableCellFindCharBoxWidgetID,
     kBrindlemaxTableCellFindTableBoxWidgetID, kBrindlemaxTableCellFindCellBoxWidgetID},
    {kBrindlemaxTableCellFindParaStyleWidgetID, kBrindlemaxTableCellFindCharStyleWidgetID,
     kBrindlemaxTableCellFindTableStyleWidgetID, kBrindlemaxTableCellFindCellStyleWidgetID}};
// Entry for entry the same order as kCellFindGroup, with the RowFind IDs.
inline constexpr FindGroupWidgets kRowFindGroup{
    {kBrindlemaxTableRowFindScopeDocumentWidgetID, kBrindlemaxTableRowFindScopeStoryWidgetID,
     kBrindlemaxTableRowFindScopeSelectionWidgetID},
    kBrindlemaxTableRowFindGrepWidgetID,
    kBrindlemaxTableRowFindPresetWidgetID,
    {kBrindlemaxTableRowFindParaBoxWidgetID, kBrindlemaxTableRowFindCharBoxWidgetID,
     kBrindlemaxTableRowFindTableBoxWidgetID, kBrindlemaxTableRowFindCellBoxWidgetID},
    {kBrindlemaxTableRowFindParaStyleWidgetID, kBrindlemaxTableRowFindCharStyleWidgetID,
     kBrindlemaxTableRowFindTableStyleWidgetID, kBrindlemaxTableRowFindCellStyleWidgetID}};
inline constexpr FindGroupWidgets kColFindGroup{
    {kBrindlemaxTableColFindScopeDocumentWidgetID, kBrindlemaxTableColFindScopeStoryWidgetID,
     kBrindlemaxTableColFindScopeSelectionWidgetID},
    kBrindlemaxTableColFindGrepWidgetID,
    kBrindlemaxTableColFindPresetWidgetID,
    {kBrindlemaxTableColFindParaBoxWidgetID, kBrindlemaxTableColFindCharBoxWidgetID,
     kBrindlemaxTableColFindTableBoxWidgetID, kBrindlemaxTableColFindCellBoxWidgetID},
    {kBrindlemaxTableColFindParaStyleWidgetID, kBrindlemaxTableColFindCharStyleWidgetID,
     kBrindlemaxTableColFindTableStyleWidgetID, kBrindlemaxTableColFindCellStyleWidgetID}};
// The IDs here carry "Table" twice before "Find", and the table style filter adds a third:
// filterBox[2] is kBrindlemaxTableTableFindTableBoxWidgetID.
inline constexpr FindGroupWidgets kTableFindGroup{
    {kBrindlemaxTableTableFindScopeDocumentWidgetID, kBrindlemaxTableTableFindScopeStoryWidgetID,
     kBrindlemaxTableTableFindScopeSelectionWidgetID},
    kBrindlemaxTableTableFindGrepWidgetID,
    kBrindlemaxTableTableFindPresetWidgetID,
    {kBrindlemaxTableTableFindParaBoxWidgetID, kBrindlemaxTableTableFindCharBoxWidgetID,
     kBrindlemaxTableTableFindTableBoxWidgetID, kBrindlemaxTableTableFindCellBoxWidgetID},
    {kBrindlemaxTableTableFindParaStyleWidgetID, kBrindlemaxTableTableFindCharStyleWidgetID,
     kBrindlemaxTableTableFindTableStyleWidgetID, kBrindlemaxTableTableFindCellStyleWidgetID}};

// A by-number group: scope, the four choices (first n, last n, n-th,
// pattern) with their number boxes.
struct NumberGroupWidgets {
    ScopeTrio scope;
    WidgetID first, last, single, pattern;
    // Number boxes for the first three choices, in the order of those choices; the pattern choice
    // uses the four fields below instead.
    WidgetID firstCount, lastCount, singleNumber;
    WidgetID patternStart, patternSkip, patternSize, patternEnd;
};

// The entry for singleNumber is the RowNumRow ID, and patternSize takes the PatternCount ID, so
// match these by position and not by name.
inline constexpr NumberGroupWidgets kRowNumberGroup{
    {kBrindlemaxTableRowNumScopeDocumentWidgetID, kBrindlemaxTableRowNumScopeStoryWidgetID,
     kBrindlemaxTableRowNumScopeSelectionWidgetID},
    kBrindlemaxTableRowNumFirstWidgetID,
    kBrindlemaxTableRowNumLastWidgetID,
    kBrindlemaxTableRowNumSingleWidgetID,
    kBrindlemaxTableRowNumPatternWidgetID,
    kBrindlemaxTableRowNumFirstCountWidgetID,
    kBrindlemaxTableRowNumLastCountWidgetID,
    kBrindlemaxTableRowNumRowWidgetID,
    kBrindlemaxTableRowNumPatternStartWidgetID,
    kBrindlemaxTableRowNumPatternSkipWidgetID,
    kBrindlemaxTableRowNumPatternCountWidgetID,
    kBrindlemaxTableRowNumPatternEndWidgetID};
// Mirrors kRowNumberGroup; here singleNumber is the ColNumColumn ID.
inline constexpr NumberGroupWidgets kColNumberGroup{
    {kBrindlemaxTableColNumScopeDocumentWidgetID, kBrindlemaxTableColNumScopeStoryWidgetID,
     kBrindlemaxTableColNumScopeSelectionWidgetID},
    kBrindlemaxTableColNumFirstWidgetID,
    kBrindlemaxTableColNumLastWidgetID,
    kBrindlemaxTableColNumSingleWidgetID,
    kBrindlemaxTableColNumPatternWidgetID,
    kBrindlemaxTableColNumFirstCountWidgetID,
    kBrindlemaxTableColNumLastCountWidgetID,
    kBrindlemaxTableColNumColumnWidgetID,
    kBrindlemaxTableColNumPatternStartWidgetID,
    kBrindlemaxTableColNumPatternSkipWidgetID,
    kBrindlemaxTableColNumPatternCountWidgetID,
    kBrindlemaxTableColNumPatternEndWidgetID};
