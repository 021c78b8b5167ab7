// Reading a sheet's cells for placing: values of each kind, what makes a sheet
// unplaceable, and the limits checked as the cells come.
#include "tests/support/WorkbookTestZip.h"
#include "xlsx/SheetCells.h"
#include "xlsx/XmlStream.h"

#include <gtest/gtest.h>

namespace xlsx {
// Lets a failed comparison print the error as its number. It has to be in the namespace of
// SheetError, because GoogleTest finds it by argument-dependent lookup.
inline void PrintTo(SheetError error, std::ostream* os) { *os << "SheetError(" << static_cast<int>(error) << ")"; }
}  // namespace xlsx

namespace {

using namespace bm::tables::test;

constexpr const char* kHead = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)";
const std::string kSheetPart = "xl/worksheets/sheet1.xml";
const std::string kStringsPart = "xl/sharedStrings.xml";

// The rows are put in as they are, so a test can pass XML that is not well-formed and have the
// fault reach the reader.
std::string Sheet(const std::string& rows) {
    return std::string(kHead) + "<worksheet><sheetData>" + rows + "</sheetData></worksheet>";
}

// A package of the sheet part and, when given, the shared strings (their
// "si" items).
XlsxWorkbook SheetPackage(const std::string& sheet, const std::string& items = "") {
    // The workbook part is a bare root. The tests name the sheet and strings parts themselves when
    // reading, so nothing in it has to point to them.
    std::vector<ZipEntry> entries{{"xl/workbook.xml", std::string(kHead) + "<workbook/>"}, {kSheetPart, sheet}};
    // Without items the strings part is left out altogether, not written empty, so the tests that
    // pass none also cover a package that lacks it.
    if (!items.empty()) entries.push_back({kStringsPart, std::string(kHead) + "<sst>" + items + "</sst>"});
    return OpenXlsxWorkbookFromMemory(BuildZip(entries));
}

std::string Column(std::int32_t n) {
    std::string letters;
    // There is no digit for zero in column letters, hence the n - 1 in both places. 26 gives Z and
    // ends, 27 gives A and then 1, so AA, and 16384 gives D, F and X from the right, so XFD.
    for (; n > 0; n = (n - 1) / 26) letters.insert(letters.begin(), char('A' + (n - 1) % 26));
    return letters;
}

// The strings are kept beside the cells because a cell of a shared string holds just an index, and
// its text can be had only with both.
struct Read {
    SheetError error = SheetError::None;
    SharedStrings shared;
    SheetCells cells;
    // "B2=x C4=y", then the range as "@top,left rows x cols".
    std::string Text() const {
        std::string out;
        for (const SheetCell& c : cells.cells)
            out += Column(c.col) + std::to_string(c.row) + "=" + std::string(cells.Text(c, shared)) + " ";
        return out + "@" + std::to_string(cells.top) + "," + std::to_string(cells.left) + " " +
               std::to_string(cells.rows) + "x" + std::to_string(cells.cols);
    }
};

// The strings are read first because the sheet's reader needs them to check indexes and count
// text. If they fail, the sheet is not read and the error is theirs.
Read ReadPart(const XlsxWorkbook& workbook, const SheetLimits& limits = {}) {
    Read read;
    read.error = ReadSharedStrings(workbook, kStringsPart, read.shared);
    if (read.error == SheetError::None)
        read.error = ReadSheetCells(workbook, kSheetPart, read.shared, limits, read.cells);
    return read;
}

Read ReadRows(const std::string& rows, const std::string& items = "", const SheetLimits& limits = {}) {
    return ReadPart(SheetPackage(Sheet(rows), items), limits);
}

