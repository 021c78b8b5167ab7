/*
 * Drives a find-and-change dialog from list import to OK, with each list kept as a file in a
 * temporary folder named after the test. Run opens the dialog and calls QueueList, which writes
 * the file and queues its path, so that the import click after it finds an answer waiting. SetUp
 * clears the alert and progress-bar logs once the base fixture is up.
 */
#pragma once
// A document with text frames, the plug-in's objects and resources, and the
// find-and-change dialogs driven as a user would.
#include <filesystem>
#include <fstream>

#include "brindlemax/common/BrindlemaxIDs.h"
#include "brindlemax/texttools/findchange/FindChangeOptions.h"
#include "brindlemax/common/WidgetHelpers.h"
#include "host/alerts/CAlert.h"
#include "host/alerts/RangeProgressBar.h"
#include "host/commands/CmdUtils.h"
#include "host/core/ISession.h"
#include "host/files/IFileDialogs.h"
#include "host/find/detail/FindSession.h"
#include "host/text/ITextStyles.h"
#include "host/ui/detail/UIDriver.h"
#include "tests/support/DriverChecks.h"
#include "tests/frames/FramesFixture.h"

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
        // The count goes up first, so the files are list1.txt, list2.txt and so on, and a second
        // list leaves the first intact.
        const std::filesystem::path file = fDir / ("list" + std::to_string(++fFiles) + ".txt");
        // The temporary stream closes at the end of this statement, so the file is complete before
        // its path is queued.
        std::ofstream(file, std::ios::binary) << bytes;
        InterfacePtr<IFileDialogAnswers> answers(GetExecutionContextSession(), IID_IFILEDIALOGANSWERS);
        answers->Queue({false, {file.string()}, 0});
    }
    IDialog* Open(RsrcID rsrc) { return uidriver::OpenDialog(kBrindlemaxPluginID, rsrc); }
    // Opens the dialog, loads the list, sets mode and scope, presses OK.
    void Run(RsrcID rsrc, const std::string& list, bool grep = false,
             WidgetID scope = kBrindlemaxScopeDocumentsRadioWidgetID) {
        IDialog* d = Open(rsrc);
        // A failed assertion leaves only Run; the calling test goes on with its next line.
        ASSERT_NE(d, nullptr);
        QueueList(list);
        ASSERT_DONE(uidriver::Click(d, kBrindlemaxListImportButtonWidgetID));
        if (grep) ASSERT_DONE(uidriver::Click(d, kBrindlemaxFindChangeGrepRadioWidgetID));
        ASSERT_DONE(uidriver::Click(d, scope));
        ASSERT_DONE(uidriver::PressOK(d));
    }
    std::string ListText(IDialog* d) { return uidriver::DescribeWidget(d, kBrindlemaxListTextWidgetID); }

    std::filesystem::path fDir;
    int fFiles = 0;
};
