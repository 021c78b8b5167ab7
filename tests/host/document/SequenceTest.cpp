/*
 * Checks what commands leave in the document and in the undo history, alone and inside command
 * sequences. Tests built on TestDocument make rectangles, run commands on them and compare text
 * dumps taken before and after, so a rollback or an undo must restore everything the dump shows.
 * Injected failures make a chosen command return a chosen code. The last test starts and stops a
 * host of its own, because it looks at what is left once the session has ended.
 */
#include "host/commands/ErrorUtils.h"
#include "host/commands/ICommandData.h"
#include "host/commands/ICommandUtils.h"
#include "host/commands/detail/CommandFailures.h"
#include "host/document/Utils.h"
#include "tests/support/TestDocument.h"

namespace {

using SequenceTest = TestDocument;

// Returns the command's own result, so a test can require success or look for the code it
// injected.
ErrorCode Delete(const UIDRef& item) {
    InterfacePtr<ICommand> cmd{CmdUtils::CreateCommand(kDeleteCmdBoss)};
    cmd->SetItemList(UIDList(item));
    return CmdUtils::ProcessCommand(cmd);
}

TEST_F(SequenceTest, AKeptSequenceIsOneNamedStepThatUndoes) {
    UIDRef a = Rect({0, 0, 10, 10});
    UIDRef b = Rect({20, 0, 30, 10});
    std::string before = Dump();
    InterfacePtr<IAbortableCmdSeq> sequence{CmdUtils::BeginAbortableCmdSeq()};
    sequence->SetName(PMString("Two deletions"));
    ASSERT_EQ(Delete(a), kSuccess);
    // An inner sequence is part of the outer step.
    InterfacePtr<ICommandSequence> inner{CmdUtils::BeginCommandSequence()};
    ASSERT_EQ(Delete(b), kSuccess);
    // The inner sequence ends before the outer one. Its delete adds no step of its own: the count
    // after both ends is 1, not 2, and one undo brings back both rectangles.
    CmdUtils::EndCommandSequence(inner);
    CmdUtils::EndCommandSequence(sequence);
    ASSERT_EQ(UndoHistory::StepCount(), 1);
    EXPECT_EQ(UndoHistory::LastStepName(), PMString("Two deletions"));
    EXPECT_TRUE(UndoHistory::Undo());
    EXPECT_EQ(Dump(), before);
    // Undo takes the step off the count, so a second call finds nothing to undo and returns false.
    EXPECT_EQ(UndoHistory::StepCount(), 0);
    EXPECT_FALSE(UndoHistory::Undo());
}

TEST_F(SequenceTest, AFailingCommandChangesNothingAndTheSequenceRollsBackTheRest) {
    UIDRef a = Rect({0, 0, 10, 10});
    UIDRef b = Rect({20, 0, 30, 10});
    std::string before = Dump();
    // The second argument is how many such commands still succeed before one fails: with 1 the
    // first move works and the second returns 42. With 0, as in the error test below, the very
    // next command fails.
    CommandFailures::Set(kTransformPageItemsCmdBoss, 1, 42);
    InterfacePtr<IAbortableCmdSeq> sequence{CmdUtils::BeginAbortableCmdSeq()};
    SequenceMark mark = CmdUtils::SetSequenceMark(sequence);
    Utils<ITransformUtils> transform;
    UIDList both(fDB);
    both.Append(a.GetUID());
    both.Append(b.GetUID());
    TransformOperation move{PMMatrix::Translation(5, 0), 0, 0};
    EXPECT_EQ(transform->TransformItems(both, {}, {}, move, 2), kSuccess);
    std::string afterFirst = Dump();
    EXPECT_EQ(transform->TransformItems(both, {}, {}, move, 2), 42);
    EXPECT_EQ(Dump(), afterFirst);
    CmdUtils::EndCommandSequence(sequence);
    // The mark was set before the first move, so rolling back to it also undoes the move that
    // succeeded. The sequence has already ended here, and the rollback must still take its step
    // out of the history.
    CmdUtils::RollBackCommandSequence(sequence, mark);
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(UndoHistory::StepCount(), 0);
}

// The caller's error code and reason stay over a command that succeeds; one
// that fails leaves its own code for the caller to read.
TEST_F(SequenceTest, ACommandThatSucceedsLeavesTheCallersErrorAsItWas) {
    // The code is success but carries a text, so the test can tell an untouched error from one
    // that was reset to plain success.
    ErrorUtils::PMSetGlobalErrorCode(kSuccess, PMString("the caller's"));
    ASSERT_EQ(Delete(Rect({0, 0, 10, 10})), kSuccess);
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorCode(), kSuccess);
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorString(), PMString("the caller's"));
    CommandFailures::Set(kDeleteCmdBoss, 0, 42);
    EXPECT_EQ(Delete(Rect({20, 0, 30, 10})), 42);
    CommandFailures::Clear();
    // The failed delete returned 42 and the caller's text went with it, so an old reason cannot be
    // read as belonging to the new failure.
    EXPECT_EQ(ErrorUtils::PMGetGlobalErrorString(), PMString());
    ErrorUtils::PMSetGlobalErrorCode(kSuccess);
}

TEST_F(SequenceTest, ACommandOutsideSequencesIsAStepOfItsOwnAndEmptySequencesLeaveNone) {
    InterfacePtr<ICommandSequence> empty{CmdUtils::BeginCommandSequence()};
    CmdUtils::EndCommandSequence(empty);
    EXPECT_EQ(UndoHistory::StepCount(), 0);
    ASSERT_EQ(Delete(Rect({0, 0, 1, 1})), kSuccess);
    ASSERT_EQ(UndoHistory::StepCount(), 1);
    EXPECT_EQ(UndoHistory::LastStepName(), PMString("Delete"));
}

TEST_F(SequenceTest, AbortRollsAnOpenSequenceBack) {
    UIDRef a = Rect({0, 0, 10, 10});
    std::string before = Dump();
    InterfacePtr<IAbortableCmdSeq> sequence{CmdUtils::BeginAbortableCmdSeq()};
    ASSERT_EQ(Delete(a), kSuccess);
    // Abort closes and rolls back in one call, with no mark and no separate end.
    CmdUtils::AbortCommandSequence(sequence);
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(UndoHistory::StepCount(), 0);
}

// A sequence still open when the session ends (a dialog left open that
// keeps one) goes with it: nothing of the session is left behind.
TEST(SequenceEnd, ASequenceLeftOpenGoesWithTheSession) {
    Host host;
    GetDocumentList()->NewDocument(WideString("Open"), 100, 100);
    InterfacePtr<IAbortableCmdSeq> open{CmdUtils::BeginAbortableCmdSeq()};
    ASSERT_TRUE(open);
    open->SetName(PMString("Left open"));
    // Gives up the test's own reference without ending the sequence, so a boss still alive after
    // Stop is not one this test holds.
    open.reset();
    host.Stop();
    EXPECT_EQ(host.Model().LiveBossCount(), 0u);
}

}  // namespace
