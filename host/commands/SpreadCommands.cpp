// Spread commands. Together they turn pages of a spread into a spread of
// their own: 0x508 moves the pages (with the items on them) into a new spread
// after theirs, as they stood in their spread, and leaves the spread it
// changed and the new one in its item list; 0x509, given that list and its
// boolean false, puts each spread's pages side by side from the spread's
// origin, so that the new spread's pages start at its left edge and the old
// spread closes the gap.
#include "host/commands/Command.h"
#include "host/commands/ICommandData.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/ObjectModel.h"
#include "host/document/ISpread.h"
#include "host/document/detail/DocumentBuilder.h"

namespace {

class MovePagesToNewSpreadCmd : public Command {
public:
    explicit MovePagesToNewSpreadCmd(IPMUnknown* boss) : Command(boss, "Move Pages") {}

protected:
    ErrorCode Do() override {
        InterfacePtr<IMovePagesCmdData> data{QueryData<IMovePagesCmdData>()};
        if (!data || data->HasTarget()) return kFailure;
        const UIDRef spread = data->GetSpread();
        if (!InterfacePtr<ISpread>{Instantiate<ISpread>(spread)}) return kFailure;
        const UIDRef made = MovePagesToNewSpread(spread, data->GetFirstPage() - 1, data->GetCount());
        if (!made.ExistsInDB()) return kFailure;
        fItems = UIDList(spread);
        fItems.Append(made.GetUID());
        return kSuccess;
    }
};

// Boolean data: whether the pages keep their places (true does nothing).
class ArrangeSpreadPagesCmd : public Command {
public:
    explicit ArrangeSpreadPagesCmd(IPMUnknown* boss) : Command(boss, "Arrange Pages") {}

protected:
    ErrorCode Do() override {
        InterfacePtr<IBoolData> keep{QueryData<IBoolData>()};
        if (!keep || fItems.IsEmpty()) return kFailure;
        for (UID u : fItems)
            if (!InterfacePtr<ISpread>{Instantiate<ISpread>({fItems.GetDataBase(), u})}) return kFailure;
        if (!keep->Get())
            for (UID u : fItems) ArrangeSpreadPages({fItems.GetDataBase(), u});
        return kSuccess;
    }
};

HOST_IMPLEMENTATION(MovePagesToNewSpreadCmd, kMovePagesToNewSpreadCmdImpl);
HOST_IMPLEMENTATION(ArrangeSpreadPagesCmd, kArrangeSpreadPagesCmdImpl);
HostClassAddIn gMovePages(kMovePagesToNewSpreadCmdBoss, "kMovePagesToNewSpreadCmdBoss",
                          {{IID_ICOMMAND, kMovePagesToNewSpreadCmdImpl},
                           {IID_IMOVEPAGESCMDDATA, kMovePagesCmdDataImpl}});
HostClassAddIn gArrangePages(kArrangeSpreadPagesCmdBoss, "kArrangeSpreadPagesCmdBoss",
                             {{IID_ICOMMAND, kArrangeSpreadPagesCmdImpl}, {IID_IBOOLDATA, kBoolDataImpl}});

}  // namespace
