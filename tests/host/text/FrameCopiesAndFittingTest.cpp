// Fitting a text frame to its text (0x2C56) and copying frames of one thread.
#include "host/commands/ICommandData.h"
#include "host/commands/ICommandUtils.h"
#include "host/document/IDocumentList.h"
#include "host/document/IGeometry.h"
#include "host/document/TransformUtils.h"
#include "tests/support/TextFixture.h"

namespace {

using FrameCopiesAndFittingTest = TextDocument;

// Fitting has to change the height alone: left, top and right stay as given while the bottom moves
// to 20 + 144 = 164. The edit sits in a sequence of its own, so a single undo brings the overset
// state back.
TEST_F(FrameCopiesAndFittingTest, FittingAnOversetTextFrameGivesItTheHeightOfItsLines) {
    // Ten lines of 12 pt (14.4 high) into a frame that takes two.
    UIDRef frame = Frame({10, 20, 110, 50}, u"a\rb\rc\rd\re\rf\rg\rh\ri\rj");
    InterfacePtr<IFrameList> frames{Instantiate<IFrameList>(Story(frame))};
    EXPECT_TRUE(frames->IsOverset());
    Utils<IFrameFittingUtils> fitting;
    InterfacePtr<ICommandSequence> sequence{CmdUtils::BeginCommandSequence()};
    ASSERT_EQ(fitting->FitFrameToContent(UIDList(frame)), kSuccess);
    CmdUtils::EndCommandSequence(sequence);
    EXPECT_FALSE(frames->IsOverset());
    InterfacePtr<IGeometry> g{Instantiate<IGeometry>(frame)};
    // The box is taken in pasteboard coordinates to be comparable with the rectangle the frame was
    // made from.
    const PMRect box = g->GetBoundingBox(InnerToPasteboardMatrix(frame));
    EXPECT_EQ(box.Left(), 10);
    EXPECT_EQ(box.Top(), 20);
    EXPECT_EQ(box.Right(), 110);
    // 14.4 has no exact binary form, hence the tolerance.
    EXPECT_NEAR(box.Bottom(), 20 + 10 * 14.4, 1e-9);
    // With nothing overset, the frame shows the story to its end mark.
    EXPECT_EQ(Shown(frame), Text(frame));
    EXPECT_TRUE(UndoHistory::Undo());
    EXPECT_TRUE(frames->IsOverset());
}

TEST_F(FrameCopiesAndFittingTest, CopiesOfFramesOfOneThreadAreOneThread) {
    UIDRef a = Frame({0, 0, 60, 15}, u"一二三四五六");
    UIDRef b = Frame({0, 50, 60, 65});
    Utils<ITextUtils>()->LinkFrames({fDB, TextFrames::GetTextFrameUID(a)}, {fDB, TextFrames::GetTextFrameUID(b)}, 0);
    // Five characters fit in the first frame, so the sixth and the end mark flow into the second.
    ASSERT_EQ(Shown(b), u"六\r");
    InterfacePtr<ICommand> copy{CmdUtils::CreateCommand(kDuplicateCmdBoss)};
    // Listed against thread order on purpose: the copies come back in the order of the list, b's
    // first, yet must be linked in the order of the thread, a's before b's.
    UIDList both(b);
    both.Append(a.GetUID());
    InterfacePtr<ICopyCmdData>(copy.get(), IID_ICOPYCMDDATA)->Set(copy.get(), both, fLayer, 0);
    ASSERT_EQ(CmdUtils::ProcessCommand(copy), kSuccess);
    const UIDRef b2 = copy->GetItemList().GetRef(0), a2 = copy->GetItemList().GetRef(1);
    // The copies share a story with each other but not with their sources.
    EXPECT_NE(Story(a2), Story(a));
    EXPECT_EQ(Story(a2), Story(b2));
    EXPECT_EQ(Column(a2)->GetNextFrameUID(), TextFrames::GetTextFrameUID(b2));
    EXPECT_EQ(Text(a2), u"一二三四五六\r");
    EXPECT_EQ(Shown(b2), u"六\r");
    // One frame copied alone shows what it showed, in a story of its own.
    InterfacePtr<ICommand> one{CmdUtils::CreateCommand(kDuplicateCmdBoss)};
    InterfacePtr<ICopyCmdData>(one.get(), IID_ICOPYCMDDATA)->Set(one.get(), UIDList(a), fLayer, 0);
    ASSERT_EQ(CmdUtils::ProcessCommand(one), kSuccess);
    // The sixth character is shown by b, so it stays out of the copy, which gets an end mark of
    // its own.
    EXPECT_EQ(Text(one->GetItemList().GetRef(0)), u"一二三四五\r");
}

// The last frame of a story holds what does not fit as well as what it
// shows: a copy of it, alone or with frames before it, in the document or
// into another, keeps the overset text with what it anchors.
TEST_F(FrameCopiesAndFittingTest, ACopyOfTheLastFrameOfItsStoryKeepsTheOversetText) {
    // Five characters a frame; the thread shows 15 of 20, the note's reference stands in the overset.
    UIDRef one = Frame({0, 0, 60, 15}, u"床前明月光疑是地上霜举头望明月低头思故乡");
    UIDRef two = Frame({0, 50, 60, 65});
    UIDRef three = Frame({0, 100, 60, 115});
    UIDRef alone = Frame({100, 0, 160, 15}, u"这一段文字比文本框长得多");
    Utils<ITextUtils>()->LinkFrames({fDB, TextFrames::GetTextFrameUID(one)}, {fDB, TextFrames::GetTextFrameUID(two)},
                                    0);
    Utils<ITextUtils>()->LinkFrames({fDB, TextFrames::GetTextFrameUID(two)}, {fDB, TextFrames::GetTextFrameUID(three)},
                                    0);
    // Index 17 is two characters past the 15 that the frames show, so the reference is in the
    // overset from the start.
    ASSERT_TRUE(Footnotes::InsertFootnote(Story(one), 17, WideString("n")).ExistsInDB());
    ASSERT_EQ(Shown(three), u"举头望明月");
    IDocument* other = GetDocumentList()->NewDocument(WideString("Other"), 600, 800);
    InterfacePtr<ISpreadList> spreads(other, IID_ISPREADLIST);
    const UIDRef otherLayer = GetContentLayer({GetDataBase(other), spreads->GetNthSpreadUID(0)});
    GetDocumentList()->SetFrontDocument(fDocument);
    struct Case {
        const char* name;
        std::vector<UIDRef> frames;
        bool intoOther;
        std::u16string text;
        size_t notes;
    };
    // Copies that include the last frame run on to the end of the story, note included. The middle
    // frame stops at its own fifth character, before the reference, so it has no note. The frame
    // on its own shows five of its twelve characters, and all twelve are expected.
    const Case cases[] = {
        {"the last frame", {three}, false, u"举头望明月低头\u0004思故乡\r", 1},
        {"the last frame into another document", {three}, true, u"举头望明月低头\u0004思故乡\r", 1},
        {"the last two frames", {two, three}, false, u"疑是地上霜举头望明月低头\u0004思故乡\r", 1},
        {"the whole thread", {one, two, three}, true, u"床前明月光疑是地上霜举头望明月低头\u0004思故乡\r", 1},
        {"a frame before the last", {two}, false, u"疑是地上霜\r", 0},
        {"an overset frame of its own", {alone}, true, u"这一段文字比文本框长得多\r", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InterfacePtr<ICommand> copy{CmdUtils::CreateCommand(kDuplicateCmdBoss)};
        UIDList items(fDB);
        for (const UIDRef& f : c.frames) items.Append(f.GetUID());
        // The target layer decides which document receives the copy, while the items listed are
        // from the source document in every case.
        InterfacePtr<ICopyCmdData>(copy.get(), IID_ICOPYCMDDATA)
            ->Set(copy.get(), items, c.intoOther ? otherLayer : fLayer, 0);
        ASSERT_EQ(CmdUtils::ProcessCommand(copy), kSuccess);
        // The first copy is enough to reach the story, because frames copied together share one.
        // Its database has to come from the copy itself, as it may lie in the other document.
        const UIDRef made = copy->GetItemList().GetRef(0);
        InterfacePtr<ITextFrameColumn> column{
            Instantiate<ITextFrameColumn>({made.GetDataBase(), TextFrames::GetTextFrameUID(made)})};
        const UIDRef story(made.GetDataBase(), column->GetStoryUID());
        InterfacePtr<ITextModel> model{TextStories::QueryTextModel(story)};
        // The primary span leaves out the note threads, so the expected text ends at the end mark
        // and the notes are counted separately.
        EXPECT_EQ(model->GetText(0, model->GetPrimaryStoryThreadSpan()).str(), c.text);
        EXPECT_EQ(Footnotes::StoryFootnotes(story).size(), c.notes);
        // Puts the source document in front again, so that each case starts from the same state.
        GetDocumentList()->SetFrontDocument(fDocument);
    }
}

}  // namespace
