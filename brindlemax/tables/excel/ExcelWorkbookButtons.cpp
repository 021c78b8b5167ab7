// The table dialog's choose and list buttons for Excel workbooks.
#include "brindlemax/common/BrindlemaxIDs.h"
#include "brindlemax/common/FileChoosers.h"
#include "brindlemax/common/WidgetHelpers.h"
#include "brindlemax/tables/WorkbookFiles.h"
#include "brindlemax/tables/excel/ExcelPlacement.h"
#include "host/alerts/CAlert.h"
#include "host/files/FileUtils.h"

namespace {

void AddWorkbookFilters(SDKFileOpenMultipleFileChooser& chooser) {
    chooser.AddFilter(0, "xlsx", "Excel files(xlsx)");
    chooser.AddFilter(0, "XLSX", "Excel files(XLSX)");
}

PMString Untranslated(const WideString& text) {
    PMString s(text);
    s.SetTranslatable(false);
    return s;
}

}  // namespace

std::u16string WorkbookNotRead(const WideString& path, const WideString& why) {
    return u"The workbook \"" + path.str() + u"\" cannot be read: " + why.str() + u".";
}

WideString FileToWideString(const IDFile& file) { return FileUtils::SysFileToPMString(file).GetWideString(); }

// The chooser of the choose button and of an import without a listing; true
// with the files in the order the chooser gives them.
bool ChooseWorkbookFiles(K2Vector<WideString>& files) {
    SDKFileOpenMultipleFileChooser chooser;
    AddWorkbookFilters(chooser);
    chooser.ShowDialog();
    if (!chooser.IsChosen()) return false;
    for (int32_t n = 0; n < chooser.GetFileCount(); ++n)
        if (const IDFile* file = chooser.GetNthFile(n)) files.push_back(FileToWideString(*file));
    return true;
}

void ChooseExcelFiles(IPanelControlData* panel, ExcelWorkbookLists& lists) {
    lists.chosen.clear();
    K2Vector<WideString> files;
    if (!ChooseWorkbookFiles(files)) return;
    std::u16string text;
    // From the last chosen to the first, as every later step takes them.
    for (auto it = files.rbegin(); it != files.rend(); ++it) {
        lists.chosen.push_back(*it);
        text += it->str() + u"\r";
    }
    SetWidgetText(panel, kBrindlemaxTableExcelFilesTextWidgetID, Untranslated(WideString(text)));
}

void ListExcelSheets(IPanelControlData* panel, ExcelWorkbookLists& lists) {
    lists.readable.clear();
    lists.sheets.clear();
    lists.places.clear();
    std::u16string text, unread;
    for (const WideString& path : lists.chosen) {
        text += path.str();
        const IDFile file(path);
        K2Vector<WideString> names;
        K2Vector<int32_t> places;
        WideString why;
        if (ReadExcelSheetNames(file, names, &places, &why)) {
            if (names.empty()) {
                text += u"(null)\r";
                continue;
            }
            text += u"\r";
            lists.readable.push_back(path);
            lists.sheets.push_back(std::move(names));
            lists.places.push_back(std::move(places));
        } else if (!why.IsEmpty()) {
            // A package whose parts could not be read says why.
            text += u"(fail)\r";
            unread += (unread.empty() ? u"" : u"\r") + WorkbookNotRead(path, why);
        } else {
            text += CheckExcelFile(file) ? u"(fail)\r" : u"(Not MS File)\r";
        }
    }
    SetWidgetText(panel, kBrindlemaxTableExcelFilesTextWidgetID, Untranslated(WideString(text)));
    lists.listed = 1;
    if (!unread.empty()) CAlert::ErrorAlert(Untranslated(WideString(unread)));
}
