#pragma once
#include <vector>

#include "host/core/Factory.h"
#include "host/core/HostIDs.h"
#include "host/core/IPMUnknown.h"

// The session's registry of implementation factories (interface 0x104).
class IImplementationRegistry : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IIMPLEMENTATIONREGISTRY;

    struct Entry {
        PluginID plugin;
        ImplementationID implementation;
        CreateProc create;
        DestroyProc destroy;
        SizeProc size;
        EntryProc further;
        void* reserved1;
        void* reserved2;
    };

    // 3: registers one implementation factory. A second registration of the
    // same implementation ID is refused (returns false) and changes nothing.
    virtual bool RegisterFactory(PluginID plugin, ImplementationID implementation, CreateProc create,
                                 DestroyProc destroy, SizeProc size, EntryProc further, void* reserved1,
                                 void* reserved2) = 0;
    // 4: the factory of an implementation, or null.
    virtual const Entry* FindFactory(ImplementationID implementation) const = 0;
    // 5: every entry a plug-in registered, in registration order.
    virtual std::vector<Entry> EntriesOf(PluginID plugin) const = 0;
};
