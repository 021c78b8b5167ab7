/*
 * Checks the rules for ID tables on small hand-made rows, and then holds the plug-ins' real tables
 * to the same rules. The parameterised cases compare the whole list that IDTableProblems returns,
 * so a missing complaint fails as surely as an extra one. The last test builds its rows from the
 * .def files through the IDROW macros and also looks for two entries in the text that
 * SymbolFileText makes of them.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "brindlemax/common/BrindlemaxIDs.h"
#include "tools/idtable/IDTableCheck.h"

namespace {

// An empty problems list means that the rows must pass; otherwise the messages must match in
// wording and order.
struct TableCase {
    const char* what;
    std::vector<IDTableRow> rows;
    std::vector<std::string> problems;
};

class IDTables : public ::testing::TestWithParam<TableCase> {};

TEST_P(IDTables, OneNumberHasOneNameInItsSpaceUnlessMarked) {
    EXPECT_EQ(IDTableProblems(GetParam().rows), GetParam().problems);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IDTables,
    ::testing::Values(
        TableCase{"one number in several spaces",
                  {{"kAImpl", "ImplementationID", 0x10}, {"kABoss", "ClassID", 0x10}, {"kAActionID", "ActionID", 0x10}},
                  {}},
        TableCase{"two names of one number in one space",
                  {{"kAWidgetID", "WidgetID", 0x20}, {"kBWidgetID", "WidgetID", 0x20}},
                  {"kBWidgetID: the WidgetID 0x20 is kAWidgetID already (write IDROW_REUSED if the reuse is meant)"}},
        TableCase{"a marked reuse", {{"kAWidgetID", "WidgetID", 0x20}, {"kBWidgetID", "WidgetID", 0x20, true}}, {}},
        TableCase{"a reuse mark on a number of its own",
                  {{"kAWidgetID", "WidgetID", 0x20, true}},
                  {"kAWidgetID: marked IDROW_REUSED, but no earlier WidgetID has the number 0x20"}},
        TableCase{"a third name needs its own mark",
                  {{"kA", "PMIID", 7}, {"kB", "PMIID", 7, true}, {"kC", "PMIID", 7}},
                  {"kC: the PMIID 0x7 is kA already (write IDROW_REUSED if the reuse is meant)"}}),
    [](const auto& info) {
        // GoogleTest takes only letters, digits and underscores in a test name, so "a marked
        // reuse" becomes a_marked_reuse.
        std::string name = info.param.what;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

// The plug-ins' own tables, as the build reads them.
std::vector<IDTableRow> Rows() {
    // Each macro turns one table line into one element of this list. The number column is dropped:
    // the value comes from the compiled constant through name.Get(), so these rows hold what the
    // plug-ins really use.
    return {
#define IDROW_PLUGIN(name, number) {#name, kIDSpaceName<PluginID>, name.Get(), false},
#define IDROW(name, space, number) {#name, kIDSpaceName<space>, name.Get(), false},
#define IDROW_REUSED(name, space, number) {#name, kIDSpaceName<space>, name.Get(), true},
#include "brindlemax/common/BrindlemaxIDs.def"
#include "lexorin/LexorinIDs.def"
#undef IDROW_PLUGIN
#undef IDROW
#undef IDROW_REUSED
    };
}

TEST(IDTables, ThePlugInTablesAreSoundAndWriteTheirSymbols) {
    const std::vector<IDTableRow> rows = Rows();
    EXPECT_EQ(IDTableProblems(rows), std::vector<std::string>());
    const std::string symbols = SymbolFileText(rows);
    EXPECT_NE(symbols.find("[\"kBrindlemaxFindChangeDialogRsrcID\", \"RsrcID\", \"5800\"]"), std::string::npos);
    char hex[16];
    // The expected number is formatted from the constant, so this check survives a renumbering,
    // while the dialog above is pinned to 5800.
    std::snprintf(hex, sizeof hex, "0x%X", kBrindlemaxListImportButtonWidgetID.Get());
    EXPECT_NE(symbols.find("[\"kBrindlemaxListImportButtonWidgetID\", \"WidgetID\", \"" + std::string(hex) + "\"]"),
              std::string::npos);
}

}  // namespace
