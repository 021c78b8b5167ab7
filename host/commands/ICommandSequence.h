#pragma once
#include "host/commands/CommandIDs.h"
#include "host/core/IPMUnknown.h"
#include "host/strings/PMString.h"

// A sequence of commands that the undo history keeps as one named step.
class ICommandSequence : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ICOMMANDSEQUENCE;
    virtual void SetName(const PMString& name) = 0;
    virtual PMString GetName() const = 0;
};

// A sequence that can be rolled back to its marks, also after it has ended.
class IAbortableCmdSeq : public ICommandSequence {};

// A point in a sequence that it can be rolled back to.
struct SequenceMark {
    uint64_t checkpoint = 0;
    explicit operator bool() const { return checkpoint != 0; }
};
