/*
 * Turns the XML of a workbook's shared strings and of one sheet into compact stores, reading it
 * piece by piece. The parser's calls move a stack of roles; the innermost role decides where text
 * goes, and closing a string item or a cell stores what was gathered. Shared strings must be read
 * before a sheet, whose cells are checked against them by index. A handler stops the parse by
 * returning false and keeps the reason, which the callers ask for before the parser's own. Cells
 * are sorted only after a parse without fault.
 */
#include "xlsx/SheetCells.h"

#include <algorithm>
#include <limits>
#include <tuple>
#include <unordered_map>

#include "xlsx/XmlStream.h"

namespace xlsx {

namespace {

// What an open element is to the reader. An element of no interest counts
// with everything inside it, so that nesting costs no memory.
enum class Role : std::uint8_t { Root, SheetData, Row, Cell, Value, Item, ItemText, Run, RunText, Other };

// The text of a string item (a shared or an inline string): its first "t",
// else the first "t" of each rich-text run ("r") joined.
struct ItemText {
    std::string direct, runs;
    // haveDirect is set when a direct "t" opens, so even an empty one wins over the runs.
    // runHasText concerns the current run only.
    bool haveDirect = false, runHasText = false;

    // runHasText needs no reset here, because Child clears it whenever a run opens.
    void Reset() {
        direct.clear();
        runs.clear();
        haveDirect = false;
    }
    // Gives the role of an element inside an item or a run and marks the text as seen. Two runs
    // holding "Re" and "d" both append to runs and give "Red". A phonetic "rPh" becomes Other, so
    // the "t" inside it is not joined.
    Role Child(Role parent, std::string_view name) {
        if (parent == Role::Item && name == "t" && !haveDirect) {
            haveDirect = true;
            return Role::ItemText;
        }
        if (parent == Role::Item && name == "r") {
            runHasText = false;
            return Role::Run;
        }
        if (parent == Role::Run && name == "t" && !runHasText) {
            runHasText = true;
            return Role::RunText;
        }
        return Role::Other;
    }
    std::string* Buffer(Role role) {
        return role == Role::ItemText ? &direct : role == Role::RunText ? &runs : nullptr;
    }
    const std::string& Result() const { return haveDirect ? direct : runs; }
};

// The roles of the open elements, with those of no interest counted.
class Nesting {
public:
    // True only when the innermost open element has a role; text inside an ignored element must
    // not reach the buffer of the element around it.
    bool Inside() const { return fOther == 0 && !fRoles.empty(); }
    // Needs an open element with a role, so callers first ask Inside, or Empty and Ignoring.
    Role Current() const { return fRoles.back(); }
    bool Empty() const { return fRoles.empty() && fOther == 0; }
    void Open(Role role) {
        // Once one element is ignored, those inside it only raise the count: three nested ones
        // give 1, 2, 3, and their ends bring it back to 0, where the stack applies again.
        if (fOther > 0 || role == Role::Other)
            ++fOther;
        else
            fRoles.push_back(role);
    }
    // The role of the element closed; Other for one of no interest.
    Role Close() {
        if (fOther > 0) {
            --fOther;
            return Role::Other;
        }
        // Relies on each Close having had its Open, which the parser ensures by reporting balanced
        // elements.
        const Role role = fRoles.back();
        fRoles.pop_back();
        return role;
    }
    // Whether new elements are of no interest whatever their name.
    bool Ignoring() const { return fOther > 0; }

private:
    std::vector<Role> fRoles;
    std::uint64_t fOther = 0;
};

class SharedStringsReader : public XmlHandler {
public:
    explicit SharedStringsReader(SharedStrings& strings) : fStrings(strings) {}

