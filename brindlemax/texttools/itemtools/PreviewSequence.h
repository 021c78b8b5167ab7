#pragma once
// The command sequence a dialog with a live preview keeps open: each change
// rolls it back to its mark and applies again; OK keeps it, Cancel rolls it back.
#include <memory>

#include "host/commands/ICommandSequence.h"
#include "host/core/InterfacePtr.h"
#include "host/strings/PMString.h"

class PreviewSequence {
public:
    explicit PreviewSequence(const char* name) : fName(name) {}
    // Begins an abortable sequence with a new mark; false when none can be had.
    bool Begin();
    // Ends the open sequence (if any), rolling it back to its mark when asked.
    void End(bool rollBack);
    bool IsOpen() const { return bool(fSequence); }

private:
    PMString fName;
    InterfacePtr<IAbortableCmdSeq> fSequence;
    std::shared_ptr<SequenceMark> fMark;
};
