#pragma once
#include <boost/json/array.hpp>
#include <boost/json/object.hpp>
#include "host/base/HostAPI.h"

#include <string>
#include <vector>

#include "host/core/detail/ResourceDefinitions.h"
#include "host/ui/IControlView.h"
#include "host/ui/IDialog.h"

// The 'VIEW' resources of the plug-ins: JSON under the top-level key "views",
// one entry {"id": <resource number>, "widget": {...}} per dialog, panel or
// node widget (see host/ui/README.md for the widget keys).

// One entry of a resource section together with the plug-in that brought it.
struct ResourceEntry {
    PluginID plugin;
    const boost::json::object* entry;
};

// Every entry under the key, of the loaded plug-ins and of those added in-process.
HOST_API std::vector<ResourceEntry> FindResourceEntries(const std::string& key);
// The entry of the plug-in whose "id" is the number, or null.
HOST_API const boost::json::object* FindResourceEntry(PluginID plugin, const std::string& key, uint32_t id);

// The name of an ID among the host's and the plug-ins' names, else "0x...".
HOST_API std::string NameOfID(uint32_t value, const char* space);

// Takes the definitions of a plug-in whose code is already in the process (a
// test links it): defines its classes and keeps its sections for the session.
// False, with the reason, when a class cannot be defined.
HOST_API bool AddInProcessResources(const PluginResources& resources, std::string* problem = nullptr);

// Builds the widget tree of a view resource: the top widget's view, with a
// reference, or null (with the reason) for a missing or malformed resource.
HOST_API IControlView* CreateViewFromResource(const RsrcSpec& spec, std::string* problem = nullptr);
HOST_API IControlView* CreateWidgetFromDescription(const boost::json::object& widget, std::string* problem = nullptr);

// Tells every observer in the tree below and including the view to attach, in
// tree order, or to detach, in reverse order.
HOST_API void AttachViewObservers(IControlView* view);
HOST_API void DetachViewObservers(IControlView* view);
// Whether a walk of AttachViewObservers is under way: widgets it has not
// reached yet will be attached by it.
HOST_API bool AttachingViewObservers();
