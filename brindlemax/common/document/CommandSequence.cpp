/*
 * Wraps an operation in a named, abortable command sequence and decides by its status what stays
 * in the document. The three public functions differ only in two flags passed to Run: whether an
 * identity transform comes first and whether a failed operation's changes are kept.
 */
#include "brindlemax/common/document/CommandSequence.h"

#include "brindlemax/common/document/PageItemHelpers.h"
#include "host/commands/CmdUtils.h"
#include "host/core/InterfacePtr.h"

namespace {

int32_t Run(Operation operation, const PMString& name, bool transformFirst, bool keep = false) {
    InterfacePtr<IAbortableCmdSeq> sequence{CmdUtils::BeginAbortableCmdSeq()};
    if (!sequence) return kFailure;
    // The mark is set before the transform and the operation, so a rollback undoes both.
    SequenceMark mark = CmdUtils::SetSequenceMark(sequence);
    sequence->SetName(name);
    if (transformFirst) ApplyIdentityTransform();  // its result does not matter
    // An empty operation counts as a failure and is not called.
    int32_t status = operation ? operation() : kFailure;
    CmdUtils::EndCommandSequence(sequence);
    // The sequence is ended first in either case; only then is a failed one rolled back to the
    // mark.
    if (status != 0 && !keep) CmdUtils::RollBackCommandSequence(sequence, mark);
    return status;
}

}  // namespace

int32_t RunInCommandSequence(Operation operation, const PMString& name) {
    return Run(std::move(operation), name, false);
}

int32_t RunInCommandSequenceAfterTransform(Operation operation, const PMString& name) {
    return Run(std::move(operation), name, true);
}

int32_t RunInKeptCommandSequence(Operation operation, const PMString& name, bool16 transformFirst) {
    return Run(std::move(operation), name, transformFirst, true);
}
