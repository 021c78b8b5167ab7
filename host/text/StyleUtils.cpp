// The style utilities (0x23E): the refresh command of a style, and a story's
// vertical-text flag (0x257).
#include "host/architecture/IPlainData.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/Command.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/ObjectModel.h"
#include "host/document/CPMPersist.h"
#include "host/document/DocumentIDs.h"
#include "host/document/IPMStream.h"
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

// Saved with the story; false for a new one.
class VerticalStory : public CPMPersist<IBoolData> {
public:
    using InterfaceType = IBoolData;
    using CPMPersist::CPMPersist;
    void Set(bool16 value) override {
        if ((value != 0) == fVertical) return;
        PreDirty();
        fVertical = value != 0;
    }
    bool16 Get() const override { return fVertical; }
    void ReadWrite(IPMStream* s, ImplementationID) override { s->XferBool(fVertical); }

private:
    bool fVertical = false;
};

HOST_IMPLEMENTATION(RefreshStyleCmd, kRefreshStyleCmdImpl);
HOST_IMPLEMENTATION(StyleUtils, kStyleUtilsImpl);
HOST_IMPLEMENTATION(VerticalStory, kVerticalStoryImpl);
HostClassAddIn gRefresh(kRefreshStyleCmdBoss, "kRefreshStyleCmdBoss", {{IID_ICOMMAND, kRefreshStyleCmdImpl}});
HostClassAddIn gStyleUtils(kUtilsBoss, nullptr, {{IID_ISTYLEUTILS, kStyleUtilsImpl}});
HostClassAddIn gVertical(kTextStoryBoss, nullptr, {{IID_IVERTICALSTORY, kVerticalStoryImpl}});

}  // namespace
