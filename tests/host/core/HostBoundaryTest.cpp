// Plug-ins reach the host only through its public API: they include no
// detail/ header, and the host symbols they import are declared in public
// headers. Each host module includes only the modules it rests on, as
// host/README.md's module table gives them.
#include <cxxabi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "tests/support/ElfSymbols.h"

namespace {

const std::filesystem::path kSource = BM_SOURCE_DIR;
const std::filesystem::path kPlugins = BM_PLUGIN_DIR;
const std::filesystem::path kHostLibrary = std::filesystem::path(BM_PLUGIN_DIR) / ".." / "lib" / "libhost.so";

std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::filesystem::path> Files(const std::filesystem::path& folder, const std::set<std::string>& extensions) {
    std::vector<std::filesystem::path> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
        if (e.is_regular_file() && extensions.count(e.path().extension().string())) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

// The classes, namespaces and free functions that the host's headers export
// with HOST_API: those of the public headers (outside detail/) are the
// allow-list of imports; those of the detail headers are the embedding API
// and the test hooks.
std::set<std::string> HostNames(bool detail) {
    static const std::regex scope(R"(\b(?:class|struct|namespace) HOST_API (\w+))");
    static const std::regex function(R"(^\s*HOST_API [^(;{]*?\b(\w+)\s*\()");
    std::set<std::string> names;
    for (const auto& file : Files(kSource / "host", {".h"})) {
        if ((file.string().find("/detail/") != std::string::npos) != detail) continue;
        std::istringstream lines(Read(file));
        std::string line;
        std::smatch m;
        while (std::getline(lines, line))
            if (std::regex_search(line, m, scope) || std::regex_search(line, m, function)) names.insert(m[1]);
    }
    return names;
}
std::set<std::string> PublicHostNames() { return HostNames(false); }

std::string Demangled(const std::string& symbol) {
    int status = 0;
    char* text = abi::__cxa_demangle(symbol.c_str(), nullptr, nullptr, &status);
    std::string out = status == 0 && text ? text : symbol;
    std::free(text);
    return out;
}

// The outermost name a demangled symbol belongs to: "CmdUtils" for
// "CmdUtils::CreateCommand(...)", "PMString" for "typeinfo for PMString".
std::string OwnerOf(std::string symbol) {
    for (const char* prefix : {"typeinfo name for ", "typeinfo for ", "vtable for "})
        if (symbol.rfind(prefix, 0) == 0) symbol.erase(0, std::strlen(prefix));
    symbol = symbol.substr(0, symbol.find_first_of("(<["));
    return symbol.substr(0, symbol.find("::"));
}

TEST(HostBoundary, OwnersAreReadFromDemangledSymbols) {
    EXPECT_EQ(OwnerOf("CmdUtils::CreateCommand(IDValue<ClassIDSpace>)"), "CmdUtils");
    EXPECT_EQ(OwnerOf("typeinfo for CDialogObserver"), "CDialogObserver");
    EXPECT_EQ(OwnerOf("textencoding::ToUTF8[abi:cxx11](std::basic_string_view<char16_t>)"), "textencoding");
    EXPECT_EQ(OwnerOf("GetExecutionContextSession()"), "GetExecutionContextSession");
    const std::set<std::string> allowed = PublicHostNames();
    for (const char* name : {"CmdUtils", "PMString", "CreateObject", "GetClass", "GetExecutionContextSession"})
        EXPECT_TRUE(allowed.count(name)) << name;
    for (const char* name : {"Host", "ObjectModel", "Boss", "DataBase", "uidriver"})
        EXPECT_FALSE(allowed.count(name)) << name << " is not public";
}

TEST(HostBoundary, PlugInsImportOnlyPublicHostSymbols) {
    const std::vector<std::string> hostSymbols = DefinedDynamicSymbols(kHostLibrary);
    const std::set<std::string> host(hostSymbols.begin(), hostSymbols.end());
    const std::set<std::string> allowed = PublicHostNames();
    for (const char* plugin : {"Brindlemax.so", "Lexorin.so"}) {
        std::vector<std::string> outside;
        size_t imported = 0;
        for (const std::string& symbol : UndefinedDynamicSymbols(kPlugins / plugin)) {
            if (!host.count(symbol)) continue;  // the C++ library, Boost, OpenSSL, ...
            ++imported;
            const std::string demangled = Demangled(symbol);
            if (!allowed.count(OwnerOf(demangled))) outside.push_back(demangled);
        }
        EXPECT_GT(imported, 0u) << plugin;
        EXPECT_EQ(outside, std::vector<std::string>()) << plugin << " imports host symbols outside the public API";
    }
}

// A name that both a detail and a public header mark (a hook's namespace
// reopened in a public header) would let plug-ins import all of it.
TEST(HostBoundary, NoTestHookIsOnTheAllowList) {
    const std::set<std::string> allowed = PublicHostNames();
    std::vector<std::string> both;
    for (const std::string& name : HostNames(true))
        if (allowed.count(name)) both.push_back(name);
    EXPECT_EQ(both, std::vector<std::string>());
    for (const char* hook :
         {"Tables", "UndoHistory", "CommandFailures", "AlertLog", "ProgressBars", "FileStreamFailures", "uidriver"})
        EXPECT_FALSE(allowed.count(hook)) << hook << " is for tests and the runner";
}

TEST(HostBoundary, PlugInsExportOnlyGetPlugIn) {
    for (const char* plugin : {"Brindlemax.so", "Lexorin.so"})
        EXPECT_EQ(DefinedDynamicSymbols(kPlugins / plugin), std::vector<std::string>{"GetPlugIn"}) << plugin;
}

// "file: include" for every include of a header under one of the folders.
std::vector<std::string> IncludesOf(const std::vector<std::filesystem::path>& files, const std::regex& header) {
    std::vector<std::string> found;
    for (const auto& file : files) {
        std::istringstream lines(Read(file));
        std::string line;
        while (std::getline(lines, line))
            if (line.rfind("#include", 0) == 0 && std::regex_search(line, header))
                found.push_back(std::filesystem::relative(file, kSource).string() + ": " + line);
    }
    return found;
}

// The host's layers as host/README.md's module table gives them: each module
// and the modules it rests on.
using Layers = std::map<std::string, std::vector<std::string>>;

Layers ReadLayers(const std::string& guide) {
    static const std::regex row(R"(^\| `(\w+)/` \| ([^|]*)\|)");
    static const std::regex module(R"(`(\w+)/`)");
    Layers layers;
    std::istringstream lines(guide);
    std::string line;
    bool inModules = false;
    while (std::getline(lines, line)) {
        if (line.rfind("## ", 0) == 0) inModules = line == "## Modules";
        std::smatch m;
        if (!inModules || !std::regex_search(line, m, row)) continue;
        std::vector<std::string>& below = layers[m[1]];
        const std::string restsOn = m[2];
        for (std::sregex_iterator i(restsOn.begin(), restsOn.end(), module), end; i != end; ++i)
            below.push_back((*i)[1]);
    }
    return layers;
}

// What a module may include besides itself: what it rests on, and what those
// rest on. A module reached again on the way is a circle, reported in the
// path as "a -> b -> a".
std::set<std::string> Below(const Layers& layers, const std::string& module, std::vector<std::string>* circle) {
    std::set<std::string> seen;
    std::vector<std::string> path{module};
    std::function<void(const std::string&)> walk = [&](const std::string& m) {
        auto it = layers.find(m);
        if (it == layers.end()) return;
        for (const std::string& next : it->second) {
            path.push_back(next);
            if (next == module && circle && circle->empty()) *circle = path;
            if (seen.insert(next).second) walk(next);
            path.pop_back();
        }
    };
    walk(module);
    return seen;
}

std::string Joined(const std::vector<std::string>& parts, const char* separator) {
    std::string out;
    for (const std::string& p : parts) out += (out.empty() ? "" : separator) + p;
    return out;
}

// "file: include" for every include of a host file that names a module its
// own does not rest on, and "module: ..." for a module the table lacks.
std::vector<std::string> UpwardIncludes(const Layers& layers) {
    static const std::regex include(R"(^\s*#\s*include\s*"host/(\w+)/)");
    std::vector<std::string> found;
    std::set<std::string> unknown;
    for (const auto& file : Files(kSource / "host", {".h", ".cpp", ".in"})) {
        const std::string own = std::filesystem::relative(file, kSource / "host").begin()->string();
        if (!layers.count(own)) {
            if (unknown.insert(own).second) found.push_back(own + ": not in the table");
            continue;
        }
        const std::set<std::string> allowed = Below(layers, own, nullptr);
        std::istringstream lines(Read(file));
        std::string line;
        std::smatch m;
        while (std::getline(lines, line))
            if (std::regex_search(line, m, include) && m[1] != own && !allowed.count(m[1]))
                found.push_back(std::filesystem::relative(file, kSource).string() + ": " + line);
    }
    return found;
}

TEST(HostLayers, TheTableReadsModulesAndWhatTheyRestOn) {
    const Layers layers = ReadLayers(
        "## Modules\n\n| folder | rests on | what it holds |\n|---|---|---|\n"
        "| `base/` | | types |\n| `text/` | `commands/`, `render/` | stories |\n"
        "## Next\n| `late/` | `base/` | outside the table |\n");
    EXPECT_EQ(layers, (Layers{{"base", {}}, {"text", {"commands", "render"}}}));
    std::vector<std::string> circle;
    EXPECT_EQ(Below({{"a", {"b"}}, {"b", {"c"}}, {"c", {}}}, "a", &circle), (std::set<std::string>{"b", "c"}));
    EXPECT_TRUE(circle.empty());
    Below({{"a", {"b"}}, {"b", {"c"}}, {"c", {"a"}}}, "a", &circle);
    EXPECT_EQ(Joined(circle, " -> "), "a -> b -> c -> a");
}

TEST(HostLayers, TheTableNamesEveryModuleWithoutACircle) {
    const Layers layers = ReadLayers(Read(kSource / "host" / "README.md"));
    std::set<std::string> folders;
    for (const auto& e : std::filesystem::directory_iterator(kSource / "host"))
        if (e.is_directory()) folders.insert(e.path().filename().string());
    std::set<std::string> listed;
    for (const auto& [module, restsOn] : layers) {
        listed.insert(module);
        for (const std::string& m : restsOn)
            EXPECT_TRUE(folders.count(m)) << module << " rests on " << m << ", no module";
        std::vector<std::string> circle;
        Below(layers, module, &circle);
        EXPECT_TRUE(circle.empty()) << "a circle: " << Joined(circle, " -> ");
    }
    EXPECT_EQ(listed, folders) << "host/README.md's module table lists each folder of host/";
}

TEST(HostBoundary, EachLayerIncludesOnlyWhatLiesBelowIt) {
    std::vector<std::filesystem::path> plugins = Files(kSource / "brindlemax", {".h", ".cpp"});
    for (const auto& f : Files(kSource / "lexorin", {".h", ".cpp"})) plugins.push_back(f);
    EXPECT_EQ(IncludesOf(plugins, std::regex(R"("host/\w+/detail/)")), std::vector<std::string>())
        << "plug-ins include only the host's public headers";

    const Layers layers = ReadLayers(Read(kSource / "host" / "README.md"));
    ASSERT_FALSE(layers.empty());
    EXPECT_EQ(UpwardIncludes(layers), std::vector<std::string>())
        << "a host module includes its own headers and those of the modules it rests on (host/README.md)";
}

TEST(HostBoundary, PublicHeadersLeaveBoostJsonOut) {
    std::vector<std::filesystem::path> publicHeaders;
    for (const auto& f : Files(kSource / "host", {".h"}))
        if (f.string().find("/detail/") == std::string::npos) publicHeaders.push_back(f);
    EXPECT_EQ(IncludesOf(publicHeaders, std::regex(R"(<boost/json)")), std::vector<std::string>());
}

}  // namespace
