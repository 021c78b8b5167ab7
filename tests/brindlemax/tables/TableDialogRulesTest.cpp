// The table dialog's fields at each opening and what each box and list
// does to the others.
#include "brindlemax/tables/dialog/TableDialogRules.h"
#include "tests/brindlemax/tables/TableDialogFixture.h"

// W(WidthValue) becomes kBrindlemaxTableWidthValueWidgetID, which keeps the tables of states below
// to one short name per widget.
#define W(name) kBrindlemaxTable##name##WidgetID

namespace {

// A widget's expected state: on or off (boxes), enabled or not.
struct State {
    WidgetID widget;
    // Groups, value fields and style lists are listed with checked false, since Expect reads both
    // states of whatever widget it is given.
    bool checked, enabled;
};

class TableDialogRulesTest : public TableDialogTest {
protected:
    // Both states are compared with EXPECT, so one wrong widget does not hide the others in the
    // list. The text in when tells apart the places that share a list, such as the two openings.
    void Expect(IDialog* d, const std::vector<State>& states, const std::string& when) {
        for (const State& s : states) {
            EXPECT_EQ(Checked(d, s.widget), s.checked) << when << ": " << uidriver::DescribeWidget(d, s.widget);
            EXPECT_EQ(Enabled(d, s.widget), s.enabled) << when << ": " << uidriver::DescribeWidget(d, s.widget);
        }
    }
};

// Opens the dialog, changes fields on two panels, cancels and opens it again. The second opening
// has to show the same states as the first, so nothing entered before Cancel may be carried over.
TEST_F(TableDialogRulesTest, EveryOpeningStartsFromTheSameFields) {
    Frame({0, 0, 300, 400}, u"x");
    // A box can be on and still disabled: the digits radio is the chosen one of its pair, but
    // cannot be clicked until the box that governs the pair is turned on.
    const std::vector<State> fresh = {
        {W(FramesScopeDocumentRadio), true, true},
        {W(FramesDigitsRadio), true, false},
        {W(FramesChineseRadio), false, false},
        {W(SplitRows), true, true},
        {W(WidthToFrame), true, true},
        {W(WidthValue), false, false},
        {W(MaxRowHeightBox), false, true},
        {W(MaxRowHeightButton), false, false},
        {W(HeightShrink), true, true},
        {W(HeightLimitGroup), false, false},
        {W(CellFindScopeDocument), true, true},
        {W(CellFindParaStyle), false, false},
        {W(RowFindHeader), true, true},
        {W(RowFindApplyStyle), false, false},
        {W(ColFindApplyStyle), false, true},
        {W(RowNumFirst), true, true},
        {W(RowNumHeader), true, true},
        {W(RowNumLastGroup), false, false},
        {W(RowNumApplyStyle), false, false},
        {W(RowNumExtra), false, false},
        {W(ColNumFirstGroup), false, true},
        {W(ColNumPatternGroup), false, false},
        {W(EqualRows), true, true},
        {W(UnmergeScopeDocument), true, true},
    };
    IDialog* d = Open();
    ASSERT_NE(d, nullptr);
    Expect(d, fresh, "at opening");
    // The four find patterns start as the same text, the one that entry 0 of the preset list
    // writes.
    for (WidgetID grep : {W(CellFindGrep), W(RowFindGrep), W(ColFindGrep), W(TableFindGrep)})
        EXPECT_EQ(GetWidgetText(Panel(d), grep).GetUTF8String(), ".+");
    // Style lists of each kind list the document's styles, the first chosen.
    for (WidgetID list :
         {W(FramesObjectStyleList), W(CellFindParaStyle), W(RowFindCharStyle), W(StyleList), W(ColNumApplyStyle)})
        EXPECT_NE(GetChosenStyleUID(Panel(d), list), kInvalidUID) << uidriver::DescribeWidget(d, list);
    // RowNumLast is clicked before its count is set because the group that goes with it is
    // disabled at opening. With the pattern changed on panel 7, there are then a radio, a number
    // and a text that would show if they outlived Cancel.
    ASSERT_DONE(Show(d, 10));
    ASSERT_DONE(uidriver::Click(d, W(RowNumLast)));
    ASSERT_DONE(uidriver::SetValue(d, W(RowNumLastCount), 4));
    ASSERT_DONE(Show(d, 7));
    ASSERT_DONE(uidriver::SetText(d, W(RowFindGrep), "x"));
    ASSERT_DONE(uidriver::PressCancel(d));
    // The variable is given the new dialog, so that the checks below read the second opening and
    // not the one that was cancelled.
    d = Open();
    Expect(d, fresh, "at the second opening");
    EXPECT_EQ(GetWidgetText(Panel(d), W(RowFindGrep)).GetUTF8String(), ".+");
}

// Runs a list of clicks on one open dialog and checks the affected widgets after each. The steps
// build on one another, so moving, adding or dropping one can change what the later ones should
// find.
TEST_F(TableDialogRulesTest, BoxesSwitchTheWidgetsTheyGovern) {
    Frame({0, 0, 300, 400}, u"x");
    struct Step {
        // The panel that holds the widget, counted from 1 as Show takes it.
        int32_t panel;
        WidgetID widget;
        bool on;  // click on, or turn off
        // Just the widgets worth checking after this step; others may have changed without being
        // listed.
        std::vector<State> after;
    };
    // The first three steps show how a choice outlives its governing box. Turning the number box
    // on enables both radios with digits still chosen, clicking Chinese moves the choice, and
    // turning the box off disables Chinese but leaves it checked. The row number steps do the
    // reverse for the footer box: it is turned on under last n, and first n both disables and
    // clears it, so it comes back off under the pattern.
    const Step steps[] = {
        {1, W(FramesNumberCheck), true, {{W(FramesDigitsRadio), true, true}, {W(FramesChineseRadio), false, true}}},
        {1, W(FramesChineseRadio), true, {{W(FramesDigitsRadio), false, true}, {W(FramesChineseRadio), true, true}}},
        {1, W(FramesNumberCheck), false, {{W(FramesChineseRadio), true, false}}},
        {4, W(WidthToValue), true, {{W(WidthToFrame), false, true}, {W(WidthValue), false, true}}},
        {4, W(WidthToColumn), true, {{W(WidthToValue), false, true}, {W(WidthValueGroup), false, false}}},
        {5, W(HeightSpread), true, {{W(HeightShrink), false, true}, {W(HeightLimitGroup), false, true}}},
        {5, W(MaxRowHeightBox), true, {{W(MaxRowHeightBox), true, true}, {W(MaxRowHeightButton), false, true}}},
        {5, W(MaxRowHeightBox), false, {{W(MaxRowHeightBox), false, true}, {W(MaxRowHeightValue), false, false}}},
        {6, W(CellFindCharBox), true, {{W(CellFindCharStyle), false, true}, {W(CellFindParaStyle), false, false}}},
        {6, W(CellFindCharBox), false, {{W(CellFindCharStyle), false, false}}},
        // Turning off the only box of a trio leaves none on.
        {6,
         W(CellFindScopeDocument),
         false,
         {{W(CellFindScopeDocument), false, true}, {W(CellFindScopeStory), false, true}}},
        {7, W(RowFindFooter), true, {{W(RowFindHeader), false, true}, {W(RowFindFooter), true, true}}},
        {7, W(RowFindApplyStyleBox), true, {{W(RowFindApplyStyle), false, true}}},
        {8, W(ColFindTableBox), true, {{W(ColFindTableStyle), false, true}}},
        {9, W(TableFindCellBox), true, {{W(TableFindCellStyle), false, true}}},
        // Last n takes the header box away; first n gives it back, still off.
        {10,
         W(RowNumLast),
         true,
         {{W(RowNumFirst), false, true},
          {W(RowNumLastGroup), false, true},
          {W(RowNumFirstGroup), false, false},
          {W(RowNumHeader), false, false},
          {W(RowNumFooter), false, true}}},
        {10, W(RowNumFooter), true, {{W(RowNumFooter), true, true}}},
        {10,
         W(RowNumFirst),
         true,
         {{W(RowNumHeader), false, true}, {W(RowNumFooter), false, false}, {W(RowNumFirstGroup), false, true}}},
        {10,
         W(RowNumPattern),
         true,
         {{W(RowNumPatternGroup), false, true}, {W(RowNumHeader), false, true}, {W(RowNumFooter), false, true}}},
        {10, W(RowNumApplyStyleBox), true, {{W(RowNumApplyStyle), false, true}}},
        {11,
         W(ColNumSingle),
         true,
         {{W(ColNumFirst), false, true}, {W(ColNumSingleGroup), false, true}, {W(ColNumFirstGroup), false, false}}},
    };
    IDialog* d = Open();
    ASSERT_NE(d, nullptr);
    for (const Step& s : steps) {
        const std::string what = uidriver::DescribeWidget(d, s.widget) + (s.on ? " on" : " off");
        // The trace names the widget and the direction, since a failure inside the loop would
        // otherwise give the same line for every step.
        SCOPED_TRACE(what);
        // The panel is picked before each step, even when it is already showing, so a step does
        // not depend on where the one before it left the dialog.
        ASSERT_DONE(Show(d, s.panel));
        if (s.on) {
            ASSERT_DONE(uidriver::Click(d, s.widget));
        } else {
            // Turning off goes through SetChecked with an explicit false, where turning on is a
            // plain click, so the off steps state the wanted result instead of toggling whatever
            // is there.
            ASSERT_DONE(uidriver::SetChecked(d, s.widget, false));
        }
        Expect(d, s.after, what);
    }
}

// Picks the entries of the column preset list one after another and checks that the column pattern
// follows while the row pattern stays as it was at opening.
TEST_F(TableDialogRulesTest, PresetsWriteTheirPatternOnAnyMessage) {
    Frame({0, 0, 300, 400}, u"x");
    IDialog* d = Open();
    ASSERT_NE(d, nullptr);
    ASSERT_DONE(Show(d, 8));
    // Indexed by the entry's place in the list, so it has to keep the order of the drop-down.
    const char* expected[] = {".+", "~K+", "\\d+", "[\\l\\u]+"};
    // Entry 0 comes last because the field already holds its pattern at opening. Picked first, it
    // would pass even if nothing were written; after entry 1 it has to replace another text.
    for (int32_t entry : {2, 3, 1, 0}) {
        ASSERT_DONE(uidriver::SelectDropDown(d, W(ColFindPreset), entry));
        EXPECT_EQ(GetWidgetText(Panel(d), W(ColFindGrep)).GetUTF8String(), expected[entry]);
        // The other groups keep theirs.
        EXPECT_EQ(GetWidgetText(Panel(d), W(RowFindGrep)).GetUTF8String(), ".+");
    }
    // The patterns have the indexes 0 to 3, and the first index past them gives null.
    EXPECT_EQ(PresetPattern(4), nullptr);
}

}  // namespace
