// The host's Excel import: the import-and-place command reads the sheet the
// preferences name and places it as one table in a new text frame.
#include <set>

#include "host/commands/CmdUtils.h"
#include "host/commands/ErrorUtils.h"
#include "host/commands/ICommandUtils.h"
#include "host/core/ISession.h"
#include "host/core/detail/HostLog.h"
#include "host/document/IGeometry.h"
#include "host/document/IHierarchy.h"
#include "host/document/TransformUtils.h"
#include "host/document/Utils.h"
#include "host/links/IPlaceFile.h"
#include "host/links/detail/ExcelImport.h"
#include "host/tables/ITableList.h"
#include "host/tables/ITableModel.h"
#include "host/tables/ITableTextContainer.h"
#include "host/tables/detail/Tables.h"
#include "host/text/ITextFrame.h"
#include "host/text/ITextModel.h"
#include "tests/support/TestDocument.h"
#include "tests/support/WorkbookTestZip.h"

namespace {

using namespace bm::tables::test;

constexpr const char* kHead = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)";

// Wraps row XML in the least worksheet the tests use. An empty string gives a sheet with no rows,
// which imports as a table of one empty cell.
std::string Sheet(const std::string& rows) {
    return std::string(kHead) + "<worksheet><sheetData>" + rows + "</sheetData></worksheet>";
}

// A workbook whose sheets are listed as given, each with its relationship
// to its part, and a shared-strings part when strings are given.
struct SheetPart {
    std::string name, part, xml;
};
// Builds the package's entries without zipping them, so that a test can still change one; nested()
// below relies on this. The workbook and its relationships come last because both grow with each
// sheet in the loop.
std::vector<ZipEntry> WorkbookEntries(const std::vector<SheetPart>& sheets, const std::string& sharedStrings = "") {
    std::string book = std::string(kHead) + R"(<workbook xmlns:r="r"><sheets>)";
    std::string rels = std::string(kHead) + "<Relationships>";
    std::vector<ZipEntry> entries{{"docProps/app.xml", AppXml("Microsoft Excel")}};
    std::set<std::string> parts;
    for (size_t i = 0; i < sheets.size(); ++i) {
        // Sheet and relationship are tied by this id alone. The first sheet gets rId1 in both
        // strings, so a sheet's place in the list and the number in its part's name may differ.
        const std::string id = "rId" + std::to_string(i + 1);
        book += "<sheet name=\"" + XmlText(sheets[i].name) + "\" sheetId=\"" + std::to_string(i + 1) + "\" r:id=\"" +
                id + "\"/>";
        rels += "<Relationship Id=\"" + id + "\" Type=\"http://x/worksheet\" Target=\"" + sheets[i].part + "\"/>";
        // A target from the package's root, or from the workbook's folder.
        // A part that several sheets name is written once.
        const std::string& part = sheets[i].part;
        // "/xl/worksheets/s3.xml" becomes the entry "xl/worksheets/s3.xml", and
        // "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml". Zip entry names carry no
        // leading slash.
        const std::string entry = part[0] == '/' ? part.substr(1) : "xl/" + part;
        // When sheets share a part, the XML of the first one listed is stored and that of later
        // ones is dropped, so callers should pass the same XML for both.
        if (parts.insert(entry).second) entries.push_back({entry, sheets[i].xml});
    }
    // Without strings there is neither a part nor a relationship for them, which is the state a
    // cell of type "s" meets in the "a shared string not there" case.
    if (!sharedStrings.empty()) {
        rels += R"(<Relationship Id="rIdS" Type="http://x/sharedStrings" Target="strings.xml"/>)";
        entries.push_back({"xl/strings.xml", std::string(kHead) + "<sst>" + sharedStrings + "</sst>"});
    }
    entries.push_back({"xl/workbook.xml", book + "</sheets></workbook>"});
    entries.push_back({"xl/_rels/workbook.xml.rels", rels + "</Relationships>"});
    return entries;
}
std::string Workbook(const std::vector<SheetPart>& sheets, const std::string& sharedStrings = "") {
    return BuildZip(WorkbookEntries(sheets, sharedStrings));
}