TEST(ReadSheetCells, ReadsEachKindOfValueAtItsPlace) {
    // Item 1 is made of two runs that join to "rich"; the phonetic text in rPh is not part of it.
    const std::string items = "<si><t>one</t></si><si><r><t>ri</t></r><r><rPr/><t>ch</t></r><rPh><t>x</t></rPh></si>";
    const std::string rows =
        R"(<row r="2"><c r="B2" t="s"><v>0</v></c><c r="D2" t="inlineStr"><is><t>in&amp;line</t></is></c></row>)"
        R"(<row r="4"><c r="B4"><v>3.25</v></c><c t="b"><v>1</v></c><c t="s"><v>1</v></c><c t="s"/></row>)"
        R"(<row><c r="C5" t="str"><f>A1</f><v>中文</v></c><c t="inlineStr"><is><r><t>a</t></r><t>whole</t></is></c></row>)";
    // Cells without a reference take the column after the one before them, so C4 and D4 follow B4,
    // and the row without a number follows row 4. The empty cell after D4 would be E4; it is not
    // listed and does not stretch the range, which runs over rows 2 to 5 and columns B to D. The
    // formula of C5 is passed over for its value, and in D5 the text directly in the item replaces
    // that of the run.
    EXPECT_EQ(ReadRows(rows, items).Text(), "B2=one D2=in&line B4=3.25 C4=1 D4=rich C5=中文 D5=whole @2,2 4x3");
    // A sheet with no values still has a range of one cell at A1, so its size is not zero. The
    // same holds when sheetData is absent.
    EXPECT_EQ(ReadRows("").Text(), "@1,1 1x1");
    EXPECT_EQ(ReadPart(SheetPackage(std::string(kHead) + "<worksheet/>")).Text(), "@1,1 1x1");
}

TEST(ReadSheetCells, APlaceGivenTwiceKeepsItsLastValue) {
    // The second value of A1 replaces the first, but the empty A1 after it does not clear the 2.
    // The empty B1 leaves the range one column wide.
    EXPECT_EQ(ReadRows(R"(<row r="1"><c r="A1"><v>1</v></c><c r="B1"/><c r="A1"><v>2</v></c><c r="A1"/></row>)").Text(),
              "A1=2 @1,1 1x1");
}

// One case per fault, each in the smallest sheet that shows it.
TEST(ReadSheetCells, RefusesWhatCannotBePlaced) {
    struct Case {
        const char* what;
        std::string rows;
        SheetError error;
    };
    // Puts the cells in row 1, for the faults that lie in a cell and not in its row.
    auto cell = [](const std::string& body) { return "<row r=\"1\">" + body + "</row>"; };
    // The eleven zeros would be index 0, which exists, so it is their number that is refused and
    // not their value. The bytes ed a0 80 are the surrogate D800 written as UTF-8, which UTF-8
    // does not allow. The empty XFD1 holds no value but still moves the place on, and so the next
    // cell falls outside the sheet.
    const Case cases[] = {
        {"row 0 of a reference", cell(R"(<c r="A0"><v>1</v></c>)"), SheetError::BadReference},
        {"a lower-case column", cell(R"(<c r="a1"><v>1</v></c>)"), SheetError::BadReference},
        {"beyond column XFD", cell(R"(<c r="XFE1"><v>1</v></c>)"), SheetError::BadReference},
        {"beyond row 1048576", cell(R"(<c r="A1048577"><v>1</v></c>)"), SheetError::BadReference},
        {"a row 0", R"(<row r="0"><c><v>1</v></c></row>)", SheetError::BadReference},
        {"a row of letters", R"(<row r="x"/>)", SheetError::BadReference},
        {"a cell following one at XFD", cell(R"(<c r="XFD1"/><c/>)"), SheetError::BadReference},
        {"a shared string not there", cell(R"(<c t="s"><v>1</v></c>)"), SheetError::BadSharedString},
        {"a negative index", cell(R"(<c t="s"><v>-1</v></c>)"), SheetError::BadSharedString},
        {"an empty index", cell(R"(<c t="s"><v/></c>)"), SheetError::BadSharedString},
        {"an index with a blank", cell(R"(<c t="s"><v>0 </v></c>)"), SheetError::BadSharedString},
        {"an index of eleven digits", cell(R"(<c t="s"><v>00000000000</v></c>)"), SheetError::BadSharedString},
        {"malformed UTF-8", cell("<c><v>\xed\xa0\x80</v></c>"), SheetError::Malformed},
        {"a lone surrogate by reference", cell("<c><v>&#xD800;</v></c>"), SheetError::Malformed},
        {"a cell left open", cell("<c><v>1</v>"), SheetError::Malformed},
    };
    // There is one shared string, so index 0 is good and index 1 is the first that is not there.
    for (const Case& c : cases) EXPECT_EQ(ReadRows(c.rows, "<si><t>s</t></si>").error, c.error) << c.what;
    // The XML itself is well-formed; it is the root element that is not a worksheet's.
    EXPECT_EQ(ReadPart(SheetPackage(std::string(kHead) + "<sheet/>")).error, SheetError::Malformed);
    // The entity is never used in the sheet: the document type alone is enough for refusal.
    EXPECT_EQ(
        ReadPart(SheetPackage(std::string(kHead) + R"(<!DOCTYPE worksheet [<!ENTITY a "aaaa">]><worksheet/>)")).error,
        SheetError::Malformed);
    SharedStrings none;
    SheetCells cells;
    // A sheet that is not in the package is an error, while absent shared strings read as none.
    EXPECT_EQ(ReadSheetCells(SheetPackage(Sheet("")), "xl/worksheets/sheet2.xml", none, {}, cells),
              SheetError::Missing);
}

