// libFuzzer entry for the workbook reader: any bytes as a package, and the
// same bytes as text for the UTF-8 decoder, the worksheet probe, the
// questions asked of the parts and the streaming readers of the cells and
// shared strings that placing uses.
#include "brindlemax/tables/workbook/Utf8ToWideString.h"
#include "brindlemax/tables/workbook/WorkbookReader.h"
#include "xlsx/SheetCells.h"
#include "xlsx/SheetRowProbe.h"

#include <cstddef>
#include <cstdint>

using namespace bm::tables;

namespace {

// Small limits keep each run fast; the checks they guard are the same.
constexpr SheetLimits kSheetLimits{50, 20, 200, 1 << 12};

// What a sheet read whole must be: its cells inside its range, each place
// once, the range and text within the limits.
void CheckSheet(const SheetCells& cells, const SharedStrings& shared) {
    if (cells.rows < 1 || cells.cols < 1 || cells.rows > kSheetLimits.maxRows || cells.cols > kSheetLimits.maxColumns ||
        cells.rows * cells.cols > kSheetLimits.maxCells || cells.units > kSheetLimits.maxTextUnits)
        __builtin_trap();
    const SheetCell* before = nullptr;
    for (const SheetCell& c : cells.cells) {
        if (c.row < cells.top || c.row >= cells.top + cells.rows || c.col < cells.left ||
            c.col >= cells.left + cells.cols)
            __builtin_trap();
        if (before && (before->row > c.row || (before->row == c.row && before->col >= c.col))) __builtin_trap();
        if (c.shared ? c.at >= shared.Count() : std::size_t(c.at) + c.length > cells.texts.size()) __builtin_trap();
        before = &c;
    }
}

// The streaming readers over the bytes as a worksheet and as shared strings,
// handed on in pieces whose size the first byte picks (1 byte to 64 KiB).
void ReadStreamed(std::string_view bytes) {
    const std::size_t piece = bytes.empty() ? 1 : std::size_t{1} << (static_cast<unsigned char>(bytes[0]) % 17);
    SharedStrings strings;
    if (ParseSharedStrings(bytes, piece, strings) == SheetError::None && strings.Bytes() > bytes.size())
        __builtin_trap();
    SheetCells cells;
    if (ParseSheetCells(bytes, piece, strings, kSheetLimits, cells) == SheetError::None) CheckSheet(cells, strings);
}

// The same readers through the archive, over the package's first sheet.
void ReadPlaced(const XlsxWorkbook& workbook) {
    SharedStrings strings;
    if (ReadSharedStrings(workbook, "xl/sharedStrings.xml", strings) != SheetError::None) return;
    SheetCells cells;
    if (ReadSheetCells(workbook, WorksheetPartName(1), strings, kSheetLimits, cells) == SheetError::None)
        CheckSheet(cells, strings);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // Small limits keep each run fast; the checks they guard are the same.
    XlsxLimits limits;
    limits.maxFileBytes = 1 << 20;
    limits.maxEntryBytes = 4 << 20;
    limits.maxTotalBytes = 8 << 20;
    limits.maxPartBytes = 1 << 20;
    limits.ratioFloorBytes = 256 << 10;

    const XlsxWorkbook workbook = OpenXlsxWorkbookFromMemory(bytes, limits);
    if (!workbook.valid && (!workbook.entries.empty() || workbook.archive)) __builtin_trap();
    if (workbook.valid) {
        IsExcelWorkbook(workbook);
        for (const std::u16string& name : GetSheetNames(workbook))
            if (name.find(u'\0') != std::u16string::npos) __builtin_trap();  // names come from C strings
        ReadError(workbook);
        ReadPlaced(workbook);
    }

    const std::u16string wide = Utf8ToWideString(bytes);
    if (wide.size() > bytes.size()) __builtin_trap();

    // The same bytes as the parts themselves, so that mutations reach the
    // XML questions without having to pass the archive's checksums.
    XlsxWorkbook parts;
    parts.valid = true;
    parts.entries.emplace(kAppPropertiesPart, bytes);
    parts.entries.emplace(kWorkbookPart, bytes);
    parts.entries.emplace(kWorkbookRelationshipsPart, bytes);
    SheetRowProbe probe;
    probe.Feed(bytes);
    static_cast<void>(probe.HasRow());
    IsExcelWorkbook(parts);
    GetSheetNames(parts);
    ReadStreamed(bytes);
    return 0;
}