    bool Start(std::string_view name, const char**) override {
        Role role = Role::Other;
        // Child marks texts as seen, so it must not be asked about elements inside an ignored one.
        if (!fNesting.Ignoring()) {
            if (fNesting.Empty())
                role = name == "sst" ? Role::Root : Role::Other;
            else if (fNesting.Current() == Role::Root && name == "si") {
                role = Role::Item;
                fItem.Reset();
            } else if (fNesting.Current() == Role::Item || fNesting.Current() == Role::Run)
                role = fItem.Child(fNesting.Current(), name);
        }
        fNesting.Open(role);
        return true;
    }
    bool End() override {
        if (fNesting.Close() != Role::Item) return true;
        // The store indexes its bytes in 32 bits.
        if (fStrings.Bytes() + fItem.Result().size() > std::numeric_limits<std::uint32_t>::max()) {
            fTooLarge = true;
            return false;
        }
        // An empty string is stored too: cells refer to strings by position, and leaving one out
        // would shift all that follow.
        fStrings.Append(fItem.Result());
        return true;
    }
    bool Text(std::string_view text) override {
        // Appended and not assigned, since the parser may deliver one text in several pieces.
        if (std::string* buffer = fNesting.Inside() ? fItem.Buffer(fNesting.Current()) : nullptr) buffer->append(text);
        return true;
    }
    bool TooLarge() const { return fTooLarge; }

private:
    SharedStrings& fStrings;
    Nesting fNesting;
    ItemText fItem;
    bool fTooLarge = false;
};

// "B3": column letters, then the row; false for anything else or a place
// beyond the sheet.
bool ParseReference(const char* ref, std::int32_t& row, std::int32_t& col) {
    const char* p = ref;
    std::int64_t c = 0, r = 0;
    // Letters count in base 26 with A as 1, so "AB3" gives 1, then 1 * 26 + 2 = 28. The cap on
    // letters keeps a long name from overflowing; letters beyond it fail the digit test below.
    for (; *p >= 'A' && *p <= 'Z' && p - ref < 4; ++p) c = c * 26 + (*p - 'A' + 1);
    if (c == 0 || c > kSheetColumns) return false;
    const char* digits = p;
    for (; *p >= '0' && *p <= '9' && p - digits < 8; ++p) r = r * 10 + (*p - '0');
    // Refuses trailing characters, a missing row, and a row starting with 0, such as "B03". The
    // outputs are written only after this, so a refused reference leaves them alone.
    if (*p != 0 || p == digits || *digits == '0' || r > kSheetRows) return false;
    row = std::int32_t(r);
    col = std::int32_t(c);
    return true;
}

bool ParseRowNumber(const char* text, std::int32_t& row) {
    std::int64_t r = 0;
    const char* p = text;
    for (; *p >= '0' && *p <= '9' && p - text < 8; ++p) r = r * 10 + (*p - '0');
    // Leading zeros pass here, unlike in a cell reference: "007" is row 7. A ninth digit stays
    // unread and makes the first test fail.
    if (*p != 0 || p == text || r < 1 || r > kSheetRows) return false;
    row = std::int32_t(r);
    return true;
}

// The most digits a shared-string index is read with.
constexpr std::size_t kIndexDigits = 10;

// Gathers one cell at a time: StartCell clears the cell's state, Text fills it, and EndCell
// decides whether the cell is kept. The strings, limits and output are held by reference and must
// outlive the reader.
class SheetReader : public XmlHandler {
public:
    SheetReader(const SharedStrings& shared, const SheetLimits& limits, SheetCells& out)
        : fShared(shared), fLimits(limits), fOut(out) {}

    SheetError Error() const { return fError; }

    bool Start(std::string_view name, const char** attributes) override {
        Role role = Role::Other;
        if (fNesting.Empty()) {
            if (name != "worksheet") return Fail(SheetError::Malformed);
            role = Role::Root;
        } else if (!fNesting.Ignoring()) {
            switch (fNesting.Current()) {
            case Role::Root:
                // Only the first "sheetData" is read; a second one is ignored with all its
                // content.
                if (name == "sheetData" && !fSheetData) {
                    role = Role::SheetData;
                    fSheetData = true;
                }
                break;
            case Role::SheetData:
                if (name == "row") {
                    if (!StartRow(AttributeValue(attributes, "r"))) return Fail(SheetError::BadReference);
                    role = Role::Row;
                }
                break;
            case Role::Row:
                if (name == "c") {
                    if (!StartCell(attributes)) return Fail(SheetError::BadReference);
                    role = Role::Cell;
                }
                break;
            case Role::Cell:
                // The first "v" and the first "is" of a cell count, and later ones are ignored.
                // Which of the two is used depends on the cell's type and is settled in EndCell.
                if (name == "v" && !fHaveValue) {
                    role = Role::Value;
                    fHaveValue = true;
                } else if (name == "is" && !fHaveItem) {
                    role = Role::Item;
                    fHaveItem = true;
                }
                break;
            case Role::Item:
            case Role::Run: role = fItem.Child(fNesting.Current(), name); break;
            default: break;
            }
        }
        fNesting.Open(role);
        return true;
    }

