#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "xlsx/XmlTagLexer.h"

namespace xlsx {

// Tells whether a worksheet part's worksheet/sheetData has a "row" child
// (each step being the first child element of that name), fed with the
// part's bytes as they are inflated. It stops reading as soon as the answer
// is known, so the cells after the first row are never scanned. Markup that
// is not well formed before that point counts as no row.
class SheetRowProbe {
public:
    void Feed(std::string_view bytes);
    bool Decided() const { return fOutcome != Outcome::Open; }
    // The answer; an undecided probe (the part ended early) has no row.
    bool HasRow() const { return fOutcome == Outcome::Row; }

private:
    enum class Outcome { Open, Row, NoRow };

    void StartElement(bool selfClosing);
    void EndElement();
    void Fail() { fOutcome = Outcome::NoRow; }

    Outcome fOutcome = Outcome::Open;
    XmlTagLexer fLexer;
    std::vector<std::string> fOpen;
    std::size_t fMatched = 0;  // path steps matched; they are fOpen[0..fMatched)
};

}  // namespace xlsx
