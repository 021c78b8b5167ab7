#include <dlfcn.h>

#include "host/core/Factory.h"
#include "host/core/IImplementationRegistry.h"
#include "host/core/IPlugIn.h"
#include "host/core/ISession.h"
#include "host/core/InterfacePtr.h"
#include "host/core/ResourceAccess.h"
#include "lexorin/Rubydata.h"
#include "lexorin/VlxstartShut.h"

namespace {

WBaseResourceAccess::ResourceFileInfo gResourceFileInfo;
FactoryRecord* gFactoryHead = nullptr;

void NoOpEntry() {}

FactoryRecord gRubydataRecord(
    gFactoryHead, kLexorinRubydataImpl,
    [](IPMUnknown* boss) -> IPMUnknown* { return static_cast<ILexorinData*>(new Rubydata(boss)); },
    [](IPMUnknown* object) { delete static_cast<Rubydata*>(static_cast<ILexorinData*>(object)); },
    []() -> size_t { return sizeof(Rubydata); }, NoOpEntry);

FactoryRecord gVlxstartShutRecord(
    gFactoryHead, kLexorinVlxstartShutImpl,
    [](IPMUnknown* boss) -> IPMUnknown* { return static_cast<IStartupShutdownService*>(new VlxstartShut(boss)); },
    [](IPMUnknown* object) { delete static_cast<VlxstartShut*>(static_cast<IStartupShutdownService*>(object)); },
    []() -> size_t { return sizeof(VlxstartShut); });

class PlugIn : public IPlugIn {
public:
    bool16 CanLoad() const override { return 1; }
    bool16 CanUnload() const override { return 1; }
    bool16 IsDeferred() const override { return 0; }
    bool16 IsCompatible() const override { return 1; }
    void Initialize() override {}
    PluginID GetPluginID() const override { return fPluginID; }
    void SetPluginID(PluginID id) override { fPluginID = id; }
    IDFile GetResourceFile() const override { return WResourceAccess(gResourceFileInfo).GetResourceFile(); }
    void RegisterImplementations(PluginID id) override {
        InterfacePtr<IImplementationRegistry> registry(GetExecutionContextSession(), IID_IIMPLEMENTATIONREGISTRY);
        if (!registry) return;
        for (FactoryRecord* r = gFactoryHead; r; r = r->next)
            registry->RegisterFactory(id, r->implementation, r->create, r->destroy, r->size, r->further,
                                      r->reserved1, r->reserved2);
    }

private:
    PluginID fPluginID;
};

PlugIn gPlugIn;

// The library's load entry: records the module's own path for its resources.
// Defined after the record it fills, so that it runs after that is built.
struct LibraryEntry {
    LibraryEntry() {
        Dl_info info{};
        if (dladdr(reinterpret_cast<void*>(&NoOpEntry), &info) && info.dli_fname)
            gResourceFileInfo = {IDFile(info.dli_fname), 0, nullptr};
    }
} gLibraryEntry;

}  // namespace

extern "C" __attribute__((visibility("default"))) IPlugIn* GetPlugIn() { return &gPlugIn; }
