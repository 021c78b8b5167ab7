#include "xlsx/SheetRowProbe.h"

#include <array>

#include "xlsx/XmlStream.h"

namespace xlsx {

namespace {

constexpr std::array<std::string_view, 3> kPath = {"worksheet", "sheetData", "row"};
// Worksheets nest a few levels; anything deeper is not one.
constexpr std::size_t kMaxDepth = kMaxXmlDepth;

}  // namespace

void SheetRowProbe::Feed(std::string_view bytes) {
    for (char c : bytes) {
        if (Decided()) return;
        switch (fLexer.Step(c)) {
        case XmlTagLexer::Tag::Start: StartElement(false); break;
        case XmlTagLexer::Tag::Empty: StartElement(true); break;
        case XmlTagLexer::Tag::End: EndElement(); break;
        case XmlTagLexer::Tag::Bad: Fail(); break;
        case XmlTagLexer::Tag::None: break;
        }
    }
}

void SheetRowProbe::StartElement(bool selfClosing) {
    const std::string& name = fLexer.Name();
    if (fOpen.size() == fMatched && name == kPath[fMatched]) {
        ++fMatched;
        if (fMatched == kPath.size()) {
            fOutcome = Outcome::Row;
            return;
        }
        if (selfClosing) {
            // The first element of that name is empty: the path ends here.
            Fail();
            return;
        }
    }
    // An empty element counts as open, as it does for the streaming parse.
    if (fOpen.size() == kMaxDepth) {
        Fail();
        return;
    }
    if (!selfClosing) fOpen.push_back(name);
}

void SheetRowProbe::EndElement() {
    if (fOpen.empty() || fOpen.back() != fLexer.Name()) {
        Fail();
        return;
    }
    fOpen.pop_back();
    // The first element matching a step closed without the next step.
    if (fOpen.size() < fMatched) Fail();
}

}  // namespace xlsx