    bool End() override { return fNesting.Close() == Role::Cell ? EndCell() : true; }

    bool Text(std::string_view text) override {
        if (!fNesting.Inside()) return true;
        const Role role = fNesting.Current();
        std::string* buffer = role == Role::Value ? &fValue : fItem.Buffer(role);
        if (!buffer) return true;
        // A shared cell's value is an index, not text, so it adds nothing to the text count here.
        // Its length is capped so that the number built in EndCell fits 64 bits.
        if (role == Role::Value && fType == Type::Shared) {
            if (fValue.size() + text.size() > kIndexDigits) return Fail(SheetError::BadSharedString);
        } else {
            // Text waiting in the cell counts at once: a single huge value
            // is refused before it is read whole.
            fPending += Utf16Units(text);
            // Counting piece by piece is exact even when a piece ends inside a character, because
            // Utf16Units looks at lead bytes only.
            if (fTotal + fPending > fLimits.maxTextUnits) return FailText(fTotal + fPending);
        }
        buffer->append(text);
        return true;
    }

    // Orders the cells and sets the range; at the end of a well-formed part.
    void Finish() {
        fOut.units = fTotal;
        std::vector<SheetCell>& cells = fOut.cells;
        // A file may give its cells in any order. Sorting makes the indices in fPlaces stale, so
        // no cell may be added afterwards.
        std::sort(cells.begin(), cells.end(), [](const SheetCell& a, const SheetCell& b) {
            return std::tie(a.row, a.col) < std::tie(b.row, b.col);
        });
        if (!cells.empty()) SetRange();
    }

private:
    enum class Type { Plain, Shared, Inline };

    bool Fail(SheetError error) {
        fError = error;
        return false;
    }
    // The units that passed the limit, for the caller to tell which limit.
    bool FailText(std::uint64_t units) {
        fOut.units = units;
        return Fail(SheetError::TooMuchText);
    }
    void SetRange() {
        fOut.top = fTop;
        fOut.left = fLeft;
        // Both bounds are inclusive: rows 3 to 7 make 5.
        fOut.rows = fBottom - fTop + 1;
        fOut.cols = fRight - fLeft + 1;
    }

    bool StartRow(const char* number) {
        // Each row starts before its first column, so a first cell without a reference lands in
        // column 1.
        fCol = 0;
        // A given number also sets where counting goes on: after row 5, a row without a number is
        // row 6.
        if (number) return ParseRowNumber(number, fRow);
        return ++fRow <= kSheetRows;
    }

    bool StartCell(const char** attributes) {
        const char* type = AttributeValue(attributes, "t");
        // Other types, such as numbers, booleans and formula strings, are all Plain: the text of
        // "v" is kept as written.
        fType = !type                                   ? Type::Plain
                : std::string_view(type) == "s"         ? Type::Shared
                : std::string_view(type) == "inlineStr" ? Type::Inline
                                                        : Type::Plain;
        fValue.clear();
        fItem.Reset();
        fHaveValue = fHaveItem = false;
        fPending = 0;
        fCellRow = fRow;
        // The reference decides the place, even if its row differs from the enclosing row. It also
        // moves fCol, so after C5 a cell without a reference takes column D.
        if (const char* ref = AttributeValue(attributes, "r")) return ParseReference(ref, fCellRow, fCol);
        return ++fCol <= kSheetColumns;
    }

