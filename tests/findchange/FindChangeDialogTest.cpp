// The two find-and-change dialogs, opened, loaded and run as a user would.
#include "tests/findchange/FindChangeFixture.h"

namespace {

constexpr RsrcID kBatch = kBrindlemaxFindChangeDialogRsrcID;
constexpr RsrcID kOrdered = kBrindlemaxOneFindChangeDialogRsrcID;

TEST_F(FindChangeTest, BatchChangesEveryPairInFileOrderAsOneStep) {
    UIDRef a = Frame({0, 0, 400, 100}, u"cat dog cat\rbird");
    UIDRef b = Frame({0, 200, 400, 300}, u"cat");
    const int32_t steps = UndoHistory::StepCount();
    Run(kBatch, "cat\tdog\ndog\tfox\r\nbird\n");
    EXPECT_EQ(Text(a), u"fox fox fox\r\r");
    EXPECT_EQ(Text(b), u"fox\r");
    ASSERT_EQ(UndoHistory::StepCount(), steps + 1);
    EXPECT_EQ(UndoHistory::StepName(steps).GetUTF8String(), "findchange");
    UndoHistory::Undo();
    EXPECT_EQ(Text(a), u"cat dog cat\rbird\r");
}

// The selected-text scope reads the selection again before each pair; it has
// followed the changes of the earlier pairs, and follows their undo too.
TEST_F(FindChangeTest, SelectedTextScopeFollowsTheChangesOfEarlierPairs) {
    struct Case {
        const char* list;
        std::u16string text;
        RangeData selection;
    };
    for (const Case& c : {Case{"cat\tc\ndog\tX\n", u"c c c dog\r", RangeData(0, 5)},
                          Case{"cat\tkitten\nten\tTEN\n", u"kitTEN kitTEN kitTEN dog\r", RangeData(0, 20)}}) {
        UIDRef a = Frame({0, 0, 400, 100}, u"cat cat cat dog");
        GetSelectionState()->SelectText(Story(a), RangeData(0, 11));
        Run(kBatch, c.list, false, kBrindlemaxScopeSelectionRadioWidgetID);
        EXPECT_EQ(Text(a), c.text) << c.list;
        EXPECT_EQ(GetSelectionState()->GetRange(), c.selection) << c.list;
        ASSERT_TRUE(UndoHistory::Undo());
        EXPECT_EQ(Text(a), u"cat cat cat dog\r");
        EXPECT_EQ(GetSelectionState()->GetRange(), RangeData(0, 11)) << c.list;
    }
}

TEST_F(FindChangeTest, PreviewSkipsEmptyFirstItemsAndKeepsPairsOnEmptyFile) {
    Frame({0, 0, 400, 100}, u"ab");
    IDialog* d = Open(kBatch);
    QueueList("a\tA\n\tx\nb\n");
    uidriver::Click(d, kBrindlemaxListImportButtonWidgetID);
    EXPECT_NE(ListText(d).find("a\\tA\\rb\\r"), std::string::npos) << ListText(d);
    QueueList("\n\r\n");  // no line: the preview empties, the pairs stay
    uidriver::Click(d, kBrindlemaxListImportButtonWidgetID);
    EXPECT_NE(ListText(d).find("\"text\":\"\""), std::string::npos) << ListText(d);
    uidriver::PressOK(d);
    EXPECT_EQ(Text(Frame({0, 200, 400, 300})), u"\r");
}

TEST_F(FindChangeTest, MalformedListFileAlertsAndKeepsLoadedPairs) {
    UIDRef a = Frame({0, 0, 400, 100}, u"ab");
    IDialog* d = Open(kBatch);
    QueueList("a\tA\n");
    uidriver::Click(d, kBrindlemaxListImportButtonWidgetID);
    QueueList("b\tB\n\xC3\x28\n");  // invalid UTF-8
    uidriver::Click(d, kBrindlemaxListImportButtonWidgetID);
    ASSERT_EQ(AlertLog::Alerts().size(), 1u);
    EXPECT_EQ(AlertLog::Alerts()[0].kind, "error");
    uidriver::PressOK(d);
    EXPECT_EQ(Text(a), u"Ab\r");
}

TEST_F(FindChangeTest, BadOrRunawayPatternFailsTheRunAndChangesNothing) {
    SetFindTimeLimit(20);
    for (const char* list : {"b\tX\n(\tY\n", "b\tX\n(a+)+$\tY\n"}) {
        UIDRef f = Frame({0, 0, 400, 100}, u"b " + std::u16string(40, u'a') + u"!");
        const std::string before = Dump();
        const int32_t steps = UndoHistory::StepCount();
        AlertLog::Clear();
        Run(kBatch, list, true);
        EXPECT_EQ(Dump(), before) << list;
        EXPECT_EQ(UndoHistory::StepCount(), steps);
        ASSERT_FALSE(AlertLog::Alerts().empty()) << list;
        EXPECT_EQ(AlertLog::Alerts().back().kind, "error");
        (void)f;
    }
}

TEST_F(FindChangeTest, GrepGroupsAndEmptyChangeTextDeletes) {
    UIDRef a = Frame({0, 0, 400, 100}, u"2024-05 x y");
    Run(kBatch, "(\\d+)-(\\d+)\t$2/$1\nx\n", true);
    EXPECT_EQ(Text(a), u"05/2024  y\r");
}

TEST_F(FindChangeTest, CancelRollsBackAndLeftOverSearchDoesNotRedirectTheRun) {
    UIDRef a = Frame({0, 0, 400, 100}, u"aaa");
    UIDRef b = Frame({0, 200, 400, 300}, u"aaa");
    ProgressBars::CancelAt(PMString("findchange"), 1);
    Run(kBatch, "a\tb\n");
    EXPECT_EQ(Text(a), u"aaa\r");
    EXPECT_TRUE(AlertLog::Alerts().empty());  // a cancel is no error

    // Another tool leaves a search in progress over story b; the run still covers the selection.
    SetFindChangeStrings(0, WideString(u"a"), WideString(u"z"));
    {
        InterfacePtr<ITextModel> m(Model(b));
        bool16 found = 0;
        ASSERT_EQ(FindNextAndChange(m, RangeData(0, 1), &found), 0);
        ASSERT_TRUE(found);
    }
    GetSelectionState()->SelectText(Story(a), RangeData(1, 2));
    Run(kBatch, "a\tb\n", false, kBrindlemaxScopeSelectionRadioWidgetID);
    EXPECT_EQ(Text(a), u"aba\r");
    EXPECT_EQ(Text(b), u"zaa\r");
}

TEST_F(FindChangeTest, OrderedDialogRetriesMissedPairsFromTheTop) {
    UIDRef a = Frame({0, 0, 400, 100}, u"one two three");
    UIDRef b = Frame({0, 200, 400, 300}, u"four");
    IDialog* d = Open(kOrdered);
    EXPECT_NE(ListText(d).find("依次查找只会查找到第一个匹配项"), std::string::npos) << ListText(d);
    uidriver::PressCancel(d);
    // "two" lies before the place of the previous change: missed, then retried
    // from the top; "four" still begins at the top of the first story and
    // goes on to the second; "none" is found nowhere and changes nothing.
    Run(kOrdered, "one\t1\nthree\t3\ntwo\t2\nfour\t4\nnone\tX\n");
    EXPECT_EQ(Text(a), u"1 2 3\r");
    EXPECT_EQ(Text(b), u"4\r");
}

TEST_F(FindChangeTest, OrderedRetryIsNotSkippedAfterAFoundPair) {
    UIDRef a = Frame({0, 0, 400, 100}, u"a b c");
    // "b" found; "a" missed after it; "c" found from the top, so its search is
    // still in progress when the retry pass begins: the retry must start
    // afresh at the top, not go on after "C".
    Run(kOrdered, "b\tB\na\tA\nc\tC\n");
    EXPECT_EQ(Text(a), u"A B C\r");
}

TEST_F(FindChangeTest, NoPairsOrNoDocumentIsSuccessWithoutChange) {
    UIDRef a = Frame({0, 0, 400, 100}, u"abc");
    const int32_t steps = UndoHistory::StepCount();
    IDialog* d = Open(kBatch);
    uidriver::PressOK(d);
    EXPECT_EQ(Text(a), u"abc\r");
    EXPECT_EQ(UndoHistory::StepCount(), steps);
}

}  // namespace

