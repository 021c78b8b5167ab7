#pragma once

#include "brindlemax/tables/workbook/XlsxWorkbook.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tinyxml2 {
class XMLDocument;
}

namespace bm::tables {

// A newly parsed document of a part the workbook keeps whole (the
// application and workbook parts); empty when the part is absent or does
// not parse. Worksheet parts are not kept: ask IsSheetEmpty instead.
std::shared_ptr<tinyxml2::XMLDocument> GetXlsxPartXml(const XlsxWorkbook& workbook, const std::string& name);

// Whether docProps/app.xml names Microsoft Excel as the writing application.
bool IsExcelWorkbook(const XlsxWorkbook& workbook);

// The names of the sheets that hold rows, in workbook order. The n-th
// "sheet" element is judged by the part xl/worksheets/sheet<n>.xml; a sheet
// without a name is left out.
std::vector<std::u16string> GetSheetNames(const XlsxWorkbook& workbook);

// True when worksheet part `sheetNumber` (1-based) is absent or its
// worksheet/sheetData has no row element.
bool IsSheetEmpty(const XlsxWorkbook& workbook, std::int32_t sheetNumber);

// True when the file is a readable package written by Excel; `names` is
// then replaced by GetSheetNames (possibly empty), and otherwise untouched.
bool ReadExcelSheetNames(const std::filesystem::path& file, std::vector<std::u16string>& names,
                         const XlsxLimits& limits = {});

// True when the file is a readable package written by Excel.
bool CheckExcelFile(const std::filesystem::path& file, const XlsxLimits& limits = {});

}  // namespace bm::tables
