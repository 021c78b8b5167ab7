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

// What one import may place in all, and what it has placed so far: the
// UTF-16 code units of its cells' texts (a cell given twice counting each
// time), the cells of its tables and the sheets. One import is every
// placement of one undo step (a plug-in's run over its workbooks and their
// sheets).
struct ExcelImportAmount {
    uint64_t textUnits = 0;
    uint64_t cells = 0;
    uint64_t sheets = 0;
    bool operator==(const ExcelImportAmount&) const = default;
};
// 16 Mi code units (32 MiB of text), a million cells (a hundred sheets of a
// full table of 10,000 cells) and 10,000 sheets.
inline constexpr ExcelImportAmount kExcelImportLimit{uint64_t{16} << 20, 1000000, 10000};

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
    // What the placements of one undo step may hold together
    // (kExcelImportLimit unless set), and what those of the running step
    // have placed.
    virtual void SetImportLimit(const ExcelImportAmount& limit) = 0;
    virtual const ExcelImportAmount& GetImportLimit() const = 0;
    virtual ExcelImportAmount& PlacedInStep() = 0;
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
// frame) on success; kFailure, with nothing made, when the workbook cannot be
// read within the limits, lacks the sheet, is malformed (nested too deep or
// with a token too large included), has a reference beyond the sheet, an
// index of no shared string, a table beyond the table limits, more text than
// the text limit, or more than the import may still place. The reason goes
// to the host log and, as the global error string, to the caller.
ErrorCode PlaceSheet(const UIDRef& parent, const IDFile& file, const PMPoint& topLeft, const PMPoint& bottomRight,
                     UIDList& made);
}  // namespace ExcelImport
