/*
 * Drives the open, multiple-file, save and folder choosers against a test host. A test queues the
 * user's answer, calls ShowDialog, and then looks at both sides: the chooser for what was chosen,
 * and the host's record of the dialog for its filters, title and flags. The answer must be queued
 * before the dialog is shown, and a dialog that finds none queued counts as cancelled. The last
 * test runs without a host and expects that nothing is chosen.
 */
#include <gtest/gtest.h>

#include "brindlemax/common/FileChoosers.h"
#include "host/core/ISession.h"
#include "host/core/InterfacePtr.h"
#include "host/files/IFileDialogs.h"
#include "host/files/detail/IFileDialogAnswers.h"
#include "host/scripting/LocaleSetting.h"
#include "tests/ui/UiTestHost.h"

using namespace uifixture;

namespace {

using Filters = std::vector<std::pair<std::string, std::string>>;

class FileChoosers : public ::testing::Test {
protected:
    InterfacePtr<IFileDialogAnswers> Answers() {
        return InterfacePtr<IFileDialogAnswers>(GetExecutionContextSession(), IID_IFILEDIALOGANSWERS);
    }
    // The leading false marks a real answer, while QueueCancel leaves the whole answer at its
    // defaults, which the tests rely on to mean a cancel.
    void Queue(std::vector<std::string> paths, int32_t filter = 0) { Answers()->Queue({false, paths, filter}); }
    void QueueCancel() { Answers()->Queue({}); }
    // Needs a dialog to have been shown first, since back() on an empty list is undefined.
    const IFileDialogAnswers::Shown& LastShown() { return Answers()->GetShown().back(); }
    UiTestHost fixture;
};

TEST_F(FileChoosers, OpenChooserOffersItsFiltersByTheRules) {
    // The fields offered and allEntry are what the host must be shown. With no filter at all the
    // chooser falls back to the document type plus an all-documents entry; asking for all
    // documents alone suppresses that fallback. Extensions that differ only in case, csv and CSV,
    // stay two entries.
    struct Case {
        std::vector<std::string> extensions;
        bool allDocuments;
        Filters offered;
        bool allEntry;
    } cases[] = {
        {{}, false, {{"PubFileFamily", "indd"}}, true},
        {{"csv"}, false, {{"CSV files(csv)", "csv"}}, false},
        {{"csv"}, true, {{"CSV files(csv)", "csv"}}, true},
        {{}, true, {}, true},
        {{"csv", "CSV"}, false, {{"CSV files(csv)", "csv"}, {"CSV files(csv)", "CSV"}}, false},
    };
    for (const Case& c : cases) {
        // A new chooser for each case, so that filters do not pile up from one row to the next.
        SDKFileOpenChooser chooser;
        for (const std::string& e : c.extensions) chooser.AddFilter(0, PMString(e.c_str()), PMString("CSV files(csv)"));
        if (c.allDocuments) {
            EXPECT_TRUE(chooser.AddAllDocumentsFilter());
        }
        // The rows are about what the dialog offers, so a cancel is answer enough, and the dialog
        // is recorded all the same.
        QueueCancel();
        chooser.ShowDialog();
        EXPECT_FALSE(chooser.IsChosen());
        EXPECT_EQ(LastShown().filters, c.offered);
        EXPECT_EQ(LastShown().allDocuments, c.allEntry);
        EXPECT_EQ(LastShown().title, "Open a File");
        EXPECT_FALSE(LastShown().allowMultiple);
    }
}

TEST_F(FileChoosers, CancelKeepsTheEarlierChoice) {
    SDKFileOpenChooser chooser;
    QueueCancel();
    chooser.ShowDialog();
    EXPECT_TRUE(chooser.GetIDFile().IsEmpty());
    // Two paths reach a chooser for a single file: the first one is taken.
    Queue({"/tmp/list.txt", "/tmp/other.txt"});
    chooser.ShowDialog();
    ASSERT_TRUE(chooser.IsChosen());
    EXPECT_EQ(chooser.GetIDFile(), IDFile("/tmp/list.txt"));
    EXPECT_EQ(chooser.GetPath().GetUTF8String(), "/tmp/list.txt");
    chooser.ShowDialog();  // nothing queued: the user cancels
    // A cancel resets IsChosen but not the file, so a caller must ask IsChosen and not whether the
    // file is empty.
    EXPECT_FALSE(chooser.IsChosen());
    EXPECT_EQ(chooser.GetIDFile(), IDFile("/tmp/list.txt"));
}

TEST_F(FileChoosers, TheTitleIsTranslated) {
    // The language is set before the chooser exists. Nothing is queued, so the dialog is
    // cancelled, yet its title can still be read.
    WLocaleSetting::SetUserInterfaceLanguage(kChineseLanguageID);
    SDKFileOpenChooser chooser;
    chooser.ShowDialog();
    EXPECT_EQ(LastShown().title, "打开文件");
}

TEST_F(FileChoosers, MultipleChooserGivesTheFilesInOrder) {
    SDKFileOpenMultipleFileChooser chooser;
    chooser.AddFilter(0, PMString("txt"), PMString("Text files(txt)"));
    Queue({"/a/1.txt", "/a/2.txt", "/a/3.txt"});
    chooser.ShowDialog();
    ASSERT_TRUE(chooser.IsChosen());
    EXPECT_TRUE(LastShown().allowMultiple);
    ASSERT_EQ(chooser.GetFileCount(), 3);
    // GetNthFile counts from 0 and the file names from 1: index 0 is /a/1.txt, index 2 is
    // /a/3.txt.
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(chooser.GetNthFile(i)->GetPath(), "/a/" + std::to_string(i + 1) + ".txt");
    // An index equal to the count gives a null pointer.
    EXPECT_EQ(chooser.GetNthFile(3), nullptr);
    // The single-file result stays empty here even after a choice; callers of this chooser must go
    // through GetNthFile.
    EXPECT_TRUE(chooser.GetIDFile().IsEmpty());
    // Shown again: the new choice replaces the earlier files; a cancel keeps them.
    Queue({"/b/only.txt"});
    chooser.ShowDialog();
    ASSERT_TRUE(chooser.IsChosen());
    ASSERT_EQ(chooser.GetFileCount(), 1);
    EXPECT_EQ(chooser.GetNthFile(0)->GetPath(), "/b/only.txt");
    QueueCancel();
    chooser.ShowDialog();
    EXPECT_FALSE(chooser.IsChosen());
    EXPECT_EQ(chooser.GetFileCount(), 1);
}

TEST_F(FileChoosers, SaveChooserProposesUntitledAndTheDocumentType) {
    SDKFileSaveChooser chooser;
    Queue({"/out/doc.indd"}, 0);
    chooser.ShowDialog();
    // No name, filter or title was set, so these values are the chooser's own defaults.
    EXPECT_EQ(LastShown().proposedFile, "Untitled");
    EXPECT_EQ(LastShown().filters, (Filters{{"PubFileFamily", "indd"}}));
    EXPECT_EQ(LastShown().flags, 0x8002u);
    EXPECT_EQ(LastShown().title, "Save As");
    ASSERT_TRUE(chooser.IsChosen());
    EXPECT_EQ(chooser.GetIDFile(), IDFile("/out/doc.indd"));
    EXPECT_EQ(chooser.GetChosenFilterIndex(), 0);

    SDKFileSaveChooser pdf;
    pdf.AddFilter(kPDFFileTypeInfoID, PMString("Adobe PDF(Last)"));
    pdf.AddFilter(99999, PMString("unknown"));  // not registered: left out
    pdf.SetFilename(PMString("Story"));
    pdf.SetTitle(PMString("PDF Export"));
    QueueCancel();
    pdf.ShowDialog();
    EXPECT_FALSE(pdf.IsChosen());
    // 0 is a valid filter index, as the first half shows, so a cancelled dialog reports -1.
    EXPECT_EQ(pdf.GetChosenFilterIndex(), -1);
    EXPECT_EQ(LastShown().filters, (Filters{{"Adobe PDF(Last)", "pdf"}}));
    EXPECT_EQ(LastShown().proposedFile, "Story");
    EXPECT_EQ(LastShown().title, "PDF Export");
}

TEST_F(FileChoosers, FolderChooserTakesExactlyOneFolder) {
    SDKFolderChooser chooser;
    // Both answers are queued as real ones and not as cancels, so it is the number of paths, none
    // or two, that keeps them from counting as a choice.
    for (std::vector<std::string> answer : {std::vector<std::string>{}, {"/x", "/y"}}) {
        Queue(answer);
        chooser.ShowDialog();
        EXPECT_FALSE(chooser.IsChosen());
    }
    EXPECT_EQ(LastShown().kind, "folder");
    EXPECT_EQ(LastShown().title, "Choose a Folder");
    Queue({"/exports"});
    chooser.ShowDialog();
    ASSERT_TRUE(chooser.IsChosen());
    EXPECT_EQ(chooser.GetPath().GetUTF8String(), "/exports");
}

// Uses TEST, so no UiTestHost is built. The suite needs a name of its own because GoogleTest does
// not allow TEST and TEST_F to share one.
TEST(FileChoosersWithoutHost, NothingIsChosen) {
    SDKFileOpenChooser open;
    open.ShowDialog();
    SDKFolderChooser folder;
    folder.ShowDialog();
    EXPECT_FALSE(open.IsChosen() || folder.IsChosen());
}

}  // namespace
