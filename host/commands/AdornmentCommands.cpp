// The add-adornment command (0x2C3B): gives each listed page item the
// adornment class of its class-ID data (0x16C), with the flags the class's
// adornment shape answers; an item that has it keeps it as it is.
#include "host/commands/Command.h"
#include "host/commands/ICommandData.h"
#include "host/core/CreateObject.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/ObjectModel.h"
#include "host/core/detail/ResourceDefinitions.h"
#include "host/document/IDataBase.h"
#include "host/document/IPageItemAdornments.h"

namespace {

class AddPageItemAdornmentCmd : public Command {
public:
    explicit AddPageItemAdornmentCmd(IPMUnknown* boss) : Command(boss, "Add Page Item Adornment") {}

protected:
    ErrorCode Do() override {
        InterfacePtr<IClassIDData> data{QueryData<IClassIDData>()};
        if (!data || fItems.IsEmpty()) return kFailure;
        InterfacePtr<IAdornmentShape> shape{CreateObject<IAdornmentShape>(data->GetClassID())};
        if (!shape) return kFailure;
        const int32_t flags = shape->GetDrawOrderBits();
        for (UID u : fItems) {
            InterfacePtr<IPageItemAdornmentList> list{
                Instantiate<IPageItemAdornmentList>(UIDRef(fItems.GetDataBase(), u))};
            if (!list) return kFailure;
            list->AddAdornment(data->GetClassID(), flags);
        }
        return kSuccess;
    }
};

HOST_IMPLEMENTATION(AddPageItemAdornmentCmd, kAddPageItemAdornmentCmdImpl);
// Plug-ins define command bosses of their own.
HostResourceSymbol gCommandIID("IID_ICOMMAND", IID_ICOMMAND);
HostClassAddIn gAddAdornment(kAddPageItemAdornmentCmdBoss, "kAddPageItemAdornmentCmdBoss",
                             {{IID_ICOMMAND, kAddPageItemAdornmentCmdImpl}, {IID_ICLASSIDDATA, kClassIDDataImpl}});

}  // namespace
