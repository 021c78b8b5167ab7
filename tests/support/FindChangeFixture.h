#pragma once
// A document with text frames, the plug-in's objects and resources, and the
// find-and-change dialogs driven as a user would.
#include <filesystem>
#include <fstream>

#include "brindlemax/common/BrindlemaxIDs.h"
#include "brindlemax/common/WidgetHelpers.h"
#include "brindlemax/texttools/findchange/FindChangeOptions.h"
#include "host/alerts/CAlert.h"
#include "host/alerts/RangeProgressBar.h"
#include "host/alerts/detail/AlertLog.h"
#include "host/alerts/detail/ProgressBars.h"
#include "host/commands/CmdUtils.h"
#include "host/core/ISession.h"
#include "host/files/IFileDialogs.h"
#include "host/files/detail/IFileDialogAnswers.h"
#include "host/find/detail/FindSession.h"
#include "host/tables/detail/Tables.h"
#include "host/text/IFootnotes.h"
#include "host/text/ITextStyles.h"
#include "host/ui/detail/UIDriver.h"
#include "tests/support/DriverChecks.h"
#include "tests/support/FramesFixture.h"

class FindChangeTest : public FramesTest {
protected:
    void SetUp() override {
        FramesTest::SetUp();
        AlertLog::Clear();
        ProgressBars::Clear();
        fDir = std::filesystem::temp_directory_path() /
               ("fc-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(fDir);
    }
    void TearDown() override {
        std::filesystem::remove_all(fDir);
        FramesTest::TearDown();
    }
    // A list file with the bytes, queued as the next file-dialog answer.
    void QueueList(const std::string& bytes) {
        const std::filesystem::path file = fDir / ("list" + std::to_string(++fFiles) + ".txt");
        std::ofstream(file, std::ios::binary) << bytes;
        InterfacePtr<IFileDialogAnswers> answers(GetExecutionContextSession(), IID_IFILEDIALOGANSWERS);
        answers->Queue({false, {file.string()}, 0});
    }
    IDialog* Open(RsrcID rsrc) { return uidriver::OpenDialog(kBrindlemaxPluginID, rsrc); }
    // What a user can reach: a widget that is there, shown and enabled.
    static ::testing::AssertionResult Usable(IDialog* d, WidgetID w) {
        IControlView* view = uidriver::FindWidget(d, w);
        if (!view) return ::testing::AssertionFailure() << "no widget " << w.Get();
        if (!view->IsEnabled() || !view->IsVisible())
            return ::testing::AssertionFailure() << "widget " << w.Get() << " is disabled or hidden";
        return ::testing::AssertionSuccess();
    }
    // A click as a user makes it.
    static ::testing::AssertionResult Use(IDialog* d, WidgetID w) {
        const uidriver::Result done = uidriver::Click(d, w);
        if (!done) return ::testing::AssertionFailure() << done.Problem();
        return ::testing::AssertionSuccess();
    }
    // Loads the list through the import button.
    ::testing::AssertionResult Load(IDialog* d, const std::string& list) {
        QueueList(list);
        return Use(d, kBrindlemaxListImportButtonWidgetID);
    }
    // Selects the entry of the style drop-down that carries the style.
    static ::testing::AssertionResult ChooseStyle(IDialog* d, WidgetID list, UID style) {
        if (auto usable = Usable(d, list); !usable) return usable;
        InterfacePtr<IPanelControlData> panel(d, IID_IPANELCONTROLDATA);
        for (int32_t i = 0; i < 50; ++i)
            if (uidriver::SelectDropDown(d, list, i) && GetChosenStyleUID(panel, list) == style)
                return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "no entry carries style " << style;
    }
    // Opens the dialog, loads the list, sets mode and scope, presses OK.
    void Run(RsrcID rsrc, const std::string& list, bool grep = false,
             WidgetID scope = kBrindlemaxScopeDocumentsRadioWidgetID) {
        IDialog* d = Open(rsrc);
        ASSERT_NE(d, nullptr);
        ASSERT_TRUE(Load(d, list));
        if (grep) {
            ASSERT_TRUE(Use(d, kBrindlemaxFindChangeGrepRadioWidgetID));
        }
        ASSERT_TRUE(Use(d, scope));
        ASSERT_TRUE(uidriver::PressOK(d));
    }
    std::string ListText(IDialog* d) { return uidriver::DescribeWidget(d, kBrindlemaxListTextWidgetID); }
    // A frame holding the text, a footnote holding `note` referenced at
    // noteAt, and a one-cell table anchored at tableAt whose cell holds `cell`.
    UIDRef FrameWithNoteAndCell(const std::u16string& text, int32_t noteAt, const std::u16string& note, int32_t tableAt,
                                const std::u16string& cell, UIDRef* table) {
        const UIDRef frame = Frame({0, 0, 300, 200}, text);
        EXPECT_TRUE(Footnotes::InsertFootnote(Story(frame), noteAt, WideString(note)).ExistsInDB());
        *table = Tables::InsertTable(Story(frame), tableAt, 1, 1);
        int32_t start = -1;
        Model(frame)->FindOwnedThread(table->GetUID(), 0, &start, nullptr);
        Model(frame)->DoInsert(start, TextScrap{WideString(cell), {}, {}});
        return frame;
    }

    std::filesystem::path fDir;
    int fFiles = 0;
};
