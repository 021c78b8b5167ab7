// The two find-and-change dialogs, opened, loaded and run as a user would.
#include <sys/stat.h>

#include <functional>

#include "brindlemax/common/text/ListFile.h"
#include "tests/support/FindChangeFixture.h"
#include "tests/support/ListFileFaults.h"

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

TEST_F(FindChangeTest, PreviewSkipsEmptyFirstItemsAndKeepsPairsOnEmptyFile) {
    Frame({0, 0, 400, 100}, u"ab");
    IDialog* d = Open(kBatch);
    ASSERT_TRUE(Load(d, "a\tA\n\tx\nb\n"));
    EXPECT_NE(ListText(d).find("a\\tA\\rb\\r"), std::string::npos) << ListText(d);
    ASSERT_TRUE(Load(d, "\n\r\n"));  // no line: the preview empties, the pairs stay
    EXPECT_NE(ListText(d).find("\"text\":\"\""), std::string::npos) << ListText(d);
    ASSERT_TRUE(uidriver::PressOK(d));
    EXPECT_EQ(Text(Frame({0, 200, 400, 300})), u"\r");
}

TEST_F(FindChangeTest, MalformedListFileAlertsAndKeepsLoadedPairs) {
    UIDRef a = Frame({0, 0, 400, 100}, u"ab");
    IDialog* d = Open(kBatch);
    ASSERT_TRUE(Load(d, "a\tA\n"));
    ASSERT_TRUE(Load(d, "b\tB\n\xC3\x28\n"));  // invalid UTF-8
    ASSERT_EQ(AlertLog::Alerts().size(), 1u);
    EXPECT_EQ(AlertLog::Alerts()[0].kind, "error");
    ASSERT_TRUE(uidriver::PressOK(d));
    EXPECT_EQ(Text(a), u"Ab\r");
}

