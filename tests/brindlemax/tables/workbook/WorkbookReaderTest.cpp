// The reader's questions: made by Excel, sheet names, sheets with rows.
#include "brindlemax/tables/workbook/WorkbookReader.h"
#include "tests/support/WorkbookTestZip.h"
#include "xlsx/XmlStream.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

namespace bm::tables {
namespace {

using test::BuildZip;
using test::Package;
using test::ZipEntry;
using Names = std::vector<std::u16string>;

// A package that does not open is recorded as a failure but is still returned, since EXPECT does
// not stop the test; the caller's own checks then run on an invalid workbook.
XlsxWorkbook Open(const std::vector<ZipEntry>& entries) {
    XlsxWorkbook workbook = OpenXlsxWorkbookFromMemory(std::string_view(BuildZip(entries)));
    EXPECT_TRUE(workbook.valid);
    return workbook;
}

// The name is compared whole: a trailing space or another case is enough for a no. It also has to
// be the Application element under a Properties root, so the same text in Company or under another
// root does not count.
TEST(IsExcelWorkbook, AcceptsOnlyTheTwoExactApplicationNames) {
    const struct {
        std::string appXml;
        bool excel;
    } cases[] = {
        {test::AppXml("Microsoft Excel"), true},
        {test::AppXml("Microsoft Macintosh Excel"), true},
        {test::AppXml("Microsoft Excel "), false},
        {test::AppXml("microsoft excel"), false},
        {test::AppXml("LibreOffice/7.4.7.2$Linux_X86_64"), false},
        {test::AppXml(""), false},
        {"<Properties><Company>Microsoft Excel</Company></Properties>", false},
        {"<Other><Application>Microsoft Excel</Application></Other>", false},
        {"<Properties><Application>Microsoft Excel</Properties>", false},  // does not parse
    };
    for (const auto& c : cases) {
        const XlsxWorkbook workbook = Open({{"docProps/app.xml", c.appXml}});
        EXPECT_EQ(IsExcelWorkbook(workbook), c.excel) << c.appXml;
    }
    // Without a docProps/app.xml part the answer is no, even though the package itself opens.
    EXPECT_FALSE(IsExcelWorkbook(Open({{"xl/workbook.xml", "<workbook/>"}})));
}

// The second list given to Package says, sheet by sheet, whether its part has a row; a list
// shorter than the names leaves the last sheets without a part. Having no rows and having no part
// lead to the same result here.
TEST(GetSheetNames, LeavesOutSheetsWithoutRows) {
    EXPECT_EQ(GetSheetNames(Open(Package({"A", "B", "C"}, {true, false, true}))), (Names{u"A", u"C"}));
    EXPECT_EQ(GetSheetNames(Open(Package({"A", "B"}, {false, false}))), Names{});
    // The third sheet's part is missing altogether.
    EXPECT_EQ(GetSheetNames(Open(Package({"A", "B", "C"}, {true, true}))), (Names{u"A", u"B"}));
}

// A name an earlier sheet has too (with rows or not, byte for byte) would find
// that one: such a sheet comes with its place among the sheet elements.
TEST(GetSheetNames, GivesThePlaceOfASheetWhoseNameAnEarlierSheetHas) {
    // The 7 shows that old contents of the list are replaced, not added to.
    std::vector<std::int32_t> places{7};
    const XlsxWorkbook workbook = Open(Package({"Same", "A", "Same", "B\xed\xa0\x80", "Same", "B\xed\xa0\x81", "a"},
                                               {false, true, true, true, true, true, true}));
    EXPECT_EQ(GetSheetNames(workbook, &places),
              (Names{u"A", u"Same", u"B\uFFFD\uFFFD\uFFFD", u"Same", u"B\uFFFD\uFFFD\uFFFD", u"a"}));
    // One number for each name returned, 0 meaning that the name alone finds the sheet. Places
    // count from 1 over all sheet elements, so the first Same, left out for having no rows, still
    // counts: the next two stand at 3 and 5. The two B names decode to the same text but differ in
    // their last byte, so neither repeats the other, and "a" is not "A".
    EXPECT_EQ(places, (std::vector<std::int32_t>{0, 3, 0, 5, 0, 0}));
}

TEST(GetSheetNames, WithoutRelationshipsJudgesTheNthListedSheetByPartN) {
    // Listed out of the order of their ids and part numbers, in a package
    // without relationships: the first listed sheet goes with sheet1.xml.
    auto entries = Package({}, {false, true});
    // Entry 2 of a Package is xl/workbook.xml. Second is listed first and so goes with sheet1.xml,
    // which has no row; First goes with sheet2.xml, which has one. Going by sheetId or r:id would
    // give Second instead.
    entries[2].data = R"(<workbook><sheets><sheet name="Second" sheetId="2" r:id="rId2"/>)"
                      R"(<sheet name="First" sheetId="1" r:id="rId1"/></sheets></workbook>)";
    EXPECT_EQ(GetSheetNames(Open(entries)), Names{u"First"});
}

// Packages as spreadsheet programs write them: each sheet names its part
// through a relationship, and parts keep their numbers when sheets are
// removed or moved.
struct Sheet {
    // The id is written as the sheet's r:id and ties it to the Relationship with the same id; a
    // sheet may name an id that no relationship has.
    std::string name, id;
};
// A relative target starts from the folder of the workbook part, so worksheets/sheet1.xml means
// xl/worksheets/sheet1.xml; one with a leading slash starts from the root of the package.
struct Relationship {
    std::string id, type, target;
};
const std::string kWorksheetType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet";
const std::string kChartsheetType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/chartsheet";

// Builds the package from its three fixed parts followed by the given ones. Names, ids and targets
// are pasted into the XML without escaping, so they must hold no quotes, ampersands or angle
// brackets.
std::vector<ZipEntry> RelatedPackage(const std::vector<Sheet>& sheets, const std::vector<Relationship>& relationships,
                                     std::vector<ZipEntry> parts) {
    std::string workbook =
        R"(<workbook xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets>)";
    // The sheets all get the same sheetId, so a reader that went by it instead of r:id could not
    // tell them apart.
    for (const Sheet& s : sheets) workbook += "<sheet name=\"" + s.name + "\" sheetId=\"9\" r:id=\"" + s.id + "\"/>";
    std::string rels = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><Relationships>)";
    for (const Relationship& r : relationships)
        rels += "<Relationship Id=\"" + r.id + "\" Type=\"" + r.type + "\" Target=\"" + r.target + "\"/>";
    std::vector<ZipEntry> entries = {{"docProps/app.xml", test::AppXml("Microsoft Excel")},
                                     {"xl/workbook.xml", workbook + "</sheets></workbook>"},
                                     {"xl/_rels/workbook.xml.rels", rels + "</Relationships>"}};
    entries.insert(entries.end(), parts.begin(), parts.end());
    return entries;
}

const std::string kRow(test::kSheetWithRow), kNoRow(test::kSheetWithoutRow);

// In each case the place in the list and the number of the part disagree somewhere, so counting
// would give a wrong answer. In the last one Gone is the fourth sheet and its id has no
// relationship, while a sheet4.xml with a row lies in the package: falling back to the place would
// list Gone.
TEST(GetSheetNames, FollowsEachSheetsRelationshipToItsPart) {
    const struct {
        const char* what;
        std::vector<ZipEntry> entries;
        Names names;
    } cases[] = {
        {"sheet B removed: A and C keep parts 1 and 3",
         RelatedPackage(
             {{"A", "rId1"}, {"C", "rId3"}},
             {{"rId1", kWorksheetType, "worksheets/sheet1.xml"}, {"rId3", kWorksheetType, "worksheets/sheet3.xml"}},
             {{"xl/worksheets/sheet1.xml", kRow}, {"xl/worksheets/sheet3.xml", kRow}}),
         {u"A", u"C"}},
        {"C moved before A",
         RelatedPackage(
             {{"C", "rId3"}, {"A", "rId1"}},
             {{"rId1", kWorksheetType, "worksheets/sheet1.xml"}, {"rId3", kWorksheetType, "worksheets/sheet3.xml"}},
             {{"xl/worksheets/sheet1.xml", kRow}, {"xl/worksheets/sheet3.xml", kRow}}),
         {u"C", u"A"}},
        {"a chart sheet between two data sheets",
         RelatedPackage({{"Data", "rId1"}, {"Chart", "rId2"}, {"More", "rId3"}},
                        {{"rId1", kWorksheetType, "worksheets/sheet1.xml"},
                         {"rId2", kChartsheetType, "chartsheets/sheet1.xml"},
                         {"rId3", kWorksheetType, "worksheets/sheet2.xml"}},
                        {{"xl/worksheets/sheet1.xml", kRow},
                         {"xl/chartsheets/sheet1.xml", R"(<chartsheet><sheetPr/><drawing r:id="rId1"/></chartsheet>)"},
                         {"xl/worksheets/sheet2.xml", kRow}}),
         {u"Data", u"More"}},
        {"absolute and dotted targets, an empty sheet, a dangling id",
         RelatedPackage({{"Abs", "a"}, {"Dots", "b"}, {"Empty", "c"}, {"Gone", "d"}},
                        {{"a", kWorksheetType, "/xl/worksheets/sheet7.xml"},
                         {"b", kWorksheetType, "./worksheets/../worksheets/sheet8.xml"},
                         {"c", kWorksheetType, "worksheets/sheet1.xml"}},
                        {{"xl/worksheets/sheet1.xml", kNoRow},
                         {"xl/worksheets/sheet7.xml", kRow},
                         {"xl/worksheets/sheet8.xml", kRow},
                         {"xl/worksheets/sheet4.xml", kRow}}),
         {u"Abs", u"Dots"}},
    };
    for (const auto& c : cases) EXPECT_EQ(GetSheetNames(Open(c.entries)), c.names) << c.what;
    // IsSheetEmpty asks about the same part.
    const XlsxWorkbook reordered = Open(cases[1].entries);
    // The number is the place in the sheet list, not that of the part. Place 1 is C in sheet3.xml
    // and place 2 is A in sheet1.xml, though no sheet2.xml exists; place 3 is past the end,
    // although sheet3.xml has a row.
    EXPECT_FALSE(IsSheetEmpty(reordered, 1));
    EXPECT_FALSE(IsSheetEmpty(reordered, 2));
    EXPECT_TRUE(IsSheetEmpty(reordered, 3));
    const XlsxWorkbook chart = Open(cases[2].entries);
    // A chart sheet has no rows and counts as empty but keeps its place, so More is number 3 even
    // though its part is sheet2.xml.
    EXPECT_TRUE(IsSheetEmpty(chart, 2));
    EXPECT_FALSE(IsSheetEmpty(chart, 3));
}

// A part that is there but cannot be read fails the whole call and leaves the list alone. Leaving
// B out, as is done for a sheet whose part is missing, would pass off a partial list as complete.
TEST(ReadExcelSheetNames, FailsWhenAWorksheetPartCannotBeRead) {
    auto entries = Package({"A", "B"}, {true, true});
    // Entry 4 is the part of sheet B. Its one row comes after 8 MiB of spaces, which pack far
    // tighter than the ratio of 100 allowed below, so the reader meets the limit before it can
    // find the row.
    entries[4].data = "<worksheet>" + std::string(8 << 20, ' ') + "<sheetData><row/></sheetData></worksheet>";
    const test::TempFile file(BuildZip(entries));
    XlsxLimits limits;
    limits.maxRatio = 100;
    limits.ratioFloorBytes = 64 << 10;
    Names names = {u"old"};
    EXPECT_FALSE(ReadExcelSheetNames(file.Path(), names, limits));
    EXPECT_EQ(names, Names{u"old"});
}

// The workbook's own parts are read nested as deep as the bound (100
// elements open at once, the root counting); one past it, the workbook is
// not read and the reason names the part. The tree parser itself stops at 99.
TEST(ReadExcelSheetNames, ReadsTheWorkbooksOwnPartsNestedUpToTheBound) {
    // The part with elements nested below its root until `depth` are open;
    // the innermost one empty, as a tag of its own or as a start and end tag.
    auto nested = [](std::string xml, const std::string& root, std::size_t depth, bool emptyTag) {
        // The root and the innermost element count too, so the loop adds depth - 2 wrappers: for
        // 98 that is 96 of them, plus one innermost and one root.
        std::string chain = emptyTag ? "<x/>" : "<x></x>";
        for (std::size_t n = 2; n < depth; ++n) chain = "<x>" + chain + "</x>";
        // Inserted before the last end tag of the root, so the part's own content stays in front
        // of the chain. The root's end tag must be there, or insert throws.
        return xml.insert(xml.rfind("</" + root + ">"), chain);
    };
    const std::string rels = R"(<Relationships><Relationship Id="rId1" Type=")" + kWorksheetType +
                             R"(" Target="worksheets/sheet1.xml"/></Relationships>)";
    const struct {
        std::string part, root;
        // Package with one sheet gives entries 0 to 3, so the relationships part appended in the
        // loop is entry 4.
        std::size_t entry;  // in the package
    } parts[] = {{"docProps/app.xml", "Properties", 1},
                 {"xl/workbook.xml", "workbook", 2},
                 {"xl/_rels/workbook.xml.rels", "Relationships", 4}};
    // The depths stand on both sides of two borders: 98 and 99 around the point where the tree
    // parser stops, then the bound itself and one more. Each is tried in all three parts and with
    // both forms of the innermost element.
    for (const auto& part : parts)
        for (const std::size_t depth : {std::size_t(98), std::size_t(99), kMaxXmlDepth, kMaxXmlDepth + 1})
            for (const bool emptyTag : {false, true}) {
                auto entries = Package({"A"}, {true});
                // Has to come before the next line, which for the third part changes this very
                // entry.
                entries.push_back({"xl/_rels/workbook.xml.rels", rels});
                entries[part.entry].data = nested(entries[part.entry].data, part.root, depth, emptyTag);
                const test::TempFile file(BuildZip(entries));
                Names names = {u"old"};
                // The old text shows that a successful read clears the reason, and that a failed
                // one replaces it.
                std::string why = "before";
                const bool read = ReadExcelSheetNames(file.Path(), names, {}, nullptr, &why);
                const bool within = depth <= kMaxXmlDepth;
                EXPECT_EQ(read, within) << part.part << " " << depth;
                EXPECT_EQ(names, within ? Names{u"A"} : Names{u"old"}) << part.part << " " << depth;
                EXPECT_EQ(why, within ? "" : "XML nested deeper than 100 elements in the part \"" + part.part + "\"")
                    << depth;
            }
}

