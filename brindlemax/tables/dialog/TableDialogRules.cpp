/*
 * Holds what the table dialog does as data: opening steps, radio groups, box effects, presets,
 * style refreshes and button operations. Each table is built on the first call of its function and
 * then handed out by reference, unchanged. The dialog plays the opening steps, follows the widgets
 * named in the tables and looks up the matching rules when one changes. The tables depend on each
 * other: a widget disabled on opening needs a box rule to enable it, and a style list filled on
 * opening needs a refresh row of the same kind.
 */
#include "brindlemax/tables/dialog/TableDialogRules.h"

#include "brindlemax/common/BrindlemaxIDs.h"
#include "brindlemax/common/WidgetHelpers.h"
#include "brindlemax/common/tables/TableOperations.h"
#include "brindlemax/tables/dialog/NumberedFrames.h"
#include "brindlemax/tables/dialog/SizeOperations.h"
#include "brindlemax/tables/dialog/StructureOperations.h"
#include "brindlemax/tables/dialog/TableOperations.h"
#include "host/document/IObjectStyles.h"
#include "host/tables/ITableStyles.h"
#include "host/text/ITextStyles.h"

// The dialog's widgets by the middle of their names: W(CellFindGrep) is
// kBrindlemaxTableCellFindGrepWidgetID.
#define W(name) kBrindlemaxTable##name##WidgetID

