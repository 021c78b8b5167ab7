// Plug-ins reach the host only through its public API: they include no
// detail/ header, and the host symbols they import are declared in public
// headers. The host's layers include no header of a layer above them.
#include <cxxabi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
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

TEST(HostBoundary, EachLayerIncludesOnlyWhatLiesBelowIt) {
    std::vector<std::filesystem::path> plugins = Files(kSource / "brindlemax", {".h", ".cpp"});
    for (const auto& f : Files(kSource / "lexorin", {".h", ".cpp"})) plugins.push_back(f);
    EXPECT_EQ(IncludesOf(plugins, std::regex(R"("host/\w+/detail/)")), std::vector<std::string>())
        << "plug-ins include only the host's public headers";

    std::vector<std::filesystem::path> belowUI;
    for (const char* module : {"document", "selection", "text", "find", "architecture"})
        for (const auto& f : Files(kSource / "host" / module, {".h", ".cpp"})) belowUI.push_back(f);
    EXPECT_EQ(IncludesOf(belowUI, std::regex(R"("host/ui/)")), std::vector<std::string>());

    std::vector<std::filesystem::path> base = Files(kSource / "host" / "strings", {".h", ".cpp"});
    base.push_back(kSource / "host" / "core" / "IPlugIn.h");
    EXPECT_EQ(IncludesOf(base, std::regex(R"("host/(files|document)/)")), std::vector<std::string>());
}

TEST(HostBoundary, PublicHeadersLeaveBoostJsonOut) {
    std::vector<std::filesystem::path> publicHeaders;
    for (const auto& f : Files(kSource / "host", {".h"}))
        if (f.string().find("/detail/") == std::string::npos) publicHeaders.push_back(f);
    EXPECT_EQ(IncludesOf(publicHeaders, std::regex(R"(<boost/json)")), std::vector<std::string>());
}

}  // namespace
