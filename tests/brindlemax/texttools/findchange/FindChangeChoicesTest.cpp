// What the user sets in the two find-and-change dialogs reaches the run: the
// start state, the radio groups, each option box, the style filters and the
// progress bars' cancel buttons.
#include <boost/json.hpp>

#include "brindlemax/common/find/FindChangeHelpers.h"
#include "host/find/IFindChangeOptions.h"
#include "tests/support/FindChangeFixture.h"

namespace {

// Clicks the widgets of both dialogs and checks the outcome at three places: the state of the
// widgets, the settings stored in the session, and the text and styles of the story after a run.
// StateOf reads the first and Settings the second. The settings outlive a dialog, so the test that
// compares them resets them at its end. Tests that change the story in a loop undo each run, so
// that every case starts from the same text.
constexpr RsrcID kBatch = kBrindlemaxFindChangeDialogRsrcID;
constexpr RsrcID kOrdered = kBrindlemaxOneFindChangeDialogRsrcID;
const RsrcID kDialogs[] = {kBatch, kOrdered};

// Both flags are kept together so that one comparison checks them, and a failed check prints the
// pair through the stream operator below.
struct WidgetState {
    bool selected, enabled;
    friend bool operator==(const WidgetState&, const WidgetState&) = default;
};

std::ostream& operator<<(std::ostream& out, const WidgetState& s) {
    return out << "{selected " << s.selected << ", enabled " << s.enabled << "}";
}

// Reads the state from the widget's JSON description. A description that is not an object counts
// as off and disabled, so a check for an enabled widget fails instead of crashing.
WidgetState StateOf(IDialog* d, WidgetID w) {
    boost::json::value v = boost::json::parse(uidriver::DescribeWidget(d, w));
    const boost::json::object* o = v.if_object();
    if (!o) return {false, false};
    const boost::json::value* selected = o->if_contains("selected");
    // A widget without a "selected" entry counts as off, but "enabled" must be there: at() throws
    // when it is missing.
    return {selected && selected->as_bool(), o->at("enabled").as_bool()};
}

// Mode 0 holds the text settings and mode 1 the grep settings. The reference points into the
// session's options object and not into a copy, so a later run or reset shows through it.
const FindChangeSettings& Settings(int32_t mode) {
    InterfacePtr<IFindChangeOptions> options(GetExecutionContextSession(), IID_IFINDCHANGEOPTIONS);
    return options->GetSettings(mode);
}

TEST_F(FindChangeTest, DialogsOpenInTheirStartStateWithScopesByTheSelection) {
    UIDRef a = Frame({0, 0, 400, 100}, u"some text");
    struct Case {
        const char* selection;
        std::function<void()> select;
        bool storyEnabled, selectionEnabled;
    };
    // A caret at 2 lies in a story but selects no text, so only the story scope is enabled; the
    // range 1 to 4 enables both. Selecting the frame enables neither, although the frame holds a
    // story.
    const Case cases[] = {
        {"none", [&] { GetSelectionState()->Clear(); }, false, false},
        {"caret", [&] { GetSelectionState()->SelectText(Story(a), RangeData(2, 2)); }, true, false},
        {"text", [&] { GetSelectionState()->SelectText(Story(a), RangeData(1, 4)); }, true, true},
        {"page item", [&] { Select({a}); }, false, false},
    };
    const WidgetID on[] = {kBrindlemaxFindChangeTextRadioWidgetID, kBrindlemaxFindChangeOption5CheckWidgetID,
                           kBrindlemaxFindChangeOption8CheckWidgetID, kBrindlemaxFindChangeOption9CheckWidgetID};
    const WidgetID off[] = {kBrindlemaxFindChangeGrepRadioWidgetID,    kBrindlemaxFindChangeOption1CheckWidgetID,
                            kBrindlemaxFindChangeOption2CheckWidgetID, kBrindlemaxFindChangeOption3CheckWidgetID,
                            kBrindlemaxFindChangeOption4CheckWidgetID, kBrindlemaxFindChangeOption6CheckWidgetID,
                            kBrindlemaxFindChangeOption7CheckWidgetID, kBrindlemaxParaStyleCheck1WidgetID,
                            kBrindlemaxCharStyleCheck1WidgetID,        kBrindlemaxParaStyleCheck2WidgetID,
                            kBrindlemaxCharStyleCheck2WidgetID};
    // Only the enabled flag of these lists is checked; they stay disabled because the four style
    // boxes start off.
    const WidgetID lists[] = {kBrindlemaxParaStyleList1WidgetID, kBrindlemaxCharStyleList1WidgetID,
                              kBrindlemaxParaStyleList2WidgetID, kBrindlemaxCharStyleList2WidgetID};
    for (RsrcID rsrc : kDialogs)
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "dialog " << rsrc.Get() << ", selection " << c.selection);
            // The selection is made before the dialog opens, since the scopes are checked right
            // after opening.
            c.select();
            IDialog* d = Open(rsrc);
            ASSERT_NE(d, nullptr);
            // All documents stays the chosen scope whatever is selected; the selection only
            // decides which other scopes can be chosen.
            EXPECT_EQ(StateOf(d, kBrindlemaxScopeDocumentsRadioWidgetID), (WidgetState{true, true}));
            EXPECT_EQ(StateOf(d, kBrindlemaxScopeStoryRadioWidgetID), (WidgetState{false, c.storyEnabled}));
            EXPECT_EQ(StateOf(d, kBrindlemaxScopeSelectionRadioWidgetID), (WidgetState{false, c.selectionEnabled}));
            for (WidgetID w : on) EXPECT_EQ(StateOf(d, w), (WidgetState{true, true})) << w.Get();
            for (WidgetID w : off) EXPECT_EQ(StateOf(d, w), (WidgetState{false, true})) << w.Get();
            for (WidgetID w : lists) EXPECT_FALSE(StateOf(d, w).enabled) << w.Get();
            ASSERT_TRUE(uidriver::PressCancel(d));
        }
}

