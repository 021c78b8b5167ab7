// What the host brings for the palette and the responder: the idle clock, the
// add-adornment command, fonts in text, file utilities, events sent by the
// driver and the host's log.
#include "host/commands/ICommand.h"
#include "host/commands/ICommandData.h"
#include "host/core/IIdleTask.h"
#include "host/document/IPageItemAdornments.h"
#include "host/graphics/GraphicsData.h"
#include "host/graphics/IGraphicsPort.h"
#include "host/render/detail/SvgWriter.h"

#include <sstream>
#include "host/files/FileUtils.h"
#include "host/text/ITextStyles.h"
#include "host/ui/LocaleSetting.h"
#include "tests/brindlemax/shell/palette/PaletteFixture.h"

namespace {

constexpr ImplementationID kTestTaskImpl = 0x7E2001;
constexpr ImplementationID kTestShapeImpl = 0x7E2002;
// The task's number is also used as the interface ID, in SetUp where the class is registered and
// in the idle test where the task is asked for. Those two places must agree.
constexpr ClassID kTestTaskBoss = 0x7E2001;
constexpr ClassID kTestShapeBoss = 0x7E2002;
constexpr ClassID kTestNoShapeBoss = 0x7E2003;
constexpr ImplementationID kTestAfterShapeImpl = 0x7E2004, kTestLastShapeImpl = 0x7E2005;
constexpr ClassID kTestAfterShapeBoss = 0x7E2004, kTestLastShapeBoss = 0x7E2005;

// One log for the whole process; SetUp empties it, so a test sees only its own runs.
std::vector<std::string>& Ran() {
    static std::vector<std::string> ran;
    return ran;
}

// Answers its delays in turn (the last one repeats); removes itself on 0.
class TestTask : public CIdleTask {
public:
    using CIdleTask::CIdleTask;
    uint32_t RunTask(uint32_t flags, IIdleTimer*) override {
        // Each entry is "time/flags", so a run at 1100 without flags is logged as "1100/0".
        Ran().push_back(std::to_string(idleclock::Now()) + "/" + std::to_string(flags));
        // The index stops at the last answer: with four answers, runs use 0, 1, 2, 3 and then 3
        // again. The empty case is split off because size() - 1 would wrap around.
        const uint32_t next = answers.empty() ? 100 : answers[std::min(run++, answers.size() - 1)];
        if (next == 0) UninstallTask();
        return next;
    }
    const char* TaskName() override { return "test"; }
    std::vector<uint32_t> answers;
    size_t run = 0;
};

// Draws a red square: in front of its item's shape, or behind it.
template <int32_t Flags, int Corner>
class SquareShape : public CAdornmentShape {
public:
    using CAdornmentShape::CAdornmentShape;
    // The template argument decides under which draw order the host lists the shape, so one class
    // serves for all three positions.
    int32_t GetDrawOrderBits() override { return Flags; }
    void Draw(IPMUnknown*, GraphicsData* data, int32_t) override {
        data->GetGraphicsPort()->SetColor({1, {1, 0, 0}, 0, {}});
        // A square with sides of 1, placed by its corner. Corner 1 comes out in the SVG as "M1 1
        // L2 1 L2 2 L1 2 Z", so each shape can be recognised by where it starts.
        data->GetGraphicsPort()->FillRect(PMRect(Corner, Corner, Corner + 1, Corner + 1));
    }
};
using TestShape = SquareShape<kBeforeShape, 1>;
using TestAfterShape = SquareShape<kAfterShape, 5>;
using TestLastShape = SquareShape<kAfterEndShape, 7>;

// Links each C++ class to its implementation ID. The class tables in SetUp name only these IDs.
HOST_IMPLEMENTATION(TestTask, kTestTaskImpl);
HOST_IMPLEMENTATION(TestShape, kTestShapeImpl);
HOST_IMPLEMENTATION(TestAfterShape, kTestAfterShapeImpl);
HOST_IMPLEMENTATION(TestLastShape, kTestLastShapeImpl);

class HostPiecesTest : public PaletteTest {
protected:
    void SetUp() override {
        PaletteTest::SetUp();
        Ran().clear();
        PluginResources test;
        test.name = "HostPiecesTest";
        test.classes.push_back({kTestTaskBoss, "kTestTaskBoss", {{PMIID(0x7E2001), kTestTaskImpl}}});
        test.classes.push_back({kTestShapeBoss, "kTestShapeBoss", {{IID_IADORNMENTSHAPE, kTestShapeImpl}}});
        // Deliberately has no interfaces: a valid class that cannot act as an adornment.
        test.classes.push_back({kTestNoShapeBoss, "kTestNoShapeBoss", {}});
        test.classes.push_back(
            {kTestAfterShapeBoss, "kTestAfterShapeBoss", {{IID_IADORNMENTSHAPE, kTestAfterShapeImpl}}});
        test.classes.push_back({kTestLastShapeBoss, "kTestLastShapeBoss", {{IID_IADORNMENTSHAPE, kTestLastShapeImpl}}});
        std::string problem;
        // A fatal failure in SetUp keeps the test body from running, so no test works with classes
        // that were not registered.
        ASSERT_TRUE(AddInProcessResources(test, &problem)) << problem;
    }
    ErrorCode AddAdornment(const UIDRef& item, ClassID adornment) {
        InterfacePtr<ICommand> cmd(CmdUtils::CreateCommand(kAddPageItemAdornmentCmdBoss));
        cmd->SetItemList(UIDList(item));
        // The adornment's class travels in a second interface of the same command object, and both
        // it and the item must be set before the command is processed.
        InterfacePtr<IClassIDData>(cmd.get(), IID_ICLASSIDDATA)->Set(adornment);
        return CmdUtils::ProcessCommand(cmd);
    }
};

TEST_F(HostPiecesTest, IdleTasksRunInTimeOrderAndWaitForTheFlags) {
    InterfacePtr<IPMUnknown> boss{CreateObject<IPMUnknown>(kTestTaskBoss, IID_IUNKNOWN)};
    InterfacePtr<IIdleTask> a(boss.get(), PMIID(0x7E2001));
    // The cast holds because this class's only registered interface is implemented by TestTask.
    auto* task = static_cast<TestTask*>(a.get());
    // In turn: run again after 250 ms, wait for a change of flags, run again after 400 ms, stop.
    task->answers = {250, kOnFlagsChange, 400, 0};
    const uint32_t start = idleclock::Now();
    task->InstallTask(100);
    // One millisecond short of the delay, so nothing may have run yet.
    idleclock::Advance(99);
    EXPECT_TRUE(Ran().empty());
    idleclock::Advance(1000);  // runs at 100 and 350, then waits for the flags
    // Setting the flags does not run the task by itself; the Advance(0) that follows does, at 1099
    // ms. Its answer of 400 puts the next run at 1499.
    idleclock::SetAppFlags(0x2);
    idleclock::Advance(0);        // at once
    idleclock::SetAppFlags(0x2);  // no change: nothing woken
    idleclock::Advance(400);      // runs at its time and removes itself
    // A long stretch in which a task still installed would add more entries.
    idleclock::Advance(5000);
    auto at = [&](uint32_t ms) { return std::to_string(start + ms); };
    // Times count from the start: 100, then 100 + 250 = 350, then 99 + 1000 = 1099 when the flags
    // changed, then 1099 + 400 = 1499. The flags stay 2 for the last run.
    EXPECT_EQ(Ran(), (std::vector<std::string>{at(100) + "/0", at(350) + "/0", at(1099) + "/2", at(1499) + "/2"}));
    EXPECT_EQ(idleclock::TaskNames(), std::vector<std::string>());
}

TEST_F(HostPiecesTest, AddAdornmentCommandKeepsOneOfAClassAndRollsBack) {
    UIDRef item = Rect({0, 0, 10, 10});
    // The document as text, compared again at the end to prove that nothing of the adornments
    // remains.
    const std::string before = Dump();
    InterfacePtr<IAbortableCmdSeq> seq{CmdUtils::BeginAbortableCmdSeq()};
    // Set before the first adornment, so rolling back to it undoes them all.
    const SequenceMark mark = CmdUtils::SetSequenceMark(seq);
    ASSERT_EQ(AddAdornment(item, kTestShapeBoss), kSuccess);
    // Adding the same class again succeeds without adding a second one, as the count of 1 below
    // shows.
    ASSERT_EQ(AddAdornment(item, kTestShapeBoss), kSuccess);
    EXPECT_NE(AddAdornment(item, kTestNoShapeBoss), kSuccess);  // a class without a shape is refused
    InterfacePtr<IPageItemAdornmentList> list{Instantiate<IPageItemAdornmentList>(item)};
    EXPECT_EQ(list->GetAdornmentCount(kBeforeShape), 1);
    // The adornment is listed only under the draw order its shape reports.
    EXPECT_EQ(list->GetAdornmentCount(kAfterShape), 0);
    EXPECT_EQ(list->GetNthAdornmentClass(kBeforeShape, 0), kTestShapeBoss);
    InterfacePtr<IPMUnknown> shape(list->QueryNthAdornment(kBeforeShape, 0));
    EXPECT_EQ(GetClass(shape.get()), kTestShapeBoss);
    CmdUtils::EndCommandSequence(seq);
    // The sequence is ended first and then taken back to the mark.
    CmdUtils::RollBackCommandSequence(seq, mark);
    EXPECT_EQ(Dump(), before);
}

// The SVG draws an item's adornments around it: those before the shape
// first, then the item, then the others by their flags, whatever order they
// were added in.
TEST_F(HostPiecesTest, AdornmentsDrawAroundTheirItemInDrawOrder) {
    // Starts at 20, away from the adornments' corners at 1, 5 and 7, so its path cannot be
    // mistaken for one of theirs.
    const UIDRef item = Rect({20, 20, 30, 30});
    // Added in the reverse of the expected drawing order, so an SVG that simply followed the order
    // of adding would fail.
    for (ClassID adornment : {kTestLastShapeBoss, kTestAfterShapeBoss, kTestShapeBoss})
        ASSERT_EQ(AddAdornment(item, adornment), kSuccess);
    std::ostringstream out;
    WriteSpreadSvg(fSpread, out);
    const std::string svg = out.str();
    const size_t before = svg.find("<path d=\"M1 1 L2 1 L2 2 L1 2 Z\" fill=\"#ff0000\"/>");
    const size_t shape = svg.find("<path d=\"M20 20");
    const size_t after = svg.find("<path d=\"M5 5 L6 5 L6 6 L5 6 Z\" fill=\"#ff0000\"/>");
    const size_t last = svg.find("<path d=\"M7 7 L8 7 L8 8 L7 8 Z\" fill=\"#ff0000\"/>");
    // Checking this one is enough. A missing text gives npos, the largest value, and the chain of
    // comparisons below would then fail for any of the other three.
    ASSERT_NE(last, std::string::npos) << svg;
    EXPECT_LT(before, shape);
    EXPECT_LT(shape, after);
    EXPECT_LT(after, last);
}

TEST_F(HostPiecesTest, UsedFontsListFamiliesInOrderWithTheirStyles) {
    UIDRef a = Frame({0, 0, 300, 100}, u"abcdefgh");
    UIDRef b = Frame({0, 200, 300, 300}, u"xyz");
    // Arguments are start, length, family and style: this covers "ef" of "abcdefgh", and the next
    // call covers "ab".
    ASSERT_EQ(DocumentFonts::SetFont(Story(a), 4, 2, PMString("Serif"), PMString("Bold")), kSuccess);
    ASSERT_EQ(DocumentFonts::SetFont(Story(a), 0, 2, PMString("Sans"), PMString("Regular")), kSuccess);
    ASSERT_EQ(DocumentFonts::SetFont(Story(b), 0, 3, PMString("Serif"), PMString("Italic")), kSuccess);
    // Nine characters from position 2 run past the end of "xyz". The call is refused as a whole.
    EXPECT_NE(DocumentFonts::SetFont(Story(b), 2, 9, PMString("Serif"), PMString("Bold")), kSuccess);
    InterfacePtr<IUsedFontList> used(fDocument, IID_IUSEDFONTLIST);
    // The list is brought up to date after the fonts are set and before it is read.
    used->UpdateUsedFonts();
    ASSERT_EQ(used->GetFamilyCount(), 2);
    // The list holds only UIDs, so the name is read from the family object behind each one.
    auto name = [&](int32_t n) {
        return InterfacePtr<IDocFontFamily> {
            Instantiate<IDocFontFamily>(UIDRef(fDB, used->GetNthFamilyUID(n)))
            } -> GetFamilyName().GetUTF8String();
    };
    // Sans comes first although Serif was set before it.
    EXPECT_EQ(name(0), "Sans");
    EXPECT_EQ(name(1), "Serif");
    // Bold comes from the first story and Italic from the second; one family entry gathers both.
    ASSERT_EQ(used->GetNthFamilyStyles(1).size(), 2u);
    EXPECT_EQ(used->GetNthFamilyStyles(1)[0].GetUTF8String(), "Bold");
    EXPECT_EQ(used->GetNthFamilyStyles(1)[1].GetUTF8String(), "Italic");
    // Asking for a family already in use returns its existing UID and creates no second entry.
    EXPECT_EQ(DocumentFonts::UseFamily(fDB, PMString("Serif")), used->GetNthFamilyUID(1));
}

TEST_F(HostPiecesTest, FileUtilities) {
    IDFile parent;
    // An empty path and a bare name have no parent to return, so both give false.
    EXPECT_FALSE(FileUtils::GetParentDirectory(IDFile(), parent));
    EXPECT_FALSE(FileUtils::GetParentDirectory(IDFile(std::filesystem::path("name")), parent));
    ASSERT_TRUE(FileUtils::GetParentDirectory(IDFile(fDir / "a" / "b.txt"), parent));
    EXPECT_EQ(parent.GetPath(), fDir / "a");
    // Returns 0 for success and 1 for failure, unlike the bool functions here. With 0 as second
    // argument a missing parent is not created: "y" fails because "x" does not exist yet, while 1
    // creates both.
    EXPECT_EQ(FileUtils::CreateFolderIfNeeded(IDFile(fDir / "x" / "y"), 0), 1);  // no parent
    EXPECT_EQ(FileUtils::CreateFolderIfNeeded(IDFile(fDir / "x" / "y"), 1), 0);
    EXPECT_EQ(FileUtils::CreateFolderIfNeeded(IDFile(fDir / "x"), 0), 0);  // there already
    File("f", "file");
    EXPECT_EQ(FileUtils::CreateFolderIfNeeded(IDFile(fDir / "f"), 0), 1);  // a file in the way
    EXPECT_TRUE(FileUtils::DoesFileExist(IDFile(fDir / "f")));
    EXPECT_FALSE(FileUtils::DoesFileExist(IDFile(fDir / "g")));
    File("g", "old");
    // An existing target is overwritten: "old" becomes "file".
    EXPECT_TRUE(FileUtils::CopyFile(IDFile(fDir / "f"), IDFile(fDir / "g")));
    EXPECT_EQ(Read(fDir / "g"), "file");
    EXPECT_FALSE(FileUtils::CopyFile(IDFile(fDir / "x"), IDFile(fDir / "h")));  // a folder
    EXPECT_FALSE(FileUtils::CopyFile(IDFile(fDir / "f"), IDFile(fDir / "none" / "h")));
    EXPECT_FALSE(FileUtils::CopyFile(IDFile(fDir / "f"), IDFile(fDir / "x")));  // a folder in the way
    // The refused copy must leave the folder in its place.
    EXPECT_TRUE(std::filesystem::is_directory(fDir / "x"));
    // A link at the target is replaced by the copy; what it led to stays.
    File("kept", "kept");
    std::filesystem::create_symlink(fDir / "kept", fDir / "link");
    EXPECT_TRUE(FileUtils::CopyFile(IDFile(fDir / "f"), IDFile(fDir / "link")));
    EXPECT_FALSE(std::filesystem::is_symlink(fDir / "link"));
    EXPECT_EQ(Read(fDir / "link"), "file");
    // Had the copy been written through the link, this would read "file".
    EXPECT_EQ(Read(fDir / "kept"), "kept");
}

TEST_F(HostPiecesTest, EventsNeedAHandlerAndUnknownViewsAreLogged) {
    // Emptied so that the count below covers only the two lookups that follow.
    hostlog::Clear();
    // A missing dialog gives null without a log line. The single line counted below belongs to the
    // missing view 4322.
    EXPECT_EQ(uidriver::OpenDialog(kBrindlemaxPluginID, RsrcID(4321)), nullptr);
    InterfacePtr<IPanelMgr> panels(GetExecutionContextApplication(), IID_IPANELMGR);
    EXPECT_EQ(panels->CreatePanelView({WLocaleSetting::GetLocale(), kBrindlemaxPluginID, kViewRsrcType, RsrcID(4322)}),
              nullptr);
    EXPECT_EQ(hostlog::Lines().size(), 1u);
    EXPECT_NE(hostlog::Lines().back().find("no view 4322"), std::string::npos);
    // The feedback dialog is reached as a user would, through the palette's button.
    ASSERT_DONE(uidriver::Click(OpenPalette(), kBrindlemaxPaletteFeedbackButtonWidgetID));
    IDialog* feedback = uidriver::FindOpenDialog(kBrindlemaxFeedbackDialogRsrcID);
    // The button has no handler for the wheel or for keys, and the driver must say so instead of
    // reporting the event as done.
    EXPECT_REFUSED(uidriver::TurnWheel(feedback, kBrindlemaxFeedbackSendButtonWidgetID, PMPoint(0, 1), false),
                   "no event handler");
    EXPECT_REFUSED(uidriver::PressKey(feedback, kBrindlemaxFeedbackSendButtonWidgetID, 13), "no event handler");
    // Starts as "x", so an empty result proves that Hover wrote to it.
    std::string tip = "x";
    ASSERT_DONE(uidriver::Hover(feedback, kBrindlemaxFeedbackSendButtonWidgetID, &tip));
    EXPECT_EQ(tip, "");
}

}  // namespace
