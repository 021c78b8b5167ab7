#pragma once
#include "host/core/HostAPI.h"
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
