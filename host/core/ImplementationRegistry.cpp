/*
 * Exposes the object model's factory table as an interface of the session. The object keeps no
 * table of its own: it takes the model from its boss when constructed, and each call goes straight
 * to that model, so it sees the same factories as the host.
 */
#include "host/core/CPMUnknown.h"
#include "host/core/Factory.h"
#include "host/core/detail/Boss.h"

namespace {

// Interface 0x104 on the session: the object model's factory table.
class ImplementationRegistry : public CPMUnknown<IImplementationRegistry> {
public:
    using InterfaceType = IImplementationRegistry;
    // The cast requires the boss to be a Boss, which holds for objects made through
    // ObjectModel::CreateObject.
    explicit ImplementationRegistry(IPMUnknown* boss)
        : CPMUnknown(boss), fModel(static_cast<Boss*>(boss)->GetModel()) {}

    bool RegisterFactory(PluginID plugin, ImplementationID implementation, CreateProc create, DestroyProc destroy,
                         SizeProc size, EntryProc further, void* reserved1, void* reserved2) override {
        // The values fill Entry by position, so their order must follow its fields.
        return fModel.RegisterFactory({plugin, implementation, create, destroy, size, further, reserved1, reserved2});
    }
    const Entry* FindFactory(ImplementationID implementation) const override {
        return fModel.FindFactory(implementation);
    }
    std::vector<Entry> EntriesOf(PluginID plugin) const override { return fModel.EntriesOf(plugin); }

private:
    ObjectModel& fModel;
};

HOST_IMPLEMENTATION(ImplementationRegistry, kImplementationRegistryImpl);
HostClassAddIn gSessionRegistry(kSessionBoss, nullptr, {{IID_IIMPLEMENTATIONREGISTRY, kImplementationRegistryImpl}});

}  // namespace
