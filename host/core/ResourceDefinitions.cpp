/*
 * Turns the JSON files of a plug-in's resource folder into one PluginResources and checks the
 * result against the object model. ReadPluginResources parses the files and gathers their symbols
 * first, then reads the definitions, with IDResolver turning names and numbers into 32-bit IDs.
 * Malformed input throws at the first fault, while CheckPluginResources collects what it finds in
 * a list. Host modules take part through linked lists of static objects (symbols, section
 * resolvers, load checks, enter hooks) that record themselves when constructed.
 */
#include "host/core/detail/ResourceDefinitions.h"

#include <boost/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "host/core/ISession.h"

namespace json = boost::json;

namespace {

// Both list heads are null before any constructor runs, so objects in other source files may
// record themselves in whatever order static initialisation takes.
HostResourceSymbol* gHostSymbols = nullptr;
ResourceSectionIDs* gSectionIDs = nullptr;

HostResourceSymbol gSessionBoss("kSessionBoss", kSessionBoss);
HostResourceSymbol gApplicationBoss("kApplicationBoss", kApplicationBoss);
HostResourceSymbol gStartupIID("IID_ISTARTUPSHUTDOWN", IID_ISTARTUPSHUTDOWN);

// The definitions are small; anything larger is not one of them.
constexpr std::uintmax_t kMaxDefinitionFileSize = 16 << 20;

const json::value& Member(const json::object& object, const char* key) {
    const json::value* v = object.if_contains(key);
    if (!v) throw std::runtime_error(std::string("missing \"") + key + "\"");
    return *v;
}

std::string Text(const json::value& v, const char* what) {
    if (!v.is_string()) throw std::runtime_error(std::string(what) + " must be a text");
    return std::string(v.as_string());
}

const json::array& Array(const json::value& v, const char* what) {
    if (!v.is_array()) throw std::runtime_error(std::string(what) + " must be a list");
    return v.as_array();
}

const json::object& Object(const json::value& v, const char* what) {
    if (!v.is_object()) throw std::runtime_error(std::string(what) + " must be an object");
    return v.as_object();
}

// Each side is resolved in its own ID space, so a pair with its two names swapped is refused
// rather than bound the wrong way round.
std::vector<InterfaceBinding> Bindings(const json::value& v, const IDResolver& id) {
    std::vector<InterfaceBinding> out;
    for (const json::value& pair : Array(v, "\"interfaces\"")) {
        const json::array& a = Array(pair, "an interface entry");
        if (a.size() != 2) throw std::runtime_error("an interface entry is [interface, implementation]");
        out.push_back(
            {PMIID(id(a[0], kIDSpaceName<PMIID>)), ImplementationID(id(a[1], kIDSpaceName<ImplementationID>))});
    }
    return out;
}

json::value ParseFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) throw std::runtime_error("not a regular file");
    // On failure file_size returns the largest uintmax_t, so a size that cannot be read is refused
    // here too.
    if (std::filesystem::file_size(file, ec) > kMaxDefinitionFileSize) throw std::runtime_error("too large");
    std::ifstream in(file, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    json::value doc = json::parse(buffer.str());
    if (!doc.is_object()) throw std::runtime_error("a definition file holds one object");
    return doc;
}

void ReadSymbols(const json::object& root, IDSymbols& out) {
    const json::value* s = root.if_contains("symbols");
    if (!s) return;
    for (const json::value& row : Array(*s, "\"symbols\"")) {
        const json::array& a = Array(row, "a symbol");
        if (a.size() != 3) throw std::runtime_error("a symbol is [name, space, number]");
        // This resolver has no plug-in symbols: the number may be a literal or a host name, but
        // not another row of the table, so the order of rows does not matter.
        IDSymbol symbol{Text(a[1], "a symbol's space"), IDResolver(IDSymbols())(a[2])};
        // The table starts with the inherited symbols, so a name taken there is refused as well as
        // one repeated in this folder.
        if (!out.emplace(Text(a[0], "a symbol's name"), symbol).second)
            throw std::runtime_error("the symbol " + Text(a[0], "") + " is named twice");
    }
}