// Text is selected first, because otherwise the story and selection scopes would be disabled and
// could not be clicked.
TEST_F(FindChangeTest, RadioGroupsKeepOneOnAndStyleBoxesEnableTheirLists) {
    UIDRef a = Frame({0, 0, 400, 100}, u"some text");
    GetSelectionState()->SelectText(Story(a), RangeData(1, 4));
    IDialog* d = Open(kBatch);
    ASSERT_NE(d, nullptr);
    const WidgetID scopes[] = {kBrindlemaxScopeDocumentsRadioWidgetID, kBrindlemaxScopeStoryRadioWidgetID,
                               kBrindlemaxScopeSelectionRadioWidgetID};
    // Documents is on at the start, so each click in this order moves to a button that is off, and
    // the last one returns to a button used before.
    for (WidgetID chosen : {scopes[2], scopes[1], scopes[0], scopes[2]}) {
        ASSERT_TRUE(Use(d, chosen));
        for (WidgetID w : scopes) EXPECT_EQ(StateOf(d, w).selected, w == chosen) << chosen.Get() << " " << w.Get();
    }
    const WidgetID modes[] = {kBrindlemaxFindChangeTextRadioWidgetID, kBrindlemaxFindChangeGrepRadioWidgetID};
    for (WidgetID chosen : {modes[1], modes[0]}) {
        ASSERT_TRUE(Use(d, chosen));
        for (WidgetID w : modes) EXPECT_EQ(StateOf(d, w).selected, w == chosen) << chosen.Get() << " " << w.Get();
    }
    const std::pair<WidgetID, WidgetID> boxes[] = {
        {kBrindlemaxParaStyleCheck1WidgetID, kBrindlemaxParaStyleList1WidgetID},
        {kBrindlemaxCharStyleCheck1WidgetID, kBrindlemaxCharStyleList1WidgetID},
        {kBrindlemaxParaStyleCheck2WidgetID, kBrindlemaxParaStyleList2WidgetID},
        {kBrindlemaxCharStyleCheck2WidgetID, kBrindlemaxCharStyleList2WidgetID}};
    for (const auto& [box, list] : boxes) {
        ASSERT_TRUE(Use(d, box));
        // Looks at all four lists after each click, so a box that enables another box's list is
        // noticed.
        for (const auto& [other, otherList] : boxes)
            EXPECT_EQ(StateOf(d, otherList).enabled, otherList == list) << box.Get() << " " << otherList.Get();
        // The second click switches the box off again, so the next round starts with all four
        // lists disabled.
        ASSERT_TRUE(Use(d, box));
        EXPECT_FALSE(StateOf(d, list).enabled) << box.Get();
    }
    ASSERT_TRUE(uidriver::PressCancel(d));
}