// There are no relationships here, so sheets go with parts by place. Were the nameless sheet not
// counted, C would be sheet 2 and number 3 would have no sheet.
TEST(GetSheetNames, SkipsASheetWithoutNameButKeepsCounting) {
    auto entries = Package({}, {true, true, true});
    entries[2].data = R"(<workbook><sheets><sheet name="A"/><sheet sheetId="2"/><sheet name="C"/></sheets></workbook>)";
    const XlsxWorkbook workbook = Open(entries);
    EXPECT_EQ(GetSheetNames(workbook), (Names{u"A", u"C"}));
    EXPECT_FALSE(IsSheetEmpty(workbook, 3));
}

TEST(GetSheetNames, DecodesNames) {
    // In turn: UTF-8 bytes, a predefined entity, a byte that is never valid in UTF-8 and becomes
    // one U+FFFD, and a numeric reference. The third name is split into two literals because a hex
    // escape takes all the hex digits that follow it and would swallow the b of "byte".
    const XlsxWorkbook workbook = Open(Package({"\xe6\x95\xb0\xe6\x8d\xae", "R&amp;D",
                                                "bad\xff"
                                                "byte",
                                                "&#x4E2D;"},
                                               {true, true, true, true}));
    EXPECT_EQ(GetSheetNames(workbook), (Names{u"数据", u"R&D", u"bad\uFFFDbyte", u"中"}));
}

