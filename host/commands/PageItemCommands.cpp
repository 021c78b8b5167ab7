// Delete, duplicate, copy to another database, create, group and ungroup.
#include "host/commands/Command.h"
#include "host/commands/ICommandData.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/ObjectModel.h"
#include "host/document/ISpread.h"
#include "host/document/detail/DocumentBuilder.h"

namespace {

class DeleteCmd : public Command {
public:
    explicit DeleteCmd(IPMUnknown* boss) : Command(boss, "Delete") {}

protected:
    ErrorCode Do() override {
        for (UID u : fItems) {
            UIDRef item(fItems.GetDataBase(), u);
            if (!item.ExistsInDB()) return kFailure;
            DeletePageItem(item);
        }
        return kSuccess;
    }
};

// Duplicates (0xF04, into the copy data's parent) or copies to a database
// (0xF05, to the root of the parent's database); the item list becomes the copies.
class CopyCmd : public Command {
public:
    CopyCmd(IPMUnknown* boss, bool toDataBase)
        : Command(boss, toDataBase ? "Copy" : "Duplicate"), fToDataBase(toDataBase) {}

protected:
    ErrorCode Do() override {
        InterfacePtr<ICopyCmdData> data{QueryData<ICopyCmdData>()};
        if (!data || !data->GetParent().GetDataBase()) return kFailure;
        UIDRef parent = data->GetParent();
        // One copy of them all: copied frames of one thread stay one thread.
        UIDList copies = CopyPageItems(fItems, parent.GetDataBase(), fToDataBase ? kInvalidUID : parent.GetUID());
        if (copies.IsEmpty() && !fItems.IsEmpty()) return kFailure;
        fItems = copies;
        return kSuccess;
    }

private:
    bool fToDataBase;
};

class DuplicateCmd : public CopyCmd {
public:
    explicit DuplicateCmd(IPMUnknown* boss) : CopyCmd(boss, false) {}
};

class CopyToDataBaseCmd : public CopyCmd {
public:
    explicit CopyToDataBaseCmd(IPMUnknown* boss) : CopyCmd(boss, true) {}
};

// Makes one page item; the item list becomes the new item.
class CreatePageItemCmd : public Command {
public:
    explicit CreatePageItemCmd(IPMUnknown* boss) : Command(boss, "Create Page Item") {}

protected:
    ErrorCode Do() override {
        InterfacePtr<ICreateItemCmdData> data{QueryData<ICreateItemCmdData>()};
        if (!data) return kFailure;
        PMRect r = data->GetBounds();
        PMPath path = data->GetShape() == ICreateItemCmdData::kOval ? OvalPath(r) : RectanglePath(r);
        std::vector<PMPath> paths;
        if (data->GetClass() != kGroupItemBoss) paths.push_back(path);
        // Made on a spread, an item goes into the spread's layer of the first document layer.
        UIDRef parent = data->GetParent();
        if (InterfacePtr<ISpread>{Instantiate<ISpread>(parent)}) parent = GetContentLayer(parent);
        UIDRef item = CreatePageItem(parent, data->GetClass(), paths);
        if (!item.ExistsInDB()) return kFailure;
        fItems = UIDList(item);
        return kSuccess;
    }
};

// Groups the items (0x401, they share a parent); the item list becomes the group.
class GroupCmd : public Command {
public:
    explicit GroupCmd(IPMUnknown* boss) : Command(boss, "Group") {}

protected:
    ErrorCode Do() override {
        for (UID u : fItems)
            if (!UIDRef(fItems.GetDataBase(), u).ExistsInDB()) return kFailure;
        const UIDRef group = GroupItems(fItems);
        if (!group.ExistsInDB()) return kFailure;
        fItems = UIDList(group);
        return kSuccess;
    }
};

// Ungroups each group of the item list; the item list becomes their children.
class UngroupCmd : public Command {
public:
    explicit UngroupCmd(IPMUnknown* boss) : Command(boss, "Ungroup") {}

protected:
    ErrorCode Do() override {
        if (fItems.IsEmpty()) return kFailure;
        UIDList children(fItems.GetDataBase());
        for (UID u : fItems) {
            const UIDList made = UngroupItems({fItems.GetDataBase(), u});
            if (made.IsEmpty() && fItems.GetDataBase()->GetClass(u) != kGroupItemBoss) return kFailure;
            for (UID c : made) children.Append(c);
        }
        fItems = children;
        return kSuccess;
    }
};

HOST_IMPLEMENTATION(DeleteCmd, kDeleteCmdImpl);
HOST_IMPLEMENTATION(GroupCmd, kGroupCmdImpl);
HOST_IMPLEMENTATION(UngroupCmd, kUngroupCmdImpl);
HOST_IMPLEMENTATION(DuplicateCmd, kDuplicateCmdImpl);
HOST_IMPLEMENTATION(CopyToDataBaseCmd, kCopyToDataBaseCmdImpl);
HOST_IMPLEMENTATION(CreatePageItemCmd, kCreatePageItemCmdImpl);

HostClassAddIn gDelete(kDeleteCmdBoss, "kDeleteCmdBoss", {{IID_ICOMMAND, kDeleteCmdImpl}});
HostClassAddIn gDuplicate(kDuplicateCmdBoss, "kDuplicateCmdBoss",
                          {{IID_ICOMMAND, kDuplicateCmdImpl}, {IID_ICOPYCMDDATA, kCopyCmdDataImpl}});
HostClassAddIn gCopy(kCopyToDataBaseCmdBoss, "kCopyToDataBaseCmdBoss",
                     {{IID_ICOMMAND, kCopyToDataBaseCmdImpl}, {IID_ICOPYCMDDATA, kCopyCmdDataImpl}});
HostClassAddIn gGroup(kGroupCmdBoss, "kGroupCmdBoss",
                      {{IID_ICOMMAND, kGroupCmdImpl}, {IID_IGROUPCMDDATA, kGroupCmdDataImpl}});
HostClassAddIn gUngroup(kUngroupCmdBoss, "kUngroupCmdBoss", {{IID_ICOMMAND, kUngroupCmdImpl}});
HostClassAddIn gCreate(kCreatePageItemCmdBoss, "kCreatePageItemCmdBoss",
                       {{IID_ICOMMAND, kCreatePageItemCmdImpl}, {IID_ICREATEITEMCMDDATA, kCreateItemCmdDataImpl}});

}  // namespace