// The range and the text are checked as each cell comes: a sheet beyond them
// is refused at that cell, and what follows it is never read (here a tail
// that is not even well-formed).
TEST(ReadSheetCells, LimitsDecideAtTheCellThatPassesThem) {
    // The cell is never closed, so reading this far would give Malformed. Any other error shows
    // that the reader stopped before it.
    const std::string tail = "<row><c><v>1</v></row>";
    // The limits are rows, columns, cells and units of text, in that order. Here four cells are
    // allowed and the other limits are too wide to matter.
    const SheetLimits four{100, 100, 4, 100};
    const std::string square = R"(<row r="1"><c r="A1"><v>1</v></c><c r="B1"><v>2</v></c></row>)"
                               R"(<row r="2"><c r="A2"><v>3</v></c><c r="B2"><v>4</v></c></row>)";
    EXPECT_EQ(ReadRows(square, "", four).Text(), "A1=1 B1=2 A2=3 B2=4 @1,1 2x2");
    // A3 is the fifth value and would make the range 3 by 2, so either way it passes the limit of
    // four.
    EXPECT_EQ(ReadRows(square + R"(<row r="3"><c r="A3"><v>5</v></c></row>)" + tail, "", four).error,
              SheetError::TooLarge);
    // Two cells, but from A to E they span five columns where four are allowed: the gap between
    // them counts.
    EXPECT_EQ(ReadRows(R"(<row r="1"><c r="A1"><v>1</v></c><c r="E1"><v>1</v></c></row>)" + tail, "",
                       SheetLimits{100, 4, 100, 100})
                  .error,
              SheetError::TooLarge);
    // Ten cells of one shared string of ten characters: 100 units in all.
    const std::string items = "<si><t>0123456789</t></si>";
    // Text is counted for each cell that refers to it, though the string itself is kept once. Ten
    // references reach the limit of 100 exactly and an eleventh would make 110.
    std::string ten;
    for (int r = 1; r <= 10; ++r) ten += "<row><c t=\"s\"><v>0</v></c></row>";
    EXPECT_EQ(ReadRows(ten, items, SheetLimits{100, 100, 100, 100}).error, SheetError::None);
    EXPECT_EQ(ReadRows(ten + "<row><c t=\"s\"><v>0</v></c></row>" + tail, items, SheetLimits{100, 100, 100, 100}).error,
              SheetError::TooMuchText);
    // A single value longer than the limit, refused before its end is read;
    // a character beyond the BMP counts two units.
    EXPECT_EQ(ReadRows("<row><c><v>" + std::string(101, 'x') + tail, "", SheetLimits{100, 100, 100, 100}).error,
              SheetError::TooMuchText);
    // 98 letters and the two units of the last character make 100, which is allowed. With 99
    // letters below, the sum is 101. Counted as characters, both would pass; counted as UTF-8
    // bytes, both would fail.
    EXPECT_EQ(ReadRows("<row><c><v>" + std::string(98, 'x') + "\xF0\x9D\x84\x9E</v></c></row>", "",
                       SheetLimits{100, 100, 100, 100})
                  .error,
              SheetError::None);
    EXPECT_EQ(ReadRows("<row><c><v>" + std::string(99, 'x') + "\xF0\x9D\x84\x9E</v></c></row>", "",
                       SheetLimits{100, 100, 100, 100})
                  .error,
              SheetError::TooMuchText);
}

