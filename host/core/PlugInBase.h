#pragma once
#include <dlfcn.h>
#include "host/base/HostAPI.h"

#include "host/core/Factory.h"
#include "host/core/IImplementationRegistry.h"
#include "host/core/IPlugIn.h"
#include "host/core/ISession.h"
#include "host/core/InterfacePtr.h"
#include "host/core/ResourceAccess.h"

// The usual plug-in object: loads always, keeps the ID the host gives it,
// names its own module as resource file and registers its factory list.
// Header-only, so that each plug-in has its own copy.
class HOST_API PlugInBase : public IPlugIn {
public:
    PlugInBase(const WBaseResourceAccess::ResourceFileInfo& info, FactoryRecord*& factoryHead)
        : fInfo(info), fFactoryHead(factoryHead) {}

    bool16 CanLoad() const override { return 1; }
    bool16 CanUnload() const override { return 1; }
    bool16 IsDeferred() const override { return 0; }
    bool16 IsCompatible() const override { return 1; }
    void Initialize() override {}
    PluginID GetPluginID() const override { return fPluginID; }
    void SetPluginID(PluginID id) override { fPluginID = id; }
    IDFile GetResourceFile() const override { return WResourceAccess(fInfo).GetResourceFile(); }
    void RegisterImplementations(PluginID id) override {
        InterfacePtr<IImplementationRegistry> registry(GetExecutionContextSession(), IID_IIMPLEMENTATIONREGISTRY);
        if (!registry) return;
        for (FactoryRecord* r = fFactoryHead; r; r = r->next)
            registry->RegisterFactory(id, r->implementation, r->create, r->destroy, r->size, r->further, r->reserved1,
                                      r->reserved2);
    }

private:
    const WBaseResourceAccess::ResourceFileInfo& fInfo;
    FactoryRecord*& fFactoryHead;
    PluginID fPluginID;
};

// The library entry's work: the path of the module that holds the address.
inline void RecordModulePath(WBaseResourceAccess::ResourceFileInfo& info, const void* addressInModule) {
    Dl_info dl{};
    if (dladdr(addressInModule, &dl) && dl.dli_fname) info = {IDFile(dl.dli_fname), 0, nullptr};
}