namespace {

using A = WidgetAction;
using K = StyleListKind;
using I = InitOp;

// Buttons whose tools are not part of the dialog yet change nothing.
int32_t NotYet(IPanelControlData*) { return 0; }

// Reads only one of the two radios; with SplitRows off the split is by column. This relies on the
// pair being an exclusive group.
int32_t SplitTable(IPanelControlData* panel) {
    return GetWidgetBool(panel, W(SplitRows)) ? SplitTableAtRow() : SplitTableAtColumn();
}

// A trio whose first member is on.
void Trio(std::vector<InitStep>& s, WidgetID on, WidgetID off1, WidgetID off2) {
    s.insert(s.end(), {{I::kSelect, on}, {I::kDeselect, off1}, {I::kDeselect, off2}});
}

// Lists the opening steps panel by panel, in the order they are played. A widget may appear more
// than once, for instance to be selected and then disabled, or filled and then disabled. Each
// exclusive group should start with one member on, since the operations read their choices from
// these widgets.
std::vector<InitStep> MakeInitSteps() {
    std::vector<InitStep> s;
    // Numbered frames.
    Trio(s, W(FramesScopeDocumentRadio), W(FramesScopeStoryRadio), W(FramesScopeSelectionRadio));
    // Digits is selected although both number-form radios are disabled: the choice is already
    // there when FramesNumberCheck is turned on and its rule enables the two.
    s.insert(s.end(), {{I::kDeselect, W(FramesNumberCheck)},
                       {I::kStyleList, W(FramesObjectStyleList), K::kObject},
                       {I::kSelect, W(FramesDigitsRadio)},
                       {I::kDeselect, W(FramesChineseRadio)},
                       {I::kDisable, W(FramesDigitsRadio)},
                       {I::kDisable, W(FramesChineseRadio)}});
    // Split and structure.
    Trio(s, W(UnmergeScopeDocument), W(UnmergeScopeStory), W(UnmergeScopeSelection));
    // Rows are the opening choice, and SplitTable reads this same radio.
    s.insert(s.end(), {{I::kSelect, W(SplitRows)}, {I::kDeselect, W(SplitColumns)}});
    Trio(s, W(DeleteEmptyScopeDocument), W(DeleteEmptyScopeStory), W(DeleteEmptyScopeSelection));
    Trio(s, W(IsolateScopeDocument), W(IsolateScopeStory), W(IsolateScopeSelection));
    // Column widths.
    s.insert(s.end(),
             {{I::kSelect, W(WidthScopeDocument)}, {I::kSelect, W(WidthToFrame)}, {I::kSelect, W(WidthEqual)}});
    // Clears the other members of the three width groups whose first members were selected just
    // above: scope, target width and way of sharing out.
    for (WidgetID w : {W(WidthScopeStory), W(WidthScopeSelection), W(WidthToColumn), W(WidthToValue),
                       W(WidthProportional), W(WidthAddDifference)})
        s.push_back({I::kDeselect, w});
    // The value counts only for WidthToValue, which starts off; its box rule enables both widgets.
    s.insert(s.end(), {{I::kDisable, W(WidthValueGroup)}, {I::kDisable, W(WidthValue)}});
    // Maximum row height, row heights.
    s.push_back({I::kDeselect, W(MaxRowHeightBox)});
    // The box starts off, so what it governs is disabled, the button included. These are the same
    // three widgets that its rule enables.
    for (WidgetID w : {W(MaxRowHeightGroup), W(MaxRowHeightValue), W(MaxRowHeightButton)})
        s.push_back({I::kDisable, w});
    // Shrinking is the opening choice, and the limit group belongs to HeightSpread, so the group
    // is disabled below until that radio is chosen.
    s.insert(s.end(), {{I::kSelect, W(HeightScopeDocument)}, {I::kSelect, W(HeightShrink)}});
    for (WidgetID w : {W(HeightScopeStory), W(HeightScopeSelection), W(HeightSpread)}) s.push_back({I::kDeselect, w});
    s.push_back({I::kDisable, W(HeightLimitGroup)});
    // Cell find group.
    Trio(s, W(CellFindScopeDocument), W(CellFindScopeStory), W(CellFindScopeSelection));
    // The drop-down's first entry and the GREP text must show the same pattern, so the two steps
    // belong together. The other find groups repeat the pair.
    s.insert(s.end(), {{I::kFirstPreset, W(CellFindPreset)}, {I::kAnyText, W(CellFindGrep)}});
    for (WidgetID w : {W(CellFindParaBox), W(CellFindCharBox), W(CellFindTableBox), W(CellFindCellBox)})
        s.push_back({I::kDeselect, w});
    // The kind given to each list has to agree with the row that holds it in TableDialogRefreshes;
    // otherwise a refresh would fill it with styles of another kind.
    s.insert(s.end(), {{I::kStyleList, W(CellFindParaStyle), K::kParagraph},
                       {I::kStyleList, W(CellFindCharStyle), K::kCharacter},
                       {I::kStyleList, W(CellFindTableStyle), K::kTable},
                       {I::kStyleList, W(CellFindCellStyle), K::kCell},
                       {I::kStyleList, W(CellStyle), K::kCell}});
    // Only the four filter lists are disabled, since their boxes start off. CellStyle has no box
    // of its own and stays enabled.
    for (WidgetID w : {W(CellFindParaStyle), W(CellFindCharStyle), W(CellFindTableStyle), W(CellFindCellStyle)})
        s.push_back({I::kDisable, w});
    // Row find group.
    Trio(s, W(RowFindScopeDocument), W(RowFindScopeStory), W(RowFindScopeSelection));
    Trio(s, W(RowFindHeader), W(RowFindBody), W(RowFindFooter));
    s.insert(s.end(), {{I::kFirstPreset, W(RowFindPreset)}, {I::kAnyText, W(RowFindGrep)}});
    // This group has a fifth box, RowFindApplyStyleBox. The style to apply is optional here, so
    // its list is disabled below along with the four filter lists.
    for (WidgetID w :
         {W(RowFindParaBox), W(RowFindCharBox), W(RowFindTableBox), W(RowFindCellBox), W(RowFindApplyStyleBox)})
        s.push_back({I::kDeselect, w});
    s.insert(s.end(), {{I::kStyleList, W(RowFindParaStyle), K::kParagraph},
                       {I::kStyleList, W(RowFindCharStyle), K::kCharacter},
                       {I::kStyleList, W(RowFindTableStyle), K::kTable},
                       {I::kStyleList, W(RowFindCellStyle), K::kCell},
                       {I::kStyleList, W(RowFindApplyStyle), K::kCell}});
    for (WidgetID w :
         {W(RowFindParaStyle), W(RowFindCharStyle), W(RowFindTableStyle), W(RowFindCellStyle), W(RowFindApplyStyle)})
        s.push_back({I::kDisable, w});
    // Column find group: its cell-style list stays enabled.
    Trio(s, W(ColFindScopeDocument), W(ColFindScopeStory), W(ColFindScopeSelection));
    s.insert(s.end(), {{I::kFirstPreset, W(ColFindPreset)}, {I::kAnyText, W(ColFindGrep)}});
    for (WidgetID w : {W(ColFindParaBox), W(ColFindCharBox), W(ColFindTableBox), W(ColFindCellBox)})
        s.push_back({I::kDeselect, w});
    s.insert(s.end(), {{I::kStyleList, W(ColFindParaStyle), K::kParagraph},
                       {I::kStyleList, W(ColFindCharStyle), K::kCharacter},
                       {I::kStyleList, W(ColFindTableStyle), K::kTable},
                       {I::kStyleList, W(ColFindCellStyle), K::kCell},
                       {I::kStyleList, W(ColFindApplyStyle), K::kCell}});
    // Four lists, not five: ColFindApplyStyle has no box that could enable it again.
    for (WidgetID w : {W(ColFindParaStyle), W(ColFindCharStyle), W(ColFindTableStyle), W(ColFindCellStyle)})
        s.push_back({I::kDisable, w});
    // Table find group.
    Trio(s, W(TableFindScopeDocument), W(TableFindScopeStory), W(TableFindScopeSelection));
    s.insert(s.end(), {{I::kFirstPreset, W(TableFindPreset)}, {I::kAnyText, W(TableFindGrep)}});
    for (WidgetID w : {W(TableFindParaBox), W(TableFindCharBox), W(TableFindTableBox), W(TableFindCellBox)})
        s.push_back({I::kDeselect, w});
    // The style applied in this group is a table style, while the other find groups apply cell
    // styles; hence K::kTable in the last row.
    s.insert(s.end(), {{I::kStyleList, W(TableFindParaStyle), K::kParagraph},
                       {I::kStyleList, W(TableFindCharStyle), K::kCharacter},
                       {I::kStyleList, W(TableFindTableStyle), K::kTable},
                       {I::kStyleList, W(TableFindCellStyle), K::kCell},
                       {I::kStyleList, W(TableFindApplyStyle), K::kTable}});
    for (WidgetID w :
         {W(TableFindParaStyle), W(TableFindCharStyle), W(TableFindTableStyle), W(TableFindCellStyle), W(RowNumExtra)})
        s.push_back({I::kDisable, w});
    // Rows by number.
    Trio(s, W(RowNumScopeDocument), W(RowNumScopeStory), W(RowNumScopeSelection));
    // Taking the first rows is the opening choice, so further down its group is the only one of
    // the four number groups to be enabled.
    s.push_back({I::kSelect, W(RowNumFirst)});
    for (WidgetID w : {W(RowNumLast), W(RowNumSingle), W(RowNumPattern)}) s.push_back({I::kDeselect, w});
    Trio(s, W(RowNumHeader), W(RowNumBody), W(RowNumFooter));
    // The style list is filled even though it is disabled, so it has its entries as soon as
    // RowNumApplyStyleBox enables it.
    s.insert(s.end(), {{I::kStyleList, W(RowNumApplyStyle), K::kCell},
                       {I::kDisable, W(RowNumApplyStyle)},
                       {I::kDeselect, W(RowNumApplyStyleBox)},
                       {I::kEnable, W(RowNumFirstGroup)},
                       {I::kEnable, W(RowNumHeader)},
                       {I::kDisable, W(RowNumSingleGroup)},
                       {I::kDisable, W(RowNumLastGroup)},
                       {I::kDisable, W(RowNumPatternGroup)}});
    // The seven number boxes of this panel get the row range; their column counterparts below get
    // the smaller column range. The limits themselves are set where the dialog plays these steps.
    for (WidgetID w : {W(RowNumFirstCount), W(RowNumLastCount), W(RowNumRow), W(RowNumPatternStart),
                       W(RowNumPatternSkip), W(RowNumPatternCount), W(RowNumPatternEnd)})
        s.push_back({I::kRows, w});
    // Columns by number.
    Trio(s, W(ColNumScopeDocument), W(ColNumScopeStory), W(ColNumScopeSelection));
    s.push_back({I::kSelect, W(ColNumFirst)});
    for (WidgetID w : {W(ColNumLast), W(ColNumSingle), W(ColNumPattern)}) s.push_back({I::kDeselect, w});
    // Same layout as the rows by number, with two differences: columns have no header, body or
    // footer kind, and the style list has no box, so it stays enabled.
    s.insert(s.end(), {{I::kEnable, W(ColNumFirstGroup)},
                       {I::kDisable, W(ColNumSingleGroup)},
                       {I::kDisable, W(ColNumLastGroup)},
                       {I::kDisable, W(ColNumPatternGroup)},
                       {I::kStyleList, W(ColNumApplyStyle), K::kCell}});
    for (WidgetID w : {W(ColNumFirstCount), W(ColNumLastCount), W(ColNumColumn), W(ColNumPatternStart),
                       W(ColNumPatternSkip), W(ColNumPatternCount), W(ColNumPatternEnd)})
        s.push_back({I::kColumns, w});
    // Table style, workbooks, equal rows.
    Trio(s, W(StyleScopeDocument), W(StyleScopeStory), W(StyleScopeSelection));
    s.push_back({I::kStyleList, W(StyleList), K::kTable});
    // Matches the workbook lists, which the dialog empties at each opening; old file names would
    // otherwise stand for workbooks no longer held.
    s.push_back({I::kEmptyText, W(ExcelFilesText)});
    s.insert(s.end(), {{I::kSelect, W(EqualRows)}, {I::kDeselect, W(EqualColumns)}});
    return s;
}

// A filter box enables its list.
BoxRule Switches(WidgetID box, std::vector<WidgetID> widgets) {
    BoxRule rule{box, {}, {}};
    // Writes each effect with its opposite, so turning the box off undoes what turning it on did.
    // Two widgets give two effects in `on` and two in `off`.
    for (WidgetID w : widgets) {
        rule.on.push_back({A::kEnable, w});
        rule.off.push_back({A::kDisable, w});
    }
    return rule;
}

// A by-number choice enables its own group and disables the others'.
BoxRule Choice(WidgetID box, WidgetID own, std::vector<WidgetID> others, std::vector<WidgetEffect> more = {}) {
    // The off list stays empty because another choice of the group, once on, disables this one's
    // group itself.
    BoxRule rule{box, {{A::kEnable, own}}, {}};
    for (WidgetID w : others) rule.on.push_back({A::kDisable, w});
    // Extra effects go last, so they win if they name a widget that the lines above have set.
    rule.on.insert(rule.on.end(), more.begin(), more.end());
    return rule;
}

// Builds the effects of each box in both states. The width and height choices that only disable
// something have an empty off list, as the choice that needs the widgets brings its own rule.
// Among the rows by number, RowNumFirst disables and clears the footer kind and RowNumLast the
// header kind, so a disabled kind doesn't stay selected; the single and pattern choices enable
// both.
std::vector<BoxRule> MakeBoxRules() {
    std::vector<BoxRule> r{
        Switches(W(FramesNumberCheck), {W(FramesDigitsRadio), W(FramesChineseRadio)}),
        {W(WidthToFrame), {{A::kDisable, W(WidthValue)}, {A::kDisable, W(WidthValueGroup)}}, {}},
        {W(WidthToColumn), {{A::kDisable, W(WidthValue)}, {A::kDisable, W(WidthValueGroup)}}, {}},
        Switches(W(WidthToValue), {W(WidthValue), W(WidthValueGroup)}),
        Switches(W(HeightSpread), {W(HeightLimitGroup)}),
        {W(HeightShrink), {{A::kDisable, W(HeightLimitGroup)}}, {}},
        {W(MaxRowHeightBox),
         {{A::kSelect, W(MaxRowHeightBox)},
          {A::kEnable, W(MaxRowHeightGroup)},
          {A::kEnable, W(MaxRowHeightValue)},
          {A::kEnable, W(MaxRowHeightButton)}},
         {{A::kDeselect, W(MaxRowHeightBox)},
          {A::kDisable, W(MaxRowHeightGroup)},
          {A::kDisable, W(MaxRowHeightValue)},
          {A::kDisable, W(MaxRowHeightButton)}}},
        Switches(W(RowFindApplyStyleBox), {W(RowFindApplyStyle)}),
        Switches(W(RowNumApplyStyleBox), {W(RowNumApplyStyle)}),
        Choice(W(RowNumFirst), W(RowNumFirstGroup), {W(RowNumLastGroup), W(RowNumSingleGroup), W(RowNumPatternGroup)},
               {{A::kDisable, W(RowNumFooter)}, {A::kDeselect, W(RowNumFooter)}, {A::kEnable, W(RowNumHeader)}}),
        Choice(W(RowNumLast), W(RowNumLastGroup), {W(RowNumFirstGroup), W(RowNumSingleGroup), W(RowNumPatternGroup)},
               {{A::kEnable, W(RowNumFooter)}, {A::kDisable, W(RowNumHeader)}, {A::kDeselect, W(RowNumHeader)}}),
        Choice(W(RowNumSingle), W(RowNumSingleGroup), {W(RowNumFirstGroup), W(RowNumLastGroup), W(RowNumPatternGroup)},
               {{A::kEnable, W(RowNumFooter)}, {A::kEnable, W(RowNumHeader)}}),
        Choice(W(RowNumPattern), W(RowNumPatternGroup), {W(RowNumFirstGroup), W(RowNumLastGroup), W(RowNumSingleGroup)},
               {{A::kEnable, W(RowNumFooter)}, {A::kEnable, W(RowNumHeader)}}),
        Choice(W(ColNumFirst), W(ColNumFirstGroup), {W(ColNumLastGroup), W(ColNumSingleGroup), W(ColNumPatternGroup)}),
        Choice(W(ColNumLast), W(ColNumLastGroup), {W(ColNumFirstGroup), W(ColNumSingleGroup), W(ColNumPatternGroup)}),
        Choice(W(ColNumSingle), W(ColNumSingleGroup), {W(ColNumFirstGroup), W(ColNumLastGroup), W(ColNumPatternGroup)}),
        Choice(W(ColNumPattern), W(ColNumPatternGroup),
               {W(ColNumFirstGroup), W(ColNumLastGroup), W(ColNumSingleGroup)}),
    };
    // Each row holds four pairs, a filter box at an even place and the list it governs right after
    // it. The order within a pair matters: swapped, the list would be taken for the box.
    const WidgetID filters[][8] = {
        {W(CellFindParaBox), W(CellFindParaStyle), W(CellFindCharBox), W(CellFindCharStyle), W(CellFindTableBox),
         W(CellFindTableStyle), W(CellFindCellBox), W(CellFindCellStyle)},
        {W(RowFindParaBox), W(RowFindParaStyle), W(RowFindCharBox), W(RowFindCharStyle), W(RowFindTableBox),
         W(RowFindTableStyle), W(RowFindCellBox), W(RowFindCellStyle)},
        {W(ColFindParaBox), W(ColFindParaStyle), W(ColFindCharBox), W(ColFindCharStyle), W(ColFindTableBox),
         W(ColFindTableStyle), W(ColFindCellBox), W(ColFindCellStyle)},
        {W(TableFindParaBox), W(TableFindParaStyle), W(TableFindCharBox), W(TableFindCharStyle), W(TableFindTableBox),
         W(TableFindTableStyle), W(TableFindCellBox), W(TableFindCellStyle)}};
    // Steps by two through the pairs, which gives 4 groups x 4 pairs = 16 rules of the on-and-off
    // kind.
    for (const auto& group : filters)
        for (int i = 0; i < 8; i += 2) r.push_back(Switches(group[i], {group[i + 1]}));
    return r;
}

// When a member is turned on, the dialog passes its whole group to the radio handling. No widget
// stands in two groups, so one click settles one choice. A new radio must be added here as well as
// in the opening steps, or it would not exclude its neighbours.
std::vector<std::vector<WidgetID>> MakeExclusiveGroups() {
    std::vector<std::vector<WidgetID>> g{
        {W(FramesScopeDocumentRadio), W(FramesScopeStoryRadio), W(FramesScopeSelectionRadio)},
        {W(FramesDigitsRadio), W(FramesChineseRadio)},
        {W(SplitRows), W(SplitColumns)},
        {W(DeleteEmptyScopeDocument), W(DeleteEmptyScopeStory), W(DeleteEmptyScopeSelection)},
        {W(IsolateScopeDocument), W(IsolateScopeStory), W(IsolateScopeSelection)},
        {W(UnmergeScopeDocument), W(UnmergeScopeStory), W(UnmergeScopeSelection)},
        {W(StyleScopeDocument), W(StyleScopeStory), W(StyleScopeSelection)},
        {W(EqualRows), W(EqualColumns)},
        {W(WidthScopeDocument), W(WidthScopeStory), W(WidthScopeSelection)},
        {W(WidthToFrame), W(WidthToColumn), W(WidthToValue)},
        {W(WidthEqual), W(WidthProportional), W(WidthAddDifference)},
        {W(HeightScopeDocument), W(HeightScopeStory), W(HeightScopeSelection)},
        {W(HeightSpread), W(HeightShrink)},
        {W(CellFindScopeDocument), W(CellFindScopeStory), W(CellFindScopeSelection)},
        {W(RowFindScopeDocument), W(RowFindScopeStory), W(RowFindScopeSelection)},
        {W(RowFindHeader), W(RowFindBody), W(RowFindFooter)},
        {W(ColFindScopeDocument), W(ColFindScopeStory), W(ColFindScopeSelection)},
        {W(TableFindScopeDocument), W(TableFindScopeStory), W(TableFindScopeSelection)},
        {W(RowNumScopeDocument), W(RowNumScopeStory), W(RowNumScopeSelection)},
        {W(RowNumFirst), W(RowNumLast), W(RowNumSingle), W(RowNumPattern)},
        {W(RowNumHeader), W(RowNumBody), W(RowNumFooter)},
        {W(ColNumScopeDocument), W(ColNumScopeStory), W(ColNumScopeSelection)},
        {W(ColNumFirst), W(ColNumLast), W(ColNumSingle), W(ColNumPattern)},
    };
    return g;
}

}  // namespace

