#pragma once
// The import of Excel workbooks (.xlsx) by the import-and-place command: a
// sheet becomes one table in the story of a new text frame.
#include <optional>
#include <string>

#include "host/core/IPMUnknown.h"
#include "host/document/UIDList.h"
#include "host/files/IDFile.h"
#include "host/geometry/PMTypes.h"
#include "host/links/LinksIDs.h"
#include "xlsx/XlsxWorkbook.h"

// The application's Excel-import preferences. The sheet to place is set by
// scripts only (the script engine "myengine"); the archive limits are
// settings, which tests, the runner and benchmarks may change.
class IExcelImportPreferences : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IEXCELIMPORTPREFERENCES;
    virtual void SetSheetName(const std::u16string& name) = 0;
    // None while unset: the workbook's first sheet is placed.
    virtual const std::optional<std::u16string>& GetSheetName() const = 0;
    virtual void SetArchiveLimits(const xlsx::XlsxLimits& limits) = 0;
    virtual const xlsx::XlsxLimits& GetArchiveLimits() const = 0;
};

namespace ExcelImport {
// Whether the import takes the file: its extension is "xlsx" in any case.
bool IsWorkbookFile(const IDFile& file);
// Reads the sheet the preferences name (the first without one) and makes a
// text frame under the parent, its corners at the two pasteboard points,
// whose story holds one table of the sheet's used range. The items made (the
// frame) on success; kFailure, with nothing made, when the workbook cannot be
// read within the limits, lacks the sheet, is malformed, has a reference
// beyond the sheet or a table beyond the table limits.
ErrorCode PlaceSheet(const UIDRef& parent, const IDFile& file, const PMPoint& topLeft, const PMPoint& bottomRight,
                     UIDList& made);
}  // namespace ExcelImport
