#include "host/core/PlugInBase.h"
#include "lexorin/Rubydata.h"
#include "lexorin/VlxstartShut.h"

namespace {

WBaseResourceAccess::ResourceFileInfo gResourceFileInfo;
FactoryRecord* gFactoryHead = nullptr;

void NoOpEntry() {}

FactoryRecord gRubydataRecord(gFactoryHead, kLexorinRubydataImpl, ImplementationFactory<Rubydata, ILexorinData>::Create,
                              ImplementationFactory<Rubydata, ILexorinData>::Destroy,
                              ImplementationFactory<Rubydata, ILexorinData>::Size, NoOpEntry);

using StartupFactory = ImplementationFactory<VlxstartShut, IStartupShutdownService>;
FactoryRecord gVlxstartShutRecord(gFactoryHead, kLexorinVlxstartShutImpl, StartupFactory::Create,
                                  StartupFactory::Destroy, StartupFactory::Size);

class PlugIn : public PlugInBase {
public:
    PlugIn() : PlugInBase(gResourceFileInfo, gFactoryHead) {}
};

PlugIn gPlugIn;

// The library's load entry; defined after the record it fills.
struct LibraryEntry {
    LibraryEntry() { RecordModulePath(gResourceFileInfo, &gResourceFileInfo); }
} gLibraryEntry;

}  // namespace

extern "C" __attribute__((visibility("default"))) IPlugIn* GetPlugIn() { return &gPlugIn; }