TEST(GetSheetNames, IsEmptyForAMissingOrBrokenWorkbookPart) {
    // Well formed, but 2000 elements deep and so far past the bound on nesting; the result has to
    // be no names.
    std::string deep;
    for (int i = 0; i < 2000; ++i) deep += "<workbook>";
    for (int i = 0; i < 2000; ++i) deep += "</workbook>";
    const std::string brokenParts[] = {
        "",
        "<workbook><sheets><sheet name=\"A\"></sheets></workbook>",
        "<workbook><sheets><sheet name=\"A\"/></sheets>",
        "<book><sheets><sheet name=\"A\"/></sheets></book>",
        deep,
    };
    // The other parts are no text at all, an unclosed sheet, a missing end tag of the root, and a
    // root with another name. The message is cut to 80 characters because of the deep one.
    for (const std::string& part : brokenParts) {
        auto entries = Package({}, {true});
        entries[2].data = part;
        EXPECT_EQ(GetSheetNames(Open(entries)), Names{}) << part.substr(0, 80);
    }
    auto entries = Package({}, {true});
    // Takes the workbook part out altogether, while the sheet's own part stays in the package.
    entries.erase(entries.begin() + 2);
    EXPECT_EQ(GetSheetNames(Open(entries)), Names{});
}

// Expanded, b would be four times the eight letters of a, 32 characters from a short reference,
// and such declarations can be stacked to grow without measure. The name keeps the reference as it
// was written.
TEST(GetSheetNames, LeavesDeclaredEntitiesUnexpanded) {
    auto entries = Package({}, {true});
    entries[2].data = R"(<!DOCTYPE w [<!ENTITY a "aaaaaaaa"><!ENTITY b "&a;&a;&a;&a;">]>)"
                      R"(<workbook><sheets><sheet name="&b;"/></sheets></workbook>)";
    EXPECT_EQ(GetSheetNames(Open(entries)), Names{u"&b;"});
}

