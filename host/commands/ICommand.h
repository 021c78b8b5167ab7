#pragma once
#include "host/base/UIDList.h"
#include "host/commands/CommandIDs.h"
#include "host/core/IPMUnknown.h"
#include "host/strings/PMString.h"

// A command: made by class with CmdUtils::CreateCommand, given its items and
// the data interfaces of its boss, run by CmdUtils::ProcessCommand.
class ICommand : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_ICOMMAND;
    enum CommandState { kNotDone, kDone, kFailed };

    virtual void SetItemList(const UIDList& items) = 0;
    virtual const UIDList& GetItemList() const = 0;
    virtual PMString GetName() const = 0;
    virtual void SetName(const PMString& name) = 0;
    virtual CommandState GetCommandState() const = 0;
    // Run by the command processor only.
    virtual ErrorCode Execute() = 0;
    virtual void SetCommandState(CommandState state) = 0;
    // After a successful run (and after the undo step it makes on its own):
    // tells observers what changed. The default tells nobody.
    virtual void DoNotify() {}
};
