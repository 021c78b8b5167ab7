/*
 * Holds a single abortable command sequence, marked right after it begins so that End can roll
 * back to that state; End does nothing when no sequence is open.
 */
#include "brindlemax/texttools/itemtools/PreviewSequence.h"

#include "host/commands/CmdUtils.h"

bool PreviewSequence::Begin() {
    fSequence.reset(CmdUtils::BeginAbortableCmdSeq());
    if (!fSequence) return false;
    fMark = std::make_shared<SequenceMark>(CmdUtils::SetSequenceMark(fSequence.get()));
    fSequence->SetName(fName);
    return true;
}

void PreviewSequence::End(bool rollBack) {
    if (!fSequence) return;
    CmdUtils::EndCommandSequence(fSequence.get());
    if (rollBack && fMark) CmdUtils::RollBackCommandSequence(fSequence.get(), *fMark);
    fSequence.reset();
}