// Each limit of a placed sheet, at the limit (kept whole) and one past it.
TEST(ReadSheetCells, EachLimitHoldsAtItsEdge) {
    struct Case {
        const char* what;
        std::string rows;
        SheetLimits limits;
        // Compared only when no error is expected, so it stays empty for the refused cases.
        std::string read;  // the cells, or empty when refused
        SheetError error = SheetError::None;
    };
    // The cells have no references and take their places by order. Each value is two digits, row
    // then column, as long as both stay below 10: cells(2, 2) gives 11, 12, 21 and 22, eight units
    // of text.
    auto cells = [](int rows, int cols) {
        std::string xml;
        for (int r = 1; r <= rows; ++r) {
            xml += "<row>";
            for (int c = 1; c <= cols; ++c) xml += "<c><v>" + std::to_string(r * 10 + c) + "</v></c>";
            xml += "</row>";
        }
        return xml;
    };
    // Left open after the start of the value, for the two index cases to finish with their digits.
    const std::string index = R"(<row r="1"><c r="A1" t="s"><v>)";
    // The text limit of 8 is met by four values of two digits. With a limit of 6, three such
    // values fit and the single digit after them is the seventh unit. The cases at the last row
    // and column use the default limits and give a range of 1x1, because the range starts at the
    // first value found and not at A1.
    const Case cases[] = {
        {"rows at the limit", cells(3, 1), {3, 9, 9, 99}, "A1=11 A2=21 A3=31 @1,1 3x1"},
        {"a row past it", cells(4, 1), {3, 9, 9, 99}, "", SheetError::TooLarge},
        {"columns at the limit", cells(1, 3), {9, 3, 9, 99}, "A1=11 B1=12 C1=13 @1,1 1x3"},
        {"a column past it", cells(1, 4), {9, 3, 9, 99}, "", SheetError::TooLarge},
        {"cells at the limit", cells(2, 2), {9, 9, 4, 99}, "A1=11 B1=12 A2=21 B2=22 @1,1 2x2"},
        {"a cell past it", cells(1, 5), {9, 9, 4, 99}, "", SheetError::TooLarge},
        {"text at the limit", cells(2, 2), {9, 9, 9, 8}, "A1=11 B1=12 A2=21 B2=22 @1,1 2x2"},
        {"a unit past it", cells(3, 1) + "<row><c><v>4</v></c></row>", {9, 9, 9, 6}, "", SheetError::TooMuchText},
        {"the last column", R"(<row r="1"><c r="XFD1"><v>1</v></c></row>)", {}, "XFD1=1 @1,16384 1x1"},
        {"past it", R"(<row r="1"><c r="XFE1"><v>1</v></c></row>)", {}, "", SheetError::BadReference},
        {"a cell following one before the last column",
         R"(<row r="1"><c r="XFC1"/><c><v>1</v></c></row>)",
         {},
         "XFD1=1 @1,16384 1x1"},
        {"the last row", R"(<row r="1048576"><c r="A1048576"><v>1</v></c></row>)", {}, "A1048576=1 @1048576,1 1x1"},
        {"past it", R"(<row r="1048577"><c><v>1</v></c></row>)", {}, "", SheetError::BadReference},
        {"a row following one before the last",
         R"(<row r="1048575"/><row><c><v>1</v></c></row>)",
         {},
         "A1048576=1 @1048576,1 1x1"},
        {"a row following the last",
         R"(<row r="1048576"/><row><c><v>1</v></c></row>)",
         {},
         "",
         SheetError::BadReference},
        {"an index of ten digits", index + "0000000000</v></c></row>", {}, "A1=s @1,1 1x1"},
        {"of eleven", index + "00000000000</v></c></row>", {}, "", SheetError::BadSharedString},
    };
    for (const Case& c : cases) {
        const Read read = ReadRows(c.rows, "<si><t>s</t></si>", c.limits);
        EXPECT_EQ(read.error, c.error) << c.what;
        // After a refusal the cells may be partly filled, so their text is compared only for the
        // sheets that should be read.
        if (c.error == SheetError::None) {
            EXPECT_EQ(read.Text(), c.read) << c.what;
        }
    }
}