TEST(IsSheetEmpty, IsTrueForNumbersWithoutPart) {
    const XlsxWorkbook workbook = Open(Package({"A"}, {true}));
    EXPECT_FALSE(IsSheetEmpty(workbook, 1));
    // Sheets count from 1, so 0 and -1 are before the first and 2 is just past the last; INT32_MAX
    // is the number at which adding one would overflow.
    for (std::int32_t n : {0, -1, 2, INT32_MAX}) EXPECT_TRUE(IsSheetEmpty(workbook, n)) << n;
}

// The core properties and the worksheet are in the package but are not given out as a document, so
// a null result does not mean that the part is missing. Part names are matched with their case.
TEST(GetXlsxPartXml, ParsesKeptPartsOnly) {
    auto entries = Package({"A"}, {true});
    entries.push_back({"docProps/core.xml", "<coreProperties/>"});
    const XlsxWorkbook workbook = Open(entries);
    const auto document = GetXlsxPartXml(workbook, "xl/workbook.xml");
    ASSERT_TRUE(document);
    EXPECT_STREQ(document->RootElement()->Name(), "workbook");
    EXPECT_FALSE(GetXlsxPartXml(workbook, "docProps/core.xml"));
    EXPECT_FALSE(GetXlsxPartXml(workbook, "xl/worksheets/sheet1.xml"));
    EXPECT_FALSE(GetXlsxPartXml(workbook, "XL/WORKBOOK.XML"));
}

