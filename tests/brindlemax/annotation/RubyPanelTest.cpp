// The ruby panel driven as a user drives it: options, scopes, the dictionary,
// and one undoable step per button press that a failure rolls back.
#include <fstream>

#include "brindlemax/annotation/ruby/RubyPanelObserver.h"
#include "brindlemax/common/WidgetHelpers.h"
#include "host/files/IFileDialogs.h"
#include "host/files/detail/IFileDialogAnswers.h"
#include "host/text/ITextStyles.h"
#include "host/ui/IDialog.h"
#include "host/ui/UIIDs.h"
#include "tests/brindlemax/annotation/RubyFixture.h"
#include "tests/support/DriverChecks.h"
#include "tests/support/ListFileFaults.h"

namespace {

// Each test gets a story of two paragraphs and an open panel, clicks the panel's widgets and reads
// the ruby back as text. List files are written to a directory of the test's own and handed over
// as answers to the file dialog.
class RubyPanel : public RubyTest {
protected:
    void SetUp() override {
        RubyTest::SetUp();
        // 北京上海 takes positions 0 to 4 with its return at 4; 中国人 takes 5 to 8 with the story's last
        // return at 8. The ranges in the tests below rest on this.
        NewStory(u"北京上海\r中国人");
        std::string problem;
        fPanel = uidriver::OpenPanel(kBrindlemaxPluginID, kBrindlemaxRubyPanelRsrcID, &problem);
        ASSERT_TRUE(fPanel) << problem;
    }
    void TearDown() override {
        // The directory exists only if a test queued a file; removing a missing one is harmless.
        std::filesystem::remove_all(fDir);
        RubyTest::TearDown();
    }
    // The widgets belong to a panel and not to a dialog, so the driver is given no dialog.
    static uidriver::Result Click(WidgetID w) { return uidriver::Click(nullptr, w); }
    bool Enabled(WidgetID w) const {
        IControlView* v = uidriver::FindWidget(fPanel, w);
        // A widget that is not found counts as disabled.
        return v && v->IsEnabled();
    }
    bool On(WidgetID w) const {
        InterfacePtr<IPanelControlData> panel(fPanel, IID_IPANELCONTROLDATA);
        return GetWidgetBool(panel, w);
    }
    void SelectText(int32_t start, int32_t end) {
        GetSelectionState()->SelectText(Story(fItem), RangeData(start, end));
    }
    // A list file with the bytes, queued as the next file-dialog answer.
    void QueueFile(const std::string& bytes) {
        std::filesystem::create_directories(fDir);
        // The counter gives each file a new name and afterwards still names the latest one, which
        // the test of faulty files uses to find it.
        const std::filesystem::path file = fDir / ("dictionary" + std::to_string(++fFiles) + ".txt");
        // The stream is a temporary, so the file is written and closed by the end of this
        // statement, before the panel can open it. Binary mode keeps the line ends and byte order
        // marks as given.
        std::ofstream(file, std::ios::binary) << bytes;
        InterfacePtr<IFileDialogAnswers> answers(GetExecutionContextSession(), IID_IFILEDIALOGANSWERS);
        answers->Queue({false, {file.string()}, 0});
    }
    std::string ListText() const { return uidriver::DescribeWidget(fPanel, kBrindlemaxListTextWidgetID); }
    IPanelMgr* Panels() const {
        InterfacePtr<IPanelMgr> mgr(GetExecutionContextApplication(), IID_IPANELMGR);
        return mgr.get();  // the application keeps it
    }

