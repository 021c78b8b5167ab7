#include "brindlemax/tables/workbook/WorkbookReader.h"

#include "brindlemax/tables/workbook/Utf8ToWideString.h"

#include <tinyxml2.h>

#include <cstring>
#include <optional>
#include <unordered_map>
#include <vector>

namespace bm::tables {

namespace {

// The whole text must match, case and blanks included.
bool IsExcelApplicationName(const char* text) {
    return text && (std::strcmp(text, "Microsoft Excel") == 0 || std::strcmp(text, "Microsoft Macintosh Excel") == 0);
}

// The workbook's relationships: which part each sheet's r:id points at.
// Without a relationships part, the n-th listed sheet is taken to be
// xl/worksheets/sheet<n>.xml, as packages written without one expect.
class SheetRelationships {
public:
    explicit SheetRelationships(const XlsxWorkbook& workbook) {
        const auto document = GetXlsxPartXml(workbook, std::string(kWorkbookRelationshipsPart));
        if (!document) return;
        fPresent = true;
        const tinyxml2::XMLElement* root = document->FirstChildElement("Relationships");
        for (const tinyxml2::XMLElement* r = root ? root->FirstChildElement("Relationship") : nullptr; r;
             r = r->NextSiblingElement("Relationship")) {
            const char* id = r->Attribute("Id");
            const char* target = r->Attribute("Target");
            const char* mode = r->Attribute("TargetMode");
            if (!id || !target || (mode && std::strcmp(mode, "External") == 0)) continue;
            const char* type = r->Attribute("Type");
            fTargets.emplace(id, Target{ResolveTarget(target), !type || IsWorksheetType(type)});
        }
    }

    // The part to probe for the n-th sheet element (null when there are
    // fewer), or none when no worksheet can hold its rows.
    std::optional<std::string> PartOf(const tinyxml2::XMLElement* sheet, std::int32_t number) const {
        if (!fPresent) return WorksheetPartName(number);
        if (!sheet) return std::nullopt;
        const char* id = RelationshipId(*sheet);
        if (!id) return WorksheetPartName(number);
        const auto it = fTargets.find(id);
        if (it == fTargets.end() || !it->second.worksheet) return std::nullopt;
        return it->second.part;
    }

private:
    struct Target {
        std::string part;
        bool worksheet = true;  // chart, dialog and macro sheets hold no rows
    };

    static bool IsWorksheetType(std::string_view type) { return type.ends_with("/worksheet"); }

    // The sheet's relationship attribute, whatever prefix the relationships
    // namespace has in this part ("r:id" as Excel writes it).
    static const char* RelationshipId(const tinyxml2::XMLElement& sheet) {
        if (const char* id = sheet.Attribute("r:id")) return id;
        for (const tinyxml2::XMLAttribute* a = sheet.FirstAttribute(); a; a = a->Next()) {
            const std::string_view name = a->Name();
            if (name.ends_with(":id")) return a->Value();
        }
        return nullptr;
    }

    // A target relative to the workbook part's folder ("xl/"), or absolute
    // from the package root; "." and ".." segments are followed.
    static std::string ResolveTarget(std::string_view target) {
        std::vector<std::string_view> segments;
        std::string_view rest = target;
        if (rest.starts_with('/')) {
            rest.remove_prefix(1);
        } else {
            segments.push_back("xl");
        }
        while (!rest.empty()) {
            const std::size_t slash = rest.find('/');
            const std::string_view segment = rest.substr(0, slash);
            rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
            if (segment == "..") {
                if (!segments.empty()) segments.pop_back();
            } else if (!segment.empty() && segment != ".") {
                segments.push_back(segment);
            }
        }
        std::string part;
        for (const std::string_view segment : segments) {
            if (!part.empty()) part += '/';
            part += segment;
        }
        return part;
    }

    bool fPresent = false;
    std::unordered_map<std::string, Target> fTargets;
};

}  // namespace

std::shared_ptr<tinyxml2::XMLDocument> GetXlsxPartXml(const XlsxWorkbook& workbook, const std::string& name) {
    const auto it = workbook.entries.find(name);
    if (it == workbook.entries.end()) return {};
    auto document = std::make_shared<tinyxml2::XMLDocument>(true, tinyxml2::PRESERVE_WHITESPACE);
    if (document->Parse(it->second.data(), it->second.size()) != tinyxml2::XML_SUCCESS) return {};
    return document;
}

bool IsExcelWorkbook(const XlsxWorkbook& workbook) {
    const auto document = GetXlsxPartXml(workbook, std::string(kAppPropertiesPart));
    if (!document) return false;
    const tinyxml2::XMLElement* properties = document->FirstChildElement("Properties");
    const tinyxml2::XMLElement* application = properties ? properties->FirstChildElement("Application") : nullptr;
    return application && IsExcelApplicationName(application->GetText());
}

std::vector<std::u16string> GetSheetNames(const XlsxWorkbook& workbook) {
    std::vector<std::u16string> names;
    const auto document = GetXlsxPartXml(workbook, std::string(kWorkbookPart));
    const tinyxml2::XMLElement* root = document ? document->FirstChildElement("workbook") : nullptr;
    const tinyxml2::XMLElement* sheets = root ? root->FirstChildElement("sheets") : nullptr;
    if (!sheets) return names;
    const SheetRelationships relationships(workbook);
    std::int32_t number = 1;
    for (const tinyxml2::XMLElement* sheet = sheets->FirstChildElement("sheet"); sheet;
         sheet = sheet->NextSiblingElement("sheet"), ++number) {
        // A sheet without a name cannot be asked for by name: leave it out.
        const char* name = sheet->Attribute("name");
        if (!name) continue;
        const std::optional<std::string> part = relationships.PartOf(sheet, number);
        if (part && SheetPartHasRow(workbook, *part)) names.push_back(Utf8ToWideString(name));
    }
    return names;
}

bool IsSheetEmpty(const XlsxWorkbook& workbook, std::int32_t sheetNumber) {
    if (sheetNumber < 1) return true;
    const auto document = GetXlsxPartXml(workbook, std::string(kWorkbookPart));
    const tinyxml2::XMLElement* root = document ? document->FirstChildElement("workbook") : nullptr;
    const tinyxml2::XMLElement* sheets = root ? root->FirstChildElement("sheets") : nullptr;
    const tinyxml2::XMLElement* sheet = sheets ? sheets->FirstChildElement("sheet") : nullptr;
    for (std::int32_t n = 1; sheet && n < sheetNumber; ++n) sheet = sheet->NextSiblingElement("sheet");
    const SheetRelationships relationships(workbook);
    const std::optional<std::string> part = relationships.PartOf(sheet, sheetNumber);
    return !part || !SheetPartHasRow(workbook, *part);
}

bool ReadExcelSheetNames(const std::filesystem::path& file, std::vector<std::u16string>& names,
                         const XlsxLimits& limits) {
    const XlsxWorkbook workbook = OpenXlsxWorkbook(file, limits);
    if (!workbook.valid || !IsExcelWorkbook(workbook)) return false;
    std::vector<std::u16string> found = GetSheetNames(workbook);
    // A worksheet part that could not be read within the limits spoils the answer.
    if (ReadError(workbook) != XlsxError::None) return false;
    names = std::move(found);
    return true;
}

bool CheckExcelFile(const std::filesystem::path& file, const XlsxLimits& limits) {
    const XlsxWorkbook workbook = OpenXlsxWorkbook(file, limits);
    return workbook.valid && IsExcelWorkbook(workbook);
}

}  // namespace bm::tables
