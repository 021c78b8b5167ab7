/*
 * Answers questions about an opened .xlsx package: whether Excel wrote it, what its sheets are
 * called and whether a sheet holds rows. The sheet functions walk the sheet elements of the
 * workbook part, let SheetRelationships turn an element into a part name, and ask the archive
 * layer whether that part has a row. ReadExcelSheetNames joins these steps for a file and looks at
 * the workbook's read error after them, since a part that failed to load looks like an absent one
 * to the functions in between.
 */
#include "brindlemax/tables/workbook/WorkbookReader.h"

#include "brindlemax/tables/workbook/Utf8ToWideString.h"
#include "xlsx/XlsxParts.h"

#include <tinyxml2.h>

#include <cstring>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace bm::tables {

namespace {

// The whole text must match, case and blanks included.
bool IsExcelApplicationName(const char* text) {
    return text && (std::strcmp(text, "Microsoft Excel") == 0 || std::strcmp(text, "Microsoft Macintosh Excel") == 0);
}

}  // namespace

std::shared_ptr<tinyxml2::XMLDocument> GetXlsxPartXml(const XlsxWorkbook& workbook, const std::string& name) {
    return ParseKeptPart(workbook, name);
}

bool IsExcelWorkbook(const XlsxWorkbook& workbook) {
    const auto document = GetXlsxPartXml(workbook, std::string(kAppPropertiesPart));
    if (!document) return false;
    const tinyxml2::XMLElement* properties = document->FirstChildElement("Properties");
    const tinyxml2::XMLElement* application = properties ? properties->FirstChildElement("Application") : nullptr;
    return application && IsExcelApplicationName(application->GetText());
}

std::vector<std::u16string> GetSheetNames(const XlsxWorkbook& workbook, std::vector<std::int32_t>* places) {
    std::vector<std::u16string> names;
    if (places) places->clear();
    const auto document = GetXlsxPartXml(workbook, std::string(kWorkbookPart));
    const tinyxml2::XMLElement* root = document ? document->FirstChildElement("workbook") : nullptr;
    const tinyxml2::XMLElement* sheets = root ? root->FirstChildElement("sheets") : nullptr;
    if (!sheets) return names;
    const SheetRelationships relationships(workbook);
    // The views point into the text of `document`, which therefore has to stay alive as long as
    // this set.
    std::unordered_set<std::string_view> seen;
    // Counts sheet elements, not results: the loop header raises it for nameless and empty sheets
    // too, so it remains the sheet's true place.
    std::int32_t number = 1;
    for (const tinyxml2::XMLElement* sheet = sheets->FirstChildElement("sheet"); sheet;
         sheet = sheet->NextSiblingElement("sheet"), ++number) {
        // A sheet without a name cannot be asked for by name: leave it out.
        const char* name = sheet->Attribute("name");
        if (!name) continue;
        // A name an earlier sheet has too would find that one.
        const bool shared = !seen.insert(name).second;
        const std::optional<std::string> part = relationships.PartOf(sheet, number);
        // The name is already in `seen` here. With an empty "A" followed by an "A" that has rows,
        // the result is one "A" with place 2, because the name alone would find the empty one.
        if (!part || !SheetPartHasRow(workbook, *part)) continue;
        names.push_back(Utf8ToWideString(name));
        if (places) places->push_back(shared ? number : 0);
    }
    return names;
}

bool IsSheetEmpty(const XlsxWorkbook& workbook, std::int32_t sheetNumber) {
    if (sheetNumber < 1) return true;
    const auto document = GetXlsxPartXml(workbook, std::string(kWorkbookPart));
    const tinyxml2::XMLElement* root = document ? document->FirstChildElement("workbook") : nullptr;
    const tinyxml2::XMLElement* sheets = root ? root->FirstChildElement("sheets") : nullptr;
    const tinyxml2::XMLElement* sheet = sheets ? sheets->FirstChildElement("sheet") : nullptr;
    // Runs off the end to null when there are fewer than `sheetNumber` sheets; for sheet 3 it
    // takes two steps.
    for (std::int32_t n = 1; sheet && n < sheetNumber; ++n) sheet = sheet->NextSiblingElement("sheet");
    const SheetRelationships relationships(workbook);
    const std::optional<std::string> part = relationships.PartOf(sheet, sheetNumber);
    return !part || !SheetPartHasRow(workbook, *part);
}

bool ReadExcelSheetNames(const std::filesystem::path& file, std::vector<std::u16string>& names,
                         const XlsxLimits& limits, std::vector<std::int32_t>* places, std::string* why) {
    if (why) why->clear();
    const XlsxWorkbook workbook = OpenXlsxWorkbook(file, limits);
    // A part that could not be read within the limits spoils the answer.
    auto spoilt = [&] {
        if (ReadError(workbook) == XlsxError::None) return false;
        if (why) *why = XlsxErrorText(ReadError(workbook), limits, ReadErrorPart(workbook));
        return true;
    };
    if (!workbook.valid) return false;
    if (!IsExcelWorkbook(workbook)) {
        // Called for its effect on `why` alone: an application part that failed to load also ends
        // up here as "not Excel".
        spoilt();
        return false;
    }
    std::vector<std::int32_t> foundPlaces;
    std::vector<std::u16string> found = GetSheetNames(workbook, &foundPlaces);
    // Without this test a workbook part that failed to load would pass for a workbook with no
    // sheets. The caller's vectors are replaced only after it.
    if (spoilt()) return false;
    names = std::move(found);
    if (places) *places = std::move(foundPlaces);
    return true;
}

bool CheckExcelFile(const std::filesystem::path& file, const XlsxLimits& limits) {
    const XlsxWorkbook workbook = OpenXlsxWorkbook(file, limits);
    // The application part is looked at only in a package that opened.
    return workbook.valid && IsExcelWorkbook(workbook);
}

}  // namespace bm::tables
