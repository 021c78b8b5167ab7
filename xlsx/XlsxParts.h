#pragma once
// Reading the parts of a package that the archive layer keeps whole: parsed
// documents, and which worksheet part each sheet of the workbook lists.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "xlsx/XlsxWorkbook.h"

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
}  // namespace tinyxml2

namespace xlsx {

// A newly parsed document of a kept part (entities processed, white space
// kept); empty when the part is not kept or does not parse.
std::shared_ptr<tinyxml2::XMLDocument> ParseKeptPart(const XlsxWorkbook& workbook, const std::string& name);

// The workbook's relationships: which part each sheet's r:id points at.
// Without a relationships part, the n-th listed sheet is taken to be
// xl/worksheets/sheet<n>.xml, as packages written without one expect.
class SheetRelationships {
public:
    explicit SheetRelationships(const XlsxWorkbook& workbook);

    // The part of the n-th sheet element (1-based; null when there are
    // fewer), or none when no worksheet can hold its rows (a missing
    // relationship, a chart, dialog or macro sheet).
    std::optional<std::string> PartOf(const tinyxml2::XMLElement* sheet, std::int32_t number) const;
    // The shared-strings part the relationships name, else xl/sharedStrings.xml.
    std::string SharedStringsPart() const;

private:
    struct Target {
        std::string part;
        bool worksheet = true;
    };
    bool fPresent = false;
    std::unordered_map<std::string, Target> fTargets;
    std::string fSharedStrings;
};

}  // namespace xlsx
