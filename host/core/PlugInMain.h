#pragma once
// The entry of a plug-in library: include this in exactly one source file of
// the plug-in. It defines the plug-in object (PlugInBase: loads always, keeps
// the ID the host gives it, names its own module as its resource file and
// registers the module's HOST_IMPLEMENTATION list), the record of the
// module's file that the library entry fills at load, and the library's only
// export, GetPlugIn.
#include "host/core/PlugInBase.h"

namespace {

WBaseResourceAccess::ResourceFileInfo gResourceFileInfo;

class PlugIn : public PlugInBase {
public:
    PlugIn() : PlugInBase(gResourceFileInfo, ModuleFactoryHead()) {}
};

PlugIn gPlugIn;

// The library's load entry; defined after the record it fills.
struct LibraryEntry {
    LibraryEntry() { RecordModulePath(gResourceFileInfo, &gResourceFileInfo); }
} gLibraryEntry;

}  // namespace

extern "C" __attribute__((visibility("default"))) IPlugIn* GetPlugIn() { return &gPlugIn; }
