#include "xlsx/SheetRowProbe.h"

#include <array>

#include "xlsx/XmlStream.h"

namespace xlsx {

namespace {

constexpr std::array<std::string_view, 3> kPath = {"worksheet", "sheetData", "row"};
// Worksheets nest a few levels; anything deeper or longer is not one.
constexpr std::size_t kMaxDepth = kMaxXmlDepth;
constexpr std::size_t kMaxNameBytes = 256;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool IsNameStart(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_' || u == ':' || u >= 0x80;
}

bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9') || c == '.' || c == '-'; }

}  // namespace

void SheetRowProbe::Feed(std::string_view bytes) {
    for (char c : bytes) {
        if (Decided()) return;
        Step(c);
    }
}

void SheetRowProbe::Step(char c) {
    switch (fLex) {
    case Lex::Text:
        if (c == '<') fLex = Lex::Open;
        return;
    case Lex::Open:
        if (c == '?') {
            fLex = Lex::Instruction;
            fRun = 0;
        } else if (c == '!') {
            fLex = Lex::Bang;
            fBang.clear();
        } else if (c == '/') {
            fLex = Lex::EndName;
            fName.clear();
        } else if (IsNameStart(c)) {
            fLex = Lex::StartName;
            fName.assign(1, c);
        } else {
            Fail();
        }
        return;
    case Lex::Bang: {
        // Comment, CDATA section, or a declaration such as DOCTYPE.
        fBang += c;
        fRun = 0;
        constexpr std::string_view comment = "--", cdata = "[CDATA[";
        if (fBang == comment)
            fLex = Lex::Comment;
        else if (fBang == cdata)
            fLex = Lex::CData;
        else if (c == '>')
            fLex = Lex::Text;
        else if (!comment.starts_with(fBang) && !cdata.starts_with(fBang))
            fLex = Lex::Unknown;
        return;
    }
    case Lex::Comment:
    case Lex::CData: {
        const char closer = fLex == Lex::Comment ? '-' : ']';
        if (c == '>' && fRun >= 2)
            fLex = Lex::Text;
        else
            fRun = c == closer ? fRun + 1 : 0;
        return;
    }
    case Lex::Unknown:
        if (c == '>') fLex = Lex::Text;
        return;
    case Lex::Instruction:
        if (c == '>' && fRun > 0)
            fLex = Lex::Text;
        else
            fRun = c == '?';
        return;
    case Lex::StartName:
        if (IsNameChar(c)) {
            fName += c;
            if (fName.size() > kMaxNameBytes) Fail();
        } else if (IsSpace(c)) {
            fLex = Lex::InTag;
        } else if (c == '/') {
            fLex = Lex::EmptyTagEnd;
        } else if (c == '>') {
            StartElement(false);
        } else {
            Fail();
        }
        return;
    case Lex::InTag:
        if (c == '"' || c == '\'') {
            fQuote = c;
            fLex = Lex::Quoted;
        } else if (c == '/') {
            fLex = Lex::EmptyTagEnd;
        } else if (c == '>') {
            StartElement(false);
        } else if (c == '<') {
            Fail();
        }
        return;
    case Lex::Quoted:
        if (c == fQuote) fLex = Lex::InTag;
        return;
    case Lex::EmptyTagEnd:
        if (c == '>')
            StartElement(true);
        else
            Fail();
        return;
    case Lex::EndName:
        if (IsNameChar(c) && (!fName.empty() || IsNameStart(c))) {
            fName += c;
            if (fName.size() > kMaxNameBytes) Fail();
        } else if (!fName.empty() && IsSpace(c)) {
            fLex = Lex::EndTail;
        } else if (!fName.empty() && c == '>') {
            EndElement();
        } else {
            Fail();
        }
        return;
    case Lex::EndTail:
        if (c == '>')
            EndElement();
        else if (!IsSpace(c))
            Fail();
        return;
    }
}

void SheetRowProbe::StartElement(bool selfClosing) {
    fLex = Lex::Text;
    if (fOpen.size() == fMatched && fName == kPath[fMatched]) {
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
    if (!selfClosing) fOpen.push_back(fName);
}

void SheetRowProbe::EndElement() {
    fLex = Lex::Text;
    if (fOpen.empty() || fOpen.back() != fName) {
        Fail();
        return;
    }
    fOpen.pop_back();
    // The first element matching a step closed without the next step.
    if (fOpen.size() < fMatched) Fail();
}

}  // namespace xlsx