// Runs the real import-and-place command against a fresh document and turns the result into one
// string. Place writes a workbook to a temporary file, PlaceFile runs the command on it, and
// TableText reads back the table. Failures come back as "error N" in the same string, so a test
// compares success and failure alike. Which sheet is read, and the text and import limits, are set
// through Preferences() before placing.
class ExcelImport : public TestDocument {
protected:
    void SetUp() override {
        TestDocument::SetUp();
        fRectangle = CreatePageItem(fLayer, kSplineItemBoss, {RectanglePath({10, 20, 210, 120})});
    }
    // The preferences belong to the application, not to the document or the command, so a setting
    // made here holds for later placements of the test until it is changed.
    InterfacePtr<IExcelImportPreferences> Preferences() {
        return InterfacePtr<IExcelImportPreferences>(GetExecutionContextApplication(), IID_IEXCELIMPORTPREFERENCES);
    }
    // Places the workbook into the rectangle; the made frame's table as
    // "a|b/c|d", or the command's error.
    std::string Place(const std::string& workbook, UIDList* made = nullptr) {
        // The file is a local and lasts for this one placement. Tests that place the same file
        // more than once, or replace it in between, make their own TempFile and call PlaceFile.
        TempFile file(workbook);
        return PlaceFile(file.Path(), made);
    }
    // Places a file that is already on disk. It can be called several times inside one command
    // sequence, which is how the tests below put many placements into one step.
    std::string PlaceFile(const std::filesystem::path& path, UIDList* made = nullptr) {
        InterfacePtr<ICommand> cmd{CmdUtils::CreateCommand(kImportAndPlaceCmdBoss)};
        InterfacePtr<IPlaceData> where(cmd.get(), IID_IPLACEDATA);
        InterfacePtr<IImportData> what(cmd.get(), IID_IIMPORTDATA);
        URI uri;
        // The command takes its source as a URI, so the path is converted first.
        Utils<IURIUtils>()->IDFileToURI(IDFile(path), uri);
        where->Set(fRectangle, PMPoint(10, 20), PMPoint(210, 120), 0, 1);
        what->Set(fDB, uri, 0, 1, 1, 0);
        // On failure the function returns before touching *made, so the caller's list keeps what
        // it held.
        if (const ErrorCode e = CmdUtils::ProcessCommand(cmd); e != kSuccess) return "error " + std::to_string(e);
        if (made) *made = cmd->GetItemList();
        return TableText(cmd->GetItemList().GetRef(0));
    }
    // Goes from the frame to its text column, from there to the story, and from the story to its
    // table. Anything other than exactly one table in the story gives "no table", so a placement
    // that makes two is noticed too.
    std::string TableText(const UIDRef& frame) {
        InterfacePtr<ITextFrameColumn> column{Instantiate<ITextFrameColumn>({fDB, TextFrames::GetTextFrameUID(frame)})};
        const UIDRef story(fDB, column->GetStoryUID());
        InterfacePtr<ITableList> tables{Instantiate<ITableList>(story)};
        InterfacePtr<ITextModel> model(column->QueryTextModel());
        if (!tables || tables->GetModelCount() != 1) return "no table";
        const UIDRef table(fDB, tables->GetNthModelUID(0));
        InterfacePtr<ITableModel> grid{Instantiate<ITableModel>(table)};
        InterfacePtr<ITableTextContainer> cells{Instantiate<ITableTextContainer>(table)};
        std::string out;
        // Cells are read row by row, left to right. The grid starts at the table's own first cell,
        // so a sheet used from B2 on still shows B2 first.
        for (int32_t r = 0; r < grid->GetTotalRows().count; ++r)
            for (int32_t c = 0; c < grid->GetTotalCols().count; ++c) {
                int32_t start = 0;
                const int32_t length = cells->GetCellTextRange(grid->GetCellArea({r, c}), &start);
                // The separator goes before a cell: "|" within a row, "/" at the start of each
                // later row, nothing before the first cell. The last unit of the cell's range is
                // left out, since it is not part of the cell's value; an empty cell therefore adds
                // only its separator.
                out += (c ? "|" : r ? "/" : "") + model->GetText(start, length - 1).ToUTF8();
            }
        return out;
    }
    // The parent handed to each placement. Successful placements add their frames to it, so a test
    // that counts its children must do so after a single one.
    UIDRef fRectangle;
};

