/*
 * Scans XML one byte at a time for the first row, without building a tree. Feed passes bytes to
 * Step, whose state lives in the members, so a tag may be split between two calls. Each finished
 * tag goes to StartElement or EndElement, which keep the stack of open names and the number of
 * path steps matched. Once either answer is reached, later bytes are ignored.
 */
#include "brindlemax/tables/workbook/SheetRowProbe.h"

#include <array>

namespace bm::tables {

namespace {

constexpr std::array<std::string_view, 3> kPath = {"worksheet", "sheetData", "row"};
// Worksheets nest a few levels; anything deeper or longer is not one.
constexpr std::size_t kMaxDepth = 100;
constexpr std::size_t kMaxNameBytes = 256;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool IsNameStart(char c)
{
    // Plain char may be signed; without the cast, bytes from 0x80 up would be negative and
    // non-ASCII names refused.
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_' || u == ':' || u >= 0x80;
}

bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9') || c == '.' || c == '-'; }

} // namespace

void SheetRowProbe::Feed(std::string_view bytes)
{
    for (char c : bytes) {
        if (Decided())
            return;
        Step(c);
    }
}

void SheetRowProbe::Step(char c)
{
    switch (lex_) {
    case Lex::Text:
        if (c == '<')
            lex_ = Lex::Open;
        return;
    case Lex::Open:
        if (c == '?') {
            lex_ = Lex::Instruction;
            run_ = 0;
        } else if (c == '!') {
            lex_ = Lex::Bang;
            bang_.clear();
        } else if (c == '/') {
            lex_ = Lex::EndName;
            name_.clear();
        } else if (IsNameStart(c)) {
            lex_ = Lex::StartName;
            name_.assign(1, c);
        } else {
            Fail();
        }
        return;
    case Lex::Bang: {
        // Comment, CDATA section, or a declaration such as DOCTYPE.
        bang_ += c;
        // Starts the closing count at zero for a comment or CDATA section, so the dashes that open
        // a comment do not help to close it.
        run_ = 0;
        // The text after "<!" is collected as long as it begins one of these; the D of DOCTYPE
        // fits neither, and the rest is skipped up to ">".
        constexpr std::string_view comment = "--", cdata = "[CDATA[";
        if (bang_ == comment)
            lex_ = Lex::Comment;
        else if (bang_ == cdata)
            lex_ = Lex::CData;
        else if (c == '>')
            lex_ = Lex::Text;
        else if (!comment.starts_with(bang_) && !cdata.starts_with(bang_))
            lex_ = Lex::Unknown;
        return;
    }
    case Lex::Comment:
    case Lex::CData: {
        const char closer = lex_ == Lex::Comment ? '-' : ']';
        // Two or more closers will do, so "--->" also ends a comment.
        if (c == '>' && run_ >= 2)
            lex_ = Lex::Text;
        else
            run_ = c == closer ? run_ + 1 : 0;
        return;
    }
    case Lex::Unknown:
        if (c == '>')
            lex_ = Lex::Text;
        return;
    case Lex::Instruction:
        // Here the count is just 0 or 1: whether the character before was "?".
        if (c == '>' && run_ > 0)
            lex_ = Lex::Text;
        else
            run_ = c == '?';
        return;
    case Lex::StartName:
        if (IsNameChar(c)) {
            name_ += c;
            if (name_.size() > kMaxNameBytes)
                Fail();
        } else if (IsSpace(c)) {
            lex_ = Lex::InTag;
        } else if (c == '/') {
            lex_ = Lex::EmptyTagEnd;
        } else if (c == '>') {
            StartElement(false);
        } else {
            Fail();
        }
        return;
    case Lex::InTag:
        // Inside quotes, ">" and "/" belong to the value and must not end the tag.
        if (c == '"' || c == '\'') {
            quote_ = c;
            lex_ = Lex::Quoted;
        } else if (c == '/') {
            lex_ = Lex::EmptyTagEnd;
        } else if (c == '>') {
            StartElement(false);
        } else if (c == '<') {
            Fail();
        }
        return;
    case Lex::Quoted:
        if (c == quote_)
            lex_ = Lex::InTag;
        return;
    case Lex::EmptyTagEnd:
        if (c == '>')
            StartElement(true);
        else
            Fail();
        return;
    case Lex::EndName:
        // The name must begin with a valid start character, so "</>" fails.
        if (IsNameChar(c) && (!name_.empty() || IsNameStart(c))) {
            name_ += c;
            if (name_.size() > kMaxNameBytes)
                Fail();
        } else if (!name_.empty() && IsSpace(c)) {
            lex_ = Lex::EndTail;
        } else if (!name_.empty() && c == '>') {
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

void SheetRowProbe::StartElement(bool selfClosing)
{
    lex_ = Lex::Text;
    // Equal sizes mean that the parent is the last matched step. A sheetData inside some other
    // child of worksheet is passed over, as the stack is then longer than the match. Worksheet,
    // sheetData and row raise the count from 0 to 3, and an empty row element counts too.
    if (open_.size() == matched_ && name_ == kPath[matched_]) {
        ++matched_;
        if (matched_ == kPath.size()) {
            outcome_ = Outcome::Row;
            return;
        }
        if (selfClosing) {
            // The first element of that name is empty: the path ends here.
            Fail();
            return;
        }
    }
    // No end tag will follow, so the name must not go on the stack.
    if (selfClosing)
        return;
    if (open_.size() == kMaxDepth) {
        Fail();
        return;
    }
    open_.push_back(name_);
}

void SheetRowProbe::EndElement()
{
    lex_ = Lex::Text;
    if (open_.empty() || open_.back() != name_) {
        Fail();
        return;
    }
    // With worksheet and sheetData matched, closing sheetData leaves one open name against two
    // steps, which settles the answer as no row.
    open_.pop_back();
    // The first element matching a step closed without the next step.
    if (open_.size() < matched_)
        Fail();
}

} // namespace bm::tables