// The table is built once, on the first call, and the reference stays valid until the program
// ends. The other table functions work the same way, and the dialog relies on it when it keeps a
// reference to a rule.
const std::vector<InitStep>& TableDialogInitSteps() {
    static const std::vector<InitStep> steps = MakeInitSteps();
    return steps;
}

const std::vector<std::vector<WidgetID>>& TableDialogExclusiveGroups() {
    static const std::vector<std::vector<WidgetID>> groups = MakeExclusiveGroups();
    return groups;
}

const std::vector<BoxRule>& TableDialogBoxRules() {
    static const std::vector<BoxRule> rules = MakeBoxRules();
    return rules;
}

// Gathers the boxes and radios whose state the dialog must follow, derived from the groups and box
// rules. A widget added to either table is thus followed without a further entry.
const std::vector<WidgetID>& TableDialogBoxes() {
    static const std::vector<WidgetID> boxes = [] {
        std::vector<WidgetID> all;
        auto add = [&](WidgetID w) {
            // Some widgets are in both tables: HeightSpread is a group member and also has a box
            // rule. Kept twice, it would be attached twice.
            if (std::find(all.begin(), all.end(), w) == all.end()) all.push_back(w);
        };
        // Neither table alone is enough: SplitRows is in a group but has no box rule, while
        // CellFindParaBox has a rule but is in no group.
        for (const auto& group : TableDialogExclusiveGroups())
            for (WidgetID w : group) add(w);
        for (const BoxRule& rule : TableDialogBoxRules()) add(rule.box);
        return all;
    }();
    return boxes;
}

