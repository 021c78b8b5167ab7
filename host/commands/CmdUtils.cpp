/*
 * Free functions that pass command, sequence, undo and failure requests on to the current command
 * processor, with a harmless answer when there is none. EditStep builds on them: it opens an
 * abortable sequence when constructed and ends or aborts it when destroyed, so the commands run in
 * its scope stand or fall together.
 */
#include "host/commands/CmdUtils.h"

#include "host/commands/detail/CommandFailures.h"
#include "host/commands/detail/CommandProcessor.h"
#include "host/commands/detail/EditStep.h"
#include "host/commands/detail/UndoHistory.h"
#include "host/core/detail/Host.h"
#include "host/document/IDocumentList.h"
#include "host/document/detail/DataBase.h"

namespace CmdUtils {

ICommand* CreateCommand(ClassID cls) {
    Host* host = Host::Current();
    IPMUnknown* boss = host ? host->Model().CreateObject(cls) : nullptr;
    if (!boss) return nullptr;
    // The query adds a reference for the caller. Releasing the creation reference next leaves the
    // boss held by that one alone, or frees it when it has no command interface.
    auto* command = static_cast<ICommand*>(boss->QueryInterface(IID_ICOMMAND));
    boss->Release();
    return command;
}

ErrorCode ProcessCommand(ICommand* command) {
    CommandProcessor* p = GetCommandProcessor();
    return p ? p->Process(command) : kFailure;
}

ICommandSequence* BeginCommandSequence() {
    CommandProcessor* p = GetCommandProcessor();
    return p ? p->Begin() : nullptr;
}

// The cast is unchecked: it relies on the processor's sequences being abortable ones. Null stays
// null.
IAbortableCmdSeq* BeginAbortableCmdSeq() { return static_cast<IAbortableCmdSeq*>(BeginCommandSequence()); }

ErrorCode EndCommandSequence(ICommandSequence* sequence) {
    CommandProcessor* p = GetCommandProcessor();
    return p && sequence ? p->End(sequence) : kFailure;
}

SequenceMark SetSequenceMark(ICommandSequence* sequence) {
    CommandProcessor* p = GetCommandProcessor();
    return p && sequence ? p->SetMark(sequence) : SequenceMark{};
}

ErrorCode RollBackCommandSequence(ICommandSequence* sequence, const SequenceMark& mark) {
    CommandProcessor* p = GetCommandProcessor();
    return p ? p->RollBack(sequence, mark) : kFailure;
}

void AbortCommandSequence(ICommandSequence* sequence) {
    if (CommandProcessor* p = GetCommandProcessor()) p->Abort(sequence);
}

}  // namespace CmdUtils

namespace UndoHistory {
namespace {
// Undo acts on the front document, as the Edit menu does.
DataBase* FrontDataBase() {
    IDocumentList* list = GetDocumentList();
    IDocument* doc = list ? list->GetFrontDocument() : nullptr;
    // Both the list and the front document may be missing, which gives a null database.
    return doc ? static_cast<DataBase*>(GetDataBase(doc)) : nullptr;
}
}  // namespace
int32_t StepCount() {
    CommandProcessor* p = GetCommandProcessor();
    return p ? p->StepCount(FrontDataBase()) : 0;
}
PMString StepName(int32_t index) {
    CommandProcessor* p = GetCommandProcessor();
    return p ? p->StepName(FrontDataBase(), index) : PMString();
}
// With no steps this asks for index -1, which the processor's StepName has to cope with.
PMString LastStepName() { return StepName(StepCount() - 1); }
bool Undo() {
    CommandProcessor* p = GetCommandProcessor();
    DataBase* db = FrontDataBase();
    return p && db && p->Undo(db);
}
}  // namespace UndoHistory

namespace CommandFailures {
void Set(ClassID cls, int32_t afterN, ErrorCode code) {
    if (CommandProcessor* p = GetCommandProcessor()) p->SetFailure(cls, afterN, code);
}
void Clear() {
    if (CommandProcessor* p = GetCommandProcessor()) p->ClearFailures();
}
}  // namespace CommandFailures

EditStep::EditStep(const PMString& name)
    : fSequence(CmdUtils::BeginAbortableCmdSeq()), fRefused(DataBase::UIDsRefused()) {
    if (fSequence) fSequence->SetName(name);
}

// The step is kept only if nothing was marked failed, no new exception is passing through and no
// UID was refused meanwhile. If the count was 4 at the start and is 5 now, the sequence is
// aborted; an enclosing step that also began at 4 then aborts as well.
EditStep::~EditStep() {
    if (!fSequence) return;
    // A scope that could not make every object it meant to made none.
    if (fFailed || std::uncaught_exceptions() > fExceptions || DataBase::UIDsRefused() != fRefused)
        CmdUtils::AbortCommandSequence(fSequence);
    else
        CmdUtils::EndCommandSequence(fSequence);
    // Neither ending nor aborting takes the reference got from beginning the sequence, so it is
    // given back last.
    fSequence->Release();
}