// A second list that gives nothing to work with, in each way a list file can
// (among them a pipe that no one writes to and that must not be waited on),
// alerts, naming the find/change list and what is wrong, and keeps the first.
TEST_F(FindChangeTest, AListThatCannotBeReadOrHasNoLineAlertsAndKeepsLoadedPairs) {
    std::vector<ListFileFault> faults = ListFileFaults();
    faults.push_back({"a pipe",
                      [](const std::filesystem::path& file) {
                          std::filesystem::remove(file);
                          EXPECT_EQ(::mkfifo(file.c_str(), 0600), 0);
                      },
                      "is not a regular file."});
    for (const ListFileFault& fault : faults) {
        SCOPED_TRACE(fault.name);
        AlertLog::Clear();
        UIDRef a = Frame({0, 0, 400, 100}, u"ab");
        IDialog* d = Open(kBatch);
        ASSERT_TRUE(Load(d, "a\tA\n"));
        QueueList("b\tB\n");
        const std::filesystem::path file = fDir / ("list" + std::to_string(fFiles) + ".txt");
        fault.make(file);
        uidriver::Click(d, kBrindlemaxListImportButtonWidgetID);
        ASSERT_EQ(AlertLog::Alerts().size(), 1u);
        EXPECT_EQ(AlertLog::Alerts()[0].kind, "error");
        EXPECT_EQ(AlertLog::Alerts()[0].message.GetUTF8String(), ListFileMessage("find/change list", file, fault));
        uidriver::PressOK(d);
        EXPECT_EQ(Text(a), u"Ab\r");
    }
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
    ASSERT_TRUE(uidriver::PressCancel(d));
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

// After a miss over the last story, the next pair starts again at the top of
// the first story, and the pair after it goes on from that pair's change (a
// pair tried again only at the end would start at the top instead).
TEST_F(FindChangeTest, OrderedRunRestartsAtTheTopAfterAMiss) {
    UIDRef a = Frame({0, 0, 400, 100}, u"z a b");
    Run(kOrdered, "z\tZ\nq\tQ\na\tb\nb\tc\n");
    EXPECT_EQ(Text(a), u"Z b c\r");
}

// In the story scope a pair searches on from the end of the last change, to
// the story's end as the change left it; a miss keeps that range.
TEST_F(FindChangeTest, OrderedStoryScopeSearchesOnFromTheLastChange) {
    UIDRef a = Frame({0, 0, 400, 100}, u"z m y");
    GetSelectionState()->SelectText(Story(a), RangeData(0, 0));
    Run(kOrdered, "z\tyyy\nnone\tN\ny\tY\n", false, kBrindlemaxScopeStoryRadioWidgetID);
    EXPECT_EQ(Text(a), u"yyy m Y\r");
}

// Each pair of the batch run covers the whole story as the pairs before it left it.
TEST_F(FindChangeTest, BatchPairsSeeTheStoryAsEarlierPairsLeftIt) {
    for (WidgetID scope : {kBrindlemaxScopeDocumentsRadioWidgetID, kBrindlemaxScopeStoryRadioWidgetID}) {
        SCOPED_TRACE(scope.Get());
        UIDRef a = Frame({0, 0, 400, 100}, u"a b");
        GetSelectionState()->SelectText(Story(a), RangeData(0, 0));
        Run(kBatch, "a\taaaa\nb\tB\n", false, scope);
        EXPECT_EQ(Text(a), u"aaaa B\r");
        ASSERT_TRUE(UndoHistory::Undo());
    }
}

// The selected-text scope reads the selection again before each pair, so it
// follows what the pairs before changed; undo puts the selection back too.
TEST_F(FindChangeTest, SelectedTextScopeFollowsTheSelectionThroughTheRun) {
    struct Case {
        RsrcID dialog;
        std::u16string text;
        RangeData selection;
        const char* list;
        std::u16string after;
        RangeData selectionAfter;
    };
    const Case cases[] = {
        {kBatch, u"cat cat cat dog", {0, 11}, "cat\tc\ndog\tX\n", u"c c c dog\r", {0, 5}},
        {kBatch, u"cat cat cat dog", {0, 11}, "cat\tkitten\nten\tTEN\n", u"kitTEN kitTEN kitTEN dog\r", {0, 20}},
        // A miss ends the search: the next pair starts over the selection as it is then.
        {kOrdered, u"cat cat dog", {0, 8}, "cat\t\nq\tQ\ndog\tD\n", u" cat dog\r", {0, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        UIDRef a = Frame({0, 0, 400, 100}, c.text);
        GetSelectionState()->SelectText(Story(a), c.selection);
        Run(c.dialog, c.list, false, kBrindlemaxScopeSelectionRadioWidgetID);
        EXPECT_EQ(Text(a), c.after);
        EXPECT_EQ(GetSelectionState()->GetRange(), c.selectionAfter);
        ASSERT_TRUE(UndoHistory::Undo());
        EXPECT_EQ(Text(a), c.text + u"\r");
        EXPECT_EQ(GetSelectionState()->GetRange(), c.selection);
    }
}

// A pair whose find text cannot stand in a story passes it without a search;
// what earlier pairs wrote, joined or deleted is still found.
TEST_F(FindChangeTest, PairsPassedOverStillSeeWhatEarlierPairsWrote) {
    struct Case {
        RsrcID dialog;
        bool grep;
        std::u16string text;
        const char* list;
        std::u16string after;
    };
    const Case cases[] = {
        {kBatch, false, u"ab", "b\tc\nac\tX\n", u"X"},         // a change makes a new neighbour
        {kBatch, false, u"axb", "x\t\nab\tY\n", u"Y"},         // a deletion joins two
        {kBatch, false, u"a", "a\tb\nb\tc\n", u"c"},           // a character new to the story
        {kBatch, false, u"a", "a\tb\na\tb\nb\ta\n", u"a"},     // a search that finds nothing reads the story again
        {kBatch, true, u"ab", "(a)(b)\t$2$1\nba\tZ\n", u"Z"},  // groups written in another order
        {kBatch, false, u"Straße", "STRASSE\tS\nxyz\tQ\n", u"S"},
        {kOrdered, false, u"ab", "b\tc\nac\tX\n", u"X"},
        // A pair passed over ends the search in progress as a miss does: the
        // next pair starts at the top of the story, not after "A".
        {kOrdered, false, u"b a b", "a\tA\nzz\tQ\nb\tB\n", u"B A b"},
    };
    const UIDRef a = Frame({0, 0, 400, 100});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        Model(a)->DoDelete(0, Model(a)->TotalLength() - 1);
        Model(a)->DoInsert(0, TextScrap{WideString(c.text), {}, {}});
        Run(c.dialog, c.list, c.grep);
        EXPECT_EQ(Text(a), c.after + u"\r");
        EXPECT_TRUE(AlertLog::Alerts().empty());
    }
}

TEST_F(FindChangeTest, NoPairsOrNoDocumentIsSuccessWithoutChange) {
    UIDRef a = Frame({0, 0, 400, 100}, u"abc");
    const int32_t steps = UndoHistory::StepCount();
    IDialog* d = Open(kBatch);
    ASSERT_TRUE(uidriver::PressOK(d));
    EXPECT_EQ(Text(a), u"abc\r");
    EXPECT_EQ(UndoHistory::StepCount(), steps);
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
