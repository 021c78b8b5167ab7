// Locking and unlocking page items in place.
#include "host/commands/Command.h"
#include "host/commands/ICommandData.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/ObjectModel.h"
#include "host/document/IDataBase.h"
#include "host/document/ILockPosition.h"

namespace {

// Sets the same lock state that the transform and resize commands consult before they move
// anything.
class SetLockPositionCmd : public Command {
public:
    explicit SetLockPositionCmd(IPMUnknown* boss) : Command(boss, "Lock Position") {}

protected:
    ErrorCode Do() override {
        InterfacePtr<IIntData> flag{QueryData<IIntData>()};
        // The integer is used as a flag: 1 locks, 0 unlocks, and another value is refused before
        // the first item is touched.
        if (!flag || (flag->Get() != 0 && flag->Get() != 1)) return kFailure;
        for (UID u : fItems) {
            InterfacePtr<ILockPosition> lock{Instantiate<ILockPosition>({fItems.GetDataBase(), u})};
            // An item that has no lock interface fails the command instead of being passed over.
            if (!lock) return kFailure;
            lock->SetLocked(bool16(flag->Get()));
        }
        return kSuccess;
    }
};

HOST_IMPLEMENTATION(SetLockPositionCmd, kSetLockPositionCmdImpl);
HostClassAddIn gSetLock(kSetLockPositionCmdBoss, "kSetLockPositionCmdBoss",
                        {{IID_ICOMMAND, kSetLockPositionCmdImpl}, {IID_IINTDATA, kIntDataImpl}});

}  // namespace
