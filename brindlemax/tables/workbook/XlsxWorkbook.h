#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace bm::tables {

// Caps that keep a hostile archive from costing unbounded memory or time.
// Every size counts the bytes actually inflated, never what the archive
// declares; the defaults are far above anything a spreadsheet writes.
struct XlsxLimits {
    std::uint64_t maxFileBytes = std::uint64_t{256} << 20;
    std::uint64_t maxEntries = 100000;
    std::uint64_t maxEntryBytes = std::uint64_t{1} << 30;
    std::uint64_t maxTotalBytes = std::uint64_t{4} << 30;
    // A part kept whole for parsing (the application and workbook parts).
    std::uint64_t maxPartBytes = std::uint64_t{64} << 20;
    // Inflated bytes per stored byte of one entry, checked once the entry
    // has inflated past ratioFloorBytes (small entries may compress well).
    std::uint64_t maxRatio = 200;
    std::uint64_t ratioFloorBytes = std::uint64_t{1} << 20;
};

// Why a workbook could not be opened.
enum class XlsxError {
    None,
    FileUnreadable,
    FileTooLarge,
    NotZip,
    NoEntries,
    TooManyEntries,
    DuplicateName,
    Unsupported,   // encrypted entry or a compression other than stored/deflate
    Damaged,       // unreadable record, corrupt data or checksum mismatch
    SizeMismatch,  // inflated to another size than the archive declares
    EntryTooLarge,
    TotalTooLarge,
    RatioTooHigh,
    PartTooLarge,
};

// Part names, exactly as a package stores them.
inline constexpr std::string_view kAppPropertiesPart = "docProps/app.xml";
inline constexpr std::string_view kWorkbookPart = "xl/workbook.xml";

// "xl/worksheets/sheet" + n + ".xml", n in decimal.
std::string WorksheetPartName(std::int32_t n);

// An .xlsx package read into memory. Every entry is inflated and checked
// when it is opened, but only what the reader asks about is kept: the
// application and workbook parts whole, and of each worksheet part only
// whether its sheetData holds a row (its cells are never kept or scanned).
struct XlsxWorkbook {
    std::unordered_map<std::string, std::string> entries;
    std::unordered_set<std::string> sheetsWithRows;
    bool valid = false;
    XlsxError error = XlsxError::NoEntries;
};

// Always returns a workbook; `valid` says whether every entry of the
// archive could be read within the limits, `error` why not.
XlsxWorkbook OpenXlsxWorkbook(const std::filesystem::path& file, const XlsxLimits& limits = {});
XlsxWorkbook OpenXlsxWorkbookFromMemory(std::string_view bytes, const XlsxLimits& limits = {});

}  // namespace bm::tables
