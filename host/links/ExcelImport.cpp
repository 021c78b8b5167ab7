// The import of Excel workbooks: the sheet the preferences name, found
// through the workbook part and its relationships, read from the shared
// archive layer, and placed as one table in a new text frame.
#include "host/links/detail/ExcelImport.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cctype>
#include <unordered_map>
#include <vector>

#include "host/commands/detail/SequenceEndHooks.h"
#include "host/core/CPMUnknown.h"
#include "host/core/ISession.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/HostLog.h"
#include "host/core/detail/ObjectModel.h"
#include "host/document/IPathGeometry.h"
#include "host/document/TransformUtils.h"
#include "host/document/detail/DocumentBuilder.h"
#include "host/strings/TextEncoding.h"
#include "host/tables/ITableModel.h"
#include "host/tables/ITableTextContainer.h"
#include "host/tables/detail/Tables.h"
#include "host/text/ITextFrame.h"
#include "host/text/ITextModel.h"
#include "xlsx/SheetCells.h"
#include "xlsx/XlsxParts.h"

// The package stays open, its sheet list and shared strings read once: a run
// that places a workbook's sheets one by one reads each part once.
struct PlacedWorkbook {
    std::filesystem::path path;
    xlsx::XlsxLimits limits;
    xlsx::XlsxWorkbook workbook;
    // The worksheet part of each sheet element, in workbook order; none for
    // one that holds no worksheet.
    std::vector<std::optional<std::string>> parts;
    // The first sheet of each name; a name that is not well-formed UTF-8
    // names no sheet.
    std::unordered_map<std::u16string, size_t> byName;
    std::string sharedPart;
    bool sharedRead = false;
    xlsx::SheetError sharedError = xlsx::SheetError::None;
    xlsx::SharedStrings shared;
};

namespace {

class ExcelImportPreferences : public CPMUnknown<IExcelImportPreferences> {
public:
    using InterfaceType = IExcelImportPreferences;
    using CPMUnknown::CPMUnknown;
    void SetSheetName(const std::u16string& name) override {
        fSheetName = name;
        fSheetIndex = 0;
    }
    const std::optional<std::u16string>& GetSheetName() const override { return fSheetName; }
    void SetSheetIndex(int32_t index) override {
        fSheetIndex = std::max(index, 0);
        fSheetName.reset();
    }
    int32_t GetSheetIndex() const override { return fSheetIndex; }
    const xlsx::XlsxLimits& GetArchiveLimits() const override { return fLimits; }
    void SetTextLimit(uint64_t units) override { fTextLimit = units; }
    uint64_t GetTextLimit() const override { return fTextLimit; }
    std::unique_ptr<PlacedWorkbook>& LastWorkbook() override { return fLast; }

private:
    std::optional<std::u16string> fSheetName;
    int32_t fSheetIndex = 0;
    xlsx::XlsxLimits fLimits;
    uint64_t fTextLimit = xlsx::SheetLimits().maxTextUnits;
    std::unique_ptr<PlacedWorkbook> fLast;
};

HOST_IMPLEMENTATION(ExcelImportPreferences, kExcelImportPreferencesImpl);
HostClassAddIn gExcelPreferences(kApplicationBoss, nullptr,
                                 {{IID_IEXCELIMPORTPREFERENCES, kExcelImportPreferencesImpl}});

// A workbook is kept for the placements of one undo step (an import run
// places its sheets inside one sequence), never past it: a later step reads
// the file anew.
SequenceEndHookRecord gForgetWorkbook([](std::span<const std::pair<DataBase*, UID>>) {
    InterfacePtr<IExcelImportPreferences> preferences(GetExecutionContextApplication(), IID_IEXCELIMPORTPREFERENCES);
    if (preferences) preferences->LastWorkbook().reset();
});

using tinyxml2::XMLElement;

// The workbook's sheets, their parts and names; null when the package or its
// workbook part cannot be read.
std::unique_ptr<PlacedWorkbook> OpenWorkbook(const std::filesystem::path& path, const xlsx::XlsxLimits& limits) {
    auto placed = std::make_unique<PlacedWorkbook>();
    placed->path = path;
    placed->limits = limits;
    placed->workbook = xlsx::OpenXlsxWorkbook(path, limits);
    const auto book = xlsx::ParseKeptPart(placed->workbook, std::string(xlsx::kWorkbookPart));
    if (!placed->workbook.valid || !book) return nullptr;
    const xlsx::SheetRelationships relationships(placed->workbook);
    const XMLElement* root = book->FirstChildElement("workbook");
    const XMLElement* sheets = root ? root->FirstChildElement("sheets") : nullptr;
    for (const XMLElement* s = sheets ? sheets->FirstChildElement("sheet") : nullptr; s;
         s = s->NextSiblingElement("sheet")) {
        const size_t index = placed->parts.size();
        placed->parts.push_back(relationships.PartOf(s, int32_t(index + 1)));
        const char* name = s->Attribute("name");
        if (!name) continue;
        const std::u16string wide = textencoding::ToUTF16(name);
        if (textencoding::ToUTF8(wide) == name) placed->byName.emplace(wide, index);
    }
    placed->sharedPart = relationships.SharedStringsPart();
    return placed;
}

// The workbook the last placement read when the file is still the one it
// read, else the file opened anew.
PlacedWorkbook* Workbook(const IDFile& file, IExcelImportPreferences& preferences) {
    std::unique_ptr<PlacedWorkbook>& last = preferences.LastWorkbook();
    const bool reusable = last && last->path == file.GetPath() && last->limits == preferences.GetArchiveLimits() &&
                          xlsx::ReadError(last->workbook) == xlsx::XlsxError::None &&
                          xlsx::IsSameFile(last->workbook, file.GetPath());
    if (!reusable) {
        last.reset();  // one open package at a time
        last = OpenWorkbook(file.GetPath(), preferences.GetArchiveLimits());
    }
    return last.get();
}

std::string Reason(xlsx::SheetError error) {
    switch (error) {
    case xlsx::SheetError::None: return "";
    case xlsx::SheetError::Unreadable: return "the package cannot be read within the archive limits";
    case xlsx::SheetError::Missing: return "the sheet's part is missing";
    case xlsx::SheetError::Malformed: return "malformed XML";
    case xlsx::SheetError::BadReference: return "a cell or row reference beyond the sheet";
    case xlsx::SheetError::BadSharedString: return "an index of no shared string";
    case xlsx::SheetError::TooLarge: return "a table beyond the table limits";
    case xlsx::SheetError::TooMuchText: return "more text than the import's text limit";
    }
    return "";
}

bool Refuse(const IDFile& file, const std::string& why) {
    hostlog::Add("Excel import of " + file.GetPath().filename().string() + ": " + why);
    return false;
}

// The sheet the preferences name, read into `cells` (its shared strings
// those of `workbook`); false, with the reason in the host log, when it
// cannot be placed.
bool ReadSheet(const IDFile& file, IExcelImportPreferences& preferences, xlsx::SheetCells& cells,
               PlacedWorkbook*& workbook) {
    workbook = Workbook(file, preferences);
    if (!workbook) return Refuse(file, "not a readable workbook");
    size_t sheet = workbook->parts.size();
    if (const int32_t index = preferences.GetSheetIndex(); index > 0) {
        sheet = size_t(index - 1);
    } else if (const auto& name = preferences.GetSheetName()) {
        if (const auto found = workbook->byName.find(*name); found != workbook->byName.end()) sheet = found->second;
    } else {
        sheet = 0;
    }
    if (sheet >= workbook->parts.size()) return Refuse(file, "no such sheet");
    const std::optional<std::string>& part = workbook->parts[sheet];
    const std::string which = "sheet " + std::to_string(sheet + 1) + ": ";
    if (!part) return Refuse(file, which + "no worksheet");
    if (!workbook->sharedRead) {
        workbook->sharedError = xlsx::ReadSharedStrings(workbook->workbook, workbook->sharedPart, workbook->shared);
        workbook->sharedRead = true;
    }
    if (workbook->sharedError != xlsx::SheetError::None)
        return Refuse(file, "shared strings: " + Reason(workbook->sharedError));
    const TableLimits table = Tables::GetLimits();
    const xlsx::SheetLimits limits{table.maxRows, table.maxColumns, table.maxCells, preferences.GetTextLimit()};
    const xlsx::SheetError error = xlsx::ReadSheetCells(workbook->workbook, *part, workbook->shared, limits, cells);
    if (error != xlsx::SheetError::None) return Refuse(file, which + Reason(error));
    return true;
}

}  // namespace

