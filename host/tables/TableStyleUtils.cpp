// The table-style utilities (0x20301) and their apply-table-style command.
#include "host/architecture/IPlainData.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/Command.h"
#include "host/commands/CommandIDs.h"
#include "host/core/CPMUnknown.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/ObjectModel.h"
#include "host/document/DocumentIDs.h"
#include "host/tables/ITableStyleUtils.h"
#include "host/tables/ITableStyles.h"
#include "host/tables/TableIDs.h"

namespace {

// Sets a table's style through a command, so that callers need only a style, a table and a flag.
// The utility creates the command, fills in its item list and data interfaces and processes it;
// the command then checks them and writes to the table's style data. Whatever the command finds
// wrong comes back to the caller as the utility's result.
class ApplyTableStyleCmd : public Command {
public:
    explicit ApplyTableStyleCmd(IPMUnknown* boss) : Command(boss, "Apply Table Style") {}

protected:
    ErrorCode Do() override {
        InterfacePtr<IUIDData> style{QueryData<IUIDData>()};
        InterfacePtr<IBoolData> clear{QueryData<IBoolData>()};
        if (!style || !clear || fItems.Length() != 1) return kFailure;
        const UIDRef table = fItems.GetRef(0);
        InterfacePtr<ITableStyleData> data{Instantiate<ITableStyleData>(table)};
        InterfacePtr<IStyleGroupManager> styles(
            TableStyles::QueryGroupManager(table.GetDataBase(), IID_ITABLESTYLEGROUPMANAGER));
        // Only the style's UID is stored on the table, and a UID means something only within its
        // own database. A style from another document is therefore refused even if its number
        // exists here too.
        if (!data || !styles || style->GetRef().GetDataBase() != table.GetDataBase() ||
            !styles->HasStyle(style->GetItemUID()))
            return kFailure;
        data->SetTableStyle(style->GetItemUID());
        // Clears overrides of the table as a whole; cell styles and cell overrides stay.
        if (clear->Get()) data->ClearTableOverrides();
        return kSuccess;
    }
};

class TableStyleUtils : public CPMUnknown<ITableStyleUtils> {
public:
    using InterfaceType = ITableStyleUtils;
    using CPMUnknown::CPMUnknown;
    // The last argument is ignored.
    ErrorCode ApplyTableStyle(const UIDRef& style, const UIDRef& table, bool16 clearOverrides, int32_t) override {
        InterfacePtr<ICommand> cmd{CmdUtils::CreateCommand(kApplyTableStyleCmdBoss)};
        InterfacePtr<IUIDData> styleData(cmd.get(), IID_IUIDDATA);
        InterfacePtr<IBoolData> clear(cmd.get(), IID_IBOOLDATA);
        if (!cmd || !styleData || !clear) return kFailure;
        // Items and data must be in place before ProcessCommand, because Do reads them from the
        // command's boss.
        cmd->SetItemList(UIDList(table));
        styleData->Set(style);
        clear->Set(clearOverrides);
        return CmdUtils::ProcessCommand(cmd);
    }
};

HOST_IMPLEMENTATION(ApplyTableStyleCmd, kApplyTableStyleCmdImpl);
HOST_IMPLEMENTATION(TableStyleUtils, kTableStyleUtilsImpl);
HostClassAddIn gApplyTableStyle(kApplyTableStyleCmdBoss, "kApplyTableStyleCmdBoss",
                                {{IID_ICOMMAND, kApplyTableStyleCmdImpl},
                                 {IID_IBOOLDATA, kBoolDataImpl},
                                 {IID_IUIDDATA, kUIDDataImpl}});
HostClassAddIn gTableStyleUtils(kUtilsBoss, nullptr, {{IID_ITABLESTYLEUTILS, kTableStyleUtilsImpl}});

}  // namespace