// Each option box drives its own option, in both dialogs; flag 6 is the
// dialog's own (on in the batch dialog, off in the ordered one). A cancelled
// run leaves the options as the dialog wrote them.
TEST_F(FindChangeTest, EachOptionBoxDrivesItsOwnOption) {
    UIDRef a = Frame({0, 0, 400, 100}, u"a");
    using Option = bool16 FindChangeSettings::*;
    // Pairs each box with the member it must write. Pointers to members let one loop set and
    // compare the options without naming them.
    const std::pair<WidgetID, Option> boxes[] = {
        {kBrindlemaxFindChangeOption1CheckWidgetID, &FindChangeSettings::includeLockedLayers},
        {kBrindlemaxFindChangeOption2CheckWidgetID, &FindChangeSettings::includeLockedStories},
        {kBrindlemaxFindChangeOption3CheckWidgetID, &FindChangeSettings::includeHiddenLayers},
        {kBrindlemaxFindChangeOption4CheckWidgetID, &FindChangeSettings::includeMasterPages},
        {kBrindlemaxFindChangeOption5CheckWidgetID, &FindChangeSettings::includeFootnotes},
        {kBrindlemaxFindChangeOption6CheckWidgetID, &FindChangeSettings::wholeWord},
        {kBrindlemaxFindChangeOption7CheckWidgetID, &FindChangeSettings::caseSensitive},
        {kBrindlemaxFindChangeOption8CheckWidgetID, &FindChangeSettings::kanaSensitive},
        {kBrindlemaxFindChangeOption9CheckWidgetID, &FindChangeSettings::widthSensitive}};
    // Holds one option more than the table above: includeHiddenText has no box. Comparing all ten
    // shows that a click changed nothing besides its own option.
    const Option all[] = {&FindChangeSettings::includeLockedLayers, &FindChangeSettings::includeLockedStories,
                          &FindChangeSettings::includeHiddenLayers, &FindChangeSettings::includeMasterPages,
                          &FindChangeSettings::includeFootnotes,    &FindChangeSettings::includeHiddenText,
                          &FindChangeSettings::wholeWord,           &FindChangeSettings::caseSensitive,
                          &FindChangeSettings::kanaSensitive,       &FindChangeSettings::widthSensitive};
    // Two dialogs, two modes and nine boxes make 36 runs, each in a newly opened dialog.
    for (RsrcID rsrc : kDialogs)
        for (bool grep : {false, true})
            for (const auto& [box, option] : boxes) {
                SCOPED_TRACE(testing::Message()
                             << "dialog " << rsrc.Get() << (grep ? " grep" : " text") << ", box " << box.Get());
                IDialog* d = Open(rsrc);
                ASSERT_NE(d, nullptr);
                ASSERT_TRUE(Load(d, "a\tb\n"));
                if (grep) {
                    ASSERT_TRUE(Use(d, kBrindlemaxFindChangeGrepRadioWidgetID));
                }
                // Read before the click, because the expected value is the opposite of the start
                // state. The footnotes box starts on, for example, so its option must end up
                // false.
                const bool wasOn = StateOf(d, box).selected;
                ASSERT_TRUE(Use(d, box));
                // Set before OK, so that the run stops at the start of its bar. The pair would
                // otherwise turn "a" into "b" and change the story for the later rounds.
                ProgressBars::CancelAt(PMString("findchange"), 0);
                ASSERT_TRUE(uidriver::PressOK(d));
                ASSERT_EQ(Text(a), u"a\r");  // cancelled: rolled back

                FindChangeSettings want;  // the dialog's start state over the reset
                want.includeHiddenText = rsrc == kBatch;
                const bool textOnly =
                    option == &FindChangeSettings::wholeWord || option == &FindChangeSettings::caseSensitive;
                // Whole word and case do not apply to grep. With box 6 clicked in grep mode,
                // wholeWord is still expected at its default, while in text mode it must be true.
                if (!(grep && textOnly)) want.*option = !wasOn;
                const FindChangeSettings& got = Settings(grep ? 1 : 0);
                // On failure, "option 1" means that the clicked box's own option is wrong, and
                // "option 0" that another one changed.
                for (Option o : all) EXPECT_EQ(bool(got.*o), bool(want.*o)) << "option " << (o == option);
            }
    // The settings belong to the session, so without this the last round's values would reach
    // later tests.
    ResetFindChangeOptions();
}

