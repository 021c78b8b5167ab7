#pragma once

#include "xlsx/XlsxWorkbook.h"

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace xlsx {
inline void PrintTo(XlsxError error, std::ostream* os) { *os << "XlsxError(" << static_cast<int>(error) << ")"; }
}  // namespace xlsx

namespace bm::tables::test {
using namespace xlsx;

struct ZipEntry {
    std::string name;
    std::string data;
    std::int32_t method = 8;  // deflate; 0 stores
    bool encrypted = false;
};

// A zip archive in memory, written by libzip.
std::string BuildZip(const std::vector<ZipEntry>& entries);

// Rewrites the uncompressed size that the local and central headers of the
// named entry declare, leaving the data as it is.
void SetDeclaredSize(std::string& zip, std::string_view entryName, std::uint32_t size);

std::string AppXml(std::string_view application);
std::string WorkbookXml(const std::vector<std::string>& sheetNames);
inline constexpr std::string_view kSheetWithRow =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
    R"(<worksheet><dimension ref="A1"/><sheetData><row r="1"><c r="A1"><v>1</v></c></row></sheetData></worksheet>)";
inline constexpr std::string_view kSheetWithoutRow =
    R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><worksheet><sheetData/></worksheet>)";

// A minimal package written by `application`, with one worksheet part per
// name, holding a row where `rows` says so.
std::vector<ZipEntry> Package(const std::vector<std::string>& sheetNames, const std::vector<bool>& rows,
                              std::string_view application = "Microsoft Excel");

// The text escaped for XML (&, <, >, " and CR, LF, tab).
std::string XmlText(std::string_view text);
// A package by Excel whose sheets (their names escaped) each hold one row of
// inline strings from A1 on; an empty list leaves a sheet without rows.
struct TextSheet {
    std::string name;
    std::vector<std::string> cells;
};
std::vector<ZipEntry> TextPackage(const std::vector<TextSheet>& sheets);

// A file under the test temp folder that is removed again.
class TempFile {
public:
    explicit TempFile(std::string_view bytes);
    ~TempFile();
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    const std::filesystem::path& Path() const { return fPath; }

private:
    std::filesystem::path fPath;
};

std::filesystem::path FixturePath(std::string_view name);

}  // namespace bm::tables::test