void ReadFile(json::object& root, const IDResolver& id, PluginResources& out) {
    if (const json::value* p = root.if_contains("plugin")) {
        const json::object& plugin = Object(*p, "\"plugin\"");
        out.name = Text(Member(plugin, "name"), "the plug-in's name");
        out.id = PluginID(id(Member(plugin, "id"), kIDSpaceName<PluginID>));
    }
    if (const json::value* c = root.if_contains("classes")) {
        for (const json::value& v : Array(*c, "\"classes\"")) {
            const json::object& o = Object(v, "a class");
            BossClassDefinition def{ClassID(id(Member(o, "id"), kIDSpaceName<ClassID>)), "",
                                    Bindings(Member(o, "interfaces"), id)};
            // Without a "name" the class takes the text of its ID; an ID given as a number leaves
            // the name empty. Member has already thrown if "id" is absent, so i is not null.
            if (const json::value* n = o.if_contains("name"))
                def.name = Text(*n, "a class's name");
            else if (const json::value* i = o.if_contains("id"); i->is_string())
                def.name = std::string(i->as_string());
            if (const json::value* p = o.if_contains("parent")) def.parent = ClassID(id(*p, kIDSpaceName<ClassID>));
            out.classes.push_back(std::move(def));
        }
    }
    if (const json::value* a = root.if_contains("addins")) {
        for (const json::value& v : Array(*a, "\"addins\"")) {
            const json::object& o = Object(v, "an add-in");
            out.addins.push_back(
                {ClassID(id(Member(o, "class"), kIDSpaceName<ClassID>)), Bindings(Member(o, "interfaces"), id)});
        }
    }
    if (const json::value* s = root.if_contains("services")) {
        for (const json::value& v : Array(*s, "\"services\"")) {
            const json::object& o = Object(v, "a service");
            std::string kind = Text(Member(o, "kind"), "a service's kind");
            // A service named by its ID's name is kept as its number.
            if (kind.rfind("k", 0) == 0) {
                // The longest result, 0xFFFFFFFF, needs 11 characters with its terminator. A kind
                // such as "startup-shutdown" does not start with k and stays text.
                char hex[16];
                std::snprintf(hex, sizeof hex, "0x%X", id(json::value(kind), kIDSpaceName<ServiceID>));
                kind = hex;
            }
            out.services.push_back({kind, ClassID(id(Member(o, "class"), kIDSpaceName<ClassID>))});
        }
    }
    for (auto& [key, value] : root) {
        // A key that is read above must be listed here, or its definitions would land in the
        // sections as well.
        if (key == "plugin" || key == "classes" || key == "addins" || key == "services" || key == "symbols") continue;
        // The elements are copied, so resolving changes the copy and not the document. A list of
        // three adds three elements, a single object adds one. A section without a resolver keeps
        // its IDs as written.
        json::array elements = value.is_array() ? value.as_array() : json::array{value};
        for (const ResourceSectionIDs* s = gSectionIDs; s; s = s->next) {
            if (key != s->section) continue;
            try {
                s->resolve(elements, id);
            } catch (const std::exception& e) {
                throw std::runtime_error("\"" + std::string(key) + "\": " + e.what());
            }
        }
        json::array& section = out.sections[std::string(key)];
        section.insert(section.end(), elements.begin(), elements.end());
    }
}

}  // namespace

HostResourceSymbol::HostResourceSymbol(const char* name, const char* space, uint32_t value)
    : name(name), space(space), value(value), next(gHostSymbols) {
    // The list keeps a bare pointer and nothing takes it out again, so the object needs static
    // lifetime.
    gHostSymbols = this;
}

ResourceSectionIDs::ResourceSectionIDs(const char* section, Resolve resolve)
    : section(section), resolve(resolve), next(gSectionIDs) {
    gSectionIDs = this;
}

const IDSymbol* FindIDSymbol(const std::string& name, const IDSymbols& symbols) {
    // Built at the first call and then kept: a host symbol recorded later is not found here,
    // though IDName walks the live list. That list runs newest first, so of two records with one
    // name the older one stays.
    static const IDSymbols host = [] {
        IDSymbols all;
        for (const HostResourceSymbol* s = gHostSymbols; s; s = s->next) all[s->name] = {s->space, s->value};
        return all;
    }();
    // Host names win over a plug-in symbol of the same name.
    auto it = host.find(name);
    if (it != host.end()) return &it->second;
    it = symbols.find(name);
    return it == symbols.end() ? nullptr : &it->second;
}

// The space must match as well as the value, since one number may be used in several spaces.
// Without a match the result is the number in hex.
std::string IDName(uint32_t value, const char* space, const IDSymbols& symbols) {
    for (const HostResourceSymbol* s = gHostSymbols; s; s = s->next)
        if (s->value == value && std::strcmp(s->space, space) == 0) return s->name;
    for (const auto& [name, symbol] : symbols)
        if (symbol.value == value && symbol.space == space) return name;
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%X", value);
    return hex;
}

