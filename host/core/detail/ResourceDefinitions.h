#pragma once
#include <boost/json/array.hpp>
#include <boost/json/value.hpp>
#include "host/base/HostAPI.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "host/core/detail/ObjectModel.h"

// A plug-in's resource definitions, read from the JSON files of its
// <module>.rsrc/ folder (see host/README.md for the format).

// An ID name that definitions and scripts may write instead of the number.
struct IDSymbol {
    std::string space;  // kIDSpaceName of its type: "WidgetID", "ClassID", ...
    uint32_t value = 0;
};
using IDSymbols = std::map<std::string, IDSymbol>;

struct ServiceDefinition {
    std::string kind;  // "startup-shutdown", "dialog-creator", or a service ID as "0x..."
    ClassID boss;
};

struct AddInDefinition {
    ClassID target;
    std::vector<InterfaceBinding> interfaces;
};

struct PluginResources {
    std::string name;
    PluginID id;
    // The plug-in's own ID names: its ID table, written by the build as symbols.json.
    IDSymbols symbols;
    std::vector<BossClassDefinition> classes;
    std::vector<AddInDefinition> addins;
    std::vector<ServiceDefinition> services;
    // Every other top-level key, for the host module that reads it: an array
    // value adds its elements, any other value is added as one element. The
    // IDs of sections whose module registered a ResourceSectionIDs are
    // numbers by now.
    std::map<std::string, boost::json::array> sections;
};

// Reads every *.json file of the folder, in name order; names of IDs are
// those of the host, of the folder's "symbols" and of `inherited`. Throws
// std::runtime_error naming the file and the fault when a definition is
// malformed or names an ID that does not resolve.
HOST_API PluginResources ReadPluginResources(const std::filesystem::path& folder, const IDSymbols& inherited = {});

// Turns an ID as definitions write it into its number.
class HOST_API IDResolver {
public:
    explicit IDResolver(const IDSymbols& symbols) : fSymbols(symbols) {}
    // A number, "0x..." or decimal text, or a name of the host's or of the
    // plug-in's; a name of another space than `space` (when given) is refused,
    // and so is a number of a plug-in's range that its ID table does not have.
    // Throws std::runtime_error saying why.
    uint32_t operator()(const boost::json::value& id, const char* space = nullptr) const;
    // Replaces the member's value, when present, by its number; an array
    // value is resolved element by element.
    void ResolveMember(boost::json::object& object, const char* key, const char* space = nullptr) const;

private:
    uint32_t Checked(uint32_t value, const char* space) const;
    const IDSymbols& fSymbols;
};

// Every ID of a plug-in lies in [plug-in ID, plug-in ID + kPluginIDRange).
constexpr uint32_t kPluginIDRange = 0x10000;

// A name of the host's own (or of `symbols`), or null.
HOST_API const IDSymbol* FindIDSymbol(const std::string& name, const IDSymbols& symbols = {});
// The name of an ID of that space among the host's and `symbols`, else its
// number as "0x...", for messages.
HOST_API std::string IDName(uint32_t value, const char* space, const IDSymbols& symbols = {});

// A symbolic name that host modules give one of their IDs for use in resource
// definitions and scripts; recorded at static initialisation.
struct HOST_API HostResourceSymbol {
    template <class Space>
    HostResourceSymbol(const char* name, IDValue<Space> id)
        : HostResourceSymbol(name, kIDSpaceName<IDValue<Space>>, id.Get()) {}
    HostResourceSymbol(const char* name, const char* space, uint32_t value);
    const char* name;
    const char* space;
    uint32_t value;
    HostResourceSymbol* next;
};

// How the IDs of one section are written: the module that reads the section
// registers, at static initialisation, a function that resolves each ID of
// the section's elements in place, so that the module later reads numbers.
struct HOST_API ResourceSectionIDs {
    using Resolve = void (*)(boost::json::array& elements, const IDResolver& resolve);
    ResourceSectionIDs(const char* section, Resolve resolve);
    const char* section;
    Resolve resolve;
    ResourceSectionIDs* next;
};

// What loading checks a plug-in's definitions against before it enters them:
// the object model with the plug-in's factories registered, and the plug-in's
// classes and add-ins as they are about to be entered.
class HOST_API PluginLoadCheck {
public:
    PluginLoadCheck(const PluginResources& resources, const ObjectModel& model)
        : fResources(resources), fModel(model) {}
    const PluginResources& Resources() const { return fResources; }
    // A class of the host, of a plug-in loaded before, or of this one.
    bool IsClass(ClassID id) const;
    // Whether the class, with its parents and the plug-in's add-ins, has the interface.
    bool ClassHas(ClassID id, PMIID iid) const;
    // The name of an ID for a message, else its number.
    std::string Name(uint32_t value, const char* space) const { return IDName(value, space, fResources.symbols); }

private:
    const BossClassDefinition* OwnClass(ClassID id) const;
    const PluginResources& fResources;
    const ObjectModel& fModel;
};

// A check a host module makes of the sections it reads, when a plug-in
// loads; each problem keeps the plug-in out. Recorded at static initialisation.
struct HOST_API ResourceLoadCheck {
    using Check = void (*)(const PluginLoadCheck& plugin, std::vector<std::string>& problems);
    explicit ResourceLoadCheck(Check check);
    Check check;
    ResourceLoadCheck* next;
};

// What a host module does with the sections it reads once a plug-in's
// definitions have entered the session (its classes are defined by then):
// loading a plug-in and adding in-process resources run every hook.
// Recorded at static initialisation.
struct HOST_API ResourceEnterHook {
    using Enter = void (*)(const PluginResources& resources, const ObjectModel& model);
    explicit ResourceEnterHook(Enter enter);
    Enter enter;
    ResourceEnterHook* next;
};
HOST_API void RunResourceEnterHooks(const PluginResources& resources, const ObjectModel& model);

// Every problem of the plug-in's definitions: a class defined twice or
// naming an unknown parent, an interface bound to an implementation that no
// factory registers, an add-in to an unknown class or repeating one of its
// interfaces, a service of an unknown class, and what the modules' checks find.
HOST_API std::vector<std::string> CheckPluginResources(const PluginResources& resources, const ObjectModel& model);
