// The index builder on small documents, driven through the dialog as a user
// builds an index, and the deletion of topics.
#include <boost/json.hpp>

#include "brindlemax/annotation/index/IndexBuilder.h"
#include "brindlemax/common/document/CommandSequence.h"
#include "host/commands/detail/CommandFailures.h"
#include "host/document/detail/DataBase.h"
#include "host/document/detail/DocumentBuilder.h"
#include "host/index/IIndexCmdData.h"
#include "tests/brindlemax/annotation/ChineseIndexFixture.h"

namespace {

// The alert expected when OK is pressed while no style box is checked.
const std::string kChooseAStyle = "选择字符样式或者段落样式后重试";

// The tests style runs of text, build through the dialog and compare the topic list as strings. A
// topic reads as its name, its sort key in brackets and its page references as start and end
// positions in the story; a leading space marks a subtopic.
class IndexBuilderTest : public ChineseIndexTest {
protected:
    // Opens the dialog, builds levels 1 to `levels` from the given character
    // styles of the levels and presses OK.
    void Build(std::vector<UID> charStyles) {
        // A failed ASSERT in this helper returns from the helper alone, and the calling test goes
        // on.
        IDialog* d = Open();
        ASSERT_NE(d, nullptr);
        for (int32_t level = 1; level <= int32_t(charStyles.size()); ++level) {
            ASSERT_DONE(ShowLevel(d, level));
            // Level 1 is built without touching its level box; a deeper level takes part once its
            // box is checked.
            if (level > 1) {
                ASSERT_DONE(uidriver::SetChecked(d, IndexLevel(level).levelBox, true));
            }
            // Levels count from 1 and the vector from 0, so level 2 takes charStyles[1].
            ASSERT_TRUE(ChooseStyle(d, IndexLevel(level).charList, charStyles[size_t(level - 1)]));
        }
        ASSERT_DONE(uidriver::PressOK(d));
        // The dialog is expected to be gone after a build that alerts or is cancelled too, as the
        // failure tests below also come through here.
        EXPECT_EQ(uidriver::FindOpenDialog(kBrindlemaxChineseIndexDialogRsrcID), nullptr);
    }
};

TEST_F(IndexBuilderTest, RunsOfTheLevelStyleBecomeTopicsSortedByReadingWithAPageReferenceEach) {
    // Ends are exclusive: 上海 is 0 to 2, the unstyled 和 sits at 2, and 北京 is 3 to 5. 北京 comes later
    // in the text but first in the topics, because BEI sorts before SHANG.
    const UIDRef frame = Frame({0, 0, 300, 200}, u"上海和北京");
    Style(frame, fTerm, 0, 2);
    Style(frame, fTerm, 3, 5);
    // Taken after the styling, so the comparison after the undo covers the build alone.
    const std::string before = Dump();
    Build({fTerm});
    EXPECT_EQ(Topics(), (std::vector<std::string>{"北京 [BEI3,05;JING1,08] (3,5)", "上海 [SHANG4,03;HAI3,10] (0,2)"}));
    EXPECT_EQ(UndoHistory::LastStepName().GetUTF8String(), "Chinese Index");
    EXPECT_EQ(Bars(), std::vector<std::string>{"Level1"});
    EXPECT_EQ(IndexRecords::TopicCommands().size(), 2u);
    ASSERT_EQ(IndexRecords::ProcessCalls().size(), 1u);
    EXPECT_EQ(IndexRecords::ProcessCalls()[0].option, 4);
    EXPECT_TRUE(IndexRecords::ProcessCalls()[0].flag);
    EXPECT_TRUE(Alerts().empty());
    // One undo must take back both topics and their references, which shows that the build is a
    // single step.
    ASSERT_TRUE(UndoHistory::Undo());
    EXPECT_EQ(Dump(), before);
}

TEST_F(IndexBuilderTest, OneTermInTwoRunsIsOneTopicWithTwoPageReferences) {
    const UIDRef frame = Frame({0, 0, 300, 200}, u"北京上海北京");
    Style(frame, fTerm, 0, 2);
    Style(frame, fTerm, 4, 6);
    Build({fTerm});
    // Equal text gives one topic that gathers both runs, with the later run's reference listed
    // first.
    EXPECT_EQ(Topics(), std::vector<std::string>{"北京 [BEI3,05;JING1,08] (4,6) (0,2)"});
}

TEST_F(IndexBuilderTest, DeeperLevelsGoUnderTheRunsBeforeThemInEveryStory) {
    // The return counts as a character: 北京 is 0 to 2, the return is at 2, 故宫 is 3 to 5, 和 is at 5
    // and 天安门 is 6 to 9. Positions start again at 0 in the second frame's story, so equal ranges
    // below belong to different stories.
    const UIDRef a = Frame({0, 0, 300, 200}, u"北京\r故宫和天安门");
    const UIDRef b = Frame({0, 300, 300, 500}, u"上海\r外滩");
    Style(a, fTerm, 0, 2);
    Style(a, fSub, 3, 5);
    Style(a, fSub, 6, 9);
    Style(b, fTerm, 0, 2);
    Style(b, fSub, 3, 5);
    Build({fTerm, fSub});
    EXPECT_EQ(Topics(), (std::vector<std::string>{"北京 [BEI3,05;JING1,08] (0,2)", " 故宫 [GU4,09;GONG1,09] (3,5)",
                                                  " 天安门 [TIAN1,04;AN1,06;MEN2,03] (6,9)",
                                                  "上海 [SHANG4,03;HAI3,10] (0,2)", " 外滩 [WAI4,05;TAN1,13] (3,5)"}));
    // Level 2 over both stories, then level 1 over both.
    EXPECT_EQ(Bars(), (std::vector<std::string>{"Level2", "Level2", "Level1", "Level1"}));
    // The index is processed once for the whole build, not once per story or level.
    EXPECT_EQ(IndexRecords::ProcessCalls().size(), 1u);
}

TEST_F(IndexBuilderTest, AParagraphLevelTakesACharacterRunAtItsStartAsItsSubtopic) {
    const UIDRef frame = Frame({0, 0, 300, 200}, u"上海浦东\r北京");
    Style(frame, fHead, 0, 4, true);
    Style(frame, fSub, 0, 2);
    // Driven by hand because Build chooses from the character lists only, and level 1 needs a
    // paragraph style here.
    IDialog* d = Open();
    ASSERT_DONE(uidriver::SetChecked(d, IndexLevel(1).charBox, false));
    ASSERT_DONE(uidriver::SetChecked(d, IndexLevel(1).paraBox, true));
    ASSERT_TRUE(ChooseStyle(d, IndexLevel(1).paraList, fHead));
    ASSERT_DONE(ShowLevel(d, 2));
    ASSERT_DONE(uidriver::SetChecked(d, IndexLevel(2).levelBox, true));
    ASSERT_TRUE(ChooseStyle(d, IndexLevel(2).charList, fSub));
    ASSERT_DONE(uidriver::PressOK(d));
    EXPECT_TRUE(Alerts().empty());
    // Both runs start at 0. The paragraph's record has to come before the character run's for the
    // walk back from level 2 to find it as parent. The paragraph's reference ends at 4, before the
    // return.
    EXPECT_EQ(Topics(), (std::vector<std::string>{"上海浦东 [SHANG4,03;HAI3,10;PU3,10;DONG1,05] (0,4)",
                                                  " 上海 [SHANG4,03;HAI3,10] (0,2)"}));
}

TEST_F(IndexBuilderTest, ARunWithoutItsParentShowsTheLevelsAlertAndChangesNothing) {
    const UID third = TextStyles::CreateStyle(fDB, IID_ICHARSTYLEGROUPMANAGER, WideString("Third"));
    // A parent has to precede its run in the text. In the first case the level-2 run is at 0 and
    // the level-1 run follows at 2, so the level-2 run has nothing above it although the story
    // holds a level-1 run.
    const struct {
        std::u16string text;
        std::vector<std::pair<UID, int32_t>> runs;  // style and start of two-character runs
        std::vector<UID> levels;
        std::string alert;
    } cases[] = {
        {u"外滩上海", {{fSub, 0}, {fTerm, 2}}, {fTerm, fSub}, "存在二级索引找不到父级索引"},
        // Levels 1, 2, 1, 3: the level-3 run finds the second level-1 run first.
        {u"上海外滩北京故宫",
         {{fTerm, 0}, {fSub, 2}, {fTerm, 4}, {third, 6}},
         {fTerm, fSub, third},
         "存在三级索引找不到父级索引"},
        // A level-3 run under a level-2 run that has no parent: the walk up names level 2.
        {u"外滩故宫", {{fSub, 0}, {third, 2}}, {fTerm, fSub, third}, "存在二级索引找不到父级索引"},
    };
    for (const auto& c : cases) {
        // The cases share one fixture, so what an earlier case logged must go before the next one
        // is checked.
        AlertLog::Clear();
        IndexRecords::Clear();
        const UIDRef frame = Frame({0, 0, 300, 200}, c.text);
        for (const auto& [style, start] : c.runs) Style(frame, style, start, start + 2);
        const std::string before = Dump();
        Build(c.levels);
        EXPECT_EQ(Alerts(), std::vector<std::string>{c.alert});
        EXPECT_EQ(Dump(), before);
        EXPECT_TRUE(IndexRecords::ProcessCalls().empty());
        // A build covers the document's other stories as well, so a frame left here would add its
        // orphaned runs to the next case.
        DeletePageItem(frame);
    }
}

TEST_F(IndexBuilderTest, CancellingALevelBarOrCheckingNoStyleChangesNothing) {
    const UIDRef frame = Frame({0, 0, 300, 200}, u"北京\r故宫和天安门");
    Style(frame, fTerm, 0, 2);
    Style(frame, fSub, 3, 5);
    Style(frame, fSub, 6, 9);
    const std::string before = Dump();
    ProgressBars::CancelAt(PMString("Level2"), 1);
    Build({fTerm, fSub});
    EXPECT_EQ(Dump(), before);
    // A cancel leaves the document as it was without an alert, whereas pressing OK with no style
    // checked, below, does alert.
    EXPECT_TRUE(Alerts().empty());
    EXPECT_TRUE(IndexRecords::ProcessCalls().empty());

    IDialog* d = Open();
    // With level 1's character box off and its paragraph box not turned on, the dialog has no
    // style to collect.
    ASSERT_DONE(uidriver::SetChecked(d, IndexLevel(1).charBox, false));
    ASSERT_DONE(uidriver::PressOK(d));
    EXPECT_EQ(Alerts(), std::vector<std::string>{kChooseAStyle});
    EXPECT_EQ(Dump(), before);
}

TEST_F(IndexBuilderTest, DeletingWithoutAnIndexSucceedsAtOnce) {
    const std::string before = Dump();
    // 0 means success: having no topics to delete is not an error, and the work ends before a
    // progress bar is shown.
    EXPECT_EQ(DeleteIndexTopics(), 0);
    EXPECT_TRUE(Bars().empty());
    IDialog* d = Open();
    ASSERT_DONE(uidriver::Click(d, kBrindlemaxChineseIndexDeleteButtonWidgetID));
    EXPECT_EQ(uidriver::FindOpenDialog(kBrindlemaxChineseIndexDialogRsrcID), nullptr);
    EXPECT_EQ(Dump(), before);
}

TEST_F(IndexBuilderTest, DeletingLeavesAnEmptyTopicListAndAFailureIsRolledBack) {
    // The styled runs are 0 to 2, 3 to 5, 6 to 9 and 10 to 12, giving two topics at level 1 and
    // two subtopics under 北京. The progress bar further down counts these same four.
    const UIDRef frame = Frame({0, 0, 300, 200}, u"北京\r故宫和天安门\r上海");
    Style(frame, fTerm, 0, 2);
    Style(frame, fSub, 3, 5);
    Style(frame, fSub, 6, 9);
    Style(frame, fTerm, 10, 12);
    Build({fTerm, fSub});
    ASSERT_EQ(List()->GetNumTopics(), 4);
    const std::string built = Dump();

    // The second deletion fails: the dialog closes all the same, nothing went.
    CommandFailures::Set(kDeleteTopicEntryCmdBoss, 1);
    IDialog* d = Open();
    ASSERT_DONE(uidriver::Click(d, kBrindlemaxChineseIndexDeleteButtonWidgetID));
    // Cleared before the second attempt, which has to get through all four deletions.
    CommandFailures::Clear();
    EXPECT_EQ(uidriver::FindOpenDialog(kBrindlemaxChineseIndexDialogRsrcID), nullptr);
    // The deletion that succeeded before the failing one must have been rolled back with it.
    EXPECT_EQ(Dump(), built);

    // Forgets the bars of the build and of the failed attempt, so that exactly one bar is left to
    // check.
    ProgressBars::Clear();
    d = Open();
    ASSERT_DONE(uidriver::Click(d, kBrindlemaxChineseIndexDeleteButtonWidgetID));
    EXPECT_EQ(List()->GetNumTopics(), 0);
    // The groups that held the topics have to go too, not just the topics.
    EXPECT_EQ(List()->GetNumGroups(), 0);
    EXPECT_EQ(UndoHistory::LastStepName().GetUTF8String(), "Delete Index");
    ASSERT_EQ(ProgressBars::Shown().size(), 1u);
    EXPECT_EQ(ProgressBars::Shown()[0].title.GetUTF8String(), "正在删除索引主题");
    EXPECT_EQ(ProgressBars::Shown()[0].max, 4);
    EXPECT_EQ(ProgressBars::Shown()[0].lastPosition, 4);
    // The four deletions are one step, so a single undo brings the whole index back.
    ASSERT_TRUE(UndoHistory::Undo());
    EXPECT_EQ(Dump(), built);
}

TEST_F(IndexBuilderTest, TopicsTheGroupsDoNotReachAreNeverReportedDeleted) {
    const UIDRef frame = Frame({0, 0, 300, 200}, u"北京");
    Style(frame, fTerm, 0, 2);
    Build({fTerm});
    // A topic list that counts one topic more than it holds, as a damaged file may.
    InterfacePtr<IIndexUtils> utils(fHost.GetSession(), IID_IINDEXUTILS);
    const UIDRef list = utils->GetTopicListRef(fDB);
    // The stored image is kept as a value, changed in a copy and written back, which reaches a
    // state that the ordinary commands would not produce.
    const boost::json::value image = static_cast<DataBase*>(fDB)->CaptureImage(list.GetUID());
    boost::json::value damaged = image;
    boost::json::array& part = damaged.as_object()["parts"].as_object()["0xF58002"].as_array();
    // The last number of this part is raised by one, so the list claims two topics while its
    // groups lead to one.
    part.back() = part.back().as_int64() + 1;
    static_cast<DataBase*>(fDB)->RestoreImage(list.GetUID(), damaged);
    // Taken after the damage, so the final comparison is with the damaged list and not with the
    // list as built.
    const std::string before = Dump();
    // Starts at a value that is neither 0 nor the expected 1, so a sequence that never ran the
    // function would fail the test.
    int32_t status = -1;
    // The status is both stored for the check and returned to the sequence, which needs the
    // non-zero result in order to roll back.
    RunInCommandSequence([&] { return status = DeleteIndexTopics(); }, PMString("Delete Index"));
    EXPECT_EQ(status, 1);
    // The topic that could be reached is still there: a deletion that cannot account for the full
    // count leaves nothing half done.
    EXPECT_EQ(Dump(), before);
}

}  // namespace
