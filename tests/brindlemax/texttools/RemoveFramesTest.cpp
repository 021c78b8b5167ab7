// The remove-frames dialog: the frames of every story no longer than N go,
// master stories stay, and the run is one step or nothing.
#include <cmath>

#include "brindlemax/common/document/StoryHelpers.h"
#include "brindlemax/texttools/removeframes/RemoveFrames.h"
#include "host/commands/detail/CommandFailures.h"
#include "host/text/IAnchoredItems.h"
#include "tests/brindlemax/texttools/TextToolsFixture.h"

namespace {

// The tests build stories of known length, run the dialog with a limit N, and look at which frames
// still exist. A story's length includes its end mark, so a limit equal to the number of typed
// characters is one too small to remove it. Frames are checked by their UIDRef, while Dump and the
// step count show that a run is one undo step or leaves no trace.
class RemoveFramesTest : public TextToolsTest {
protected:
    // The limit is passed as text, as typed in the field, so that values such as "nan" and "1e30"
    // reach the dialog's own parsing.
    void Run(const std::string& n) {
        IDialog* d = Open(kBrindlemaxRemoveFramesDialogRsrcID);
        ASSERT_NE(d, nullptr);
        ASSERT_DONE(uidriver::SetText(d, kBrindlemaxRemoveFramesMaxLengthWidgetID, n));
        ASSERT_DONE(uidriver::PressOK(d));
    }
};

TEST_F(RemoveFramesTest, StoriesUpToNLoseTheirFramesAsOneStep) {
    // Lengths count the end mark: 2, 3, 4.
    struct Case {
        const char* n;
        std::vector<bool> kept;  // of "a", "ab", "abc"
    };
    // With lengths 2, 3 and 4, the limit "2.9" acts as 2 and takes "a" alone; rounding up to 3
    // would take "ab" too. A limit of 3 takes "ab", since a story exactly that long counts as
    // short enough.
    const Case cases[] = {
        {"2.9", {false, true, true}},  // truncated to 2
        {"3", {false, false, true}},   // exactly a story's length
        {"-1", {true, true, true}},      {"nan", {true, true, true}},
        {"1e30", {false, false, false}},  // clamped, not undefined
        {"-1e30", {true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        const UIDRef frames[] = {Frame({0, 0, 100, 50}, u"a"), Frame({0, 60, 100, 110}, u"ab"),
                                 Frame({0, 120, 100, 170}, u"abc")};
        const std::string before = Dump();
        const int32_t steps = UndoHistory::StepCount();
        Run(c.n);
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(frames[i].ExistsInDB(), c.kept[i]) << i;
        const bool changed = Dump() != before;
        // A run that removes nothing must add no step, so the expected count depends on whether
        // the dump changed.
        EXPECT_EQ(UndoHistory::StepCount(), steps + (changed ? 1 : 0));
        if (changed) {
            EXPECT_EQ(UndoHistory::LastStepName().GetUTF8String(), "remove");
            ASSERT_TRUE(UndoHistory::Undo());
        }
        EXPECT_EQ(Dump(), before);
        // After the undo the three frames are back; they are deleted so that the next case begins
        // without them.
        for (const UIDRef& f : frames)
            if (f.ExistsInDB()) DeletePageItem(f);
    }
}

TEST_F(RemoveFramesTest, AThreadLosesEveryFrameAndMasterStoriesStay) {
    const UIDRef master = AddMasterSpread(GetDocumentRef(fDB), 1, WideString("A-Master"));
    const UIDRef folio = FrameOn(master, {10, 10, 60, 30}, u"1");
    // "short" has 5 characters and its end mark, so its length is exactly the limit of 6 used
    // below. The linked tail frame has no text of its own and must go because its story does. The
    // folio's length is 2, so its place on a master is what keeps it, while the longer story is
    // kept by its length of 15.
    const UIDRef head = Frame({0, 0, 100, 50}, u"short");
    const UIDRef tail = Frame({0, 100, 100, 150});
    Link(head, tail);
    const UIDRef longer = Frame({0, 200, 100, 250}, u"a longer story");
    EXPECT_TRUE(IsMasterPageStory(Story(folio)));
    EXPECT_FALSE(IsMasterPageStory(Story(head)));
    EXPECT_FALSE(IsMasterPageStory(kInvalidUIDRef));
    Run("6");
    EXPECT_FALSE(head.ExistsInDB());
    EXPECT_FALSE(tail.ExistsInDB());
    EXPECT_TRUE(folio.ExistsInDB());
    EXPECT_TRUE(longer.ExistsInDB());
}

// A short frame anchored in a longer story goes with its anchor character:
// the story keeps no U+FFFC of nothing, and undo brings both back.
TEST_F(RemoveFramesTest, AnAnchoredShortFrameTakesItsAnchorAlong) {
    const UIDRef frame = Frame({0, 0, 200, 100}, u"a long story");
    const UIDRef note = Frame({300, 0, 340, 20}, u"x");
    // The note's story has length 2 and meets the limit, while the story around it is far longer.
    // The dump is taken after anchoring, so undo must bring back the anchor as well as the note.
    ASSERT_TRUE(AnchoredItems::AnchorItem(Story(frame), 1, note).ExistsInDB());
    const std::string before = Dump();
    Run("2");
    EXPECT_FALSE(note.ExistsInDB());
    EXPECT_EQ(Text(frame), u"a long story\r");
    for (UID u : fDB->GetUIDs()) EXPECT_NE(fDB->GetClass(u), kAnchoredObjectBoss) << "a holder of nothing";
    EXPECT_EQ(UndoHistory::LastStepName().GetUTF8String(), "remove");
    ASSERT_TRUE(UndoHistory::Undo());
    EXPECT_EQ(Dump(), before);
}

TEST_F(RemoveFramesTest, ACancelledBarOrAFailingDeleteLeavesTheDocumentAsItWas) {
    for (int failing : {0, 1}) {
        SCOPED_TRACE(failing ? "failing delete" : "cancelled bar");
        // Three short stories give the run something to do both before and after the point where
        // it is cancelled. They are not deleted between passes, so the second pass works on the
        // first one's stories too.
        for (int i = 0; i < 3; ++i) Frame({0, 60.0 * i, 100, 60.0 * i + 50}, u"x");
        const std::string before = Dump();
        const int32_t steps = UndoHistory::StepCount();
        // Clearing drops the cancel request of the previous pass and the record of bars shown, so
        // the single bar expected below belongs to this run.
        ProgressBars::Clear();
        if (failing)
            CommandFailures::Set(kDeleteCmdBoss, 1);
        else
            ProgressBars::CancelAt(PMString("chuli"), 2);
        Run("5");
        CommandFailures::Clear();
        EXPECT_EQ(Dump(), before);
        EXPECT_EQ(UndoHistory::StepCount(), steps);
        ASSERT_EQ(ProgressBars::Shown().size(), 1u);
        // The bar's range is the number of stories in the document. Reading that count after the
        // run works because the rollback has restored every story.
        EXPECT_EQ(ProgressBars::Shown()[0].max, StoryCount());
    }
}

}  // namespace
