// The import of Excel workbooks: the sheet the preferences name, found
// through the workbook part and its relationships, read from the shared
// archive layer, and placed as one table in a new text frame.
#include "host/links/detail/ExcelImport.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <tuple>
#include <vector>

#include "host/core/CPMUnknown.h"
#include "host/core/ISession.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/ObjectModel.h"
#include "host/document/IPathGeometry.h"
#include "host/document/TransformUtils.h"
#include "host/document/detail/DocumentBuilder.h"
#include "host/strings/TextEncoding.h"
#include "host/tables/ITableModel.h"
#include "host/text/ITextFrame.h"
#include "host/text/ITextModel.h"
#include "xlsx/XlsxParts.h"

namespace {

class ExcelImportPreferences : public CPMUnknown<IExcelImportPreferences> {
public:
    using InterfaceType = IExcelImportPreferences;
    using CPMUnknown::CPMUnknown;
    void SetSheetName(const std::u16string& name) override { fSheetName = name; }
    const std::optional<std::u16string>& GetSheetName() const override { return fSheetName; }
    void SetArchiveLimits(const xlsx::XlsxLimits& limits) override { fLimits = limits; }
    const xlsx::XlsxLimits& GetArchiveLimits() const override { return fLimits; }

private:
    std::optional<std::u16string> fSheetName;
    xlsx::XlsxLimits fLimits;
};

HOST_IMPLEMENTATION(ExcelImportPreferences, kExcelImportPreferencesImpl);
HostClassAddIn gExcelPreferences(kApplicationBoss, nullptr,
                                 {{IID_IEXCELIMPORTPREFERENCES, kExcelImportPreferencesImpl}});

// The last column and row a sheet has: XFD and 1,048,576.
constexpr int32_t kSheetColumns = 16384;
constexpr int32_t kSheetRows = 1048576;

using tinyxml2::XMLElement;

struct SheetCell {
    int32_t row, col;  // from 1
    std::u16string text;
};

// A sheet read for placing, or why it cannot be.
struct SheetRead {
    bool ok = false;
    int32_t top = 0, left = 0, rows = 1, cols = 1;
    std::vector<SheetCell> cells;
};

std::u16string Text(const char* utf8) { return utf8 ? textencoding::ToUTF16(utf8) : std::u16string(); }

// A string item of the shared strings or an inline string: its text, or its
// rich-text runs joined (phonetic runs are no part of it).
std::u16string StringItem(const XMLElement* item) {
    std::u16string text;
    if (!item) return text;
    if (const XMLElement* t = item->FirstChildElement("t")) return Text(t->GetText());
    for (const XMLElement* r = item->FirstChildElement("r"); r; r = r->NextSiblingElement("r"))
        if (const XMLElement* t = r->FirstChildElement("t")) text += Text(t->GetText());
    return text;
}

// "B3": column letters, then the row; false for anything else or a place
// beyond the sheet.
bool ParseReference(const char* ref, int32_t& row, int32_t& col) {
    const char* p = ref;
    int64_t c = 0, r = 0;
    for (; *p >= 'A' && *p <= 'Z' && p - ref < 4; ++p) c = c * 26 + (*p - 'A' + 1);
    if (c == 0 || c > kSheetColumns) return false;
    const char* digits = p;
    for (; *p >= '0' && *p <= '9' && p - digits < 8; ++p) r = r * 10 + (*p - '0');
    if (*p != 0 || p == digits || *digits == '0' || r > kSheetRows) return false;
    row = int32_t(r);
    col = int32_t(c);
    return true;
}

bool ParseRowNumber(const char* text, int32_t& row) {
    int64_t r = 0;
    const char* p = text;
    for (; *p >= '0' && *p <= '9' && p - text < 8; ++p) r = r * 10 + (*p - '0');
    if (*p != 0 || p == text || r < 1 || r > kSheetRows) return false;
    row = int32_t(r);
    return true;
}

// The workbook's sheet element of that name, or its first one; and its number.
const XMLElement* FindSheet(const tinyxml2::XMLDocument& workbook, const std::optional<std::u16string>& name,
                            int32_t& number) {
    const XMLElement* root = workbook.FirstChildElement("workbook");
    const XMLElement* sheets = root ? root->FirstChildElement("sheets") : nullptr;
    number = 1;
    for (const XMLElement* s = sheets ? sheets->FirstChildElement("sheet") : nullptr; s;
         s = s->NextSiblingElement("sheet"), ++number) {
        if (!name) return s;
        if (const char* n = s->Attribute("name"); n && Text(n) == *name) return s;
    }
    return nullptr;
}

std::vector<std::u16string> SharedStrings(const tinyxml2::XMLDocument& part) {
    std::vector<std::u16string> strings;
    const XMLElement* sst = part.FirstChildElement("sst");
    for (const XMLElement* si = sst ? sst->FirstChildElement("si") : nullptr; si; si = si->NextSiblingElement("si"))
        strings.push_back(StringItem(si));
    return strings;
}

// A cell's value as text: a shared or inline string, else the stored value.
bool CellText(const XMLElement& c, const std::vector<std::u16string>& shared, std::u16string& text) {
    const char* type = c.Attribute("t");
    const XMLElement* v = c.FirstChildElement("v");
    if (type && std::strcmp(type, "inlineStr") == 0) {
        text = StringItem(c.FirstChildElement("is"));
        return true;
    }
    if (type && std::strcmp(type, "s") == 0) {
        if (!v) return true;
        const char* index = v->GetText();
        int64_t n = 0;
        const char* p = index ? index : "";
        for (; *p >= '0' && *p <= '9' && n <= int64_t(shared.size()); ++p) n = n * 10 + (*p - '0');
        if (*p != 0 || p == index || n >= int64_t(shared.size())) return false;
        text = shared[size_t(n)];
        return true;
    }
    text = v ? Text(v->GetText()) : std::u16string();
    return true;
}

SheetRead ReadSheet(const IDFile& file, const IExcelImportPreferences& preferences) {
    SheetRead out;
    xlsx::XlsxWorkbook workbook = xlsx::OpenXlsxWorkbook(file.GetPath(), preferences.GetArchiveLimits());
    const auto book = xlsx::ParseKeptPart(workbook, std::string(xlsx::kWorkbookPart));
    if (!workbook.valid || !book) return out;
    int32_t number = 0;
    const XMLElement* sheet = FindSheet(*book, preferences.GetSheetName(), number);
    const xlsx::SheetRelationships relationships(workbook);
    const std::optional<std::string> part = sheet ? relationships.PartOf(sheet, number) : std::nullopt;
    if (!part) return out;
    const std::string sharedPart = relationships.SharedStringsPart();
    if (xlsx::KeepPart(workbook, *part) != xlsx::XlsxError::None ||
        xlsx::KeepPart(workbook, sharedPart) != xlsx::XlsxError::None)
        return out;
    std::vector<std::u16string> shared;
    if (workbook.entries.count(sharedPart)) {
        const auto strings = xlsx::ParseKeptPart(workbook, sharedPart);
        if (!strings) return out;
        shared = SharedStrings(*strings);
    }
    const auto sheetXml = xlsx::ParseKeptPart(workbook, *part);
    const XMLElement* root = sheetXml ? sheetXml->FirstChildElement("worksheet") : nullptr;
    if (!root) return out;
    const XMLElement* data = root->FirstChildElement("sheetData");
    int32_t row = 0;
    for (const XMLElement* r = data ? data->FirstChildElement("row") : nullptr; r; r = r->NextSiblingElement("row")) {
        if (const char* n = r->Attribute("r")) {
            if (!ParseRowNumber(n, row)) return out;
        } else if (++row > kSheetRows) {
            return out;
        }
        int32_t col = 0;
        for (const XMLElement* c = r->FirstChildElement("c"); c; c = c->NextSiblingElement("c")) {
            int32_t cellRow = row;
            if (const char* ref = c->Attribute("r")) {
                if (!ParseReference(ref, cellRow, col)) return out;
            } else if (++col > kSheetColumns) {
                return out;
            }
            std::u16string text;
            if (!CellText(*c, shared, text)) return out;
            if (!text.empty()) out.cells.push_back({cellRow, col, std::move(text)});
        }
    }
    // In sheet order; a place given twice keeps its last cell.
    std::stable_sort(out.cells.begin(), out.cells.end(),
                     [](const SheetCell& a, const SheetCell& b) { return std::tie(a.row, a.col) < std::tie(b.row, b.col); });
    auto last = std::unique(out.cells.rbegin(), out.cells.rend(), [](const SheetCell& a, const SheetCell& b) {
        return a.row == b.row && a.col == b.col;
    });
    out.cells.erase(out.cells.begin(), last.base());
    if (!out.cells.empty()) {
        int32_t bottom = 0, right = 0;
        out.top = out.left = INT32_MAX;
        for (const SheetCell& c : out.cells) {
            out.top = std::min(out.top, c.row);
            out.left = std::min(out.left, c.col);
            bottom = std::max(bottom, c.row);
            right = std::max(right, c.col);
        }
        out.rows = bottom - out.top + 1;
        out.cols = right - out.left + 1;
    }
    out.ok = Tables::GetLimits().Allow(out.rows, out.cols);
    return out;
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
    SheetRead sheet = ReadSheet(file, *preferences);
    if (!sheet.ok) return kFailure;
    PMMatrix toParent;
    if (!InnerToPasteboardMatrix(parent).Invert(toParent)) return kFailure;
    const PMPoint a = toParent.Transform(topLeft), b = toParent.Transform(bottomRight);
    const PMRect box(std::min(a.X(), b.X()), std::min(a.Y(), b.Y()), std::max(a.X(), b.X()), std::max(a.Y(), b.Y()));
    const UIDRef frame = CreatePageItem(parent, kTextFrameBoss, {RectanglePath(box)});
    InterfacePtr<ITextFrameColumn> column{Instantiate<ITextFrameColumn>(
        {frame.GetDataBase(), TextFrames::GetTextFrameUID(frame)})};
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
        model->DoInsert(cells->GetCellTextStart(grid->GetGridID(at)), TextScrap{WideString(std::move(c->text)), {}, {}});
    }
    made = UIDList(frame);
    return kSuccess;
}