namespace {

// Selects the entry of the style drop-down that carries the style.
void ChooseStyle(IDialog* d, WidgetID list, UID style) {
    InterfacePtr<IPanelControlData> panel(d, IID_IPANELCONTROLDATA);
    for (int32_t i = 0; i < 20; ++i)
        if (uidriver::SelectDropDown(d, list, i) && GetChosenStyleUID(panel, list) == style) return;
    ADD_FAILURE() << "no entry carries the style";
}

TEST_F(FindChangeTest, StyleFiltersApplyOnlyWhenTheirBoxIsOn) {
    const UID head = TextStyles::CreateStyle(fDB, IID_IPARASTYLEGROUPMANAGER, WideString(u"Head"));
    const UID em = TextStyles::CreateStyle(fDB, IID_ICHARSTYLEGROUPMANAGER, WideString(u"Em"));
    ASSERT_NE(head, kInvalidUID);
    UIDRef a = Frame({0, 0, 400, 100}, u"cat\rcat");
    ASSERT_EQ(Model(a)->ApplyAttributes(RangeData(0, 3), {}, head, 1), kSuccess);

    for (bool boxOn : {false, true}) {
        IDialog* d = Open(kBatch);
        QueueList("cat\tdog\n");
        uidriver::Click(d, kBrindlemaxListImportButtonWidgetID);
        ChooseStyle(d, kBrindlemaxParaStyleList1WidgetID, head);  // ignored while its box is off
        if (boxOn) {
            uidriver::Click(d, kBrindlemaxParaStyleCheck1WidgetID);
            uidriver::Click(d, kBrindlemaxCharStyleCheck2WidgetID);
            ChooseStyle(d, kBrindlemaxCharStyleList2WidgetID, em);
        }
        uidriver::PressOK(d);
        if (!boxOn) {
            EXPECT_EQ(Text(a), u"dog\rdog\r");
            UndoHistory::Undo();
        }
    }
    EXPECT_EQ(Text(a), u"dog\rcat\r");
    InterfacePtr<IAttributeStrand> chars(static_cast<IAttributeStrand*>(Model(a)->QueryStrand(0x235, IID_ICHARATTRSTRAND)));
    ASSERT_TRUE(chars);
    EXPECT_EQ(chars->GetRunAt(0)->style, em);
    EXPECT_NE(chars->GetRunAt(4)->style, em);
}

TEST_F(FindChangeTest, OrderedRunOverADocumentWithoutStoriesChangesNothing) {
    const std::string before = Dump();
    Run(kOrdered, "a\tb\n");
    EXPECT_EQ(Dump(), before);
    EXPECT_TRUE(AlertLog::Alerts().empty());
}

TEST_F(FindChangeTest, OrderedStoryScopeChangesFirstMatchesOnly) {
    UIDRef a = Frame({0, 0, 400, 100}, u"x x y");
    GetSelectionState()->SelectText(Story(a), RangeData(0, 0));
    Run(kOrdered, "x\t1\nq\tQ\n", false, kBrindlemaxScopeStoryRadioWidgetID);
    EXPECT_EQ(Text(a), u"1 x y\r");
    Run(kOrdered, "q\tQ\n", false, kBrindlemaxScopeStoryRadioWidgetID);  // nothing found: nothing to retry in
    EXPECT_EQ(Text(a), u"1 x y\r");
}

}  // namespace
