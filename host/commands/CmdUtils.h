#pragma once
#include "host/base/HostAPI.h"
#include "host/commands/ICommand.h"
#include "host/commands/ICommandSequence.h"

// Making and running commands, and command sequences.
namespace HOST_API CmdUtils {
// A new command of the class, with a reference; null when the class has no command.
ICommand* CreateCommand(ClassID cls);
// Runs the command; its error code (0 success). A failed command changes nothing.
ErrorCode ProcessCommand(ICommand* command);
// A new sequence with a reference for the caller; ending it does not take that reference.
ICommandSequence* BeginCommandSequence();
IAbortableCmdSeq* BeginAbortableCmdSeq();
ErrorCode EndCommandSequence(ICommandSequence* sequence);
SequenceMark SetSequenceMark(ICommandSequence* sequence);
// Back to the mark, also after the sequence has ended.
ErrorCode RollBackCommandSequence(ICommandSequence* sequence, const SequenceMark& mark);
// Rolls an open sequence back to its start and ends it.
void AbortCommandSequence(ICommandSequence* sequence);
}  // namespace CmdUtils

// The undo history: one named step per kept sequence.
namespace HOST_API UndoHistory {
int32_t StepCount();
PMString StepName(int32_t index);
PMString LastStepName();
bool Undo();
}  // namespace UndoHistory

// Test hook: makes commands of a class fail, so that every roll-back path can be tried.
namespace HOST_API CommandFailures {
// The next afterN commands of the class succeed; every later one fails with the code.
void Set(ClassID cls, int32_t afterN = 0, ErrorCode code = kFailure);
void Clear();
}  // namespace CommandFailures