// The whole-word, case, kana and width boxes as the text shows them.
TEST_F(FindChangeTest, MatchingBoxesChangeWhatIsFound) {
    const std::u16string text = u"cat Cat category ｃａｔ カか";
    UIDRef a = Frame({0, 0, 600, 100}, text);
    struct Case {
        std::vector<WidgetID> toggled;
        const char* list;
        std::u16string after;
    };
    // A click switches whole word (6) and case (7) on, but kana (8) and width (9) off, as those
    // two start on. So box 6 spares "category" and box 7 spares "Cat", while box 9 lets "cat"
    // match its full-width form too. With box 8 off, hiragana also matches katakana, and both last
    // characters become X.
    const Case cases[] = {
        {{}, "cat\tX\n", u"X X Xegory ｃａｔ カか\r"},
        {{kBrindlemaxFindChangeOption6CheckWidgetID}, "cat\tX\n", u"X X category ｃａｔ カか\r"},
        {{kBrindlemaxFindChangeOption7CheckWidgetID}, "cat\tX\n", u"X Cat Xegory ｃａｔ カか\r"},
        {{kBrindlemaxFindChangeOption9CheckWidgetID}, "cat\tX\n", u"X X Xegory X カか\r"},
        {{}, "か\tX\n", u"cat Cat category ｃａｔ カX\r"},
        {{kBrindlemaxFindChangeOption8CheckWidgetID}, "か\tX\n", u"cat Cat category ｃａｔ XX\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.list << " with " << c.toggled.size() << " box(es) toggled");
        IDialog* d = Open(kBatch);
        ASSERT_NE(d, nullptr);
        ASSERT_TRUE(Load(d, c.list));
        for (WidgetID w : c.toggled) ASSERT_TRUE(Use(d, w));
        ASSERT_TRUE(uidriver::PressOK(d));
        EXPECT_EQ(Text(a), c.after);
        // Each case expects the first text, so the change is taken back before the next dialog
        // opens.
        ASSERT_TRUE(UndoHistory::Undo());
        ASSERT_EQ(Text(a), text + u"\r");
    }
}

// Each style box makes its drop-down's style count; a box switched off again
// leaves the style it showed unused.
TEST_F(FindChangeTest, StyleFiltersApplyOnlyWhenTheirBoxIsOn) {
    const UID head = TextStyles::CreateStyle(fDB, IID_IPARASTYLEGROUPMANAGER, WideString(u"Head"));
    const UID body = TextStyles::CreateStyle(fDB, IID_IPARASTYLEGROUPMANAGER, WideString(u"Body"));
    const UID em = TextStyles::CreateStyle(fDB, IID_ICHARSTYLEGROUPMANAGER, WideString(u"Em"));
    ASSERT_TRUE(head != kInvalidUID && body != kInvalidUID && em != kInvalidUID);
    UIDRef a = Frame({0, 0, 400, 100}, u"cat cat\rcat");
    // The range covers only the first word, but the paragraph style counts for the whole first
    // paragraph: filtering by Head changes both words there, filtering by Em only the first.
    ASSERT_EQ(Model(a)->ApplyAttributes(RangeData(0, 3), {}, head, 1), kSuccess);
    ASSERT_EQ(Model(a)->ApplyAttributes(RangeData(0, 3), {}, em, 0), kSuccess);
    // Gives the style of the run that covers a text position, read from the paragraph or the
    // character strand. It is returned by value, as the strand pointer is released on return.
    auto styleAt = [&](PMIID strand, int32_t at) {
        InterfacePtr<IAttributeStrand> runs(static_cast<IAttributeStrand*>(
            Model(a)->QueryStrand(strand == IID_IPARAATTRSTRAND ? 0x236 : 0x235, strand)));
        return runs->GetRunAt(at)->style;
    };
    // The check is left empty where the text alone shows the result; a change of style needs it,
    // because the text comes out the same with or without the style.
    struct Case {
        const char* name;
        WidgetID box, list;
        UID style;
        bool offAgain;
        std::u16string after;
        std::function<void()> check;
    };
    // Position 8 is the first character after the paragraph's end at 7, so it lies in the second
    // paragraph, which was given neither Head nor Em. Finding Body or Em there shows that the run
    // applied it. "cat" and "dog" have the same length, so the position still fits after the
    // change.
    const Case cases[] = {
        {"find paragraph style",
         kBrindlemaxParaStyleCheck1WidgetID,
         kBrindlemaxParaStyleList1WidgetID,
         head,
         false,
         u"dog dog\rcat\r",
         {}},
        {"find character style",
         kBrindlemaxCharStyleCheck1WidgetID,
         kBrindlemaxCharStyleList1WidgetID,
         em,
         false,
         u"dog cat\rcat\r",
         {}},
        {"change paragraph style", kBrindlemaxParaStyleCheck2WidgetID, kBrindlemaxParaStyleList2WidgetID, body, false,
         u"dog dog\rdog\r", [&] { EXPECT_EQ(styleAt(IID_IPARAATTRSTRAND, 8), body); }},
        {"change character style", kBrindlemaxCharStyleCheck2WidgetID, kBrindlemaxCharStyleList2WidgetID, em, false,
         u"dog dog\rdog\r", [&] { EXPECT_EQ(styleAt(IID_ICHARATTRSTRAND, 8), em); }},
        {"find paragraph style, box off again",
         kBrindlemaxParaStyleCheck1WidgetID,
         kBrindlemaxParaStyleList1WidgetID,
         head,
         true,
         u"dog dog\rdog\r",
         {}},
        {"change character style, box off again", kBrindlemaxCharStyleCheck2WidgetID, kBrindlemaxCharStyleList2WidgetID,
         em, true, u"dog dog\rdog\r", [&] { EXPECT_NE(styleAt(IID_ICHARATTRSTRAND, 8), em); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IDialog* d = Open(kBatch);
        ASSERT_NE(d, nullptr);
        ASSERT_TRUE(Load(d, "cat\tdog\n"));
        // The box is clicked before a style is chosen, because its list is disabled until then.
        ASSERT_TRUE(Use(d, c.box));
        ASSERT_TRUE(ChooseStyle(d, c.list, c.style));
        // The list still shows the chosen style after this click, so the run must go by the box
        // and not by what the list holds.
        if (c.offAgain) {
            ASSERT_TRUE(Use(d, c.box));
        }
        ASSERT_TRUE(uidriver::PressOK(d));
        EXPECT_EQ(Text(a), c.after);
        // Has to come before the undo, which takes the applied styles away again.
        if (c.check) c.check();
        ASSERT_TRUE(UndoHistory::Undo());
        ASSERT_EQ(Text(a), u"cat cat\rcat\r");
    }
}

// The "word" bar can be cancelled in every scope: a long list over one story
// can be stopped too, and the run is undone.
TEST_F(FindChangeTest, TheWordBarCancelsTheRunInEveryScope) {
    UIDRef a = Frame({0, 0, 400, 100}, u"one two");
    // The selection spans all seven characters, so the three scopes cover the same words and must
    // give the same result.
    GetSelectionState()->SelectText(Story(a), RangeData(0, 7));
    for (WidgetID scope : {kBrindlemaxScopeDocumentsRadioWidgetID, kBrindlemaxScopeStoryRadioWidgetID,
                           kBrindlemaxScopeSelectionRadioWidgetID}) {
        SCOPED_TRACE(scope.Get());
        // Drops what the round before left in the progress bars, so that the cancel set next is
        // the only one in force.
        ProgressBars::Clear();
        ProgressBars::CancelAt(PMString("word"), 1);
        const int32_t steps = UndoHistory::StepCount();
        Run(kBatch, "one\t1\ntwo\t2\n", false, scope);
        // Both words must be back: a run that kept its first pair after the cancel would leave "1
        // two".
        EXPECT_EQ(Text(a), u"one two\r");
        // A cancelled run must leave no undo step and, as the next line checks, show no alert.
        EXPECT_EQ(UndoHistory::StepCount(), steps);
        EXPECT_TRUE(AlertLog::Alerts().empty());
    }
}

}  // namespace
