// The import of Excel workbooks: the sheet the preferences name, found
// through the workbook part and its relationships, read from the shared
// archive layer, and placed as one table in a new text frame.
#include "host/links/detail/ExcelImport.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cctype>
#include <unordered_map>
#include <vector>

#include "host/commands/ErrorUtils.h"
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
#include "xlsx/XmlStream.h"

// What reading a worksheet part gave, and under which limits: each part is
// read once for the placements of a step, however many sheets name it.
struct ReadPart {
    xlsx::SheetLimits limits;
    xlsx::SheetError error = xlsx::SheetError::None;
    // The whole sheet; after a fault only its range and units.
    xlsx::SheetCells cells;
};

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
    std::unordered_map<std::string, ReadPart> read;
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
    void SetImportLimit(const ExcelImportAmount& limit) override { fImportLimit = limit; }
    const ExcelImportAmount& GetImportLimit() const override { return fImportLimit; }
    ExcelImportAmount& PlacedInStep() override { return fPlaced; }
    std::unique_ptr<PlacedWorkbook>& LastWorkbook() override { return fLast; }

private:
    std::optional<std::u16string> fSheetName;
    int32_t fSheetIndex = 0;
    xlsx::XlsxLimits fLimits;
    uint64_t fTextLimit = xlsx::SheetLimits().maxTextUnits;
    ExcelImportAmount fImportLimit = kExcelImportLimit;
    ExcelImportAmount fPlaced;
    std::unique_ptr<PlacedWorkbook> fLast;
};

HOST_IMPLEMENTATION(ExcelImportPreferences, kExcelImportPreferencesImpl);
HostClassAddIn gExcelPreferences(kApplicationBoss, nullptr,
                                 {{IID_IEXCELIMPORTPREFERENCES, kExcelImportPreferencesImpl}});

// A workbook is kept for the placements of one undo step (an import run
// places its sheets inside one sequence), never past it: a later step reads
// the file anew, and starts an import of its own.
SequenceEndHookRecord gForgetWorkbook([](std::span<const std::pair<DataBase*, UID>>) {
    InterfacePtr<IExcelImportPreferences> preferences(GetExecutionContextApplication(), IID_IEXCELIMPORTPREFERENCES);
    if (!preferences) return;
    preferences->LastWorkbook().reset();
    preferences->PlacedInStep() = {};
});

using tinyxml2::XMLElement;

std::string Size(uint64_t bytes) {
    return bytes % (uint64_t{1} << 20) == 0 ? std::to_string(bytes >> 20) + " MiB" : std::to_string(bytes) + " bytes";
}

