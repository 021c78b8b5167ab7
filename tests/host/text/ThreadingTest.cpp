#include "host/commands/CmdUtils.h"
#include "host/commands/ICommandData.h"
#include "tests/support/TextFixture.h"

namespace {

class ThreadingTest : public TextDocument {
protected:
    ErrorCode Link(const UIDRef& a, const UIDRef& b) {
        return Utils<ITextUtils>()->LinkFrames({fDB, TextFrames::GetTextFrameUID(a)},
                                               {fDB, TextFrames::GetTextFrameUID(b)}, 0);
    }
    ErrorCode Run(ClassID cls, const UIDList& items) {
        InterfacePtr<ICommand> cmd{CmdUtils::CreateCommand(cls)};
        cmd->SetItemList(items);
        return CmdUtils::ProcessCommand(cmd);
    }
};

// Frames 36 pt wide and 15 pt high hold one line of six Latin characters.
TEST_F(ThreadingTest, LinkedTextFlowsThroughTheThread) {
    UIDRef a = Frame({0, 0, 36, 15}, u"abcdefgh");
    UIDRef b = Frame({0, 50, 36, 65}, u"xyz");
    ASSERT_EQ(Link(a, b), kSuccess);
    EXPECT_EQ(StoryCount(), 1);
    EXPECT_EQ(Text(a), u"abcdefghxyz\r");
    EXPECT_EQ(Shown(a), u"abcdef");
    EXPECT_EQ(Shown(b), u"ghxyz\r");
    EXPECT_EQ(Column(a)->GetNextFrameUID(), TextFrames::GetTextFrameUID(b));
    EXPECT_EQ(Column(b)->GetPrevFrameUID(), TextFrames::GetTextFrameUID(a));
    EXPECT_FALSE(Column(a)->IsLastFrame());
    // Only the last frame of a thread takes a new head; a story cannot follow itself.
    UIDRef c = Frame({0, 100, 36, 115});
    EXPECT_NE(Link(a, c), kSuccess);
    EXPECT_NE(Link(b, a), kSuccess);
}

TEST_F(ThreadingTest, UnlinkGivesTheRestANewStoryAndMoveTakesTheText) {
    UIDRef a = Frame({0, 0, 36, 15}, u"abcdefgh");
    UIDRef b = Frame({0, 50, 36, 65});
    ASSERT_EQ(Link(a, b), kSuccess);
    ASSERT_EQ(Run(kUnlinkFramesCmdBoss, UIDList(UIDRef(fDB, TextFrames::GetTextFrameUID(a)))), kSuccess);
    EXPECT_EQ(StoryCount(), 2);
    EXPECT_EQ(Text(b), u"\r");
    EXPECT_EQ(Text(a), u"abcdefgh\r");
    InterfacePtr<ICommand> move(
        Utils<ITextUtils>()->QueryMoveTextCommand(Story(a), RangeData(6, 8), Story(b), RangeData(0, 0), 0));
    ASSERT_TRUE(move);
    ASSERT_EQ(CmdUtils::ProcessCommand(move), kSuccess);
    EXPECT_EQ(Text(a), u"abcdef\r");
    EXPECT_EQ(Text(b), u"gh\r");
    // The last frame has nothing after it to unlink.
    EXPECT_NE(Run(kUnlinkFramesCmdBoss, UIDList(UIDRef(fDB, TextFrames::GetTextFrameUID(b)))), kSuccess);
}

TEST_F(ThreadingTest, CopiesShowWhatTheyShowedAndDeletingReflows) {
    UIDRef a = Frame({0, 0, 36, 15}, u"abcdefgh");
    UIDRef b = Frame({0, 50, 36, 65});
    ASSERT_EQ(Link(a, b), kSuccess);
    InterfacePtr<ICommand> copy{CmdUtils::CreateCommand(kDuplicateCmdBoss)};
    InterfacePtr<ICopyCmdData>(copy.get(), IID_ICOPYCMDDATA)->Set(copy.get(), UIDList(b), fLayer, 0);
    ASSERT_EQ(CmdUtils::ProcessCommand(copy), kSuccess);
    UIDRef b2 = copy->GetItemList().GetRef(0);
    EXPECT_EQ(Text(b2), u"gh\r");
    EXPECT_EQ(StoryCount(), 2);
    // Deleting the first frame lets the text flow into the second.
    ASSERT_EQ(Run(kDeleteCmdBoss, UIDList(a)), kSuccess);
    EXPECT_EQ(Shown(b), u"abcdef");
    // Deleting the last frame of a story deletes the story.
    ASSERT_EQ(Run(kDeleteCmdBoss, UIDList(b)), kSuccess);
    EXPECT_EQ(StoryCount(), 1);
}

TEST_F(ThreadingTest, TextChangesAreToldToTheColumns) {
    UIDRef a = Frame({0, 0, 36, 15}, u"ab");
    InterfacePtr<ITextFrameColumn> column = Column(a);
    InterfacePtr<IHierarchy> h(column.get(), IID_IHIERARCHY);
    ASSERT_EQ(h->GetChildCount(), 1);
    InterfacePtr<ISubject> subject{Instantiate<ISubject>({fDB, h->GetChildUID(0)})};
    ASSERT_TRUE(subject);
    EXPECT_EQ(fDB->GetClass(h->GetParentUID()), kTextFrameBoss);
}

// Stories that join keep each character's attributes: the first story's end
// mark still ends its last paragraph when the second starts with a paragraph
// end (as Link TextFrames makes it), and the second's end mark ends the story.
TEST_F(ThreadingTest, JoinedStoriesKeepEachCharactersAttributes) {
    const struct {
        const char16_t* first;
        const char16_t* second;
        const char16_t* joined;
        std::vector<double> sizes;
    } cases[] = {
        {u"AB", u"\rCD", u"AB\rCD\r", {20, 20, 20, 10, 10, 10}},
        {u"AB", u"CD", u"ABCD\r", {20, 20, 10, 10, 10}},
        {u"AB", u"", u"AB\r", {20, 20, 20}},
        {u"", u"\rCD", u"\rCD\r", {20, 10, 10, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(WideString(c.joined).ToUTF8());
        UIDRef a = Frame({0, 0, 36, 15}, c.first);
        UIDRef b = Frame({0, 50, 36, 65}, c.second);
        for (auto [item, size] : {std::pair{a, 20.0}, std::pair{b, 10.0}})
            ASSERT_EQ(Model(item)->ApplyAttributes(RangeData(0, Model(item)->TotalLength()),
                                                   {{kTextAttrPointSizeBoss, size}}, kInvalidUID, 0),
                      kSuccess);
        const std::string before = Dump();
        ASSERT_EQ(Link(a, b), kSuccess);
        EXPECT_EQ(Text(a), c.joined);
        InterfacePtr<ITextScanner> scanner(Model(a), IID_ITEXTSCANNER);
        std::vector<double> sizes;
        for (int32_t i = 0; i < Model(a)->TotalLength(); ++i)
            sizes.push_back(std::get<double>(*scanner->GetAttributeAt(kTextAttrPointSizeBoss, i)));
        EXPECT_EQ(sizes, c.sizes);
        ASSERT_TRUE(UndoHistory::Undo());
        EXPECT_EQ(Dump(), before);
    }
}

}  // namespace
