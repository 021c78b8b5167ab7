#include <filesystem>
#include <functional>

#include "brindlemax/common/BrindlemaxIDs.h"
#include "brindlemax/common/document/CommandSequence.h"
#include "brindlemax/common/document/PageItemHelpers.h"
#include "brindlemax/common/document/TextFrameHelpers.h"
#include "brindlemax/shell/observer/GlobleObserver.h"
#include "host/actions/IActionManager.h"
#include "host/commands/detail/CommandFailures.h"
#include "host/text/ITextStyles.h"
#include "tests/support/FramesFixture.h"

namespace {

class FitWidthTest : public FramesTest {
protected:
    int32_t Fit() { return RunInCommandSequence(FitTextFrameWidth, PMString("Fit TextFrame Width")); }
    // Moves [range) of one story to `at` of another (or the same) story, as one command.
    ErrorCode MoveText(const UIDRef& from, const RangeData& range, const UIDRef& to, int32_t at) {
        InterfacePtr<ICommand> move(Utils<ITextUtils>()->QueryMoveTextCommand(from, range, to, RangeData(at, at), 0));
        return move ? CmdUtils::ProcessCommand(move) : kFailure;
    }
    IPMUnknown* SessionObserver() {
        InterfacePtr<IObserver> o(GetExecutionContextSession(), IID_IOBSERVER);
        return o.get();
    }
};

// 36 pt wide at 12 pt: six Latin characters a line.
TEST_F(FitWidthTest, BreaksGoInAndComeOutWhenTheStoryChanges) {
    UIDRef f = Frame({0, 0, 36, 100}, u"abcdefghijklmn");
    EXPECT_EQ(CollectLineEnds(f), (std::vector<int32_t>{6, 12, 15}));
    Select({f, Rect({100, 0, 120, 20})});
    ASSERT_EQ(Fit(), 0);
    EXPECT_EQ(Text(f), u"abcdef\nghijkl\nmn\r");
    ASSERT_EQ(FittedFrameBreaks().size(), 1u);
    EXPECT_EQ(FittedFrameBreaks().at(f).positions, (std::vector<int32_t>{6, 13}));
    EXPECT_EQ(Column(f)->GetAutoSizeType(), 2);
    EXPECT_TRUE(Column(f)->GetNoLineBreakAutoSize());
    // The user types at the start: "delete cr" takes out exactly the inserted breaks.
    ASSERT_EQ(Model(f)->Insert(0, WideString(u"X")), kSuccess);
    EXPECT_EQ(Text(f), u"Xabcdefghijklmn\r");
    EXPECT_EQ(Column(f)->GetAutoSizeType(), 0);
    EXPECT_EQ(UndoHistory::LastStepName(), PMString("delete cr"));
    // No longer observed: later edits change nothing more.
    ASSERT_EQ(Model(f)->Insert(0, WideString(u"\n")), kSuccess);
    EXPECT_EQ(Text(f), u"\nXabcdefghijklmn\r");
}

TEST_F(FitWidthTest, AfterAnUndoTheUsersLineBreaksStay) {
    UIDRef f = Frame({0, 0, 36, 100}, u"abcdefghijklmn");
    Select({f});
    ASSERT_EQ(Fit(), 0);
    ASSERT_TRUE(UndoHistory::Undo());
    EXPECT_EQ(Text(f), u"abcdefghijklmn\r");
    // The user's own break at a recorded position must survive.
    ASSERT_EQ(Model(f)->Insert(6, WideString(u"\n")), kSuccess);
    EXPECT_EQ(Text(f), u"abcdef\nghijklmn\r");
}

// A fitted frame is answered once: breaks that an undo of "delete cr" brings
// back stay through later edits, as the user chose.
TEST_F(FitWidthTest, AFittedFrameIsAnsweredOnce) {
    UIDRef f = Frame({0, 0, 36, 100}, u"abcdefghijklmn");
    Select({f});
    ASSERT_EQ(Fit(), 0);
    ASSERT_EQ(Model(f)->Insert(0, WideString(u"X")), kSuccess);
    ASSERT_EQ(Text(f), u"Xabcdefghijklmn\r");
    ASSERT_TRUE(UndoHistory::Undo());
    ASSERT_EQ(Text(f), u"Xabcdef\nghijkl\nmn\r");
    ASSERT_EQ(Model(f)->Insert(0, WideString(u"Y")), kSuccess);
    EXPECT_EQ(Text(f), u"YXabcdef\nghijkl\nmn\r");
    EXPECT_EQ(Column(f)->GetAutoSizeType(), 2);
}

TEST_F(FitWidthTest, LinesThatEndInBreaksAreRecordedEmpty) {
    UIDRef f = Frame({0, 0, 100, 100}, u"ab\ncd");
    UIDRef g = Frame({200, 0, 300, 100}, u"x");
    Select({f, g});
    ASSERT_EQ(Fit(), 0);
    EXPECT_EQ(Text(f), u"ab\ncd\r");
    EXPECT_TRUE(FittedFrameBreaks().at(f).positions.empty());
    EXPECT_EQ(Column(f)->GetAutoSizeType(), 2);
    // A selection without text frames: nothing changes and the records end empty.
    Select({Rect({0, 0, 5, 5})});
    ASSERT_EQ(Fit(), 0);
    EXPECT_TRUE(FittedFrameBreaks().empty());
}

// Two fitted frames of one story: one edit answers both, and only the
// inserted breaks go, wherever the edit moved them (a move within the story
// keeps its length).
TEST_F(FitWidthTest, FramesOfOneStoryFollowTheEditTogether) {
    struct Case {
        const char* name;
        std::function<ErrorCode(const UIDRef& frame)> edit;
        std::u16string after;
    };
    const std::vector<Case> cases = {
        {"insert", [&](const UIDRef& f) { return Model(f)->Insert(1, WideString(u"01234567890123456789")); },
         u"a01234567890123456789bcdefghijklmnopqrs\ntuvwxyz\r"},
        {"move within the story",
         [&](const UIDRef& f) { return MoveText(Story(f), RangeData(1, 3), Story(f), Model(f)->TotalLength() - 1); },
         u"adefghijklmnopqrs\ntuvwxyzbc\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UIDRef a = Frame({0, 0, 40, 30}, u"abcdefghijklmnopqrs\ntuvwxyz");
        UIDRef b = Frame({0, 100, 40, 300});
        Utils<ITextUtils> text;
        ASSERT_EQ(text->LinkFrames({fDB, TF(a)}, {fDB, TF(b)}, 0), kSuccess);
        Select({b, a});
        ASSERT_EQ(Fit(), 0);
        ASSERT_NE(Text(a), u"abcdefghijklmnopqrs\ntuvwxyz\r");
        ASSERT_EQ(FittedFrameBreaks().size(), 2u);
        ASSERT_EQ(c.edit(a), kSuccess);
        EXPECT_EQ(Text(a), c.after);
        EXPECT_EQ(Column(a)->GetAutoSizeType(), 0);
        EXPECT_EQ(Column(b)->GetAutoSizeType(), 0);
    }
}

// Edits other than typing answer the fit too: attributes (a style keeps the
// breaks' mark), a link that puts text before the end mark, a move within the
// story; the breaks still come out.
TEST_F(FitWidthTest, AttributeChangesAndLinksAreFollowed) {
    const UID em = TextStyles::CreateStyle(fDB, IID_ICHARSTYLEGROUPMANAGER, WideString(u"Em"));
    struct Case {
        const char* name;
        std::function<ErrorCode(const UIDRef& fitted, const UIDRef& other)> edit;
        std::u16string after;
    };
    std::vector<Case> cases = {
        {"character style",
         [&](const UIDRef& f, const UIDRef&) {
             return Model(f)->ApplyAttributes({0, 3}, {}, em, 0);
         },
         u"abcdefghijklmn\r"},
        {"link to another frame",
         [&](const UIDRef& f, const UIDRef& o) {
             return Utils<ITextUtils>()->LinkFrames({fDB, TF(f)}, {fDB, TF(o)}, 0);
         },
         u"abcdefghijklmnXY\nZ\r"},
        {"move within the story",
         [&](const UIDRef& f, const UIDRef&) { return MoveText(Story(f), RangeData(0, 2), Story(f), 16); },
         u"cdefghijklmnab\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UIDRef f = Frame({0, 0, 36, 100}, u"abcdefghijklmn");
        UIDRef o = Frame({100, 0, 136, 100}, u"XY\nZ");
        Select({f});
        ASSERT_EQ(Fit(), 0);
        ASSERT_EQ(Text(f), u"abcdef\nghijkl\nmn\r");
        ASSERT_EQ(c.edit(f, o), kSuccess);
        EXPECT_EQ(Text(f), c.after);
        EXPECT_EQ(Column(f)->GetAutoSizeType(), 0);
    }
}

// A new fit forgets the frames fitted before: their breaks stay, also when
// a step changes them together with a frame of the new fit, whose breaks go.
TEST_F(FitWidthTest, ASecondFitForgetsTheFirst) {
    UIDRef a = Frame({0, 0, 36, 100}, u"abcdefghijklmn");
    UIDRef b = Frame({100, 0, 136, 100}, u"opqrstuvwxyz");
    Select({a});
    ASSERT_EQ(Fit(), 0);
    Select({b});
    ASSERT_EQ(Fit(), 0);
    ASSERT_EQ(Text(b), u"opqrst\nuvwxyz\r");
    ASSERT_EQ(
        InSequence([&] { return Model(a)->Insert(0, WideString(u"A")) || Model(b)->Insert(0, WideString(u"B")); }), 0);
    EXPECT_EQ(Text(a), u"Aabcdef\nghijkl\nmn\r");
    EXPECT_EQ(Text(b), u"Bopqrstuvwxyz\r");
    EXPECT_EQ(Column(a)->GetAutoSizeType(), 2);
    EXPECT_EQ(Column(b)->GetAutoSizeType(), 0);
}

// The records go with their document (a document opened later may be given
// its database's place and its UIDs), not with another one.
TEST_F(FitWidthTest, ClosingTheDocumentForgetsItsFit) {
    UIDRef f = Frame({0, 0, 36, 100}, u"abcdefghijklmn");
    Select({f});
    ASSERT_EQ(Fit(), 0);
    IDocumentList* list = GetDocumentList();
    list->CloseDocument(list->NewDocument(WideString("Other"), 600, 800));
    EXPECT_EQ(FittedFrameBreaks().size(), 1u);
    list->CloseDocument(fDocument);
    fDocument = nullptr;
    fDB = nullptr;
    EXPECT_TRUE(FittedFrameBreaks().empty());
}

TEST_F(FitWidthTest, AFailingCommandRollsTheFitBack) {
    UIDRef f = Frame({0, 0, 36, 100}, u"abcdefghijklmn");
    Select({f});
    std::string before = Dump();
    CommandFailures::Set(kInsertTextCmdBoss, 1);
    EXPECT_EQ(Fit(), 1);
    CommandFailures::Clear();
    EXPECT_EQ(Dump(), before);
}

TEST_F(FitWidthTest, SavingRecordsThePath) {
    InterfacePtr<IObserver> observer(GetExecutionContextSession(), IID_IOBSERVER);
    ASSERT_TRUE(observer);
    observer->AutoAttach();
    auto file = std::filesystem::temp_directory_path() / "bm-saved-path.json";
    std::string error;
    ASSERT_TRUE(GetDocumentList()->SaveDocument(fDocument, file, &error));
    EXPECT_EQ(SavedDocumentPath(), PMString(WideString(file.string())));
    observer->AutoDetach();
    std::filesystem::remove(file);
}

TEST_F(FitWidthTest, PaletteFitTakesTheWidestLineAndKeepsTheText) {
    UIDRef f = Frame({0, 0, 40, 100}, u"abcdefghij\rab");
    ASSERT_EQ(RunInCommandSequence([&] { return FitFrameWidthToLines(f); }, PMString("fit")), 0);
    EXPECT_EQ(Text(f), u"abcdefghij\rab\r");
    EXPECT_NEAR(GetItemBounds(f, 0).Width(), 36, 1e-9);
    EXPECT_NEAR(GetItemBounds(f, 0).Height(), 3 * 14.4, 1e-9);
    UIDRef picture = Rect({0, 0, 5, 5});
    EXPECT_EQ(FitFrameWidthToLines(picture), 0);
    int32_t start = -5;
    EXPECT_EQ(GetFrameStoryRange(picture, &start), UIDRef::gNull);
    EXPECT_EQ(start, -5);
    int32_t end = 0;
    EXPECT_EQ(GetFrameStoryRange(f, &start, &end), Story(f));
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 14);
}

TEST_F(FitWidthTest, CreateTextFrameMakesAFrameWithAStory) {
    UIDRef frame;
    ASSERT_EQ(CreateTextFrame(fLayer, &frame, {0, 0, 50, 50}, 1, 1, 0, 1), kSuccess);
    EXPECT_EQ(Text(frame), u"\r");
    InterfacePtr<ITextFrameColumn> column(QueryFrameTextColumn(frame));
    ASSERT_TRUE(column);
    EXPECT_EQ(column->GetPageItemUID(), frame.GetUID());
}

}  // namespace

// Frames of 36 pt at 12 pt: six characters, one line, a frame.
TEST_F(FitWidthTest, FrameTextGoesInsideTheFrameOrAtItsStart) {
    struct Case {
        int32_t frame;  // 0 first, 1 second, 2 the third, which shows nothing
        int32_t offset;
        bool tinySecond;  // the second frame too low for a line
        std::u16string story;
    };
    const Case cases[] = {
        {0, 0, false, u"#abcdefghij\r"},
        {0, 3, false, u"abc#defghij\r"},
        {1, 2, false, u"abcdefgh#ij\r"},
        // Past the frame's end: before its last character.
        {0, 50, false, u"abcde#fghij\r"},
        {1, 50, false, u"abcdefghij#\r"},
        // A frame that shows nothing takes the text at its start, before the
        // story's end character, not ahead of the earlier frames' text.
        {2, 0, false, u"abcdefghij#\r"},
        {1, 0, true, u"abcdef#ghij\r"},
        {1, 4, true, u"abcdef#ghij\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame * 100 + c.offset);
        const UIDRef frames[3] = {Frame({0, 0, 36, 24}, u"abcdefghij"), Frame({100, 0, 136, c.tinySecond ? 5.0 : 24.0}),
                                  Frame({200, 0, 236, 24})};
        Link(frames[0], frames[1]);
        Link(frames[1], frames[2]);
        ASSERT_EQ(InsertFrameText(frames[c.frame], c.offset, WideString(u"#")), kSuccess);
        EXPECT_EQ(Text(frames[0]), c.story);
    }
    EXPECT_EQ(InsertFrameText(Rect({0, 0, 10, 10}), 0, WideString(u"#")), 1);
}
