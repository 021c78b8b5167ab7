#pragma once
#include <boost/json/array.hpp>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "host/core/ObjectModel.h"

// A plug-in's resource definitions, read from the JSON files of its
// <module>.rsrc/ folder (see host/README.md for the format).
struct ServiceDefinition {
    std::string kind;  // "startup-shutdown"
    ClassID boss;
};

struct AddInDefinition {
    ClassID target;
    std::vector<InterfaceBinding> interfaces;
};

struct PluginResources {
    std::string name;
    PluginID id;
    std::vector<BossClassDefinition> classes;
    std::vector<AddInDefinition> addins;
    std::vector<ServiceDefinition> services;
    // Every other top-level key, for the host module that reads it: an array
    // value adds its elements, any other value is added as one element.
    std::map<std::string, boost::json::array> sections;
};

// Reads every *.json file of the folder, in name order. Throws
// std::runtime_error naming the file and the fault when a definition is malformed.
PluginResources ReadPluginResources(const std::filesystem::path& folder);

// "0x1E5D00", a decimal number, or one of the host's own symbolic names.
uint32_t ParseResourceID(const std::string& text);

// A symbolic name that host modules give one of their IDs for use in resource
// definitions; recorded at static initialisation.
struct HostResourceSymbol {
    HostResourceSymbol(const char* name, uint32_t value);
    const char* name;
    uint32_t value;
    HostResourceSymbol* next;
};
