#include "host/core/ResourceDefinitions.h"

#include <boost/json.hpp>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "host/core/ISession.h"

namespace json = boost::json;

namespace {

HostResourceSymbol* gModuleSymbols = nullptr;

const std::map<std::string, uint32_t>& HostSymbols() {
    static const std::map<std::string, uint32_t> symbols = {
        {"kSessionBoss", kSessionBoss.Get()},
        {"kApplicationBoss", kApplicationBoss.Get()},
        {"IID_ISTARTUPSHUTDOWN", IID_ISTARTUPSHUTDOWN.Get()},
        {"IID_INUMBERCONVERTER", 0xF00010},
    };
    return symbols;
}

const json::value& Member(const json::object& object, const char* key) {
    const json::value* v = object.if_contains(key);
    if (!v) throw std::runtime_error(std::string("missing \"") + key + "\"");
    return *v;
}

uint32_t ID(const json::value& v) {
    if (v.is_int64() && v.as_int64() >= 0 && v.as_int64() <= 0xFFFFFFFF) return uint32_t(v.as_int64());
    if (v.is_string()) return ParseResourceID(std::string(v.as_string()));
    throw std::runtime_error("an ID must be a number or a string");
}

std::vector<InterfaceBinding> Bindings(const json::value& v) {
    std::vector<InterfaceBinding> out;
    for (const json::value& pair : v.as_array()) {
        const json::array& a = pair.as_array();
        if (a.size() != 2) throw std::runtime_error("an interface entry is [interface, implementation]");
        out.push_back({PMIID(ID(a[0])), ImplementationID(ID(a[1]))});
    }
    return out;
}

void ReadFile(const std::filesystem::path& file, PluginResources& out) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    json::value doc = json::parse(buffer.str());
    const json::object& root = doc.as_object();
    if (const json::value* p = root.if_contains("plugin")) {
        const json::object& plugin = p->as_object();
        out.name = std::string(Member(plugin, "name").as_string());
        out.id = PluginID(ID(Member(plugin, "id")));
    }
    if (const json::value* c = root.if_contains("classes")) {
        for (const json::value& v : c->as_array()) {
            const json::object& o = v.as_object();
            BossClassDefinition def{ClassID(ID(Member(o, "id"))), "", Bindings(Member(o, "interfaces"))};
            if (const json::value* n = o.if_contains("name")) def.name = std::string(n->as_string());
            if (const json::value* p = o.if_contains("parent")) def.parent = ClassID(ID(*p));
            out.classes.push_back(std::move(def));
        }
    }
    if (const json::value* a = root.if_contains("addins")) {
        for (const json::value& v : a->as_array()) {
            const json::object& o = v.as_object();
            out.addins.push_back({ClassID(ID(Member(o, "class"))), Bindings(Member(o, "interfaces"))});
        }
    }
    if (const json::value* s = root.if_contains("services")) {
        for (const json::value& v : s->as_array()) {
            const json::object& o = v.as_object();
            out.services.push_back({std::string(Member(o, "kind").as_string()), ClassID(ID(Member(o, "class")))});
        }
    }
    for (const auto& [key, value] : root) {
        if (key == "plugin" || key == "classes" || key == "addins" || key == "services") continue;
        json::array& section = out.sections[std::string(key)];
        if (value.is_array())
            section.insert(section.end(), value.as_array().begin(), value.as_array().end());
        else
            section.push_back(value);
    }
}

}  // namespace

HostResourceSymbol::HostResourceSymbol(const char* name, uint32_t value)
    : name(name), value(value), next(gModuleSymbols) {
    gModuleSymbols = this;
}

uint32_t ParseResourceID(const std::string& text) {
    auto symbol = HostSymbols().find(text);
    if (symbol != HostSymbols().end()) return symbol->second;
    for (const HostResourceSymbol* s = gModuleSymbols; s; s = s->next)
        if (text == s->name) return s->value;
    size_t used = 0;
    unsigned long long value = 0;
    try {
        value = std::stoull(text, &used, 0);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used == 0 || used != text.size() || value > 0xFFFFFFFFull)
        throw std::runtime_error("not an ID: \"" + text + "\"");
    return uint32_t(value);
}

PluginResources ReadPluginResources(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    if (std::filesystem::is_directory(folder))
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().extension() == ".json") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    PluginResources out;
    for (const auto& file : files) {
        try {
            ReadFile(file, out);
        } catch (const std::exception& e) {
            throw std::runtime_error(file.string() + ": " + e.what());
        }
    }
    if (out.name.empty()) throw std::runtime_error(folder.string() + ": no \"plugin\" definition");
    return out;
}