// A null space accepts a symbol of any space. Names return their value directly, while numbers
// also pass through Checked. Negative numbers and fractions fall through to the first throw.
uint32_t IDResolver::operator()(const json::value& v, const char* space) const {
    if (v.is_int64() && v.as_int64() >= 0 && v.as_int64() <= 0xFFFFFFFF) return Checked(uint32_t(v.as_int64()), space);
    if (v.is_uint64() && v.as_uint64() <= 0xFFFFFFFF) return Checked(uint32_t(v.as_uint64()), space);
    if (!v.is_string()) throw std::runtime_error("an ID must be a name or a number, not " + json::serialize(v));
    const std::string text(v.as_string());
    if (const IDSymbol* symbol = FindIDSymbol(text, fSymbols)) {
        if (space && symbol->space != space)
            throw std::runtime_error(text + " is in the ID space " + symbol->space + ", not " + space);
        return symbol->value;
    }
    size_t used = 0;
    unsigned long long value = 0;
    // By itself stoull would skip blanks and accept a sign, wrapping "-1" to a huge number; the
    // digit test keeps those out. Base 0 reads "0x1E5D00" as 1989888 and "010" as octal 8.
    if (!text.empty() && std::isdigit(static_cast<unsigned char>(text[0]))) {
        try {
            value = std::stoull(text, &used, 0);
        } catch (const std::exception&) {
            used = 0;
        }
    }
    // The whole text must be used: "12ab" stops after 2 of its 4 characters and is refused.
    if (used == 0 || used != text.size() || value > 0xFFFFFFFFull) {
        if (!text.empty() && (text[0] == 'k' || text.rfind("IID_", 0) == 0))
            throw std::runtime_error("no ID is named " + text);
        throw std::runtime_error("not an ID: \"" + text + "\"");
    }
    return Checked(uint32_t(value), space);
}

uint32_t IDResolver::Checked(uint32_t value, const char* space) const {
    // A number of a plug-in's own range is one its ID table has.
    for (const auto& [name, plugin] : fSymbols) {
        // The comparison comes before the subtraction, which would wrap for a smaller value. With
        // a plug-in ID of 0x1E5D00, the value 0x1E5D05 has offset 5 and is looked up if 5 is below
        // kPluginIDRange; 0x1E5CFF is skipped.
        if (plugin.space != kIDSpaceName<PluginID> || value < plugin.value || value - plugin.value >= kPluginIDRange)
            continue;
        for (const auto& [other, symbol] : fSymbols)
            if (symbol.value == value && (!space || symbol.space == space)) return value;
        char hex[16];
        std::snprintf(hex, sizeof hex, "0x%X", value);
        throw std::runtime_error(std::string(hex) + " is no " + (space ? space : "ID") + " of the ID table of " + name +
                                 " (name the ID)");
    }
    return value;
}

// An absent key stays absent, so callers need no test for optional members. A list is resolved
// element by element, in place.
void IDResolver::ResolveMember(json::object& object, const char* key, const char* space) const {
    json::value* v = object.if_contains(key);
    if (!v) return;
    // Numbers are read back as signed 64-bit values, as the parser gives them.
    if (v->is_array())
        for (json::value& element : v->as_array()) element = std::int64_t((*this)(element, space));
    else
        *v = std::int64_t((*this)(*v, space));
}

PluginResources ReadPluginResources(const std::filesystem::path& folder, const IDSymbols& inherited) {
    std::vector<std::filesystem::path> files;
    if (std::filesystem::is_directory(folder))
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().extension() == ".json") files.push_back(entry.path());
    // The directory iterator promises no order. Sorting fixes the order of the classes, on which
    // the parent check in CheckPluginResources depends.
    std::sort(files.begin(), files.end());
    // The symbols first: every file may name every ID.
    std::vector<json::value> docs;
    PluginResources out;
    out.symbols = inherited;
    for (const auto& file : files) {
        try {
            docs.push_back(ParseFile(file));
            ReadSymbols(docs.back().as_object(), out.symbols);
        } catch (const std::exception& e) {
            throw std::runtime_error(file.string() + ": " + e.what());
        }
    }
    const IDResolver resolve(out.symbols);
    for (size_t i = 0; i < files.size(); ++i) {
        try {
            ReadFile(docs[i].as_object(), resolve, out);
        } catch (const std::exception& e) {
            throw std::runtime_error(files[i].string() + ": " + e.what());
        }
    }
    // A missing folder ends here too, since it yields no files.
    if (out.name.empty()) throw std::runtime_error(folder.string() + ": no \"plugin\" definition");
    return out;
}

namespace {
ResourceLoadCheck* gLoadChecks = nullptr;
}  // namespace

// Checks run newest first, and construction order across source files is not fixed, so no check
// should rely on another having run.
ResourceLoadCheck::ResourceLoadCheck(Check check) : check(check), next(gLoadChecks) { gLoadChecks = this; }

namespace {
ResourceEnterHook* gEnterHooks = nullptr;
}

ResourceEnterHook::ResourceEnterHook(Enter enter) : enter(enter), next(gEnterHooks) { gEnterHooks = this; }

void RunResourceEnterHooks(const PluginResources& resources, const ObjectModel& model) {
    for (const ResourceEnterHook* h = gEnterHooks; h; h = h->next) h->enter(resources, model);
}

