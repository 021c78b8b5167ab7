// Checks one plug-in's ID table and writes its symbol file; built once per
// plug-in with BM_ID_HEADER (its ID header) and BM_ID_TABLE (its .def file).
//
//   <plugin>_symbols <output symbols.json>
#include <fstream>
#include <iostream>

#include "tools/idtable/IDTableCheck.h"
#include BM_ID_HEADER

namespace {

const std::vector<IDTableRow> kRows = {
#define IDROW_PLUGIN(name, number) {#name, kIDSpaceName<PluginID>, name.Get(), false},
#define IDROW(name, space, number) {#name, kIDSpaceName<space>, name.Get(), false},
#define IDROW_REUSED(name, space, number) {#name, kIDSpaceName<space>, name.Get(), true},
#include BM_ID_TABLE
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " <symbols.json>\n";
        return 2;
    }
    const std::vector<std::string> problems = IDTableProblems(kRows);
    for (const std::string& p : problems) std::cerr << BM_ID_TABLE << ": " << p << "\n";
    if (!problems.empty()) return 1;
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << SymbolFileText(kRows);
    return out.flush() ? 0 : 1;
}
