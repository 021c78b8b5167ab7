#pragma once
// The main plug-in's objects linked into a test program, entered into a host
// as loading the plug-in would enter them.
#include <string>

#include "brindlemax/common/BrindlemaxIDs.h"
#include "host/core/Factory.h"
#include "host/core/detail/Host.h"

// Registers this program's factory list (the plug-in's implementations and
// any of the test's own) under the plug-in's ID.
inline void RegisterLinkedImplementations(Host& host) {
    for (const FactoryRecord* r = ModuleFactoryHead(); r; r = r->next)
        host.Model().RegisterFactory(
            {kBrindlemaxPluginID, r->implementation, r->create, r->destroy, r->size, r->further, nullptr, nullptr});
}

// The plug-in's definitions as the build placed them, with its symbols.
inline PluginResources BuiltBrindlemaxResources() {
    return ReadPluginResources(std::string(BM_PLUGIN_DIR) + "/Brindlemax.rsrc");
}
