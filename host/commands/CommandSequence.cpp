/*
 * A command sequence keeps just its name. When its last reference goes, its destructor tells the
 * command processor, which can then close the undo step.
 */
#include "host/commands/ICommandSequence.h"
#include "host/commands/detail/CommandProcessor.h"
#include "host/core/CPMUnknown.h"
#include "host/core/detail/ObjectModel.h"

namespace {

class CommandSequence : public CPMUnknown<IAbortableCmdSeq> {
public:
    using InterfaceType = IAbortableCmdSeq;
    using CPMUnknown::CPMUnknown;
    // Whoever began it has let it go: its step is over.
    ~CommandSequence() override {
        // Only the address counts here: the processor compares it with its held entries and calls
        // nothing through it.
        if (CommandProcessor* p = GetCommandProcessor()) p->SequenceGone(this);
    }
    void SetName(const PMString& name) override { fName = name; }
    PMString GetName() const override { return fName; }

private:
    PMString fName;
};

HOST_IMPLEMENTATION(CommandSequence, kCommandSequenceImpl);
HostClassAddIn gSequence(kCommandSequenceBoss, "kCommandSequenceBoss", {{IID_ICOMMANDSEQUENCE, kCommandSequenceImpl}});

}  // namespace
