#include "brindlemax/common/Registration.h"
#include "host/core/PlugInBase.h"

namespace {

WBaseResourceAccess::ResourceFileInfo gResourceFileInfo;

class PlugIn : public PlugInBase {
public:
    PlugIn() : PlugInBase(gResourceFileInfo, BrindlemaxFactoryHead()) {}
};

PlugIn gPlugIn;

// The library's load entry; defined after the record it fills.
struct LibraryEntry {
    LibraryEntry() { RecordModulePath(gResourceFileInfo, &gResourceFileInfo); }
} gLibraryEntry;

}  // namespace

extern "C" __attribute__((visibility("default"))) IPlugIn* GetPlugIn() { return &gPlugIn; }
