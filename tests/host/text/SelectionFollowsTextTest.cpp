// The text selection follows changes of its story as an editor's does, for
// commands, direct edits of the text model, roll-backs and undo.
#include "host/selection/ISelection.h"
#include "tests/support/TextFixture.h"

namespace {

TEST(SelectionFollowsText, RuleForOneChange) {
    struct Case {
        RangeData before;
        int32_t start, removed, inserted;
        RangeData after;
    };
    const Case cases[] = {
        {{4, 8}, 1, 0, 2, {6, 10}},                             // inserted before: shifted
        {{4, 8}, 6, 0, 2, {4, 10}},                             // inside: grows
        {{4, 8}, 4, 0, 2, {4, 10}},                             // at its start: grows
        {{4, 8}, 8, 0, 2, {4, 10}},                             // at its end: grows
        {{4, 8}, 9, 0, 2, {4, 8}},                              // after it: stays
        {{4, 4}, 4, 0, 2, {6, 6}},                              // at a caret: the caret moves on
        {{4, 4}, 5, 0, 2, {4, 4}},  {{4, 8}, 0, 2, 0, {2, 6}},  // deleted before: shifted back
        {{4, 8}, 5, 2, 0, {4, 6}},                              // inside: shrinks
        {{4, 8}, 2, 4, 0, {2, 4}},                              // over its start
        {{4, 8}, 6, 4, 0, {4, 6}},                              // over its end
        {{4, 8}, 2, 10, 0, {2, 2}},                             // all of it: a caret where it was
        {{4, 8}, 4, 3, 1, {4, 6}},                              // a replacement inside stays inside
    };
    for (const Case& c : cases)
        EXPECT_EQ(FollowChange(c.before, c.start, c.removed, c.inserted), c.after)
            << c.before.start << "," << c.before.end << " " << c.start << "-" << c.removed << "+" << c.inserted;
}

using SelectionTest = TextDocument;

TEST_F(SelectionTest, FollowsCommandsDirectEditsRollBackAndUndo) {
    UIDRef f = Frame({0, 0, 300, 100}, u"abcdefgh");
    UIDRef other = Frame({0, 200, 300, 300}, u"xyz");
    ISelectionState* selection = GetSelectionState();
    selection->SelectText(Story(f), RangeData(2, 5));
    InterfacePtr<IAbortableCmdSeq> sequence{CmdUtils::BeginAbortableCmdSeq()};
    SequenceMark mark = CmdUtils::SetSequenceMark(sequence);
    ASSERT_EQ(Model(f)->Insert(0, WideString(u"12")), kSuccess);
    EXPECT_EQ(selection->GetRange(), RangeData(4, 7));
    Model(f)->DoDelete(5, 1);  // a direct edit
    EXPECT_EQ(selection->GetRange(), RangeData(4, 6));
    ASSERT_EQ(Model(other)->Insert(0, WideString(u"elsewhere")), kSuccess);
    EXPECT_EQ(selection->GetRange(), RangeData(4, 6));
    ASSERT_EQ(Model(f)->ApplyAttributes(RangeData(0, 9), {{kTextAttrPointSizeBoss, 20.0}}, kInvalidUID, 0), kSuccess);
    EXPECT_EQ(selection->GetRange(), RangeData(4, 6));
    CmdUtils::EndCommandSequence(sequence);
    CmdUtils::RollBackCommandSequence(sequence, mark);
    EXPECT_EQ(selection->GetRange(), RangeData(2, 5));
    ASSERT_EQ(Model(f)->Delete(0, 1), kSuccess);
    EXPECT_EQ(selection->GetRange(), RangeData(1, 4));
    ASSERT_TRUE(UndoHistory::Undo());
    EXPECT_EQ(selection->GetRange(), RangeData(2, 5));
}

}  // namespace