// XML nested deeper than a workbook needs, or holding a huge token, is
// refused as it comes, in either streamed part, however it is handed on.
TEST(ReadSheetCells, NestingAndTokensAreBoundedAtTheirEdge) {
    // The depth includes the root, so the loop starts at 1: nested(3, "worksheet", "x") has the
    // root and two x inside it. The closing tags are put in front of one another to come out in
    // reverse order.
    auto nested = [](std::size_t depth, const char* root, const char* inner) {
        std::string open = std::string("<") + root + ">", close = std::string("</") + root + ">";
        for (std::size_t n = 1; n < depth; ++n) {
            open += std::string("<") + inner + ">";
            close = std::string("</") + inner + ">" + close;
        }
        return open + close;
    };
    // A token of `bytes` bytes in all, inside the root.
    auto comment = [](const char* root, std::size_t bytes) {
        // The 7 is the length of the opening and closing marks, 4 and 3, so that the whole comment
        // is exactly the given size. The size must not be below it, or the unsigned subtraction
        // wraps round.
        return std::string("<") + root + "><!--" + std::string(bytes - 7, 'x') + "--></" + root + ">";
    };
    auto tag = [](const char* root, std::size_t bytes) {
        // 6 bytes before the attribute's value and 3 after it.
        return std::string("<") + root + R"(><x a=")" + std::string(bytes - 9, 'x') + R"("/></)" + root + ">";
    };
    auto instruction = [](const char* root, std::size_t bytes) {
        // 4 bytes before the filler and 2 after it.
        return std::string("<") + root + "><?p " + std::string(bytes - 6, 'x') + "?></" + root + ">";
    };
    struct Case {
        const char* what;
        std::string xml;
        SheetError error;
    };
    const std::size_t depth = kMaxXmlDepth, token = kMaxXmlTokenBytes;
    // The place depth * 3 + 8 is just behind the innermost opening tag: 11 bytes of the root's tag
    // and 3 for each of the depth - 1 inner ones. The empty element put there is one level too
    // deep although it has no content.
    const Case cases[] = {
        {"nested at the limit", nested(depth, "worksheet", "x"), SheetError::None},
        {"nested one past it", nested(depth + 1, "worksheet", "x"), SheetError::TooDeep},
        {"an empty element one past it", nested(depth, "worksheet", "x").insert(depth * 3 + 8, "<y/>"),
         SheetError::TooDeep},
        {"strings nested at the limit", nested(depth, "sst", "si"), SheetError::None},
        {"strings nested one past it", nested(depth + 1, "sst", "si"), SheetError::TooDeep},
        {"a comment at the limit", comment("worksheet", token), SheetError::None},
        {"a comment one past it", comment("worksheet", token + 1), SheetError::TokenTooLarge},
        {"a tag at the limit", tag("worksheet", token), SheetError::None},
        {"a tag one past it", tag("worksheet", token + 1), SheetError::TokenTooLarge},
        {"an instruction at the limit", instruction("sst", token), SheetError::None},
        {"an instruction one past it", instruction("sst", token + 1), SheetError::TokenTooLarge},
        // Character data comes in pieces: it is no token.
        {"text past the limit", "<sst>" + std::string(token + 1, ' ') + "</sst>", SheetError::None},
    };
    for (const Case& c : cases) {
        // The root decides which of the two parsers gets the XML, so a new case needs no field for
        // it.
        const bool strings = c.xml.starts_with("<sst");
        // 1 KiB, 64 KiB and the whole text at once. The result must not depend on where the pieces
        // are cut, nor on whether a token arrives complete.
        for (const std::size_t piece : {std::size_t{1} << 10, std::size_t{64} << 10, c.xml.size()}) {
            SharedStrings shared;
            SheetCells cells;
            const SheetError error =
                strings ? ParseSharedStrings(c.xml, piece, shared) : ParseSheetCells(c.xml, piece, shared, {}, cells);
            EXPECT_EQ(error, c.error) << c.what << " in pieces of " << piece;
        }
    }
    // Through the archive as well, in the part of the shared strings.
    SharedStrings shared;
    // The items stand inside the sst root, so depth levels of them reach one past the limit.
    EXPECT_EQ(ReadSharedStrings(SheetPackage(Sheet(""), nested(depth, "si", "t")), kStringsPart, shared),
              SheetError::TooDeep);
}