TEST_F(ExcelImport, CellsArePlacedByTheirReferencesWithTheirValuesAsText) {
    // The second string is split over two runs, which must join to "rich". The rPh element holds a
    // phonetic guide, and its "x" must not reach the cell.
    const std::string shared = "<si><t>one</t></si><si><r><t>ri</t></r><r><rPr/><t>ch</t></r><rPh><t>x</t></rPh></si>";
    // Each cell type appears once: shared string, inline string, plain number, boolean and formula
    // string. The boolean stays "1", and the formula cell shows its stored value, not "A1". Row 3
    // is not written at all, so it comes out as three empty cells, "||".
    const std::string rows =
        R"(<row r="2"><c r="B2" t="s"><v>0</v></c><c r="D2" t="inlineStr"><is><t>in&amp;line</t></is></c></row>)"
        R"(<row r="4"><c r="B4"><v>3.25</v></c><c r="C4" t="b"><v>1</v></c><c r="D4" t="s"><v>1</v></c></row>)"
        R"(<row r="5"><c r="C5" t="str"><f>A1</f><v>中文</v></c></row>)";
    UIDList made;
    // The used range B2:D5; a gap of references stays empty.
    EXPECT_EQ(Place(Workbook({{"S", "worksheets/sheet1.xml", Sheet(rows)}}, shared), &made),
              "one||in&line/||/3.25|1|rich/|中文|");
    // The frame is made inside the given parent, at the given corners.
    InterfacePtr<IHierarchy> parent{Instantiate<IHierarchy>(fRectangle)};
    // This must be an ASSERT: the next line asks for child 0, which exists only if the count
    // holds.
    ASSERT_EQ(parent->GetChildCount(), 1);
    EXPECT_EQ(made.GetRef(0).GetUID(), parent->GetChildUID(0));
    InterfacePtr<IGeometry> g{Instantiate<IGeometry>(made.GetRef(0))};
    EXPECT_EQ(g->GetBoundingBox(InnerToPasteboardMatrix(made.GetRef(0))), PMRect(10, 20, 210, 120));
}

TEST_F(ExcelImport, TheSheetIsFoundByItsNameThroughTheRelationships) {
    // Listed B then A, their parts numbered the other way.
    const std::string book =
        Workbook({{"B", "worksheets/sheet2.xml", Sheet(R"(<row><c t="inlineStr"><is><t>b</t></is></c></row>)")},
                  {"A", "worksheets/sheet1.xml", Sheet(R"(<row><c t="inlineStr"><is><t>a</t></is></c></row>)")},
                  {"引号\"", "/xl/worksheets/s3.xml", Sheet(R"(<row r="1"><c r="A1"><v>7</v></c></row>)")}});
    EXPECT_EQ(Place(book), "b");  // unset: the first sheet
    struct Case {
        std::u16string name;
        std::string placed;
    };
    // Names match exactly, so "a" does not find "A". Setting an empty name is not the same as
    // leaving the name unset: it looks for a sheet called "" and fails, where the unset preference
    // took the first sheet.
    for (const Case& c : {Case{u"A", "a"}, Case{u"B", "b"}, Case{u"引号\"", "7"}, Case{u"a", "error 1"},
                          Case{u"", "error 1"}, Case{u"C", "error 1"}}) {
        Preferences()->SetSheetName(c.name);
        EXPECT_EQ(Place(book), c.placed) << WideString(c.name).ToUTF8();
    }
    // By its place among the sheets, whatever its name.
    for (const auto& [index, placed] :
         {std::pair{1, "b"}, std::pair{2, "a"}, std::pair{3, "7"}, std::pair{4, "error 1"}}) {
        // Places count from 1 in the order the workbook lists the sheets, so 1 is B although its
        // part is sheet2.xml. 4 is past the three sheets and fails. The last name set above, "C",
        // matched nothing, so these results also show that the index takes over from the name.
        Preferences()->SetSheetIndex(index);
        EXPECT_EQ(Place(book), placed) << index;
    }
}

