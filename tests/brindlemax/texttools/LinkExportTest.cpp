// The export of embedded links: each embedded graphic is written to a new
// file of a chosen folder and placed, linked, in its place.
#include "brindlemax/texttools/linkexport/LinkFiles.h"
#include "host/alerts/RangeProgressBar.h"
#include "host/core/CreateObject.h"
#include "host/ui/IWidgetData.h"
#include "tests/brindlemax/texttools/TextToolsFixture.h"

namespace {

namespace fs = std::filesystem;

class LinkExportTest : public TextToolsTest {
protected:
    void SetUp() override {
        TextToolsTest::SetUp();
        fOut = fDir / "out";
        fs::create_directories(fOut);
    }
    // Types the prefix, presses OK and answers the folder chooser with the out folder.
    void Export(const WideString& prefix) {
        IDialog* d = Open(kBrindlemaxHideLinksDialogRsrcID);
        ASSERT_NE(d, nullptr);
        // Typed as the field holds it: also what UTF-8 cannot carry (a lone surrogate).
        InterfacePtr<ITextControlData> field(uidriver::FindWidget(d, kBrindlemaxHideLinksPrefixWidgetID),
                                             IID_ITEXTCONTROLDATA);
        ASSERT_TRUE(field);
        field->SetString(PMString(prefix), 1, 1);
        QueueChoice(fOut);
        ASSERT_DONE(uidriver::PressOK(d));
    }
    std::vector<std::string> Files() {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(fOut)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    fs::path fOut;
};

TEST_F(LinkExportTest, EmbeddedGraphicsBecomeNumberedFilesLinkedInTheirFrames) {
    const UIDRef a = Rect({10, 10, 110, 110}, "a");
    const UIDRef b = Rect({10, 200, 110, 300}, "b");
    const UIDRef c = Rect({10, 400, 110, 500}, "c");
    EmbedGraphic(a, PngBytes(30, 20));
    EmbedGraphic(b, Bytes("%PDF-1.4 /MediaBox [0 0 50 40]"));
    EmbedGraphic(c, {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11, 0x08, 0x00, 0x20, 0x00, 0x40, 0x03});
    const std::string before = Dump();
    Export(WideString("pic"));
    EXPECT_EQ(Files(), (std::vector<std::string>{"pic 1.png", "pic 2.pdf", "pic 3.jpg"}));
    EXPECT_EQ(Content(a), "linked pic 1.png");
    EXPECT_EQ(Content(b), "linked pic 2.pdf");
    EXPECT_EQ(UndoHistory::LastStepName().GetUTF8String(), "Export hiden links");
    // The bytes are the graphic's.
    std::ifstream in(fOut / "pic 1.png", std::ios::binary);
    EXPECT_EQ(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}), PngBytes(30, 20));
    // Undone, the graphics are embedded again; a second export moves past each name taken with its extension.
    ASSERT_TRUE(UndoHistory::Undo());
    EXPECT_EQ(Dump(), before);
    Export(WideString("pic"));
    EXPECT_EQ(Files(),
              (std::vector<std::string>{"pic 1.png", "pic 2.pdf", "pic 2.png", "pic 3.jpg", "pic 3.pdf", "pic 4.jpg"}));
    EXPECT_EQ(Content(c), "linked pic 4.jpg");
}