// A handler that takes everything.
struct Quiet : XmlHandler {
    // Returning true lets the reading go on, so when Feed returns false with this handler, the
    // stream itself has refused.
    bool Start(std::string_view, const char**) override { return true; }
    bool End() override { return true; }
    bool Text(std::string_view) override { return true; }
};

// A token that comes in many small pieces is scanned a bounded number of
// times, not once more for each piece.
TEST(XmlStream, ALongTokenInSmallPiecesIsScannedAFewTimes) {
    Quiet quiet;
    // One comment of a little over 64 KiB, the only long token in the text.
    const std::string xml = "<a><!--" + std::string(std::size_t{64} << 10, 'x') + "--></a>";
    for (const std::size_t piece : {std::size_t{1}, std::size_t{256}}) {
        XmlStream stream(quiet);
        // None of these pieces is marked as the last; the empty one after the loop ends the text.
        // substr shortens the last piece by itself.
        for (std::size_t at = 0; at < xml.size(); at += piece)
            ASSERT_TRUE(stream.Feed(std::string_view(xml).substr(at, piece), false));
        EXPECT_TRUE(stream.Feed({}, true));
        // Starting the token again for every single byte would scan about two thousand million
        // bytes, while four times the text is about 262,000.
        EXPECT_LE(stream.Scanned(), 4 * xml.size()) << piece;
    }
}

// A tag that never ends is refused as soon as its bytes pass the bound,
// while the part goes on, not when the part ends; at the bound it goes on.
TEST(XmlStream, AnUnfinishedTokenPastTheBoundIsRefusedBeforeThePartEnds) {
    Quiet quiet;
    const std::string root = "<w>", open = R"(<x a=")";
    // The sizes are those of the tag alone. The root before it is a complete token and does not
    // count towards the bound.
    for (const std::size_t unfinished : {kMaxXmlTokenBytes, kMaxXmlTokenBytes + 1}) {
        XmlStream stream(quiet);
        // The length of the tag's opening is taken off, so that the tag so far has exactly the
        // wanted number of bytes. Passing false says that more is to come, so a refusal cannot be
        // put down to the end of the text.
        const bool going = stream.Feed(root + open + std::string(unfinished - open.size(), 'x'), false);
        EXPECT_EQ(going, unfinished == kMaxXmlTokenBytes) << unfinished;
        EXPECT_EQ(stream.Fault(), going ? XmlFault::None : XmlFault::TokenTooLarge) << unfinished;
    }
    // In the pieces the archive hands on, the tag growing to three times the bound.
    XmlStream stream(quiet);
    ASSERT_TRUE(stream.Feed(root + open, false));
    const std::string piece(std::size_t{64} << 10, 'x');
    // Counts the bytes of the unfinished tag that the stream has accepted, without the root. The
    // piece that is refused is not added.
    std::size_t fed = open.size();
    while (fed < 3 * kMaxXmlTokenBytes && stream.Feed(piece, false)) fed += piece.size();
    EXPECT_EQ(stream.Fault(), XmlFault::TokenTooLarge);
    // The loop has two ways to end, by size or by refusal. A count below three times the bound
    // shows that it was the refusal.
    EXPECT_LT(fed, 3 * kMaxXmlTokenBytes);
}