// Two sheets of one name: the name finds the first, the place each. A name
// that is not well-formed UTF-8 names no sheet.
TEST_F(ExcelImport, SheetsOfOneNameAreFoundByTheirPlace) {
    auto one = [](const char* text) {
        return Sheet(std::string(R"(<row><c t="inlineStr"><is><t>)") + text + "</t></is></c></row>");
    };
    // The third name ends in the three bytes that would encode the surrogate U+D800, which UTF-8
    // does not allow.
    const std::string book = Workbook({{"Same", "worksheets/sheet1.xml", one("first")},
                                       {"Same", "worksheets/sheet2.xml", one("second")},
                                       {"B\xed\xa0\x80", "worksheets/sheet3.xml", one("third")}});
    Preferences()->SetSheetName(u"Same");
    EXPECT_EQ(Place(book), "first");
    Preferences()->SetSheetIndex(2);
    EXPECT_EQ(Place(book), "second");
    // Setting an index drops the name, and line by line below setting a name puts the index back
    // to 0. Only one of the two is in force at a time.
    EXPECT_FALSE(Preferences()->GetSheetName());
    // These are the names a lenient decoder could make of the bad bytes: one replacement character
    // for the sequence, one for each of its three bytes, or the lone surrogate itself. None may
    // find the sheet.
    for (const std::u16string& name : {std::u16string(u"B\uFFFD"), std::u16string(u"B\uFFFD\uFFFD\uFFFD"),
                                       std::u16string(u"B") + char16_t(0xD800)}) {
        Preferences()->SetSheetName(name);
        EXPECT_EQ(Place(book), "error 1");
        EXPECT_EQ(Preferences()->GetSheetIndex(), 0);
    }
    // The sheet with the unreadable name can still be reached by its place.
    Preferences()->SetSheetIndex(3);
    EXPECT_EQ(Place(book), "third");
}

