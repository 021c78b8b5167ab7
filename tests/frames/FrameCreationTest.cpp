// Frames made from frames, paragraphs and cells, and the PDF export.
#include <cstdio>
#include <filesystem>

#include "brindlemax/common/document/CommandSequence.h"
#include "brindlemax/shell/frames/FrameCreation.h"
#include "brindlemax/shell/frames/PdfExport.h"
#include "host/alerts/RangeProgressBar.h"
#include "host/alerts/detail/ProgressBars.h"
#include "host/commands/detail/CommandFailures.h"
#include "host/core/ISession.h"
#include "host/document/IGeometry.h"
#include "host/document/IHierarchy.h"
#include "host/document/TransformUtils.h"
#include "host/files/IFileDialogs.h"
#include "host/files/detail/IFileDialogAnswers.h"
#include "host/tables/ITableTextContainer.h"
#include "host/tables/detail/Tables.h"
#include "tests/frames/FramesFixture.h"

namespace {

// The tests read results back in two ways: ItemsOf follows the child order of a spread's layer,
// and Selected relies on the code under test leaving the frames it made selected.
class FrameCreationTest : public FramesTest {
protected:
    // A text frame on a spread's layer, in spread coordinates.
    UIDRef FrameOn(const UIDRef& spread, const PMRect& r, const std::u16string& text = u"") {
        UIDRef item = CreatePageItem(GetContentLayer(spread), kTextFrameBoss, {RectanglePath(r)});
        if (!text.empty()) Model(item)->DoInsert(0, TextScrap{WideString(text), {}, {}});
        return item;
    }
    // The page items of a spread's layer.
    std::vector<UIDRef> ItemsOf(const UIDRef& spread) {
        std::vector<UIDRef> out;
        InterfacePtr<IHierarchy> h{Instantiate<IHierarchy>(GetContentLayer(spread))};
        for (int32_t i = 0; i < h->GetChildCount(); ++i) out.push_back({fDB, h->GetChildUID(i)});
        return out;
    }
    std::vector<UIDRef> Selected() {
        std::vector<UIDRef> out;
        for (UID u : GetSelectionState()->GetItems()) out.push_back({fDB, u});
        return out;
    }
    // Returns the command's standard output only. A tool that is not installed gives an empty
    // string, so the caller's search in the output fails.
    static std::string Run(const std::string& command) {
        std::string out;
        if (FILE* pipe = popen(command.c_str(), "r")) {
            char buffer[4096];
            // A chunk can be shorter than the buffer and is not zero-terminated, so the count from
            // fread sets how much is appended.
            for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
            pclose(pipe);
        }
        return out;
    }
};

TEST_F(FrameCreationTest, FramesOfSpreadTwoAreRepeatedOnTheSpreadsAfterIt) {
    // The vector counts from 0: spreads[1] is spread two, and with the four added below spreads[4]
    // is the fifth and last.
    std::vector<UIDRef> spreads{fSpread};
    for (int i = 0; i < 4; ++i) spreads.push_back(AddSpread(GetDocumentRef(fDB), 1));
    // An empty thread of two frames of one line (ten wide characters) each.
    UIDRef a = FrameOn(spreads[1], {50, 50, 170, 65});
    UIDRef b = FrameOn(spreads[1], {50, 100, 170, 115});
    // The frames must share one story before they are selected; the next test shows that two
    // stories are refused.
    Link(a, b);
    Select({a, b});
    RunAction(kBrindlemaxCreateFlowFramesActionID);
    EXPECT_EQ(UndoHistory::LastStepName(), PMString("creat frames"));
    // Copies on spreads 3, 4 and 5 where the frames stand on spread 2; one thread through them all, no groups.
    std::vector<UID> thread;
    // Starts at spread two itself, so the originals are checked with the copies: 4 spreads of 2
    // frames give the 8 frames of the thread below.
    for (size_t s = 1; s < 5; ++s) {
        std::vector<UIDRef> items = ItemsOf(spreads[s]);
        ASSERT_EQ(items.size(), 2u) << s;
        for (const UIDRef& item : items) {
            EXPECT_EQ(fDB->GetClass(item.GetUID()), kTextFrameBoss);
            EXPECT_EQ(Story(item), Story(a));
        }
        EXPECT_EQ(Bounds(items[0]).Left(), 50);
        thread.push_back(TF(items[0]));
        thread.push_back(TF(items[1]));
    }
    InterfacePtr<IFrameList> frames{Instantiate<IFrameList>(Story(a))};
    ASSERT_EQ(frames->GetFrameCount(), 8);
    // The thread must run spread by spread, first frame before second, which is the order in which
    // the loop above collected the frames.
    for (int32_t i = 0; i < 8; ++i) EXPECT_EQ(frames->GetNthFrameUID(i), thread[size_t(i)]) << i;
    // Text now flows through the copies, spread after spread.
    Model(a)->DoInsert(0, TextScrap{WideString(std::u16string(25, u'一') + std::u16string(10, u'二')), {}, {}});
    // Of the 35 characters, spread two's frames take the first 20, ten each. The first frame on
    // spread three gets the last 5 of the 25 and 5 of the ten after them; its second frame gets
    // the other 5 and the closing return.
    EXPECT_EQ(Shown(ItemsOf(spreads[2])[0]), std::u16string(5, u'一') + std::u16string(5, u'二'));
    EXPECT_EQ(Shown(ItemsOf(spreads[2])[1]), std::u16string(5, u'二') + u"\r");
    EXPECT_TRUE(ItemsOf(fSpread).empty());
}

// One dump taken before the cases is compared after the last, so anything left behind by one of
// the failing calls shows there.
TEST_F(FrameCreationTest, FlowFramesFailWithoutChangingAnything) {
    std::vector<UIDRef> spreads{fSpread};
    for (int i = 0; i < 3; ++i) spreads.push_back(AddSpread(GetDocumentRef(fDB), 1));
    UIDRef a = FrameOn(spreads[1], {50, 50, 170, 65}, u"a");
    UIDRef b = FrameOn(spreads[1], {50, 100, 170, 115}, u"b");
    UIDRef last = FrameOn(spreads[3], {50, 50, 170, 65}, u"c");
    const std::string before = Dump();
    Select({a, b});  // two stories
    EXPECT_EQ(InSequence(CreateFlowTextFrames), 1);
    Select({last});  // no spread after it
    EXPECT_EQ(InSequence(CreateFlowTextFrames), 1);
    Select({a});  // the second copy fails: the chain is not made short
    // Two spreads follow frame a, so when the second copy fails the first already exists and has
    // to be undone.
    CommandFailures::Set(kDuplicateCmdBoss, 1);
    EXPECT_EQ(InSequence(CreateFlowTextFrames), 1);
    // The planted failure has to go before the next case, or the 1 returned there could come from
    // it and not from the cancelled progress bar.
    CommandFailures::Clear();
    ProgressBars::CancelAt(PMString(""), 3);
    EXPECT_EQ(InSequence(CreateFlowTextFrames), 1);
    GetSelectionState()->Clear();
    EXPECT_EQ(InSequence(CreateFlowTextFrames), 1);
    EXPECT_EQ(Dump(), before);
}

TEST_F(FrameCreationTest, ParagraphsBecomeFramesNearTheViewCentre) {
    // The view shows the first spread: its centre is (300, 400).
    UIDRef frame = Frame({0, 0, 200, 200}, u"aaa\r\rbb\rc");
    // The range starts at the second letter of "aaa" and ends between the two letters of "bb".
    // Both paragraphs are still taken whole, and "c" is not touched.
    GetSelectionState()->SelectText(Story(frame), RangeData(1, 6));
    RunAction(kBrindlemaxSeparateTextActionID);
    EXPECT_EQ(UndoHistory::LastStepName(), PMString("copy"));
    std::vector<UIDRef> made = Selected();
    ASSERT_EQ(made.size(), 2u);
    // "aaa" is 18 wide and 14.4 high; the empty middle paragraph counts: the second is 2 further.
    EXPECT_EQ(Bounds(made[0]).GetPoint(4), PMPoint(291, 392.8));
    // The first corner centres the frame on the view: 300 - 18 / 2 = 291 and 400 - 14.4 / 2 =
    // 392.8. The second is that corner plus 2 each way, although "bb" is narrower: frames after
    // the first are not centred by their own width.
    EXPECT_EQ(Bounds(made[1]).GetPoint(4), PMPoint(293, 394.8));
    EXPECT_EQ(Text(made[0]), u"aaa\r");
    EXPECT_EQ(Text(made[1]), u"bb\r");
    EXPECT_NEAR(Bounds(made[0]).Height(), 14.4, 1e-9);

    // A selection from the middle of a long paragraph into a short one takes both.
    UIDRef other = Frame({0, 300, 300, 500}, u"a long first paragraph\rshort");
    // The first paragraph has 22 characters and its return is at 22, so the end at 24 reaches just
    // one letter into "short".
    GetSelectionState()->SelectText(Story(other), RangeData(8, 24));
    ASSERT_EQ(InSequence(SeparateTextByParagraph), 0);
    ASSERT_EQ(Selected().size(), 2u);
    EXPECT_EQ(Text(Selected()[1]), u"short\r");

    // An insertion point outside a table makes nothing.
    GetSelectionState()->SelectText(Story(frame), RangeData(1, 1));
    // Taken after the frames above were made, so the comparison covers the failing call alone.
    const std::string before = Dump();
    EXPECT_EQ(InSequence(SeparateTextByParagraph), 1);
    EXPECT_EQ(Dump(), before);
}

TEST_F(FrameCreationTest, CellsBecomeFrames) {
    UIDRef frame = Frame({0, 0, 200, 200}, u"t");
    UIDRef table = Tables::InsertTable(Story(frame), 0, 2, 2);
    InterfacePtr<ITableTextContainer> cells{Instantiate<ITableTextContainer>(table)};
    // Cell 1 is left out to be the empty one. The start of a cell is asked for just before each
    // insertion, because text put into the shared story can move the positions after it.
    for (auto [id, text] : {std::pair{3, u"s"}, std::pair{2, u"r"}, std::pair{0, u"pp"}})
        Model(frame)->DoInsert(cells->GetCellTextStart(id), TextScrap{WideString(text), {}, {}});
    GetSelectionState()->SelectTableCells(table, GridArea(0, 0, 2, 2));
    ASSERT_EQ(InSequence(SeparateTextByParagraph), 0);
    std::vector<UIDRef> made = Selected();
    ASSERT_EQ(made.size(), 3u);  // the empty cell makes none, and takes no number
    EXPECT_EQ(Text(made[0]), u"pp\r");
    EXPECT_EQ(Text(made[2]), u"s\r");
    const PMPoint first = Bounds(made[0]).GetPoint(4);
    EXPECT_EQ(Bounds(made[1]).GetPoint(4), PMPoint(first.X() + 1, first.Y() + 1));
    // "s" is in the fourth cell but stands 2 further, not 3. An empty cell takes no step, unlike
    // the empty paragraph in the test above.
    EXPECT_EQ(Bounds(made[2]).GetPoint(4), PMPoint(first.X() + 2, first.Y() + 2));
    // The cell's line is 12 wide and 14.4 high.
    EXPECT_EQ(first, PMPoint(294, 392.8));
}

TEST_F(FrameCreationTest, ExportPdfCancelledAndAccepted) {
    InterfacePtr<IFileDialogAnswers> answers(GetExecutionContextSession(), IID_IFILEDIALOGANSWERS);
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "brindlemax-export-test.pdf";
    // The file name is fixed, so a file left by an earlier run would make the check after the
    // cancelled export fail.
    std::filesystem::remove(file);
    UIDRef frame = Frame({36, 36, 300, 200}, u"中文 PDF");
    // The text is 6 characters long, so index 6 puts the table behind it and leaves the phrase
    // searched for below in one piece.
    Tables::InsertTable(Story(frame), 6, 1, 2);
    AddSpread(GetDocumentRef(fDB), 2);
    // The first field is the cancel flag: true here with no path, false with a path for the
    // accepted export. Each answer is queued before the call that asks for it.
    answers->Queue({true, {}, 0});
    RunAction(kBrindlemaxExportPdfActionID);
    EXPECT_FALSE(std::filesystem::exists(file));
    ASSERT_EQ(answers->GetShown().size(), 1u);
    const auto& shown = answers->GetShown()[0];
    EXPECT_EQ(shown.kind, "save");
    EXPECT_EQ(shown.title, "PDF Export");
    EXPECT_EQ(shown.proposedFile, "Test");
    EXPECT_EQ(shown.filters, (std::vector<std::pair<std::string, std::string>>{{"Adobe PDF(Last)", "pdf"}}));

    answers->Queue({false, {file.string()}, 0});
    ExportPdf();
    ASSERT_TRUE(std::filesystem::exists(file));
    const std::string info = Run("pdfinfo '" + file.string() + "'");
    // The first spread's one page and the two of the added spread make 3. The run of spaces is
    // part of what pdfinfo prints, so it has to match exactly.
    EXPECT_NE(info.find("Pages:           3"), std::string::npos) << info;
    EXPECT_NE(info.find("600 x 800 pts"), std::string::npos) << info;
    const std::string text = Run("pdftotext '" + file.string() + "' -");
    EXPECT_NE(text.find("中文 PDF"), std::string::npos) << text;
    std::filesystem::remove(file);
    // Without a document nothing is asked.
    GetDocumentList()->CloseDocument(fDocument);
    ExportPdf();
    // Still the two dialogs of the cancelled and the accepted export; a third would mean that the
    // call without a document had asked.
    EXPECT_EQ(answers->GetShown().size(), 2u);
}

}  // namespace
