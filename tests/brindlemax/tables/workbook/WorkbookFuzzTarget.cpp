// libFuzzer entry for the workbook reader: any bytes as a package, and the
// same bytes as text for the UTF-8 decoder, the worksheet probe and the
// questions asked of the parts.
#include "brindlemax/tables/workbook/Utf8ToWideString.h"
#include "brindlemax/tables/workbook/WorkbookReader.h"
#include "xlsx/SheetRowProbe.h"

#include <cstddef>
#include <cstdint>

using namespace bm::tables;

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
    return 0;
}
