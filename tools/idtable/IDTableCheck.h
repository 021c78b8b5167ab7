#pragma once
// Checking a plug-in's ID table and writing its symbol file. The build runs
// this for each plug-in (WriteSymbols.cpp); the tests run it on tables of cases.
#include <cstdint>
#include <string>
#include <vector>

struct IDTableRow {
    std::string name;
    std::string space;  // "WidgetID", "ClassID", ...
    uint32_t number = 0;
    bool reused = false;  // IDROW_REUSED: may share its number with an earlier row of its space
};

// One line per fault: a number of one space under two names without the
// reuse mark, or a reuse mark on a number that no earlier row of its space has.
std::vector<std::string> IDTableProblems(const std::vector<IDTableRow>& rows);

// The symbol file that the host reads from <Name>.rsrc/symbols.json:
// {"symbols": [[name, space, "0x..."], ...]}, in table order.
std::string SymbolFileText(const std::vector<IDTableRow>& rows);
