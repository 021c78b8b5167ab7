// Tying page items to a target (command 0x6256): the tie is keyed data of
// each tied item, so it is saved, copied and undone as the item's own.
#include <cstring>

#include "host/commands/Command.h"
#include "host/commands/CommandIDs.h"
#include "host/commands/ICommandData.h"
#include "host/commands/ItemTargets.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/ObjectModel.h"
#include "host/document/IDataBase.h"
#include "host/document/IKeyedData.h"

namespace {

constexpr ImplementationID kSetItemTargetCmdImpl = 0xF002A0;
// The host's own keys in an item's keyed data.
constexpr PersistKey kItemTargetKey = 0xF002A0;
// Stored apart from the target; GetItemTarget needs both keys to report a tie.
constexpr PersistKey kItemTargetKindKey = 0xF002A1;

// Stores the four bytes of the value as they lie in memory; Read expects exactly that size.
void Put(IKeyedData* data, PersistKey key, uint32_t value) { data->SetData(key, &value, sizeof value); }

// Data of another size under the key is treated like no data at all. The bytes are copied out, so
// their alignment does not matter.
std::optional<uint32_t> Read(const IKeyedData* data, PersistKey key) {
    const auto bytes = data->GetData(key);
    if (!bytes || bytes->size() != sizeof(uint32_t)) return std::nullopt;
    uint32_t value = 0;
    std::memcpy(&value, bytes->data(), sizeof value);
    return value;
}

// The last item of the list is the target and the others are tied to it: for items 5, 8 and 12,
// items 5 and 8 each store 12, and nothing is written to 12.
class SetItemTargetCmd : public Command {
public:
    explicit SetItemTargetCmd(IPMUnknown* boss) : Command(boss, "Set Target") {}

protected:
    ErrorCode Do() override {
        InterfacePtr<IIntData> kind{QueryData<IIntData>()};
        // At least one item and a target are needed; this also keeps the index of the last item
        // valid.
        if (!kind || fItems.Length() < 2) return kFailure;
        IDataBase* db = fItems.GetDataBase();
        const UID target = fItems[fItems.Length() - 1];
        if (!UIDRef(db, target).ExistsInDB()) return kFailure;
        for (int32_t i = 0; i + 1 < fItems.Length(); ++i) {
            InterfacePtr<IKeyedData> data{Instantiate<IKeyedData>({db, fItems[i]})};
            if (!data) return kFailure;
            // Written under fixed keys, so an item holds one tie at a time and a new one replaces
            // the old.
            Put(data.get(), kItemTargetKey, target);
            // The cast is reversed in GetItemTarget, so a negative kind comes back unchanged: -1
            // is stored as 0xFFFFFFFF and read as -1.
            Put(data.get(), kItemTargetKindKey, uint32_t(kind->Get()));
        }
        return kSuccess;
    }
};

HOST_IMPLEMENTATION(SetItemTargetCmd, kSetItemTargetCmdImpl);
HostClassAddIn gSetItemTarget(kSetItemTargetCmdBoss, "kSetItemTargetCmdBoss",
                              {{IID_ICOMMAND, kSetItemTargetCmdImpl}, {IID_IINTDATA, kIntDataImpl}});

}  // namespace

// The target's UID is returned as stored, with no check here that the item it names still exists.
std::optional<ItemTarget> GetItemTarget(const UIDRef& item) {
    InterfacePtr<IKeyedData> data{Instantiate<IKeyedData>(item)};
    if (!data) return std::nullopt;
    const auto target = Read(data.get(), kItemTargetKey);
    const auto kind = Read(data.get(), kItemTargetKindKey);
    if (!target || !kind) return std::nullopt;
    return ItemTarget{*target, int32_t(*kind)};
}
