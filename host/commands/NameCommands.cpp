// Naming page items: the set-name command and the name utilities.
#include "host/commands/CmdUtils.h"
#include "host/commands/Command.h"
#include "host/commands/ICommandData.h"
#include "host/commands/IPageItemNameUtils.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/ObjectModel.h"
#include "host/document/IDataBase.h"
#include "host/document/IPageItemName.h"

namespace {

// Carries the name from the caller to SetPageItemNameCmd on the command's own boss.
class WideStringData : public CPMUnknown<IWideStringData> {
public:
    using InterfaceType = IWideStringData;
    using CPMUnknown::CPMUnknown;
    // Keeps its own copy, so the caller's string need not outlive the call.
    void Set(const WideString& value) override { fValue = value; }
    // The reference is to the member, so it holds only while this object lives and shows a later
    // Set.
    const WideString& Get() const override { return fValue; }

private:
    WideString fValue;
};

// Gives every item of its list the name of its string data.
class SetPageItemNameCmd : public Command {
public:
    explicit SetPageItemNameCmd(IPMUnknown* boss) : Command(boss, "Set Name") {}

protected:
    ErrorCode Do() override {
        InterfacePtr<IWideStringData> name{QueryData<IWideStringData>()};
        if (!name) return kFailure;
        for (UID u : fItems) {
            InterfacePtr<IPageItemName> item{Instantiate<IPageItemName>({fItems.GetDataBase(), u})};
            // An item that cannot be named fails the command; it is not skipped.
            if (!item) return kFailure;
            item->SetName(name->Get());
        }
        return kSuccess;
    }
};

// Reads names directly from the item but writes them only through a command.
class PageItemNameUtils : public CPMUnknown<IPageItemNameUtils> {
public:
    using InterfaceType = IPageItemNameUtils;
    using CPMUnknown::CPMUnknown;
    WideString GetPageItemName(const UIDRef& item) const override {
        InterfacePtr<IPageItemName> name{Instantiate<IPageItemName>(item)};
        // An item that cannot be named and one whose name is empty give the same result, so
        // callers cannot tell them apart here.
        return name ? name->GetName() : WideString();
    }
    ErrorCode SetPageItemName(const UIDRef& item, const WideString& name) override {
        // Asked before a command is made, so an item that cannot be named costs no command run.
        if (!InterfacePtr<IPageItemName>{Instantiate<IPageItemName>(item)}) return kFailure;
        InterfacePtr<ICommand> cmd{CmdUtils::CreateCommand(kSetPageItemNameCmdBoss)};
        InterfacePtr<IWideStringData> data(cmd.get(), IID_IWIDESTRINGDATA);
        if (!cmd || !data) return kFailure;
        // The item list and the name must both be in place before ProcessCommand, because Do reads
        // them when it runs.
        cmd->SetItemList(UIDList(item));
        data->Set(name);
        return CmdUtils::ProcessCommand(cmd);
    }
};

HOST_IMPLEMENTATION(WideStringData, kWideStringDataImpl);
HOST_IMPLEMENTATION(SetPageItemNameCmd, kSetPageItemNameCmdImpl);
HOST_IMPLEMENTATION(PageItemNameUtils, kPageItemNameUtilsImpl);
HostClassAddIn gSetName(kSetPageItemNameCmdBoss, "kSetPageItemNameCmdBoss",
                        {{IID_ICOMMAND, kSetPageItemNameCmdImpl}, {IID_IWIDESTRINGDATA, kWideStringDataImpl}});
// Adds the interface to the shared utilities boss instead of defining a class of its own, hence no
// name.
HostClassAddIn gNameUtils(kUtilsBoss, nullptr, {{IID_IPAGEITEMNAMEUTILS, kPageItemNameUtilsImpl}});

}  // namespace
