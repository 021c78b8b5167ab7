#pragma once

#include "xlsx/XlsxWorkbook.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tinyxml2 {
class XMLDocument;
}

namespace bm::tables {

// The archive layer's workbook, limits and errors.
using namespace xlsx;

// A newly parsed document of a part the workbook keeps whole (the
// application and workbook parts and the workbook's relationships); empty when the part is absent or does
// not parse. Worksheet parts are not kept: ask IsSheetEmpty instead.
std::shared_ptr<tinyxml2::XMLDocument> GetXlsxPartXml(const XlsxWorkbook& workbook, const std::string& name);

// Whether docProps/app.xml names Microsoft Excel as the writing application.
bool IsExcelWorkbook(const XlsxWorkbook& workbook);

// The names of the sheets that hold rows, in workbook order. Each "sheet"
// element is judged by the part its relationship id points at in
// xl/_rels/workbook.xml.rels (a sheet whose relationship is missing, or is a
// chart, dialog or macro sheet, holds none); a package without that part has
// the n-th sheet judged by xl/worksheets/sheet<n>.xml. A sheet without a name
// is left out. `places`, when given, gets beside each name the sheet's place
// among the sheet elements (from 1) when an earlier sheet element has the
// same name, so that the name would find that one instead, else 0.
std::vector<std::u16string> GetSheetNames(const XlsxWorkbook& workbook, std::vector<std::int32_t>* places = nullptr);

// True when the part of sheet `sheetNumber` (1-based, found as in
// GetSheetNames) is absent or its worksheet/sheetData has no row element.
bool IsSheetEmpty(const XlsxWorkbook& workbook, std::int32_t sheetNumber);

// True when the file is a readable package written by Excel whose parts
// could be read as far as needed; `names` (and `places`) are then replaced by
// GetSheetNames (possibly empty), and otherwise untouched. `why`, when given,
// gets the reason a package that opened could not be read ("XML nested
// deeper than 100 elements in the part "xl/workbook.xml""), else the empty
// text: a file that is no package, or not Excel's, has none.
bool ReadExcelSheetNames(const std::filesystem::path& file, std::vector<std::u16string>& names,
                         const XlsxLimits& limits = {}, std::vector<std::int32_t>* places = nullptr,
                         std::string* why = nullptr);

// True when the file is a readable package written by Excel.
bool CheckExcelFile(const std::filesystem::path& file, const XlsxLimits& limits = {});

}  // namespace bm::tables
