// Fitting a text frame to its text (0x2C56) and copying frames of one thread.
#include "host/commands/ICommandData.h"
#include "host/commands/ICommandUtils.h"
#include "host/document/IGeometry.h"
#include "host/document/TransformUtils.h"
#include "tests/support/TextFixture.h"

namespace {

using FrameCopiesAndFittingTest = TextDocument;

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
    const PMRect box = g->GetBoundingBox(InnerToPasteboardMatrix(frame));
    EXPECT_EQ(box.Left(), 10);
    EXPECT_EQ(box.Top(), 20);
    EXPECT_EQ(box.Right(), 110);
    EXPECT_NEAR(box.Bottom(), 20 + 10 * 14.4, 1e-9);
    EXPECT_EQ(Shown(frame), Text(frame));
    EXPECT_TRUE(UndoHistory::Undo());
    EXPECT_TRUE(frames->IsOverset());
}

TEST_F(FrameCopiesAndFittingTest, CopiesOfFramesOfOneThreadAreOneThread) {
    UIDRef a = Frame({0, 0, 60, 15}, u"一二三四五六");
    UIDRef b = Frame({0, 50, 60, 65});
    Utils<ITextUtils>()->LinkFrames({fDB, TextFrames::GetTextFrameUID(a)}, {fDB, TextFrames::GetTextFrameUID(b)}, 0);
    ASSERT_EQ(Shown(b), u"六\r");
    InterfacePtr<ICommand> copy{CmdUtils::CreateCommand(kDuplicateCmdBoss)};
    UIDList both(b);
    both.Append(a.GetUID());
    InterfacePtr<ICopyCmdData>(copy.get(), IID_ICOPYCMDDATA)->Set(copy.get(), both, fLayer, 0);
    ASSERT_EQ(CmdUtils::ProcessCommand(copy), kSuccess);
    const UIDRef b2 = copy->GetItemList().GetRef(0), a2 = copy->GetItemList().GetRef(1);
    EXPECT_NE(Story(a2), Story(a));
    EXPECT_EQ(Story(a2), Story(b2));
    EXPECT_EQ(Column(a2)->GetNextFrameUID(), TextFrames::GetTextFrameUID(b2));
    EXPECT_EQ(Text(a2), u"一二三四五六\r");
    EXPECT_EQ(Shown(b2), u"六\r");
    // One frame copied alone shows what it showed, in a story of its own.
    InterfacePtr<ICommand> one{CmdUtils::CreateCommand(kDuplicateCmdBoss)};
    InterfacePtr<ICopyCmdData>(one.get(), IID_ICOPYCMDDATA)->Set(one.get(), UIDList(a), fLayer, 0);
    ASSERT_EQ(CmdUtils::ProcessCommand(one), kSuccess);
    EXPECT_EQ(Text(one->GetItemList().GetRef(0)), u"一二三四五\r");
}

}  // namespace
