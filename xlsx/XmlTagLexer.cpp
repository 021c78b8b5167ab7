/*
 * Splits XML into tags one byte at a time, without building a tree or looking at attributes. Step
 * is a state machine: fLex holds the state between calls, so input may be cut anywhere, even
 * inside a name or a comment. Bytes must come in document order, as fOffset counts them to place
 * fTagStart. A tag is reported on the byte that closes it, with its name gathered in fName; other
 * bytes give None, or Bad where a tag cannot go on.
 */
#include "xlsx/XmlTagLexer.h"

#include <string_view>

namespace xlsx {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool IsNameStart(char c) {
    // Where char is signed, a byte such as 0xC3 is negative and would fail the 0x80 test. Bytes
    // from 0x80 up all pass, so UTF-8 names are taken without decoding.
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_' || u == ':' || u >= 0x80;
}

bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9') || c == '.' || c == '-'; }

}  // namespace

XmlTagLexer::Tag XmlTagLexer::Step(char c) {
    const std::size_t at = fOffset++;
    switch (fLex) {
    case Lex::Text:
        if (c == '<') {
            fLex = Lex::Open;
            fTagStart = at;
        }
        return Tag::None;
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
            return Tag::Bad;
        }
        return Tag::None;
    case Lex::Bang: {
        // Comment, CDATA section, or a declaration such as DOCTYPE.
        fBang += c;
        // The opener's own dashes must not count towards the closer: "<!-->" leaves the comment
        // open.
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
        return Tag::None;
    }
    case Lex::Comment:
    case Lex::CData: {
        const char closer = fLex == Lex::Comment ? '-' : ']';
        // At least two closers in a row, so "]]]>" ends a section too, while "]>" does not.
        if (c == '>' && fRun >= 2)
            fLex = Lex::Text;
        else
            fRun = c == closer ? fRun + 1 : 0;
        return Tag::None;
    }
    case Lex::Unknown:
        if (c == '>') fLex = Lex::Text;
        return Tag::None;
    case Lex::Instruction:
        // fRun is only 0 or 1 here, telling whether the previous byte was '?'. It starts at 0, so
        // "<?>" does not close itself.
        if (c == '>' && fRun > 0)
            fLex = Lex::Text;
        else
            fRun = c == '?';
        return Tag::None;
    case Lex::StartName:
        if (IsNameChar(c)) {
            fName += c;
            if (fName.size() > kMaxNameBytes) return Tag::Bad;
        } else if (IsSpace(c)) {
            fLex = Lex::InTag;
        } else if (c == '/') {
            fLex = Lex::EmptyTagEnd;
        } else if (c == '>') {
            return Ended(Tag::Start);
        } else {
            return Tag::Bad;
        }
        return Tag::None;
    case Lex::InTag:
        if (c == '"' || c == '\'') {
            fQuote = c;
            fLex = Lex::Quoted;
        } else if (c == '/') {
            fLex = Lex::EmptyTagEnd;
        } else if (c == '>') {
            return Ended(Tag::Start);
        } else if (c == '<') {
            return Tag::Bad;
        }
        return Tag::None;
    case Lex::Quoted:
        // Only the same quote ends the value, so '>', '/' or the other quote inside it cannot end
        // the tag.
        if (c == fQuote) fLex = Lex::InTag;
        return Tag::None;
    case Lex::EmptyTagEnd: return c == '>' ? Ended(Tag::Empty) : Tag::Bad;
    case Lex::EndName:
        // An empty fName means this is the first byte after "</", which must start a name: "</>"
        // and "</ a>" are Bad.
        if (IsNameChar(c) && (!fName.empty() || IsNameStart(c))) {
            fName += c;
            if (fName.size() > kMaxNameBytes) return Tag::Bad;
        } else if (!fName.empty() && IsSpace(c)) {
            fLex = Lex::EndTail;
        } else if (!fName.empty() && c == '>') {
            return Ended(Tag::End);
        } else {
            return Tag::Bad;
        }
        return Tag::None;
    case Lex::EndTail:
        if (c == '>') {
            return Ended(Tag::End);
        }
        return IsSpace(c) ? Tag::None : Tag::Bad;
    }
    return Tag::None;
}

}  // namespace xlsx
