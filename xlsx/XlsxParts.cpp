#include "xlsx/XlsxParts.h"

#include <tinyxml2.h>

#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "xlsx/XmlStream.h"
#include "xlsx/XmlTagLexer.h"

namespace xlsx {

namespace {

bool IsWorksheetType(std::string_view type) { return type.ends_with("/worksheet"); }

// The sheet's relationship attribute, whatever prefix the relationships
// namespace has in this part ("r:id" as Excel writes it).
const char* RelationshipId(const tinyxml2::XMLElement& sheet) {
    if (const char* id = sheet.Attribute("r:id")) return id;
    for (const tinyxml2::XMLAttribute* a = sheet.FirstAttribute(); a; a = a->Next()) {
        const std::string_view name = a->Name();
        if (name.ends_with(":id")) return a->Value();
    }
    return nullptr;
}

// A target relative to the workbook part's folder ("xl/"), or absolute
// from the package root; "." and ".." segments are followed.
std::string ResolveTarget(std::string_view target) {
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

// The tree parser refuses an element whose content lies this many levels
// down (the document counting as one): it takes one level fewer than the
// parts may have.
constexpr std::size_t kTreeLevels = std::size_t(TINYXML2_MAX_ELEMENT_DEPTH) - 2;

// The part without its elements below `levels`; none when it cannot be
// taken as markup down there (an end tag that does not match), and, with
// `tooDeep` set, when it nests deeper than kMaxXmlDepth (an empty element
// counting as one level, as it does for the streamed parts).
std::optional<std::string> WithoutLevelsBelow(std::string_view xml, std::size_t levels, bool& tooDeep) {
    tooDeep = false;
    XmlTagLexer lexer;
    std::vector<std::string> open;
    std::string kept;
    std::size_t keptTo = 0;
    for (std::size_t i = 0; i < xml.size(); ++i) {
        const XmlTagLexer::Tag tag = lexer.Step(xml[i]);
        if (tag == XmlTagLexer::Tag::None) continue;
        if (tag == XmlTagLexer::Tag::Bad) return std::nullopt;
        if (tag == XmlTagLexer::Tag::End) {
            if (open.empty() || open.back() != lexer.Name()) return std::nullopt;
            open.pop_back();
            if (open.size() == levels) keptTo = i + 1;
            continue;
        }
        if (open.size() + 1 > kMaxXmlDepth) {
            tooDeep = true;
            return std::nullopt;
        }
        if (open.size() == levels) {
            kept.append(xml.substr(keptTo, lexer.TagStart() - keptTo));
            keptTo = i + 1;  // after an empty element; after its end tag otherwise
        }
        if (tag == XmlTagLexer::Tag::Start) open.push_back(lexer.Name());
    }
    kept.append(xml.substr(keptTo));
    return kept;
}

}  // namespace

std::shared_ptr<tinyxml2::XMLDocument> ParseKeptPart(const XlsxWorkbook& workbook, const std::string& name) {
    const auto it = workbook.entries.find(name);
    if (it == workbook.entries.end()) return {};
    auto document = std::make_shared<tinyxml2::XMLDocument>(true, tinyxml2::PRESERVE_WHITESPACE);
    const tinyxml2::XMLError error = document->Parse(it->second.data(), it->second.size());
    if (error == tinyxml2::XML_SUCCESS) return document;
    if (error != tinyxml2::XML_ELEMENT_DEPTH_EXCEEDED) return {};
    // Nested deeper than the tree parser goes: within the bound, parsed
    // without the levels it cannot take, which no reader looks at.
    bool tooDeep = false;
    const std::optional<std::string> shallow = WithoutLevelsBelow(it->second, kTreeLevels, tooDeep);
    if (tooDeep) NoteReadError(workbook, XlsxError::PartTooDeep, name);
    if (!shallow) return {};
    document = std::make_shared<tinyxml2::XMLDocument>(true, tinyxml2::PRESERVE_WHITESPACE);
    if (document->Parse(shallow->data(), shallow->size()) != tinyxml2::XML_SUCCESS) return {};
    return document;
}

SheetRelationships::SheetRelationships(const XlsxWorkbook& workbook) {
    const auto document = ParseKeptPart(workbook, std::string(kWorkbookRelationshipsPart));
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
        if (type && fSharedStrings.empty() && std::string_view(type).ends_with("/sharedStrings"))
            fSharedStrings = ResolveTarget(target);
        fTargets.emplace(id, Target{ResolveTarget(target), !type || IsWorksheetType(type)});
    }
}

std::string SheetRelationships::SharedStringsPart() const {
    return fSharedStrings.empty() ? std::string("xl/sharedStrings.xml") : fSharedStrings;
}

std::optional<std::string> SheetRelationships::PartOf(const tinyxml2::XMLElement* sheet, std::int32_t number) const {
    if (!fPresent) return WorksheetPartName(number);
    if (!sheet) return std::nullopt;
    const char* id = RelationshipId(*sheet);
    if (!id) return WorksheetPartName(number);
    const auto it = fTargets.find(id);
    if (it == fTargets.end() || !it->second.worksheet) return std::nullopt;
    return it->second.part;
}

}  // namespace xlsx
