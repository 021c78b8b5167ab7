// The reader's questions: made by Excel, sheet names, sheets with rows.
#include "brindlemax/tables/workbook/WorkbookReader.h"
#include "tests/tables/WorkbookTestZip.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

namespace bm::tables {
namespace {

using test::BuildZip;
using test::Package;
using test::ZipEntry;
using Names = std::vector<std::u16string>;

// Opens the entries as one zipped package in memory. The check on valid is an EXPECT, so a failed
// open is reported and the test still goes on. It also covers the broken packages below: a missing
// or damaged part must not make the whole workbook invalid.
XlsxWorkbook Open(const std::vector<ZipEntry>& entries) {
    XlsxWorkbook workbook = OpenXlsxWorkbookFromMemory(std::string_view(BuildZip(entries)));
    EXPECT_TRUE(workbook.valid);
    return workbook;
}

// A trailing space or a change of case is enough for a no. The name must also stand in an
// Application element under a Properties root, and a package without docProps/app.xml gets a no as
// well.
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
    EXPECT_FALSE(IsExcelWorkbook(Open({{"xl/workbook.xml", "<workbook/>"}})));
}

TEST(GetSheetNames, LeavesOutSheetsWithoutRows) {
    EXPECT_EQ(GetSheetNames(Open(Package({"A", "B", "C"}, {true, false, true}))), (Names{u"A", u"C"}));
    EXPECT_EQ(GetSheetNames(Open(Package({"A", "B"}, {false, false}))), Names{});
    // The third sheet's part is missing altogether.
    EXPECT_EQ(GetSheetNames(Open(Package({"A", "B", "C"}, {true, true}))), (Names{u"A", u"B"}));
}

TEST(GetSheetNames, JudgesTheNthListedSheetByPartN) {
    // Listed out of the order of their ids and part numbers: the first
    // listed sheet still goes with sheet1.xml.
    auto entries = Package({}, {false, true});
    // Entry 2 of Package is the workbook part. Part 1 has no rows, part 2 has some. "Second" is
    // listed first, so it goes with part 1 and is left out; "First" goes with part 2 and stays.
    // Going by sheetId or r:id would give "Second" instead.
    entries[2].data = R"(<workbook><sheets><sheet name="Second" sheetId="2" r:id="rId2"/>)"
                      R"(<sheet name="First" sheetId="1" r:id="rId1"/></sheets></workbook>)";
    EXPECT_EQ(GetSheetNames(Open(entries)), Names{u"First"});
}

TEST(GetSheetNames, SkipsASheetWithoutNameButKeepsCounting) {
    auto entries = Package({}, {true, true, true});
    // All three parts have rows, so a name can be missing from the result only for want of a name
    // attribute. The nameless sheet still takes up number 2, which leaves C with number 3.
    entries[2].data = R"(<workbook><sheets><sheet name="A"/><sheet sheetId="2"/><sheet name="C"/></sheets></workbook>)";
    const XlsxWorkbook workbook = Open(entries);
    EXPECT_EQ(GetSheetNames(workbook), (Names{u"A", u"C"}));
    EXPECT_FALSE(IsSheetEmpty(workbook, 3));
}

TEST(GetSheetNames, DecodesNames) {
    // One decoding each: plain UTF-8, a predefined entity, an invalid byte that becomes U+FFFD,
    // and a numeric character reference. The third literal is in two pieces because a hex escape
    // takes in every hex digit that follows, and the b of "byte" is one.
    const XlsxWorkbook workbook = Open(Package({"\xe6\x95\xb0\xe6\x8d\xae", "R&amp;D",
                                                "bad\xff"
                                                "byte",
                                                "&#x4E2D;"},
                                               {true, true, true, true}));
    EXPECT_EQ(GetSheetNames(workbook), (Names{u"数据", u"R&D", u"bad\uFFFDbyte", u"中"}));
}

TEST(GetSheetNames, IsEmptyForAMissingOrBrokenWorkbookPart) {
    // The tags balance, so only the depth of 2000 levels sets this part apart from well-formed
    // XML.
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
    for (const std::string& part : brokenParts) {
        // Sheet 1 has rows, so an empty list can come only from the workbook part.
        auto entries = Package({}, {true});
        entries[2].data = part;
        EXPECT_EQ(GetSheetNames(Open(entries)), Names{}) << part.substr(0, 80);
    }
    auto entries = Package({}, {true});
    entries.erase(entries.begin() + 2);
    EXPECT_EQ(GetSheetNames(Open(entries)), Names{});
}

TEST(GetSheetNames, LeavesDeclaredEntitiesUnexpanded) {
    auto entries = Package({}, {true});
    // Expanded, b would be four times the eight letters of a, 32 characters, and further levels
    // would multiply that again. The reference has to come through as its own three characters.
    entries[2].data = R"(<!DOCTYPE w [<!ENTITY a "aaaaaaaa"><!ENTITY b "&a;&a;&a;&a;">]>)"
                      R"(<workbook><sheets><sheet name="&b;"/></sheets></workbook>)";
    EXPECT_EQ(GetSheetNames(Open(entries)), Names{u"&b;"});
}

TEST(IsSheetEmpty, IsTrueForNumbersWithoutPart) {
    const XlsxWorkbook workbook = Open(Package({"A"}, {true}));
    EXPECT_FALSE(IsSheetEmpty(workbook, 1));
    // Sheet numbers start at 1: 0 and -1 lie before the only part, 2 and INT32_MAX past it.
    for (std::int32_t n : {0, -1, 2, INT32_MAX}) EXPECT_TRUE(IsSheetEmpty(workbook, n)) << n;
}

TEST(GetXlsxPartXml, ParsesKeptPartsOnly) {
    auto entries = Package({"A"}, {true});
    entries.push_back({"docProps/core.xml", "<coreProperties/>"});
    const XlsxWorkbook workbook = Open(entries);
    const auto document = GetXlsxPartXml(workbook, "xl/workbook.xml");
    ASSERT_TRUE(document);
    EXPECT_STREQ(document->RootElement()->Name(), "workbook");
    // Both of these parts are in the package, yet their XML cannot be asked for afterwards. The
    // last lookup shows that part names match by exact case.
    EXPECT_FALSE(GetXlsxPartXml(workbook, "docProps/core.xml"));
    EXPECT_FALSE(GetXlsxPartXml(workbook, "xl/worksheets/sheet1.xml"));
    EXPECT_FALSE(GetXlsxPartXml(workbook, "XL/WORKBOOK.XML"));
}

TEST(ReadExcelSheetNames, ReplacesTheListOnlyForAnExcelPackage) {
    // Starting from "old" tells a list replaced by an empty one, which is a success, from a list
    // left alone on failure.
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
    // A zip with one entry already takes a 30-byte local header, a 46-byte directory header and a
    // 22-byte end record, 98 bytes without names or data, so this file is over the limit.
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

TEST(Fixtures, LibreOfficeWorkbookIsReadableButNotExcel) {
    const auto path = test::FixturePath("libreoffice_sheets.xlsx");
    EXPECT_FALSE(CheckExcelFile(path));
    const XlsxWorkbook workbook = OpenXlsxWorkbook(path);
    ASSERT_TRUE(workbook.valid);
    // Sheet 2 has no rows and is left out, so 汇总 belongs to a later sheet: a name's place in this
    // list is not its sheet number.
    EXPECT_EQ(GetSheetNames(workbook), (Names{u"Data", u"汇总"}));
    EXPECT_TRUE(IsSheetEmpty(workbook, 2));
}

}  // namespace
}  // namespace bm::tables