// An Excel workbook whose sheets all lack rows is a success with an empty list, which callers must
// be able to tell from a refusal, where the old list stays. CheckExcelFile has to agree with the
// read in each case.
TEST(ReadExcelSheetNames, ReplacesTheListOnlyForAnExcelPackage) {
    const Names before = {u"old"};
    const struct {
        std::string zip;
        bool readable;
        Names names;
    } cases[] = {
        {BuildZip(Package({"A", "B"}, {true, false})), true, {u"A"}},
        {BuildZip(Package({"A", "B"}, {false, false})), true, {}},
        {BuildZip(Package({"A"}, {true}, "LibreOffice")), false, before},
        {"plain text saved as .xlsx", false, before},
    };
    for (const auto& c : cases) {
        const test::TempFile file(c.zip);
        Names names = before;
        EXPECT_EQ(ReadExcelSheetNames(file.Path(), names), c.readable);
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(CheckExcelFile(file.Path()), c.readable);
    }
}

TEST(ReadExcelSheetNames, PassesLimitsOn) {
    const test::TempFile file(BuildZip(Package({"A"}, {true})));
    XlsxLimits limits;
    // The zip headers of the package's entries alone take more than 64 bytes, so both functions
    // must refuse the file if they hand the limit on.
    limits.maxFileBytes = 64;
    Names names;
    EXPECT_FALSE(ReadExcelSheetNames(file.Path(), names, limits));
    EXPECT_FALSE(CheckExcelFile(file.Path(), limits));
}

TEST(Fixtures, ExcelWorkbook) {
    Names names;
    ASSERT_TRUE(ReadExcelSheetNames(test::FixturePath("excel_budget.xlsx"), names));
    EXPECT_EQ(names, (Names{u"Summary", u"预算 2024", u"Q&A"}));
}

TEST(Fixtures, MacExcelWorkbookWithInlineStrings) {
    Names names;
    ASSERT_TRUE(ReadExcelSheetNames(test::FixturePath("excel_mac_inline.xlsx"), names));
    EXPECT_EQ(names, (Names{u"Sheet1"}));
}

// Opening a package and listing its sheets do not ask which program made it; CheckExcelFile does.
// Sheet 2 is empty and so not in the list, which puts 汇总 at a later place in the workbook than its
// second place in the names.
TEST(Fixtures, LibreOfficeWorkbookIsReadableButNotExcel) {
    const auto path = test::FixturePath("libreoffice_sheets.xlsx");
    EXPECT_FALSE(CheckExcelFile(path));
    const XlsxWorkbook workbook = OpenXlsxWorkbook(path);
    ASSERT_TRUE(workbook.valid);
    EXPECT_EQ(GetSheetNames(workbook), (Names{u"Data", u"汇总"}));
    EXPECT_TRUE(IsSheetEmpty(workbook, 2));
}

}  // namespace
}  // namespace bm::tables