    bool EndCell() {
        SheetCell cell{fCellRow, fCol};
        std::uint64_t units = 0;
        if (fType == Type::Shared) {
            // A shared cell without a value is simply empty, while one whose value is there but
            // blank is refused below.
            if (!fHaveValue) return true;
            std::uint64_t n = 0;
            for (char c : fValue) {
                if (c < '0' || c > '9') return Fail(SheetError::BadSharedString);
                n = n * 10 + std::uint64_t(c - '0');
            }
            if (fValue.empty() || n >= fShared.Count()) return Fail(SheetError::BadSharedString);
            cell.shared = true;
            cell.at = std::uint32_t(n);
            // The length of each shared string is measured once and remembered, since many cells
            // may use the same one.
            auto known = fSharedUnits.find(cell.at);
            if (known == fSharedUnits.end()) known = fSharedUnits.emplace(cell.at, Utf16Units(fShared.At(n))).first;
            units = known->second;
        } else {
            const std::string& text = fType == Type::Inline ? fItem.Result() : fValue;
            if (fOut.texts.size() + text.size() > std::numeric_limits<std::uint32_t>::max())
                return Fail(SheetError::TooMuchText);
            // The offset is taken before the text is appended; after it, the cell would point past
            // its own text.
            cell.at = std::uint32_t(fOut.texts.size());
            cell.length = std::uint32_t(text.size());
            units = Utf16Units(text);
            fOut.texts += text;
        }
        // An empty cell is not kept and does not widen the range. It also leaves an earlier cell
        // at the same place as it was.
        if (units == 0) return true;
        // A shared string counts again for every cell that uses it: 5 units in 100 cells make 500.
        fTotal += units;
        if (fTotal > fLimits.maxTextUnits) return FailText(fTotal);
        // Row and column share one key: B3 gives 3 * 65536 + 2 = 196610. This needs column numbers
        // that fit 16 bits.
        const std::uint64_t key = std::uint64_t(cell.row) << 16 | std::uint64_t(cell.col);
        if (const auto given = fPlaces.find(key); given != fPlaces.end()) {
            // A later cell at the same place replaces the earlier one. The range already covers
            // it, but the earlier text stays in the store and in the total.
            fOut.cells[given->second] = cell;
            return true;
        }
        // The range only grows, so a cell that takes it beyond the limits
        // decides at once; within them it holds at most maxCells places.
        if (fOut.cells.empty()) {
            fTop = fBottom = cell.row;
            fLeft = fRight = cell.col;
        } else {
            fTop = std::min(fTop, cell.row);
            fBottom = std::max(fBottom, cell.row);
            fLeft = std::min(fLeft, cell.col);
            fRight = std::max(fRight, cell.col);
        }
        // Held in 64 bits because the product of a large range, such as 1,048,576 rows by 16,384
        // columns, does not fit 32.
        const std::int64_t rows = fBottom - fTop + 1, cols = fRight - fLeft + 1;
        if (rows > fLimits.maxRows || cols > fLimits.maxColumns || rows * cols > fLimits.maxCells) {
            SetRange();  // the range that passed them
            return Fail(SheetError::TooLarge);
        }
        // The size before the push is the index of the new cell, so these two lines must keep
        // their order.
        fPlaces.emplace(key, fOut.cells.size());
        fOut.cells.push_back(cell);
        return true;
    }