// Pairs each drop-down with the GREP box it writes to. All four share the patterns of
// PresetPattern, so their entries must be in the order of that array.
const std::vector<PresetRule>& TableDialogPresets() {
    static const std::vector<PresetRule> presets{{W(CellFindPreset), W(CellFindGrep)},
                                                 {W(RowFindPreset), W(RowFindGrep)},
                                                 {W(ColFindPreset), W(ColFindGrep)},
                                                 {W(TableFindPreset), W(TableFindGrep)}};
    return presets;
}

const char16_t* PresetPattern(int32_t entry) {
    static const char16_t* const kPatterns[] = {u".+", u"~K+", u"\\d+", u"[\\l\\u]+"};
    // The bound 4 is the length of the array and must grow with it. Entry 2 gives the digits
    // pattern; -1 or 4 gives nullptr, which the dialog takes as leaving the text unchanged.
    return entry >= 0 && entry < 4 ? kPatterns[entry] : nullptr;
}

// Each row names a refresh widget, a kind and the lists to refill. The widget is itself filled
// with styles of that kind on opening. Every style list of the opening steps stands here under the
// kind it was filled with, so a new list needs both entries. TableFindApplyStyle is among the
// table styles, unlike the other lists of styles to apply.
const std::vector<RefreshRule>& TableDialogRefreshes() {
    static const std::vector<RefreshRule> refreshes{
        {W(RefreshObjectStyles), K::kObject, {W(FramesObjectStyleList)}},
        {W(RefreshCharStyles),
         K::kCharacter,
         {W(CellFindCharStyle), W(RowFindCharStyle), W(ColFindCharStyle), W(TableFindCharStyle)}},
        {W(RefreshParaStyles),
         K::kParagraph,
         {W(CellFindParaStyle), W(RowFindParaStyle), W(ColFindParaStyle), W(TableFindParaStyle)}},
        {W(RefreshTableStyles),
         K::kTable,
         {W(CellFindTableStyle), W(RowFindTableStyle), W(ColFindTableStyle), W(TableFindTableStyle),
          W(TableFindApplyStyle), W(StyleList)}},
        {W(RefreshCellStyles),
         K::kCell,
         {W(CellFindCellStyle), W(CellStyle), W(RowFindCellStyle), W(RowFindApplyStyle), W(ColFindCellStyle),
          W(ColFindApplyStyle), W(TableFindCellStyle), W(RowNumApplyStyle), W(ColNumApplyStyle)}}};
    return refreshes;
}