TEST_F(ExcelImport, WhatCannotBeReadPlacesNothing) {
    // Taken before any placement. Each failed case is compared with it, so a frame or story left
    // behind by a refused import shows up.
    const std::string dump = Dump();
    auto one = [](const std::string& rows) { return Workbook({{"S", "worksheets/sheet1.xml", Sheet(rows)}}); };
    // 8 MiB of spaces deflate to a tiny entry, far past the 200 to 1 ratio that the reason below
    // names. The spaces follow the root element, where XML allows them, so it is the ratio and not
    // the syntax that fails.
    std::vector<ZipEntry> bomb{
        {"docProps/app.xml", AppXml("Microsoft Excel")},
        {"xl/workbook.xml", std::string(kHead) + R"(<workbook><sheets><sheet name="S"/></sheets></workbook>)"},
        {"xl/worksheets/sheet1.xml", Sheet("") + std::string(size_t(8) << 20, ' ')}};
    // A workbook whose own part, or its relationships, nests 101 deep.
    auto nested = [](const std::string& part, const std::string& root) {
        std::vector<ZipEntry> entries = WorkbookEntries({{"S", "worksheets/sheet1.xml", Sheet("")}});
        std::string chain = "<x/>";
        // The chain starts one deep, and the loop wraps it for n = 2 to 100, which gives 100
        // nested elements. Inside the part's root that makes 101, one more than the limit of 100.
        for (int n = 2; n < 101; ++n) chain = "<x>" + chain + "</x>";
        for (ZipEntry& e : entries)
            if (e.name == part) e.data.insert(e.data.rfind("</" + root + ">"), chain);
        return BuildZip(entries);
    };
    struct Case {
        const char* what;
        std::string workbook;
    };
    // Each entry is matched by position with the one in the reasons table below, so the two must
    // be kept in the same order and at the same length. The last entry is also used by its index,
    // 12, after the loop.
    const Case cases[] = {
        {"not a zip", "plain text"},
        {"a workbook part too deep", nested("xl/workbook.xml", "workbook")},
        {"relationships too deep", nested("xl/_rels/workbook.xml.rels", "Relationships")},
        {"a bomb", BuildZip(bomb)},
        {"malformed", one(R"(<row><c r="A1"><v>1</v></row>)")},
        {"beyond column XFD", one(R"(<row r="1"><c r="XFE1"><v>1</v></c></row>)")},
        {"beyond row 1048576", one(R"(<row r="1048577"><c r="A1048577"><v>1</v></c></row>)")},
        {"a lower-case reference", one(R"(<row r="1"><c r="a1"><v>1</v></c></row>)")},
        {"a shared string not there", one(R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row>)")},
        {"an index of letters",
         Workbook({{"S", "worksheets/sheet1.xml", Sheet(R"(<row><c t="s"><v>x</v></c></row>)")}}, "<si><t>s</t></si>")},
        {"malformed UTF-8 in a value", one("<row><c><v>\xff</v></c></row>")},
        {"more text than the limit", one("<row><c><v>" + std::string(41, 'x') + "</v></c></row>")},
        {"over the cell limit",
         one(R"(<row r="1"><c r="A1"><v>1</v></c><c r="E1"><v>1</v></c></row><row r="3"><c r="A3"><v>2</v></c></row>)")},
    };
    // Why, in the host's log after the file and sheet, and for the caller.
    const std::pair<const char*, const char*> reasons[] = {
        {"", "not a readable workbook: not a zip archive"},
        {"", "not a readable workbook: XML nested deeper than 100 elements in the part \"xl/workbook.xml\""},
        {"shared strings: ",
         "the package cannot be read within the archive limits: XML nested deeper than 100 elements in the part "
         "\"xl/_rels/workbook.xml.rels\""},
        {"sheet 1: ", "the package cannot be read within the archive limits: an entry compressed more than 200 to 1"},
        {"sheet 1: ", "malformed XML"},
        {"sheet 1: ", "a cell or row reference beyond the sheet"},
        {"sheet 1: ", "a cell or row reference beyond the sheet"},
        {"sheet 1: ", "a cell or row reference beyond the sheet"},
        {"sheet 1: ", "an index of no shared string"},
        {"sheet 1: ", "an index of no shared string"},
        {"sheet 1: ", "malformed XML"},
        {"sheet 1: ", "more text than a sheet may hold (40 UTF-16 code units)"},
        {"sheet 1: ", "a table beyond the table limits (100 rows, 100 columns, 14 cells)"}};
    // 14 cells is one too few for the last case. Its three values sit in A1, E1 and A3, but the
    // table covers the whole range A1:E3, 5 columns by 3 rows, which is 15 cells.
    Tables::SetLimits({100, 100, 14});
    // The limit of 40 is met exactly by the 40 letters placed after the loop, and passed by one in
    // the "more text than the limit" case.
    Preferences()->SetTextLimit(40);
    for (size_t n = 0; n < std::size(cases); ++n) {
        const Case& c = cases[n];
        // Cleared for each case, so that the check for exactly one line counts only what this
        // placement logged.
        hostlog::Clear();
        EXPECT_EQ(Place(c.workbook), "error 1") << c.what;
        EXPECT_EQ(Dump(), dump) << c.what;
        ASSERT_EQ(hostlog::Lines().size(), 1u) << c.what;
        const auto& [which, why] = reasons[n];
        // The log line names the place of the trouble as well, such as "sheet 1: ", while the
        // error string given to the caller holds the bare reason.
        EXPECT_TRUE(hostlog::Lines()[0].ends_with(std::string(": ") + which + why)) << hostlog::Lines()[0];
        EXPECT_EQ(ErrorUtils::PMGetGlobalErrorString().GetUTF8String(), why);
    }
    EXPECT_EQ(Place(one("<row><c><v>" + std::string(40, 'x') + "</v></c></row>")), std::string(40, 'x'));
    // Within the limits the last two place.
    EXPECT_EQ(
        Place(one(R"(<row r="1"><c r="XFD1"><v>1</v></c></row><row r="1048576"><c r="XFD1048576"><v>2</v></c></row>)"))
            .substr(0, 5),
        "error");  // a column of 1,048,576 rows is over the row limit
    // One more cell allowed and the same workbook places, which shows that the cell limit alone
    // refused it before.
    Tables::SetLimits({100, 100, 15});
    EXPECT_EQ(Place(cases[12].workbook), "1||||1/||||/2||||");
}

// The placements of one step read the workbook once, but a file replaced
// between two of them is read anew.
TEST_F(ExcelImport, AFileReplacedBetweenTwoPlacementsIsReadAnew) {
    auto book = [](const char* text) {
        return Workbook({{"S", "worksheets/sheet1.xml", Sheet(std::string("<row><c><v>") + text + "</v></c></row>")}});
    };
    TempFile file(book("1")), replacement(book("2"));
    // The open sequence is what makes the placements one step. Outside it each call would be a
    // step of its own, and the test would not touch what a step keeps between placements.
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    EXPECT_EQ(PlaceFile(file.Path()), "1");
    EXPECT_EQ(PlaceFile(file.Path()), "1");
    // The rename puts another file under the same path. The step must notice this, since the path
    // alone is unchanged.
    std::filesystem::rename(replacement.Path(), file.Path());
    EXPECT_EQ(PlaceFile(file.Path()), "2");
    // With the file gone, the placement must fail and not fall back on what the step read earlier.
    std::filesystem::remove(file.Path());
    EXPECT_EQ(PlaceFile(file.Path()), "error 1");
    CmdUtils::EndCommandSequence(sequence);
    sequence->Release();
}

// The table limits at their edge through the import: a sheet of exactly
// the rows or columns a table may have is placed whole, one more is not.
TEST_F(ExcelImport, ASheetAtTheTableLimitsIsPlacedWhole) {
    // Rows and cells carry no references here, so the reader has to place them by counting. Each
    // cell holds its row number, which makes a misplaced row visible.
    auto grid = [](int rows, int cols) {
        std::string xml;
        for (int r = 1; r <= rows; ++r) {
            xml += "<row>";
            for (int c = 1; c <= cols; ++c) xml += "<c><v>" + std::to_string(r) + "</v></c>";
            xml += "</row>";
        }
        return Workbook({{"S", "worksheets/sheet1.xml", Sheet(xml)}});
    };
    // 3 by 2 meets the row, column and cell limits all at once. The refused grids have only 4 and
    // 3 cells, under the 6 allowed, so the first fails on its rows and the second on its columns.
    Tables::SetLimits({3, 2, 6});
    EXPECT_EQ(Place(grid(3, 2)), "1|1/2|2/3|3");
    EXPECT_EQ(Place(grid(4, 1)), "error 1");
    EXPECT_EQ(Place(grid(1, 3)), "error 1");
    // Here rows and columns both fit, and the product decides: 1 by 3 is three cells, while 2 by 3
    // is six against a limit of five.
    Tables::SetLimits({2, 3, 5});
    EXPECT_EQ(Place(grid(1, 3)), "1|1|1");
    EXPECT_EQ(Place(grid(2, 3)), "error 1");  // six cells
}

// What the placements of one step hold together is bounded, text and cells
// alike, across sheets and workbooks; a refused placement counts nothing,
// and the next step starts anew.
TEST_F(ExcelImport, ThePlacementsOfOneStepAreBoundedTogether) {
    auto row = [](const std::vector<std::string>& values) {
        std::string xml = "<row>";
        for (const std::string& v : values) xml += "<c><v>" + v + "</v></c>";
        return Workbook({{"S", "worksheets/sheet1.xml", Sheet(xml + "</row>")}});
    };
    // Named for what they weigh: five and other hold 5 text units each, three holds three cells,
    // and one holds one cell of one unit. The TempFiles must outlive the cases, which keep
    // pointers to them.
    TempFile five(row({"aaa", "bb"})), other(row({"ccccc"})), three(row({"1", "2", "3"})), one(row({"4"})),
        empty(Workbook({{"S", "worksheets/sheet1.xml", Sheet("")}}));
    // The limit lists text, cells and sheets in that order. Each case sets one of them tight and
    // leaves the other two at 100. The reason is that of the last placement, and is left empty
    // where that one succeeds or it is not checked.
    struct Case {
        const char* what;
        ExcelImportAmount limit;
        std::vector<const TempFile*> files;
        std::vector<std::string> placed;
        const char* reason = "";
    };
    // In "text past it" 5 + 5 units fill the limit of 10, so a further 5 and then even 1 are
    // refused. In "cells past it" 3 + 3 leaves one of 7 cells; another three are refused, but the
    // single cell still fits, because the refused placement was not added to the sum.
    const Case cases[] = {
        {"text at the limit", {10, 100, 100}, {&five, &other}, {"aaa|bb", "ccccc"}},
        {"text past it",
         {10, 100, 100},
         {&five, &other, &five, &one},
         {"aaa|bb", "ccccc", "error 1", "error 1"},
         "more text than one import may place (10 UTF-16 code units in all)"},
        {"cells at the limit", {100, 7, 100}, {&three, &three, &one}, {"1|2|3", "1|2|3", "4"}},
        {"cells past it, then what still fits",
         {100, 7, 100},
         {&three, &three, &three, &one},
         {"1|2|3", "1|2|3", "error 1", "4"}},
        {"an empty sheet is a cell",
         {100, 1, 100},
         {&one, &empty},
         {"4", "error 1"},
         "more table cells than one import may place (1 in all)"},
        {"sheets at the limit", {100, 100, 3}, {&one, &empty, &one}, {"4", "", "4"}},
        {"a sheet past it",
         {100, 100, 3},
         {&one, &empty, &one, &empty},
         {"4", "", "4", "error 1"},
         "more sheets than one import may place (3)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Preferences()->SetImportLimit(c.limit);
        // The same files are placed in two steps in a row. Equal results show that the sums of the
        // first step do not carry over into the second.
        for (int step = 0; step < 2; ++step) {
            ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
            std::vector<std::string> placed;
            for (const TempFile* file : c.files) placed.push_back(PlaceFile(file->Path()));
            CmdUtils::EndCommandSequence(sequence);
            sequence->Release();
            EXPECT_EQ(placed, c.placed) << "step " << step;
        }
        // The error string is read after both steps, so it is the one the final placement left.
        if (*c.reason) {
            EXPECT_EQ(ErrorUtils::PMGetGlobalErrorString().GetUTF8String(), c.reason);
        }
    }
    // The preference still holds the last case's limit, so running many steps has not used it up
    // or changed it. The default is then put back.
    EXPECT_EQ(Preferences()->GetImportLimit(), (ExcelImportAmount{100, 100, 3}));
    Preferences()->SetImportLimit(kExcelImportLimit);
}

// Two sheets of one part: the step reads the part once. Read twice, its
// 600 KB would pass what the archive lets a small file inflate (1 MiB).
TEST_F(ExcelImport, APartThatTwoSheetsNameIsReadOnce) {
    // The spaces after the root element make the part large without adding cells. Two readings
    // would come to 1,200,000 bytes and more, past 1,048,576, while one stays well below.
    const std::string part = Sheet("<row><c><v>1</v></c></row>") + std::string(600000, ' ');
    TempFile file(Workbook({{"S1", "worksheets/sheet1.xml", part}, {"S2", "worksheets/sheet1.xml", part}}));
    // Both placements have to share one step. In two separate steps the part would not be held
    // from one to the other, and the test would prove nothing.
    ICommandSequence* sequence = CmdUtils::BeginCommandSequence();
    for (const char16_t* name : {u"S1", u"S2"}) {
        Preferences()->SetSheetName(name);
        EXPECT_EQ(PlaceFile(file.Path()), "1");
    }
    CmdUtils::EndCommandSequence(sequence);
    sequence->Release();
}

}  // namespace
