#pragma once
// A worksheet's cells and the workbook's shared strings, read for placing as
// their parts stream in. Each shared string is kept once, however many cells
// refer to it; a cell's place and text are checked against the limits as it
// comes, before it is kept, so that a sheet beyond them costs no more than
// the part's bytes read so far.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "xlsx/XlsxWorkbook.h"

namespace xlsx {

// The last column and row a sheet has: XFD and 1,048,576.
inline constexpr std::int32_t kSheetColumns = 16384;
inline constexpr std::int32_t kSheetRows = 1048576;

// Why a sheet cannot be placed.
enum class SheetError {
    None,
    Unreadable,       // the archive refused the part: ReadError tells why
    Missing,          // no such part in the package
    Malformed,        // not well-formed XML (UTF-8 included), or no worksheet
    BadReference,     // a cell or row reference that is no place of a sheet
    BadSharedString,  // an index that is not one of a shared string
    TooLarge,         // the used range beyond the limits
    TooMuchText,      // the cells' texts together beyond the limit
    TooDeep,          // XML nested deeper than kMaxXmlDepth
    TokenTooLarge,    // an XML token larger than kMaxXmlTokenBytes
};

// The shared strings, each once: rich-text runs joined, phonetic runs left out.
class SharedStrings {
public:
    std::size_t Count() const { return fEnds.size(); }
    // UTF-8.
    std::string_view At(std::size_t n) const {
        const std::uint32_t start = n == 0 ? 0 : fEnds[n - 1];
        return std::string_view(fBytes).substr(start, fEnds[n] - start);
    }
    void Append(std::string_view text);
    std::size_t Bytes() const { return fBytes.size(); }

private:
    std::string fBytes;
    std::vector<std::uint32_t> fEnds;  // end of each string in fBytes
};

// Reads the shared-strings part into `strings` (left empty when the part is
// absent; a root other than "sst" holds none).
SheetError ReadSharedStrings(const XlsxWorkbook& workbook, const std::string& part, SharedStrings& strings);

// How large a placed sheet may be: its used range, and the UTF-16 code units
// of its cells' texts together (a cell given twice counts each time).
struct SheetLimits {
    std::int32_t maxRows = 10000;
    std::int32_t maxColumns = 10000;
    std::int32_t maxCells = 10000;
    std::uint64_t maxTextUnits = std::uint64_t{4} << 20;
};

// A cell with a value: its place (from 1) and where its text is.
struct SheetCell {
    std::int32_t row = 0, col = 0;
    bool shared = false;
    std::uint32_t at = 0;      // the shared string's index, else the start in SheetCells::texts
    std::uint32_t length = 0;  // in texts (unused for a shared string)
};

// The cells with a value of a sheet's used range, in sheet order, a place
// given twice keeping the last value given for it. A sheet without any has
// the range of one cell.
struct SheetCells {
    std::int32_t top = 1, left = 1, rows = 1, cols = 1;
    std::vector<SheetCell> cells;
    std::string texts;  // the texts of the cells that are no shared string, UTF-8
    // The UTF-16 code units counted against the text limit (a cell given
    // twice counting each time).
    std::uint64_t units = 0;
    std::string_view Text(const SheetCell& cell, const SharedStrings& shared) const {
        return cell.shared ? shared.At(cell.at) : std::string_view(texts).substr(cell.at, cell.length);
    }
};

// Reads the worksheet part: cells at their references ("B3"; a cell or row
// without one follows the one before), shared strings by index, inline
// strings, and any other value as the text of its "v". Stops at the first
// fault, `cells` then holding what was read so far; at a limit, the range
// (TooLarge) or the units (TooMuchText) that passed it.
SheetError ReadSheetCells(const XlsxWorkbook& workbook, const std::string& part, const SharedStrings& shared,
                          const SheetLimits& limits, SheetCells& cells);

// The same two readers over a part's bytes in memory, handed to the parser
// in pieces of `piece` bytes as the archive hands on a part it inflates.
SheetError ParseSharedStrings(std::string_view part, std::size_t piece, SharedStrings& strings);
SheetError ParseSheetCells(std::string_view part, std::size_t piece, const SharedStrings& shared,
                           const SheetLimits& limits, SheetCells& cells);

// UTF-16 code units of well-formed UTF-8.
std::uint64_t Utf16Units(std::string_view utf8);

}  // namespace xlsx