const BossClassDefinition* PluginLoadCheck::OwnClass(ClassID id) const {
    for (const BossClassDefinition& c : fResources.classes)
        if (c.id == id) return &c;
    return nullptr;
}

bool PluginLoadCheck::IsClass(ClassID id) const { return fModel.FindClass(id) || OwnClass(id); }

bool PluginLoadCheck::ClassHas(ClassID id, PMIID iid) const {
    for (const AddInDefinition& a : fResources.addins)
        for (const InterfaceBinding& b : a.interfaces)
            if (a.target == id && b.iid == iid) return true;
    // The model's classes hold their parents' interfaces already.
    if (const BossClassDefinition* c = fModel.FindClass(id)) {
        for (const InterfaceBinding& b : c->interfaces)
            if (b.iid == iid) return true;
        return false;
    }
    const BossClassDefinition* own = OwnClass(id);
    // The bound ends the walk when classes name each other as parents in a circle. Such
    // definitions are reported as problems but can still reach this loop, because checking goes on
    // afterwards.
    for (int depth = 0; own && depth < 64; ++depth) {
        for (const InterfaceBinding& b : own->interfaces)
            if (b.iid == iid) return true;
        if (own->parent == ClassID(0)) return false;
        // From here the model's flattened class answers for the rest of the chain, along with this
        // plug-in's add-ins to that parent.
        if (fModel.FindClass(own->parent)) return ClassHas(own->parent, iid);
        own = OwnClass(own->parent);
    }
    return false;
}

// Call this before the plug-in's classes enter the model, or each would be reported as defined
// already, and after its factories are registered, or its own bindings would be reported.
std::vector<std::string> CheckPluginResources(const PluginResources& resources, const ObjectModel& model) {
    std::vector<std::string> problems;
    const PluginLoadCheck plugin(resources, model);
    auto cls = [&](ClassID id) { return "class " + plugin.Name(id.Get(), kIDSpaceName<ClassID>); };
    auto bindings = [&](const std::string& what, const std::vector<InterfaceBinding>& interfaces) {
        for (const InterfaceBinding& b : interfaces)
            if (!model.FindFactory(b.implementation))
                problems.push_back(what + " binds " + plugin.Name(b.iid.Get(), kIDSpaceName<PMIID>) +
                                   " to the implementation " +
                                   plugin.Name(b.implementation.Get(), kIDSpaceName<ImplementationID>) +
                                   ", which no factory registers");
    };
    std::vector<ClassID> defined;
    for (const BossClassDefinition& c : resources.classes) {
        if (model.FindClass(c.id) || std::find(defined.begin(), defined.end(), c.id) != defined.end())
            problems.push_back(cls(c.id) + " is defined already");
        // Parent 0 means none. If A names B as its parent but B is listed after A, A is reported.
        // A class joins the defined ones only at the end of its turn, so one that names itself is
        // reported too.
        if (c.parent != ClassID(0) && !model.FindClass(c.parent) &&
            std::find(defined.begin(), defined.end(), c.parent) == defined.end())
            problems.push_back(cls(c.id) + " names the parent " + cls(c.parent) + ", which is not defined before it");
        bindings(cls(c.id), c.interfaces);
        defined.push_back(c.id);
    }
    for (const AddInDefinition& a : resources.addins) {
        if (!plugin.IsClass(a.target)) problems.push_back("an add-in names the unknown " + cls(a.target));
        // A model class also holds its parents' interfaces, so adding an inherited one again is
        // reported.
        for (const InterfaceBinding& b : a.interfaces)
            if (const BossClassDefinition* c = model.FindClass(a.target))
                for (const InterfaceBinding& existing : c->interfaces)
                    if (existing.iid == b.iid)
                        problems.push_back("an add-in gives " + cls(a.target) + " its interface " +
                                           plugin.Name(b.iid.Get(), kIDSpaceName<PMIID>) + " again");
        bindings("an add-in to " + cls(a.target), a.interfaces);
    }
    for (const ServiceDefinition& s : resources.services) {
        // An unknown class is reported once, without the interface test, which applies to the
        // "startup-shutdown" kind only.
        if (!plugin.IsClass(s.boss))
            problems.push_back("the service \"" + s.kind + "\" names the unknown " + cls(s.boss));
        else if (s.kind == "startup-shutdown" && !plugin.ClassHas(s.boss, IID_ISTARTUPSHUTDOWN))
            problems.push_back("the start-up service " + cls(s.boss) + " has no start-up interface");
    }
    // These run even when problems were found above, so a check cannot assume that the definitions
    // are consistent.
    for (const ResourceLoadCheck* c = gLoadChecks; c; c = c->next) c->check(plugin, problems);
    return problems;
}
