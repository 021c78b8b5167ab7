#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace bm::tables {

// Tells whether a worksheet part's worksheet/sheetData has a "row" child
// (each step being the first child element of that name), fed with the
// part's bytes as they are inflated. It stops reading as soon as the answer
// is known, so the cells after the first row are never scanned. Markup that
// is not well formed before that point counts as no row.
class SheetRowProbe {
public:
    void Feed(std::string_view bytes);
    bool Decided() const { return outcome_ != Outcome::Open; }
    // The answer; an undecided probe (the part ended early) has no row.
    bool HasRow() const { return outcome_ == Outcome::Row; }

private:
    enum class Outcome { Open, Row, NoRow };
    enum class Lex { Text, Open, Bang, Comment, CData, Unknown, Instruction, StartName, InTag, Quoted, EmptyTagEnd, EndName, EndTail };

    void Step(char c);
    void StartElement(bool selfClosing);
    void EndElement();
    void Fail() { outcome_ = Outcome::NoRow; }

    Outcome outcome_ = Outcome::Open;
    Lex lex_ = Lex::Text;
    std::string name_;
    std::string bang_;
    char quote_ = 0;
    int run_ = 0; // closing characters seen so far ("--", "]]", "?")
    std::vector<std::string> open_;
    std::size_t matched_ = 0; // path steps matched; they are open_[0..matched_)
};

} // namespace bm::tables
