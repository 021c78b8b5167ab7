#pragma once
// Placing the sheets of Excel workbooks into the selected text frame: the
// host imports each sheet into a new frame, whose story is then merged into
// the selected frame's story.
#include "host/base/K2Vector.h"
#include "host/base/UIDRef.h"
#include "host/core/IPMUnknown.h"
#include "host/geometry/PMRect.h"
#include "host/strings/IDFile.h"
#include "host/strings/PMString.h"
#include "host/strings/WideString.h"
#include "host/ui/IPanelControlData.h"

class ITextUtils;

// What the table dialog's workbook buttons keep between clicks: the chosen
// files, the readable ones with their sheet names (index for index), beside
// each name the sheet's place in its workbook when an earlier sheet has the
// same name (else 0; missing counts as 0), and whether a listing was made.
struct ExcelWorkbookLists {
    K2Vector<WideString> chosen;
    K2Vector<WideString> readable;
    K2Vector<K2Vector<WideString>> sheets;
    K2Vector<K2Vector<int32_t>> places;
    bool16 listed = 0;
    // As the dialog starts: nothing chosen or listed.
    void Reset() { *this = ExcelWorkbookLists(); }
};

// The multi-file chooser for .xlsx files; true with the files in the
// chooser's order, false when the user cancels.
bool ChooseWorkbookFiles(K2Vector<WideString>& files);
// What an alert says of a workbook that opened but could not be read:
// The workbook "<path>" cannot be read: <why>.
std::u16string WorkbookNotRead(const WideString& path, const WideString& why);
// The choose button: asks for .xlsx files and keeps them, last chosen first.
void ChooseExcelFiles(IPanelControlData* panel, ExcelWorkbookLists& lists);
// The list button: which chosen files can be read, and their sheets with rows.
void ListExcelSheets(IPanelControlData* panel, ExcelWorkbookLists& lists);
// The import button, inside the dialog's command sequence: 0 on success.
int32_t ImportExcelWorkbooks(ExcelWorkbookLists& lists);

// Sets the sheet the host's Excel import places next, through a one-line
// script; the script's error code.
int32_t SetExcelImportSheet(const PMString& sheetName);
// The same by the sheet's place among its workbook's sheets (from 1), for a
// sheet whose name an earlier sheet has too.
int32_t SetExcelImportSheetIndex(int32_t place);
// Places the workbook's sheet (as the Excel-import preferences say) into a
// new frame at the item's bounds; 0 and the placed story, or 1 and, in
// `reason` when given, why the host's import failed (empty when it gave no
// reason).
int32_t PlaceFileInNewFrame(const IDFile& file, const UIDRef& item, UIDRef& story, PMString* reason = nullptr);
// A rectangle at the pasteboard bounds on the spread under their centre, in
// the document layer of that index; `made` stays invalid when nothing was made.
void CreateRectangleAtBounds(UIDRef& made, int32_t layerIndex, const PMRect& bounds);
// The spread under the bounds' centre (with a reference), or nil.
IPMUnknown* QuerySpreadUnderCentre(const PMRect& bounds);
// Merges the source story into the end of the target; the host's error code,
// 1 when the command cannot be had.
ErrorCode MergeStoryIntoStory(ITextUtils* utils, const UIDRef& source, const UIDRef& target);
WideString FileToWideString(const IDFile& file);
