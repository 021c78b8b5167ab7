#include "host/commands/ICommandSequence.h"
#include "host/core/CPMUnknown.h"
#include "host/core/detail/ObjectModel.h"

namespace {

class CommandSequence : public CPMUnknown<IAbortableCmdSeq> {
public:
    using InterfaceType = IAbortableCmdSeq;
    using CPMUnknown::CPMUnknown;
    void SetName(const PMString& name) override { fName = name; }
    PMString GetName() const override { return fName; }

private:
    PMString fName;
};

HOST_IMPLEMENTATION(CommandSequence, kCommandSequenceImpl);
HostClassAddIn gSequence(kCommandSequenceBoss, "kCommandSequenceBoss", {{IID_ICOMMANDSEQUENCE, kCommandSequenceImpl}});

}  // namespace
