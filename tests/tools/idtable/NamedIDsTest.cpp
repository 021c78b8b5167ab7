// Resources and the runner name the plug-ins' IDs; their numbers live only in
// the ID tables.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "brindlemax/common/BrindlemaxIDs.h"

namespace {

const std::filesystem::path kSource = BM_SOURCE_DIR;

// Each plug-in's numbers are its plug-in ID plus an offset below 0x10000.
bool IsPlugInNumber(unsigned long long n) {
    // The end of the range is exclusive: offset 0xFFFF still belongs to the plug-in, 0x10000 does
    // not. The ull suffix makes the sum 64 bits wide, so it cannot wrap round near the top of a
    // 32-bit number.
    for (PluginID plugin : {kBrindlemaxPluginID, kLexorinPluginID})
        if (n >= plugin.Get() && n < plugin.Get() + 0x10000ull) return true;
    return false;
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as empty
// text.
std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// "file:line: 0x2E4DC1" for every hexadecimal or decimal literal that is a
// plug-in number.
std::vector<std::string> PlugInNumbers(const std::string& where, const std::string& text) {
    // Decimal literals count from six digits up, which passes over sizes and coordinates;
    // hexadecimal ones count at any length. The word boundaries keep digits inside a longer
    // identifier from matching.
    static const std::regex literal(R"(\b(0[xX][0-9A-Fa-f]+|[0-9]{6,})\b)");
    std::vector<std::string> found;
    std::istringstream lines(text);
    std::string line;
    // Lines count from 1, as editors show them. Base 0 lets stoull go by the prefix, so 0x2E4DC1
    // and 3034561 give the same value and are caught alike.
    for (int n = 1; std::getline(lines, line); ++n)
        for (auto it = std::sregex_iterator(line.begin(), line.end(), literal); it != std::sregex_iterator(); ++it)
            if (IsPlugInNumber(std::stoull(it->str(), nullptr, 0)))
                found.push_back(where + ":" + std::to_string(n) + ": " + it->str());
    return found;
}

TEST(NamedIDs, FindsPlugInNumbersInAnyNotation) {
    // The line with a name gives nothing, 240 is too short to be looked at, and 0xF4D040 lies
    // outside both plug-ins' ranges.
    const std::vector<std::string> expected = {"x:2: 0x2E4DC1", "x:3: 3034561", "x:3: 0x1e5d01"};
    EXPECT_EQ(PlugInNumbers("x",
                            "{\"id\": \"kBrindlemaxListTextWidgetID\"}\n"
                            "{\"id\": \"0x2E4DC1\", \"frame\": [0, 0, 240, 20]}\n"
                            "constexpr WidgetID w = 3034561, l = 0x1e5d01, host = 0xF4D040;\n"),
              expected);
}

TEST(NamedIDs, ResourcesAndToolsWriteNoPlugInNumber) {
    std::vector<std::string> found;
    for (const char* folder : {"resources", "tools"})
        for (const auto& entry : std::filesystem::recursive_directory_iterator(kSource / folder))
            if (entry.is_regular_file()) {
                auto more =
                    PlugInNumbers(std::filesystem::relative(entry.path(), kSource).string(), Read(entry.path()));
                found.insert(found.end(), more.begin(), more.end());
            }
    // Comparing with an empty vector, rather than testing empty(), makes a failure print each
    // finding with its file and line.
    EXPECT_EQ(found, std::vector<std::string>()) << "name these IDs as their ID table does";
}

// Members of a definition that hold IDs; each must be a name.
void CollectNumberedIDs(const boost::json::value& v, const std::string& where, std::vector<std::string>& out) {
    static const std::set<std::string> kIDKeys = {"id",       "class",  "parent", "component", "creator",
                                                  "selector", "dialog", "panels", "interfaces"};
    if (const boost::json::object* o = v.if_object()) {
        for (const auto& [key, member] : *o) {
            const std::string at = where + "." + std::string(key);
            if (kIDKeys.count(std::string(key))) {
                // A work list that flattens nested arrays: elements are appended while the loop
                // runs, so it must go by index, since push_back can move the storage. The pointers
                // stay good because they point into the JSON value. For [["a", 5]] it ends up
                // holding the outer array, the inner one, "a" and 5.
                std::vector<const boost::json::value*> ids{&member};
                for (size_t i = 0; i < ids.size(); ++i)
                    if (const boost::json::array* a = ids[i]->if_array())
                        for (const boost::json::value& e : *a) ids.push_back(&e);
                // Arrays are only containers here. Of the rest, a string that starts with a
                // non-digit passes, while a number, a null, an object or "0x20" is reported.
                for (const boost::json::value* id : ids)
                    if (!id->is_array() && (!id->is_string() || std::isdigit(id->as_string().front())))
                        out.push_back(at + ": " + boost::json::serialize(*id));
            }
            // Goes down even below an ID key, because an object there may have ID keys of its own.
            CollectNumberedIDs(member, at, out);
        }
    } else if (const boost::json::array* a = v.if_array()) {
        // The index goes into the path, so a finding reads like x.json.panels[2].id.
        for (size_t i = 0; i < a->size(); ++i) CollectNumberedIDs((*a)[i], where + "[" + std::to_string(i) + "]", out);
    }
}

TEST(NamedIDs, ResourcesNameEveryID) {
    // Malformed JSON makes parse throw, which fails this test as well.
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kSource / "resources"))
        if (entry.path().extension() == ".json")
            CollectNumberedIDs(boost::json::parse(Read(entry.path())),
                               std::filesystem::relative(entry.path(), kSource).string(), found);
    EXPECT_EQ(found, std::vector<std::string>()) << "name these IDs as the host's or the plug-in's ID table does";
}

}  // namespace
