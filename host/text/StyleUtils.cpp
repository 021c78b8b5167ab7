// The style utilities (0x23E): the refresh command of a style.
#include "host/commands/CmdUtils.h"
#include "host/commands/Command.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/ObjectModel.h"
#include "host/document/DocumentIDs.h"
#include "host/text/IStyleUtils.h"
#include "host/text/ITextModel.h"

namespace {

// Composition is made when asked, so a style's text needs nothing done: the
// command only checks that the style is still there.
class RefreshStyleCmd : public Command {
public:
    explicit RefreshStyleCmd(IPMUnknown* boss) : Command(boss, "Refresh Style") {}

protected:
    ErrorCode Do() override {
        IDataBase* db = fItems.GetDataBase();
        if (!db || fItems.Length() != 1) return kFailure;
        const UID style = fItems[0];
        return db->IsValidUID(style) && db->GetClass(style) == kTextStyleBoss ? kSuccess : kFailure;
    }
};

class StyleUtils : public CPMUnknown<IStyleUtils> {
public:
    using InterfaceType = IStyleUtils;
    using CPMUnknown::CPMUnknown;
    ICommand* QueryRefreshStyleCmd(const ITextStyle* style) const override {
        const UIDRef ref = style ? GetUIDRef(style) : kInvalidUIDRef;
        if (!ref.GetDataBase()) return nullptr;
        InterfacePtr<ICommand> cmd(CmdUtils::CreateCommand(kRefreshStyleCmdBoss));
        if (!cmd) return nullptr;
        cmd->SetItemList(UIDList(ref));
        return cmd.forget();
    }
};

HOST_IMPLEMENTATION(RefreshStyleCmd, kRefreshStyleCmdImpl);
HOST_IMPLEMENTATION(StyleUtils, kStyleUtilsImpl);
HostClassAddIn gRefresh(kRefreshStyleCmdBoss, "kRefreshStyleCmdBoss", {{IID_ICOMMAND, kRefreshStyleCmdImpl}});
HostClassAddIn gStyleUtils(kUtilsBoss, nullptr, {{IID_ISTYLEUTILS, kStyleUtilsImpl}});

}  // namespace