// However many cells refer to a shared string, it is kept once, and the
// cells keep only its index.
TEST(ReadSheetCells, KeepsEachSharedStringOnce) {
    std::string rows;
    // Two cells in each of 50 rows, one for each string, with no references so that they follow
    // one another.
    for (int r = 1; r <= 50; ++r) rows += "<row><c t=\"s\"><v>0</v></c><c t=\"s\"><v>1</v></c></row>";
    // The text limit has to hold the references and not just the strings: 50 times 1000 and 50
    // times 1 make 50,050 units, well below 1 << 20.
    const Read read = ReadRows(rows, "<si><t>" + std::string(1000, 'a') + "</t></si><si><t>b</t></si>",
                               SheetLimits{1000, 10, 1000, 1 << 20});
    ASSERT_EQ(read.error, SheetError::None);
    // 1000 bytes of the first string and 1 of the second, whatever the number of cells.
    EXPECT_EQ(read.shared.Bytes(), 1001u);
    EXPECT_EQ(read.cells.cells.size(), 100u);
    // No cell here has text of its own, so nothing may be stored on the cells' side.
    EXPECT_TRUE(read.cells.texts.empty());
    EXPECT_EQ(read.cells.Text(read.cells.cells.back(), read.shared), "b");
}

TEST(ReadSharedStrings, ReadsEachItemAsItsText) {
    struct Case {
        std::string part;
        std::vector<std::string> strings;
        SheetError error = SheetError::None;
    };
    // An empty item is kept as an empty string, or the indexes of those after it would shift.
    // Within a run only the first t counts, so b and c join and x is dropped. A part with another
    // root gives no strings and no error, unlike a sheet. In the last case the item read before
    // the fault stays in the list.
    const Case cases[] = {
        {"<sst><si><t>a</t></si><si/><si><r><t>b</t></r><r><t>c</t><t>x</t></r></si></sst>", {"a", "", "bc"}},
        {"<sst><si><t xml:space=\"preserve\"> a&lt;<![CDATA[b]]></t></si></sst>", {" a<b"}},
        {"<other><si><t>a</t></si></other>", {}},
        {"<sst><si><t>a</t></si>", {"a"}, SheetError::Malformed},
    };
    for (const Case& c : cases) {
        const XlsxWorkbook workbook =
            OpenXlsxWorkbookFromMemory(BuildZip({{kStringsPart, std::string(kHead) + c.part}}));
        SharedStrings strings;
        // The strings are compared even when an error is expected, so what is left behind after a
        // failure is checked too.
        EXPECT_EQ(ReadSharedStrings(workbook, kStringsPart, strings), c.error) << c.part;
        std::vector<std::string> got;
        for (std::size_t n = 0; n < strings.Count(); ++n) got.emplace_back(strings.At(n));
        EXPECT_EQ(got, c.strings) << c.part;
    }
    // An absent part holds none.
    SharedStrings strings;
    // Not an error, because a workbook whose cells use no shared strings need not have the part.
    EXPECT_EQ(ReadSharedStrings(SheetPackage(Sheet("")), kStringsPart, strings), SheetError::None);
    EXPECT_EQ(strings.Count(), 0u);
}

TEST(ReadSheetCells, TheArchiveLimitsHoldForTheStreamedParts) {
    XlsxLimits limits;
    // The workbook part, 66 bytes with its declaration, stays under this, so the sheet with its
    // 200 digits is the part that passes it.
    limits.maxPartBytes = 100;
    const std::string big = Sheet("<row><c><v>" + std::string(200, '1') + "</v></c></row>");
    const XlsxWorkbook workbook = OpenXlsxWorkbookFromMemory(
        BuildZip({{"xl/workbook.xml", std::string(kHead) + "<workbook/>"}, {kSheetPart, big}}), limits);
    SharedStrings none;
    SheetCells cells;
    // The sheet's reader reports just that the part could not be read; the reason is kept by the
    // workbook and asked for with ReadError.
    EXPECT_EQ(ReadSheetCells(workbook, kSheetPart, none, {}, cells), SheetError::Unreadable);
    EXPECT_EQ(ReadError(workbook), XlsxError::PartTooLarge);
}

}  // namespace