TEST_F(LinkExportTest, PrefixesThatWouldLeaveTheFolderOrBreakANameAreRefusedBeforeAnyFolderIsAsked) {
    struct Case {
        const char* what;
        WideString prefix;
        const char* alert;  // none: exported
    };
    const Case cases[] = {
        {"empty", WideString(""), "The name cannot be empty"},
        {"blanks", WideString("   "), nullptr},
        {"CJK", WideString(u"图 片"), nullptr},
        {"colon", WideString("a:b"), "The filename contains illegal characters"},
        {"slash", WideString("../up"), "The filename contains illegal characters"},
        {"control character", WideString(u"a\x01"), "The filename contains illegal characters"},
        {"delete", WideString(u"a\x7F"), "The filename contains illegal characters"},
        {"unpaired surrogate",
         WideString(u"a\xD800"
                    u"b"),
         "The filename contains illegal characters"},
        {"lone low surrogate", WideString(u"\xDC00"), "The filename contains illegal characters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const UIDRef frame = Rect({10, 10, 110, 110}, "f");
        EmbedGraphic(frame, PngBytes(4, 4));
        AlertLog::Clear();
        const std::string before = Dump();
        const int32_t dialogs = DialogsShown();
        Export(c.prefix);
        if (c.alert) {
            EXPECT_EQ(Messages(), std::vector<std::string>{c.alert});
            EXPECT_EQ(DialogsShown(), dialogs);
            EXPECT_EQ(Dump(), before);
            InterfacePtr<IFileDialogAnswers> answers(GetExecutionContextSession(), IID_IFILEDIALOGANSWERS);
            answers->Take();  // the folder never asked for
        } else {
            EXPECT_TRUE(Messages().empty());
            EXPECT_EQ(Content(frame), "linked " + c.prefix.ToUTF8() + " 1.png");
        }
        DeletePageItem(frame);
        fs::remove_all(fOut);
        fs::create_directories(fOut);
    }
}

TEST_F(LinkExportTest, AGraphicThatCannotBeWrittenOrPutBackStaysEmbedded) {
    const UIDRef frame = Rect({10, 10, 110, 110}, "f");
    const UIDRef loose = Rect({200, 10, 300, 110}, "in group");
    const UIDRef group = GroupItems(UIDList(loose));
    EmbedGraphic(frame, PngBytes(4, 4));
    const UIDRef inGroup = EmbedGraphic(group, PngBytes(6, 6));  // its parent is a group: nothing can be placed there
    // A full disk: the file is left short.
    FileStreamFailures::FailWritesAfter(5);
    Export(WideString("x"));
    EXPECT_EQ(Content(frame), "embedded");
    EXPECT_TRUE(inGroup.ExistsInDB());
    EXPECT_TRUE(Files().empty());  // no partial file left
    // A close that fails is a failed write too.
    FileStreamFailures::Clear();
    FileStreamFailures::FailClose(true);
    Export(WideString("x"));
    EXPECT_EQ(Content(frame), "embedded");
    EXPECT_TRUE(Files().empty());
    FileStreamFailures::Clear();
    // A name taken by a link is never written through: the next number is used.
    fs::create_symlink(fDir / "elsewhere.png", fOut / "x 1.png");
    Export(WideString("x"));
    EXPECT_FALSE(fs::exists(fDir / "elsewhere.png"));
    EXPECT_EQ(Content(frame), "linked x 2.png");
    EXPECT_TRUE(inGroup.ExistsInDB());  // written as x 3.png, but kept
    EXPECT_EQ(Files(), (std::vector<std::string>{"x 1.png", "x 2.png", "x 3.png"}));
}

TEST_F(LinkExportTest, ARunRolledBackTakesTheFilesItWroteWithIt) {
    const UIDRef a = Rect({10, 10, 110, 110}, "a");
    const UIDRef b = Rect({10, 200, 110, 300}, "b");
    const UIDRef c = Rect({10, 400, 110, 500}, "c");
    EmbedGraphic(a, PngBytes(4, 4));
    EmbedGraphic(b, PngBytes(5, 5));
    EmbedGraphic(c, Bytes("BM"));  // written, but no picture the host can place
    // What was in the folder before is the user's: it stays.
    std::ofstream(fOut / "pic 1.png") << "the user's";
    const std::string before = Dump();
    const int32_t steps = UndoHistory::StepCount();
    Export(WideString("pic"));
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(UndoHistory::StepCount(), steps);
    EXPECT_EQ(Files(), std::vector<std::string>{"pic 1.png"});
    std::ifstream in(fOut / "pic 1.png");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the user's");
    // A run cancelled half way goes back the same way.
    DeletePageItem(c);
    const std::string withoutC = Dump();
    ProgressBars::CancelAt(PMString("..."), 1);
    Export(WideString("pic"));
    EXPECT_EQ(Dump(), withoutC);
    EXPECT_EQ(Files(), std::vector<std::string>{"pic 1.png"});
    // Done whole, the files stay.
    ProgressBars::Clear();
    Export(WideString("pic"));
    EXPECT_EQ(Files(), (std::vector<std::string>{"pic 1.png", "pic 2.png", "pic 3.png"}));
    EXPECT_EQ(Content(b), "linked pic 3.png");
}

TEST_F(LinkExportTest, ExtensionsComeFromTheClassOrTheImagesFirstBytes) {
    struct Case {
        const char* what;
        std::vector<uint8_t> data;
        ClassID cls;
        const char* extension;
    };
    const std::vector<uint8_t> eight = {1, 2, 3, 4, 5, 6, 7, 8};
    const Case cases[] = {
        {"png", PngBytes(1, 1), kImageItemBoss, ".png"},
        {"jpeg, third byte not FF", {0xFF, 0xD8, 0x00, 1, 2, 3, 4, 5}, kImageItemBoss, ".jpg"},
        {"bmp", Bytes("BM......"), kImageItemBoss, ".bmp"},
        {"gif87a", Bytes("GIF87a.."), kImageItemBoss, ".gif"},
        {"tiff, big-endian", {0x4D, 0x4D, 0x00, 0x2A, 0, 0, 0, 8}, kImageItemBoss, ".tiff"},
        {"anything RIFF", Bytes("RIFF...."), kImageItemBoss, ".webp"},
        {"fewer than 8 bytes", {0xFF, 0xD8, 0xFF}, kImageItemBoss, ""},
        {"unknown image", eight, kImageItemBoss, ""},
        {"pdf by class", eight, kPDFItemBoss, ".pdf"},
        {"eps by class", PngBytes(1, 1), kEPSItemBoss, ".eps"},
        {"wmf by class", eight, kWMFItemBoss, ".wmf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const UIDRef graphic = EmbedGraphic(Rect({0, 0, 10, 10}), c.data, c.cls);
        PMString extension;
        ASSERT_TRUE(GetLinkExtension(graphic, extension));
        EXPECT_EQ(extension.GetUTF8String(), c.extension);
    }
    EXPECT_TRUE(SniffImageExtension(nullptr).IsEmpty());
    PMString none;
    EXPECT_FALSE(GetLinkExtension(Rect({0, 0, 10, 10}), none));  // no graphic
}

}  // namespace
