#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace xlsx {

// Caps that keep a hostile archive from costing unbounded memory or time.
// Every size counts the bytes actually inflated, never what the archive
// declares; the defaults are far above anything a spreadsheet writes.
struct XlsxLimits {
    std::uint64_t maxFileBytes = std::uint64_t{256} << 20;
    std::uint64_t maxEntries = 100000;
    std::uint64_t maxEntryBytes = std::uint64_t{1} << 30;
    // All entries read together; also never more than the file's size times
    // maxRatio (or ratioFloorBytes for a tiny file).
    std::uint64_t maxTotalBytes = std::uint64_t{4} << 30;
    // A part kept whole for parsing (the application and workbook parts and
    // the workbook's relationships), or streamed whole (a worksheet or the
    // shared strings read for placing).
    std::uint64_t maxPartBytes = std::uint64_t{64} << 20;
    // A kept part, besides: it is parsed into a tree of about a hundred bytes
    // per element, several times over. The parts of a workbook of 10,000
    // sheets take about 1 MiB each.
    std::uint64_t maxKeptPartBytes = std::uint64_t{8} << 20;
    // Inflated bytes per compressed byte read so far of one entry, checked as
    // the bytes come once the entry has inflated past ratioFloorBytes.
    std::uint64_t maxRatio = 200;
    std::uint64_t ratioFloorBytes = std::uint64_t{1} << 20;
    // Bytes of a worksheet part read to decide whether it has a first row;
    // a part still undecided after them counts as holding rows.
    std::uint64_t maxProbeBytes = std::uint64_t{4} << 20;

    bool operator==(const XlsxLimits&) const = default;
};

// Why a workbook could not be opened or read.
enum class XlsxError {
    None,
    FileUnreadable,
    FileTooLarge,
    NotRegularFile,  // a device, pipe or folder: nothing is read from it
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
    PartTooDeep,  // a part kept whole nested deeper than kMaxXmlDepth elements
};

// Part names, exactly as a package stores them.
inline constexpr std::string_view kAppPropertiesPart = "docProps/app.xml";
inline constexpr std::string_view kWorkbookPart = "xl/workbook.xml";
inline constexpr std::string_view kWorkbookRelationshipsPart = "xl/_rels/workbook.xml.rels";

// "xl/worksheets/sheet" + n + ".xml", n in decimal.
std::string WorksheetPartName(std::int32_t n);

// The open archive behind a workbook: its directory, and what has been
// inflated from it so far.
class XlsxArchive;

// An .xlsx package. Opening reads the zip directory (every entry's record is
// checked: count, names, encryption, compression) and keeps whole the parts
// the reader parses: the application and workbook parts and the workbook's
// relationships. Worksheet parts stay in the archive and are read only when
// asked about, and then only until their first row decides (see
// SheetPartHasRow); no other entry is ever inflated.
struct XlsxWorkbook {
    std::unordered_map<std::string, std::string> entries;
    bool valid = false;
    XlsxError error = XlsxError::NoEntries;
    std::shared_ptr<XlsxArchive> archive;
};

// Always returns a workbook; `valid` says whether its directory and kept parts
// could be read within the limits, `error` why not. A file is read in place
// (only its directory and the parts asked for); it must be a regular file of
// at most maxFileBytes.
XlsxWorkbook OpenXlsxWorkbook(const std::filesystem::path& file, const XlsxLimits& limits = {});
// The same over bytes in memory, which the workbook copies.
XlsxWorkbook OpenXlsxWorkbookFromMemory(std::string_view bytes, const XlsxLimits& limits = {});

// Whether the part's worksheet/sheetData has a row, streaming the part only
// until that is decided (an undecided part counts as holding rows after
// maxProbeBytes). An absent part has none. A part that cannot be read within
// the limits has none, and ReadError then tells why.
bool SheetPartHasRow(const XlsxWorkbook& workbook, const std::string& part);

// Streams a part through `sink`, its bytes as they are inflated, until the
// sink answers false or the part ends (its size and checksum are then
// checked); a part over maxPartBytes is not read. `found` tells whether the
// part exists; an absent part is no error.
XlsxError StreamPart(const XlsxWorkbook& workbook, const std::string& part,
                     const std::function<bool(std::string_view)>& sink, bool& found);

// Whether the path still names the very file the workbook was opened from,
// unchanged since (same file, size and times). The open workbook holds the
// file, so a file deleted and made anew under the name is another one.
bool IsSameFile(const XlsxWorkbook& workbook, const std::filesystem::path& file);

// The first error met in reading the workbook, at opening or later while
// probing worksheet parts or parsing the parts kept whole; None while all
// went well. ReadErrorPart names the part it was met in (empty when it was
// met in none).
XlsxError ReadError(const XlsxWorkbook& workbook);
std::string ReadErrorPart(const XlsxWorkbook& workbook);
// Notes an error met in reading a part of a valid workbook, unless one was
// met before.
void NoteReadError(const XlsxWorkbook& workbook, XlsxError error, const std::string& part);

// Why a workbook cannot be read, in words for the user ("damaged archive
// data"); `part`, where the error was met, is named for an error in a part's
// content.
std::string XlsxErrorText(XlsxError error, const XlsxLimits& limits, const std::string& part = {});

}  // namespace xlsx