    const SharedStrings& fShared;
    const SheetLimits& fLimits;
    SheetCells& fOut;
    SheetError fError = SheetError::None;
    Nesting fNesting;
    bool fSheetData = false;
    // The last row and column begun; 0 means none yet, so counting up gives 1.
    std::int32_t fRow = 0, fCol = 0;
    // The cell being read.
    Type fType = Type::Plain;
    std::int32_t fCellRow = 0;
    std::string fValue;
    ItemText fItem;
    bool fHaveValue = false, fHaveItem = false;
    std::uint64_t fPending = 0;
    // What is kept.
    std::uint64_t fTotal = 0;
    std::int32_t fTop = 0, fLeft = 0, fBottom = 0, fRight = 0;
    std::unordered_map<std::uint64_t, std::size_t> fPlaces;
    std::unordered_map<std::uint32_t, std::uint64_t> fSharedUnits;
};

// A stop asked for by the handler comes out as Malformed, so callers must ask the handler for its
// reason first.
SheetError FaultError(XmlFault fault) {
    switch (fault) {
    case XmlFault::None: return SheetError::None;
    case XmlFault::TooDeep: return SheetError::TooDeep;
    case XmlFault::TokenTooLarge: return SheetError::TokenTooLarge;
    case XmlFault::Malformed:
    case XmlFault::Stopped: break;
    }
    return SheetError::Malformed;
}

// Streams the part through an XML parse by the handler: Unreadable when the
// archive refuses it, else why the parse stopped (when the handler stopped
// it, the handler knows why).
SheetError StreamXml(const XlsxWorkbook& workbook, const std::string& part, XmlHandler& handler, bool& found) {
    XmlStream xml(handler);
    const XlsxError error = StreamPart(
        workbook, part, [&](std::string_view chunk) { return xml.Feed(chunk, false); }, found);
    if (error != XlsxError::None) return SheetError::Unreadable;
    // The closing empty feed tells the parser that the input has ended, which is how a part cut
    // short is noticed. A part that was not found is not fed at all.
    if (found) xml.Feed({}, true);
    return FaultError(xml.Fault());
}

SheetError ParseXml(std::string_view bytes, std::size_t piece, XmlHandler& handler) {
    XmlStream xml(handler);
    // A piece of 0 would never shorten the input and the loop would not end.
    piece = std::max<std::size_t>(piece, 1);
    bool going = true;
    // The last piece is always left for the closing feed: 10 bytes in pieces of 4 go as 4, 4 and a
    // final 2, and 8 bytes as 4 and a final 4.
    for (; going && bytes.size() > piece; bytes.remove_prefix(piece)) going = xml.Feed(bytes.substr(0, piece), false);
    if (going) xml.Feed(bytes, true);
    return FaultError(xml.Fault());
}

}  // namespace

// Only ends are kept, since each string starts where the one before ends: "ab", "" and "c" give 2,
// 2, 3. The caller checks first that the end fits 32 bits.
void SharedStrings::Append(std::string_view text) {
    fBytes += text;
    fEnds.push_back(std::uint32_t(fBytes.size()));
}

std::uint64_t Utf16Units(std::string_view utf8) {
    std::uint64_t units = 0;
    for (const char c : utf8) {
        const auto b = static_cast<unsigned char>(c);
        // Characters of one, two and four bytes give 1 + 1 + 2 = 4 units.
        units += (b & 0xC0) != 0x80;  // a lead byte starts a code point
        units += b >= 0xF0;           // beyond the BMP: a surrogate pair
    }
    return units;
}

SheetError ReadSharedStrings(const XlsxWorkbook& workbook, const std::string& part, SharedStrings& strings) {
    SharedStringsReader reader(strings);
    bool found = false;
    const SheetError error = StreamXml(workbook, part, reader, found);
    return reader.TooLarge() ? SheetError::TooMuchText : error;
}

SheetError ParseSharedStrings(std::string_view part, std::size_t piece, SharedStrings& strings) {
    SharedStringsReader reader(strings);
    const SheetError error = ParseXml(part, piece, reader);
    return reader.TooLarge() ? SheetError::TooMuchText : error;
}

namespace {

// The reader's own fault first: the parse stopped because of it.
SheetError SheetOutcome(SheetReader& reader, SheetError parsed, bool found) {
    if (reader.Error() != SheetError::None) return reader.Error();
    if (parsed != SheetError::None) return parsed;
    // A part that is absent is told apart from a sheet without cells, which succeeds with an empty
    // result.
    if (!found) return SheetError::Missing;
    reader.Finish();
    return SheetError::None;
}

}  // namespace

SheetError ReadSheetCells(const XlsxWorkbook& workbook, const std::string& part, const SharedStrings& shared,
                          const SheetLimits& limits, SheetCells& cells) {
    // Cleared first, so nothing of an earlier sheet mixes with this one. After a failure the cells
    // may be partial and unsorted.
    cells = SheetCells();
    SheetReader reader(shared, limits, cells);
    bool found = false;
    const SheetError error = StreamXml(workbook, part, reader, found);
    return SheetOutcome(reader, error, found);
}

SheetError ParseSheetCells(std::string_view part, std::size_t piece, const SharedStrings& shared,
                           const SheetLimits& limits, SheetCells& cells) {
    cells = SheetCells();
    SheetReader reader(shared, limits, cells);
    // The reader is passed by reference, so its error is looked at only after the parse in the
    // second argument has run.
    return SheetOutcome(reader, ParseXml(part, piece, reader), true);
}

}  // namespace xlsx
