#pragma once
#include "host/base/IDs.h"

// A plug-in names its module file; callers that use the file include host/files/IDFile.h.
class IDFile;

// The object a plug-in library hands the host through GetPlugIn.
class IPlugIn {
public:
    virtual bool16 CanLoad() const = 0;                     // 1: false keeps the plug-in out
    virtual bool16 CanUnload() const = 0;                   // 2
    virtual bool16 IsDeferred() const = 0;                  // 3: true registers on first use (unused)
    virtual bool16 IsCompatible() const = 0;                // 4
    virtual void Initialize() = 0;                          // 5
    virtual PluginID GetPluginID() const = 0;               // 6
    virtual void SetPluginID(PluginID id) = 0;              // 7
    virtual IDFile GetResourceFile() const = 0;             // 8: the plug-in's own module file
    virtual void RegisterImplementations(PluginID id) = 0;  // 9
    virtual ~IPlugIn() = default;                           // 10
};

extern "C" {
using GetPlugInProc = IPlugIn* (*)();
}