bool ExcelImport::IsWorkbookFile(const IDFile& file) {
    std::string ext = file.GetPath().extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext == ".xlsx";
}

ErrorCode ExcelImport::PlaceSheet(const UIDRef& parent, const IDFile& file, const PMPoint& topLeft,
                                  const PMPoint& bottomRight, UIDList& made) {
    InterfacePtr<IExcelImportPreferences> preferences(GetExecutionContextApplication(), IID_IEXCELIMPORTPREFERENCES);
    if (!preferences) return kFailure;
    xlsx::SheetCells sheet;
    PlacedWorkbook* workbook = nullptr;
    if (!ReadSheet(file, *preferences, sheet, workbook)) return kFailure;
    PMMatrix toParent;
    if (!InnerToPasteboardMatrix(parent).Invert(toParent)) return kFailure;
    const PMPoint a = toParent.Transform(topLeft), b = toParent.Transform(bottomRight);
    const PMRect box(std::min(a.X(), b.X()), std::min(a.Y(), b.Y()), std::max(a.X(), b.X()), std::max(a.Y(), b.Y()));
    const UIDRef frame = CreatePageItem(parent, kTextFrameBoss, {RectanglePath(box)});
    InterfacePtr<ITextFrameColumn> column{
        Instantiate<ITextFrameColumn>({frame.GetDataBase(), TextFrames::GetTextFrameUID(frame)})};
    InterfacePtr<ITextModel> model(column ? column->QueryTextModel() : nullptr);
    if (!model) return kFailure;
    const UIDRef story(frame.GetDataBase(), column->GetStoryUID());
    const UIDRef table = Tables::InsertTable(story, 0, sheet.rows, sheet.cols);
    InterfacePtr<ITableModel> grid{Instantiate<ITableModel>(table)};
    InterfacePtr<ITableTextContainer> cells{Instantiate<ITableTextContainer>(table)};
    if (!grid || !cells) return kFailure;
    // From the last cell back, so that the starts of the cells before stay put.
    for (auto c = sheet.cells.rbegin(); c != sheet.cells.rend(); ++c) {
        const GridAddress at{c->row - sheet.top, c->col - sheet.left};
        std::u16string text = textencoding::ToUTF16(sheet.Text(*c, workbook->shared));
        model->DoInsert(cells->GetCellTextStart(grid->GetGridID(at)), TextScrap{WideString(std::move(text)), {}, {}});
    }
    made = UIDList(frame);
    return kSuccess;
}
