#pragma once
#include <filesystem>
#include <string>
#include <vector>

// The names a shared library defines in its dynamic symbol table.
std::vector<std::string> DefinedDynamicSymbols(const std::filesystem::path& library);
// The names it needs from other libraries (undefined in its dynamic symbol table).
std::vector<std::string> UndefinedDynamicSymbols(const std::filesystem::path& library);