    IControlView* fPanel = nullptr;
    // The test's name is part of the path, which keeps the files of different tests apart.
    std::filesystem::path fDir = std::filesystem::temp_directory_path() /
                                 ("ruby-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    int fFiles = 0;
};

TEST_F(RubyPanel, EachButtonIsOneNamedStepInEveryScope) {
    // Covers 京 and 上. The single-character button gives each its own reading and leaves their
    // neighbours plain.
    SelectText(1, 3);
    ASSERT_DONE(Click(kBrindlemaxScopeSelectionRadioWidgetID));
    EXPECT_FALSE(On(kBrindlemaxScopeDocumentsRadioWidgetID));
    ASSERT_DONE(Click(kBrindlemaxRubyMonoButtonWidgetID));
    EXPECT_EQ(Ruby(), "北|京(jīng)|上(shàng)|海¶中国人¶");
    EXPECT_EQ(UndoHistory::LastStepName().GetUTF8String(), "AddRuby");

    ASSERT_DONE(Click(kBrindlemaxScopeStoryRadioWidgetID));
    ASSERT_DONE(Click(kBrindlemaxRubyZhuyinRadioWidgetID));
    EXPECT_FALSE(On(kBrindlemaxRubyPinyinRadioWidgetID));
    ASSERT_DONE(Click(kBrindlemaxRubyGroupButtonWidgetID));
    // The group button writes one reading per paragraph and replaces the single readings on 京 and
    // 上. The paragraph's return lies inside the group.
    EXPECT_EQ(Ruby(), "北京上海¶(ㄅㄟˇ ㄐㄧㄥ ㄕㄤˋ ㄏㄞˇ )|中国人¶(ㄓㄨㄥ ㄍㄨㄛˊ ㄖㄣˊ )");

    const int32_t steps = UndoHistory::StepCount();
    ASSERT_DONE(Click(kBrindlemaxRubyRemoveButtonWidgetID));
    EXPECT_EQ(Ruby(), "北京上海¶中国人¶");
    // Removing from both paragraphs adds one step, not one for each.
    EXPECT_EQ(UndoHistory::StepCount(), steps + 1);
    EXPECT_EQ(UndoHistory::LastStepName().GetUTF8String(), "removeRuby");
    UndoHistory::Undo();
    EXPECT_EQ(Ruby(), "北京上海¶(ㄅㄟˇ ㄐㄧㄥ ㄕㄤˋ ㄏㄞˇ )|中国人¶(ㄓㄨㄥ ㄍㄨㄛˊ ㄖㄣˊ )");

    ASSERT_DONE(Click(kBrindlemaxScopeDocumentsRadioWidgetID));
    ASSERT_DONE(Click(kBrindlemaxRubyPinyinUpperRadioWidgetID));
    ASSERT_DONE(Click(kBrindlemaxRubyMonoButtonWidgetID));
    // Over whole documents the returns become ruby runs too, with an empty reading, hence ¶(). The
    // earlier selection ended before the return and left it plain.
    EXPECT_EQ(Ruby(), "北(BĚI)|京(JĪNG)|上(SHÀNG)|海(HǍI)|¶()|中(ZHŌNG)|国(GUÓ)|人(RÉN)|¶()");
    EXPECT_TRUE(AlertLog::Alerts().empty());
}

TEST_F(RubyPanel, ScopeRadiosFollowTheTextSelection) {
    EXPECT_FALSE(Enabled(kBrindlemaxScopeStoryRadioWidgetID));
    EXPECT_FALSE(Enabled(kBrindlemaxScopeSelectionRadioWidgetID));
    EXPECT_TRUE(On(kBrindlemaxScopeDocumentsRadioWidgetID));
    // An empty range still names a story but has no characters, so the story scope is offered and
    // the selection scope is not.
    SelectText(2, 2);  // an insertion point
    EXPECT_TRUE(Enabled(kBrindlemaxScopeStoryRadioWidgetID));
    EXPECT_FALSE(Enabled(kBrindlemaxScopeSelectionRadioWidgetID));
    SelectText(2, 3);
    EXPECT_TRUE(Enabled(kBrindlemaxScopeStoryRadioWidgetID));
    EXPECT_TRUE(Enabled(kBrindlemaxScopeSelectionRadioWidgetID));
    GetSelectionState()->Clear();
    EXPECT_FALSE(Enabled(kBrindlemaxScopeStoryRadioWidgetID));
    // Losing the selection takes the scope away from the user as well: the driver refuses to click
    // a disabled radio.
    EXPECT_REFUSED(Click(kBrindlemaxScopeStoryRadioWidgetID), "disabled");
}

TEST_F(RubyPanel, AddWithoutATextSelectionFailsAndRemoveDoesNothing) {
    SelectText(0, 2);
    ASSERT_DONE(Click(kBrindlemaxScopeStoryRadioWidgetID));
    // Puts ruby in the story first, so that the removal further down would have something to take
    // away if it ran.
    ASSERT_DONE(Click(kBrindlemaxRubyGroupButtonWidgetID));
    // The scope chosen above stays at the story although no story is selected any more. Adding
    // then fails with an alert, while removing is silent; neither touches the document.
    GetSelectionState()->Clear();
    const std::string before = Dump();
    ASSERT_DONE(Click(kBrindlemaxRubyMonoButtonWidgetID));
    EXPECT_EQ(Messages(), std::vector<std::string>{"WRONG!"});
    AlertLog::Clear();
    ASSERT_DONE(Click(kBrindlemaxRubyRemoveButtonWidgetID));
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(Dump(), before);
}

TEST_F(RubyPanel, FailuresShowTheirMessagesAndLeaveTheDocumentAsItWas) {
    ASSERT_EQ(EnsureRubyStrand(fModel), kSuccess);
    ASSERT_EQ(ApplyGroupRuby(fModel, fCmds, RangeData(0, 4), WideString(u"p0")), kSuccess);
    const std::string before = Dump();
    const int32_t steps = UndoHistory::StepCount();
    // Starts inside the group that covers 0 to 4 and would cut it in two. The piece reports the
    // size and the button then reports the failed step, which makes two messages.
    SelectText(2, 6);
    ASSERT_DONE(Click(kBrindlemaxScopeSelectionRadioWidgetID));
    ASSERT_DONE(Click(kBrindlemaxRubyGroupButtonWidgetID));
    EXPECT_EQ(Messages(), (std::vector<std::string>{"WRONG size", "WRONG!"}));
    EXPECT_EQ(Dump(), before);

    // A cancel at the second piece of the story.
    AlertLog::Clear();
    ASSERT_DONE(Click(kBrindlemaxScopeStoryRadioWidgetID));
    // The first piece has been done by then, so the unchanged document shows that its ruby was
    // rolled back.
    ProgressBars::CancelAt(PMString("Ruby"), 1);
    ASSERT_DONE(Click(kBrindlemaxRubyMonoButtonWidgetID));
    EXPECT_EQ(Messages(), std::vector<std::string>{"WRONG!"});
    EXPECT_EQ(Dump(), before);
    // Neither the refused group nor the cancelled run may leave a step in the undo history.
    EXPECT_EQ(UndoHistory::StepCount(), steps);
}

TEST_F(RubyPanel, AStyleBoxEnablesItsListAndItsFilter) {
    const UID second = TextStyles::CreateStyle(fDB, IID_IPARASTYLEGROUPMANAGER, WideString(u"Second"));
    // Covers the second paragraph with its return, so the filter has one paragraph that matches
    // and one that does not.
    ASSERT_EQ(fModel->ApplyAttributes(RangeData(5, 9), {}, second, 1), kSuccess);
    EXPECT_FALSE(Enabled(kBrindlemaxParaStyleList1WidgetID));
    ASSERT_DONE(Click(kBrindlemaxParaStyleCheck1WidgetID));
    EXPECT_TRUE(Enabled(kBrindlemaxParaStyleList1WidgetID));
    // The list was made before the style; its refresh widget lists the styles anew.
    InterfacePtr<IPanelControlData> panel(fPanel, IID_IPANELCONTROLDATA);
    // The style's place in the list is not fixed, so the entries are tried in turn until the
    // chosen one has the wanted UID. A failed search leaves the last entry it could select chosen.
    auto choose = [&] {
        for (int32_t i = 0; i < 5; ++i)
            if (uidriver::SelectDropDown(nullptr, kBrindlemaxParaStyleList1WidgetID, i) &&
                GetChosenStyleUID(panel, kBrindlemaxParaStyleList1WidgetID) == second)
                return true;
        return false;
    };
    EXPECT_FALSE(choose());
    // Whatever the failed search left chosen must survive the refresh, although the list is filled
    // anew.
    const UID kept = GetChosenStyleUID(panel, kBrindlemaxParaStyleList1WidgetID);
    ASSERT_DONE(uidriver::SelectDropDown(nullptr, kBrindlemaxRubyParaStyleRefreshWidgetID, 0));
    EXPECT_EQ(GetChosenStyleUID(panel, kBrindlemaxParaStyleList1WidgetID), kept);
    ASSERT_TRUE(choose());

    ASSERT_DONE(Click(kBrindlemaxRubyMonoButtonWidgetID));
    // Just the paragraph in the chosen style gets ruby, and here the returns stay plain.
    EXPECT_EQ(Ruby(), "北京上海¶|中(zhōng)|国(guó)|人(rén)|¶");
    ASSERT_DONE(Click(kBrindlemaxParaStyleCheck1WidgetID));  // off: the list and the filter go
    EXPECT_FALSE(Enabled(kBrindlemaxParaStyleList1WidgetID));
    ASSERT_DONE(Click(kBrindlemaxRubyMonoButtonWidgetID));
    EXPECT_EQ(Ruby(), "北(běi)|京(jīng)|上(shàng)|海(hǎi)|¶()|中(zhōng)|国(guó)|人(rén)|¶()");
}

TEST_F(RubyPanel, OptionsAndTheDictionaryStayWhenThePanelIsHiddenAndShown) {
    ASSERT_DONE(Click(kBrindlemaxRubyZhuyinRadioWidgetID));
    ASSERT_DONE(Click(kBrindlemaxRubyKeepLettersCheckWidgetID));
    QueueFile("中\tzhòng\n");
    ASSERT_DONE(Click(kBrindlemaxListImportButtonWidgetID));
    const WidgetID id = fPanel->GetWidgetID();
    ASSERT_TRUE(Panels()->HidePanelByWidgetID(id));
    ASSERT_TRUE(Panels()->ShowPanelByWidgetID(id));
    EXPECT_TRUE(On(kBrindlemaxRubyZhuyinRadioWidgetID));
    EXPECT_FALSE(On(kBrindlemaxRubyPinyinRadioWidgetID));
    EXPECT_TRUE(On(kBrindlemaxRubyKeepLettersCheckWidgetID));
    // The description shows control characters escaped, so the backslashes are doubled here. The
    // file's line feed has become a carriage return in the list.
    EXPECT_NE(ListText().find("中\\tzhòng\\r"), std::string::npos) << ListText();
}

TEST_F(RubyPanel, TheDictionaryIsImportedFromEitherEncodingAndCleared) {
    // UTF-8 with a byte order mark, and with both kinds of line end in one file.
    QueueFile("\xEF\xBB\xBF中\tZHONG\r\n中国\tZ G\n");
    ASSERT_DONE(Click(kBrindlemaxListImportButtonWidgetID));
    // UTF-16LE: 人 and a word; the earlier entries stay.
    QueueFile(std::string("\xFF\xFE\xBA\x4E\x09\x00R\x00\x0A\x00", 10));
    ASSERT_DONE(Click(kBrindlemaxListImportButtonWidgetID));
    // The two single characters are listed before the word, although 中国 was imported ahead of 人.
    EXPECT_NE(ListText().find("中\\tZHONG\\r人\\tR\\r中国\\tZ G\\r"), std::string::npos) << ListText();
    ASSERT_DONE(Click(kBrindlemaxRubyMonoButtonWidgetID));
    // The word 中国 wins over the entry for 中 alone. Its reading is split at the space, Z for 中 and
    // G for 国, so ZHONG does not appear.
    EXPECT_EQ(Ruby(), "北(běi)|京(jīng)|上(shàng)|海(hǎi)|¶()|中(Z)|国(G)|人(R)|¶()");
    // A file that is not text changes nothing and says so.
    QueueFile("\xC3\x28\n");
    ASSERT_DONE(Click(kBrindlemaxListImportButtonWidgetID));
    // The log was not cleared before, so one message also means that the two good imports raised
    // none.
    EXPECT_EQ(Messages().size(), 1u);

    ASSERT_DONE(Click(kBrindlemaxRubyClearButtonWidgetID));
    EXPECT_NE(ListText().find("\"text\":\"\""), std::string::npos) << ListText();
    ASSERT_DONE(Click(kBrindlemaxRubyMonoButtonWidgetID));
    // With the dictionary empty, the readings of the plug-in apply again.
    EXPECT_EQ(Ruby(), "北(běi)|京(jīng)|上(shàng)|海(hǎi)|¶()|中(zhōng)|国(guó)|人(rén)|¶()");
}

// A dictionary that gives nothing to import, in each way a list file can,
// alerts, naming the ruby dictionary and what is wrong, and changes nothing.
TEST_F(RubyPanel, ADictionaryThatCannotBeReadOrHasNoLineAlertsAndChangesNothing) {
    QueueFile("中\tZHONG\n");
    ASSERT_DONE(Click(kBrindlemaxListImportButtonWidgetID));
    const std::string list = ListText();
    for (const ListFileFault& fault : ListFileFaults()) {
        SCOPED_TRACE(fault.name);
        AlertLog::Clear();
        // Queues an answer with a new path; the fault then turns the file at that path into the
        // broken one.
        QueueFile("");
        const std::filesystem::path file = fDir / ("dictionary" + std::to_string(fFiles) + ".txt");
        fault.make(file);
        ASSERT_DONE(Click(kBrindlemaxListImportButtonWidgetID));
        ASSERT_EQ(Messages(), std::vector<std::string>{ListFileMessage("ruby dictionary", file, fault)});
        EXPECT_EQ(AlertLog::Alerts()[0].kind, "error");
        EXPECT_EQ(ListText(), list);
    }
    // The entry imported at the start must still be in use and not merely still shown, hence ZHONG
    // on 中.
    ASSERT_DONE(Click(kBrindlemaxRubyMonoButtonWidgetID));
    EXPECT_EQ(Ruby(), "北(běi)|京(jīng)|上(shàng)|海(hǎi)|¶()|中(ZHONG)|国(guó)|人(rén)|¶()");
}

TEST_F(RubyPanel, ClosingTheLastDocumentClosesThePanel) {
    IDocument* second = GetDocumentList()->NewDocument(WideString("Second"), 100, 100);
    const WidgetID id = fPanel->GetWidgetID();
    GetDocumentList()->CloseDocument(second);
    // Another document is still open, so this closing leaves the panel up.
    EXPECT_TRUE(Panels()->IsPanelWithWidgetIDShown(id));
    GetDocumentList()->CloseDocument(fDocument);
    EXPECT_FALSE(Panels()->IsPanelWithWidgetIDShown(id));
    const auto& calls = Panels()->GetCloseRequests();
    // Both closings ask for the panel to be closed, and each request records whether it was
    // carried out: not for the first, yes for the second.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_FALSE(calls[0].closed);
    EXPECT_TRUE(calls[1].closed);
    EXPECT_EQ(calls[1].panel, Panels()->GetPanelUID(fPanel));
}

class RubyPanelWithoutReadings : public RubyPanel {
protected:
    void SetUp() override {
        // Must be set before the base SetUp, which reads it to decide whether to load the reading
        // plug-in.
        fWithReadings = false;
        RubyPanel::SetUp();
    }
};

TEST_F(RubyPanelWithoutReadings, AddingFailsAndRemovingWorks) {
    ASSERT_FALSE(fData);
    ASSERT_EQ(EnsureRubyStrand(fModel), kSuccess);
    // The ruby is written directly, because the panel's buttons cannot add any without readings.
    ASSERT_EQ(ApplyGroupRuby(fModel, fCmds, RangeData(0, 2), WideString(u"bei jing")), kSuccess);
    const std::string before = Dump();
    ASSERT_DONE(Click(kBrindlemaxRubyMonoButtonWidgetID));
    EXPECT_EQ(Messages(), std::vector<std::string>{"WRONG!"});
    EXPECT_EQ(Dump(), before);
    // Removing looks up no reading, so it works without the plug-in.
    ASSERT_DONE(Click(kBrindlemaxRubyRemoveButtonWidgetID));
    EXPECT_EQ(Ruby(), "北京上海¶中国人¶");
}

}  // namespace