// Ties each button to its operation, which reads its settings from the panel and returns a status.
// The string names the command sequence; where it is null the dialog calls the operation without
// one. The dialog follows the buttons listed here and runs every row whose button matches, so a
// second row for a button would run as well.
const std::vector<ButtonRule>& TableDialogButtons() {
    static const std::vector<ButtonRule> buttons{
        {W(NumberedFramesButton), AddNumberedFramesInScope, "Table", false, false},
        {W(DeleteFramesButton), DeleteNumberedFramesInScope, "Table", false, false},
        {W(RenumberFramesButton), RenumberFramesInScope, "Table", false, false},
        {W(SplitButton), SplitTable, "Table", false, false},
        {W(DeleteEmptyButton), DeleteEmptyOfTargets, "Table", true, false},
        {W(IsolateButton), IsolateTablesOfTargets, "Table", false, true},
        {W(FitWidthsButton), FitColumnWidthsOfTargets, "Table", true, false},
        {W(FitHeightsButton), FitRowHeights, "Table", true, false},
        {W(MaxRowHeightButton), SetMaxRowHeightOfTargets, "Max Row Height", false, false},
        {W(CellStyleButton), ApplyCellStyleToMatchingCells, "Table", true, false},
        {W(RowFindDeleteButton), DeleteMatchingRows, "Table", true, false},
        {W(RowFindStyleButton), ConvertMatchingRows, "Table", true, false},
        {W(ColFindDeleteButton), DeleteMatchingColumns, "Table", true, false},
        {W(ColFindStyleButton), StyleMatchingColumns, "Table", true, false},
        {W(TableFindStyleButton), StyleMatchingTables, "Table", true, false},
        {W(RowNumDeleteButton), DeleteRowsByNumber, "Table", true, false},
        {W(RowNumStyleButton), ConvertRowsByNumber, "Table", true, false},
        {W(ColNumDeleteButton), DeleteColumnsByNumber, "Table", true, false},
        {W(ColNumStyleButton), StyleColumnsByNumber, "Table", true, false},
        {W(ApplyStyleButton), ApplyTableStyleToTargets, "Table", true, false},
        {W(UnmergeButton), UnmergeCellsOfTargets, "Table", true, false},
        {W(CarryButton), CarryCells, "Table", true, false},
        {W(DeleteEqualButton), DeleteEqualRowsOrColumns, "Table", false, false},
        {W(ExcelImportButton), NotYet, "Table", true, false},
        {W(ExcelChooseButton), NotYet, nullptr, false, false},
        {W(ExcelListButton), NotYet, nullptr, false, false}};
    return buttons;
}

// Gives the interface ID of the style group that the drop-down helpers list for a kind; filling on
// opening and refreshing both go through it.
PMIID StyleGroupOf(StyleListKind kind) {
    switch (kind) {
    case K::kParagraph: return IID_IPARASTYLEGROUPMANAGER;
    case K::kCharacter: return IID_ICHARSTYLEGROUPMANAGER;
    case K::kTable: return IID_ITABLESTYLEGROUPMANAGER;
    case K::kCell: return IID_ICELLSTYLEGROUPMANAGER;
    case K::kObject: return IID_IOBJECTSTYLEGROUPMANAGER;
    }
    // Reached only by a value with no case above. A new kind needs its own case, or its lists
    // would show paragraph styles.
    return IID_IPARASTYLEGROUPMANAGER;
}
