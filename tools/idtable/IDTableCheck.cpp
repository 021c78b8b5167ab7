/*
 * Finds ID numbers that clash within one space and writes a table as JSON text. The program in
 * WriteSymbols.cpp runs the check first and writes the text only when no problem came back.
 */
#include "tools/idtable/IDTableCheck.h"

#include <cstdio>
#include <map>
#include <utility>

std::vector<std::string> IDTableProblems(const std::vector<IDTableRow>& rows) {
    std::vector<std::string> problems;
    std::map<std::pair<std::string, uint32_t>, const IDTableRow*> first;
    for (const IDTableRow& row : rows) {
        char number[16];
        std::snprintf(number, sizeof number, "0x%X", row.number);
        // A later row does not replace the stored one, so each clash names the first holder of the
        // number. The stored pointers rely on rows staying unchanged.
        auto [it, added] = first.emplace(std::make_pair(row.space, row.number), &row);
        if (added && row.reused)
            problems.push_back(row.name + ": marked IDROW_REUSED, but no earlier " + row.space + " has the number " +
                               number);
        else if (!added && !row.reused)
            problems.push_back(row.name + ": the " + row.space + " " + number + " is " + it->second->name +
                               " already (write IDROW_REUSED if the reuse is meant)");
    }
    return problems;
}

std::string SymbolFileText(const std::vector<IDTableRow>& rows) {
    std::string out = "{\n  \"symbols\": [\n";
    for (size_t i = 0; i < rows.size(); ++i) {
        char number[16];
        // Resource IDs are written in decimal and the others in hexadecimal: 4096 gives "4096" or
        // "0x1000".
        std::snprintf(number, sizeof number, rows[i].space == "RsrcID" ? "%u" : "0x%X", rows[i].number);
        out += "    [\"" + rows[i].name + "\", \"" + rows[i].space + "\", \"" + number + "\"]";
        out += i + 1 < rows.size() ? ",\n" : "\n";
    }
    return out + "  ]\n}\n";
}