// The workbook's sheets, their parts and names; null, with the reason, when
// the package or its workbook part cannot be read.
std::unique_ptr<PlacedWorkbook> OpenWorkbook(const std::filesystem::path& path, const xlsx::XlsxLimits& limits,
                                             std::string& why) {
    auto placed = std::make_unique<PlacedWorkbook>();
    placed->path = path;
    placed->limits = limits;
    placed->workbook = xlsx::OpenXlsxWorkbook(path, limits);
    if (!placed->workbook.valid) {
        why = xlsx::XlsxErrorText(placed->workbook.error, limits);
        return nullptr;
    }
    const auto book = xlsx::ParseKeptPart(placed->workbook, std::string(xlsx::kWorkbookPart));
    if (!book) {
        const xlsx::XlsxError error = xlsx::ReadError(placed->workbook);
        why = error == xlsx::XlsxError::None
                  ? "no readable workbook part"
                  : xlsx::XlsxErrorText(error, limits, xlsx::ReadErrorPart(placed->workbook));
        return nullptr;
    }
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
// read, else the file opened anew; null, with the reason, when it cannot be.
PlacedWorkbook* Workbook(const IDFile& file, IExcelImportPreferences& preferences, std::string& why) {
    std::unique_ptr<PlacedWorkbook>& last = preferences.LastWorkbook();
    const bool reusable = last && last->path == file.GetPath() && last->limits == preferences.GetArchiveLimits() &&
                          xlsx::ReadError(last->workbook) == xlsx::XlsxError::None &&
                          xlsx::IsSameFile(last->workbook, file.GetPath());
    if (!reusable) {
        last.reset();  // one open package at a time
        last = OpenWorkbook(file.GetPath(), preferences.GetArchiveLimits(), why);
    }
    return last.get();
}

// The limits a placement is read under: the table's, the sheet's text and
// what the import may still place.
struct PlacementLimits {
    TableLimits table;
    uint64_t sheetText = 0;
    xlsx::SheetLimits sheet;
};

PlacementLimits LimitsOfPlacement(IExcelImportPreferences& preferences) {
    PlacementLimits limits;
    limits.table = Tables::GetLimits();
    limits.sheetText = preferences.GetTextLimit();
    const ExcelImportAmount& most = preferences.GetImportLimit();
    const ExcelImportAmount& placed = preferences.PlacedInStep();
    const uint64_t cellsLeft = most.cells - std::min(placed.cells, most.cells);
    const uint64_t textLeft = most.textUnits - std::min(placed.textUnits, most.textUnits);
    limits.sheet = {limits.table.maxRows, limits.table.maxColumns,
                    int32_t(std::min<uint64_t>(uint64_t(std::max(limits.table.maxCells, 0)), cellsLeft)),
                    std::min(limits.sheetText, textLeft)};
    return limits;
}

// Why a part cannot be placed; `cells` tells which limit a sheet passed.
std::string Reason(xlsx::SheetError error, const PlacedWorkbook& workbook, const xlsx::SheetCells& cells,
                   const PlacementLimits& limits, const IExcelImportPreferences& preferences) {
    const int64_t tableCells = int64_t(cells.rows) * cells.cols;
    switch (error) {
    case xlsx::SheetError::None: return "";
    case xlsx::SheetError::Unreadable:
        return "the package cannot be read within the archive limits: " +
               xlsx::XlsxErrorText(xlsx::ReadError(workbook.workbook), workbook.limits,
                                   xlsx::ReadErrorPart(workbook.workbook));
    case xlsx::SheetError::Missing: return "the sheet's part is missing";
    case xlsx::SheetError::Malformed: return "malformed XML";
    case xlsx::SheetError::BadReference: return "a cell or row reference beyond the sheet";
    case xlsx::SheetError::BadSharedString: return "an index of no shared string";
    case xlsx::SheetError::TooLarge:
        if (cells.rows <= limits.table.maxRows && cells.cols <= limits.table.maxColumns &&
            tableCells <= limits.table.maxCells)
            return "more table cells than one import may place (" + std::to_string(preferences.GetImportLimit().cells) +
                   " in all)";
        return "a table beyond the table limits (" + std::to_string(limits.table.maxRows) + " rows, " +
               std::to_string(limits.table.maxColumns) + " columns, " + std::to_string(limits.table.maxCells) +
               " cells)";
    case xlsx::SheetError::TooMuchText:
        if (cells.units <= limits.sheetText)
            return "more text than one import may place (" + std::to_string(preferences.GetImportLimit().textUnits) +
                   " UTF-16 code units in all)";
        return "more text than a sheet may hold (" + std::to_string(limits.sheetText) + " UTF-16 code units)";
    case xlsx::SheetError::TooDeep: return "XML nested deeper than " + std::to_string(xlsx::kMaxXmlDepth) + " elements";
    case xlsx::SheetError::TokenTooLarge:
        return "an XML tag, comment or instruction larger than " + Size(xlsx::kMaxXmlTokenBytes);
    }
    return "";
}

// The log says which file and sheet; the caller gets the reason alone.
const xlsx::SheetCells* Refuse(const IDFile& file, const std::string& which, const std::string& why) {
    hostlog::Add("Excel import of " + file.GetPath().filename().string() + ": " + which + why);
    ErrorUtils::PMSetGlobalErrorCode(kFailure, PMString(why.c_str()));
    return nullptr;
}

// Whether a limit's refusal found under `was` stands under `now`.
bool NoLarger(const xlsx::SheetLimits& now, const xlsx::SheetLimits& was) {
    return now.maxRows <= was.maxRows && now.maxColumns <= was.maxColumns && now.maxCells <= was.maxCells &&
           now.maxTextUnits <= was.maxTextUnits;
}

// A sheet read whole, held against other limits.
xlsx::SheetError Check(const xlsx::SheetCells& cells, const xlsx::SheetLimits& limits) {
    if (cells.rows > limits.maxRows || cells.cols > limits.maxColumns ||
        int64_t(cells.rows) * cells.cols > limits.maxCells)
        return xlsx::SheetError::TooLarge;
    return cells.units > limits.maxTextUnits ? xlsx::SheetError::TooMuchText : xlsx::SheetError::None;
}

// The part as read before in this step, else read now.
const ReadPart& ReadOnce(PlacedWorkbook& workbook, const std::string& part, const xlsx::SheetLimits& limits) {
    auto it = workbook.read.find(part);
    const bool again =
        it != workbook.read.end() &&
        (it->second.error == xlsx::SheetError::TooLarge || it->second.error == xlsx::SheetError::TooMuchText) &&
        !NoLarger(limits, it->second.limits);
    if (it == workbook.read.end() || again) {
        ReadPart read;
        read.limits = limits;
        read.error = xlsx::ReadSheetCells(workbook.workbook, part, workbook.shared, limits, read.cells);
        if (read.error != xlsx::SheetError::None) {
            // Only what tells which limit was passed is kept.
            read.cells.cells = {};
            read.cells.texts = {};
        }
        it = workbook.read.insert_or_assign(part, std::move(read)).first;
    }
    return it->second;
}

// The sheet the preferences name, read (its shared strings those of
// `workbook`); null, with the reason given, when it cannot be placed.
const xlsx::SheetCells* ReadSheet(const IDFile& file, IExcelImportPreferences& preferences, PlacedWorkbook*& workbook) {
    // Counted before anything is read: a sheet costs time even when empty.
    const ExcelImportAmount& most = preferences.GetImportLimit();
    if (preferences.PlacedInStep().sheets >= most.sheets)
        return Refuse(file, "", "more sheets than one import may place (" + std::to_string(most.sheets) + ")");
    std::string why;
    workbook = Workbook(file, preferences, why);
    if (!workbook) return Refuse(file, "", "not a readable workbook: " + why);
    size_t sheet = workbook->parts.size();
    if (const int32_t index = preferences.GetSheetIndex(); index > 0) {
        sheet = size_t(index - 1);
    } else if (const auto& name = preferences.GetSheetName()) {
        if (const auto found = workbook->byName.find(*name); found != workbook->byName.end()) sheet = found->second;
    } else {
        sheet = 0;
    }
    if (sheet >= workbook->parts.size()) return Refuse(file, "", "no such sheet");
    const std::optional<std::string>& part = workbook->parts[sheet];
    const std::string which = "sheet " + std::to_string(sheet + 1) + ": ";
    if (!part) return Refuse(file, which, "no worksheet");
    const PlacementLimits limits = LimitsOfPlacement(preferences);
    if (!workbook->sharedRead) {
        workbook->sharedError = xlsx::ReadSharedStrings(workbook->workbook, workbook->sharedPart, workbook->shared);
        workbook->sharedRead = true;
    }
    if (workbook->sharedError != xlsx::SheetError::None)
        return Refuse(file, "shared strings: ", Reason(workbook->sharedError, *workbook, {}, limits, preferences));
    const ReadPart& read = ReadOnce(*workbook, *part, limits.sheet);
    xlsx::SheetError error = read.error;
    if (error == xlsx::SheetError::None) error = Check(read.cells, limits.sheet);
    if (error != xlsx::SheetError::None)
        return Refuse(file, which, Reason(error, *workbook, read.cells, limits, preferences));
    return &read.cells;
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
    PlacedWorkbook* workbook = nullptr;
    const xlsx::SheetCells* read = ReadSheet(file, *preferences, workbook);
    if (!read) return kFailure;
    const xlsx::SheetCells& sheet = *read;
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
    ExcelImportAmount& placed = preferences->PlacedInStep();
    placed.textUnits += sheet.units;
    placed.cells += uint64_t(sheet.rows) * uint64_t(sheet.cols);
    ++placed.sheets;
    made = UIDList(frame);
    return kSuccess;
}
