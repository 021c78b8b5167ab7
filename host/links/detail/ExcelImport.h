#pragma once
// The import of Excel workbooks (.xlsx) by the import-and-place command: a
// sheet becomes one table in the story of a new text frame.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "host/base/UIDList.h"
#include "host/core/IPMUnknown.h"
#include "host/geometry/PMTypes.h"
#include "host/links/LinksIDs.h"
#include "host/strings/IDFile.h"
#include "xlsx/XlsxWorkbook.h"

// A workbook the import has opened, and what it read of it.
struct PlacedWorkbook;

// The application's Excel-import preferences. The sheet to place is set by
// scripts only (the script engine "myengine"): by name, or by its place
// among the workbook's sheets for a name that several sheets share; setting
// one clears the other. The text limit is a setting, which tests, the runner
// and benchmarks may change; the archive limits are the reader's own.
class IExcelImportPreferences : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IEXCELIMPORTPREFERENCES;
    virtual void SetSheetName(const std::u16string& name) = 0;
    // None while unset (or a place is set).
    virtual const std::optional<std::u16string>& GetSheetName() const = 0;
    // The sheet element's place in the workbook part, from 1; 0 while unset
    // (or a name is set). With neither, the workbook's first sheet is placed.
    virtual void SetSheetIndex(int32_t index) = 0;
    virtual int32_t GetSheetIndex() const = 0;
    virtual const xlsx::XlsxLimits& GetArchiveLimits() const = 0;
    // The most UTF-16 code units the cells of a placed sheet hold together
    // (4 Mi unless set).
    virtual void SetTextLimit(uint64_t units) = 0;
    virtual uint64_t GetTextLimit() const = 0;
    // The workbook the last placement read, kept open while placements of
    // one undo step take sheets of the same unchanged file (the import's
    // own).
    virtual std::unique_ptr<PlacedWorkbook>& LastWorkbook() = 0;
};

namespace ExcelImport {
// Whether the import takes the file: its extension is "xlsx" in any case.
bool IsWorkbookFile(const IDFile& file);
// Reads the sheet the preferences name (the first without one) and makes a
// text frame under the parent, its corners at the two pasteboard points,
// whose story holds one table of the sheet's used range. The items made (the
// frame) on success; kFailure, with nothing made and the reason in the host
// log, when the workbook cannot be read within the limits, lacks the sheet,
// is malformed, has a reference beyond the sheet, an index of no shared
// string, a table beyond the table limits or more text than the text limit.
ErrorCode PlaceSheet(const UIDRef& parent, const IDFile& file, const PMPoint& topLeft, const PMPoint& bottomRight,
                     UIDList& made);
}  // namespace ExcelImport
