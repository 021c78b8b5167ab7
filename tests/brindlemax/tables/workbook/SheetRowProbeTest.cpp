// Deciding from a worksheet part's start whether its sheetData has a row.
#include "xlsx/SheetRowProbe.h"

#include <gtest/gtest.h>

namespace xlsx {
namespace {

struct ProbeCase {
    const char* what;
    std::string xml;
    bool row;
};

std::string Nested(int depth, std::string_view inner) {
    std::string xml;
    for (int i = 0; i < depth; ++i) xml += "<g>";
    xml += inner;
    for (int i = 0; i < depth; ++i) xml += "</g>";
    return xml;
}

const ProbeCase kCases[] = {
    {"a row with cells", R"(<worksheet><sheetData><row r="1"><c r="A1"><v>1</v></c></row></sheetData></worksheet>)",
     true},
    {"a row without cells", "<worksheet><sheetData><row r=\"1\"/></sheetData></worksheet>", true},
    {"an empty sheetData", "<worksheet><sheetData/></worksheet>", false},
    {"a closed sheetData", "<worksheet><sheetData>\n</sheetData><row/></worksheet>", false},
    {"no sheetData", "<worksheet><dimension ref=\"A1\"/></worksheet>", false},
    {"another root", "<chartsheet><sheetData><row/></sheetData></chartsheet>", false},
    {"a prefixed root", "<x:worksheet><sheetData><row/></sheetData></x:worksheet>", false},
    {"an Excel prolog",
     "\xef\xbb\xbf<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
     R"(<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="r">)"
     R"(<sheetPr filterMode="false"><pageSetUpPr fitToPage="false"/></sheetPr><dimension ref="A1:C3"/>)"
     R"(<sheetViews><sheetView tabSelected="1" workbookViewId="0"><selection activeCell="B2" sqref="B2"/></sheetView></sheetViews>)"
     R"(<sheetFormatPr defaultRowHeight="15"/><cols><col min="1" max="1" width="9.14"/></cols>)"
     R"(<sheetData><row r="2" spans="1:3"><c r="B2" t="s"><v>0</v></c></row></sheetData></worksheet>)",
     true},
    {"markup-like text in comments, CDATA, declarations and attributes",
     R"(<!DOCTYPE worksheet [<!ENTITY e "x">]><worksheet a='<sheetData>' b="x>y"><!-- <sheetData><row/> -->)"
     R"(<extLst><![CDATA[</worksheet><sheetData><row/>]]></extLst><?pi <row/>?><sheetData/></worksheet>)",
     false},
    {"a comment closed by many dashes", "<worksheet><!-- a -- b --->\n<sheetData><row/></sheetData></worksheet>", true},
    {"sheetData nested deeper", "<worksheet><ext><sheetData><row/></sheetData></ext><sheetData/></worksheet>", false},
    {"a row nested deeper", "<worksheet><sheetData><ext><row/></ext></sheetData></worksheet>", false},
    {"a second sheetData", "<worksheet><sheetData></sheetData><sheetData><row/></sheetData></worksheet>", false},
    {"a second worksheet root", "<a/><worksheet><sheetData><row/></sheetData></worksheet>", true},
    {"mismatched end tag before the row", "<worksheet><cols></col></cols><sheetData><row/></sheetData></worksheet>",
     false},
    {"a stray < in a tag", "<worksheet <sheetData><row/></sheetData></worksheet>", false},
    {"an empty end tag", "<worksheet></><sheetData><row/></sheetData></worksheet>", false},
    {"a tag opened by a digit", "<worksheet><1/><sheetData><row/></sheetData></worksheet>", false},
    {"cut off before the row", "<worksheet><sheetData><ro", false},
    {"cut off after the row", "<worksheet><sheetData><row r=\"1\"><c", true},
    {"damage after the row is not looked at", "<worksheet><sheetData><row/></nonsense><<<", true},
    {"nesting within the depth limit", "<worksheet>" + Nested(90, "") + "<sheetData><row/></sheetData></worksheet>",
     true},
    {"nesting over the depth limit", "<worksheet>" + Nested(500, "") + "<sheetData><row/></sheetData></worksheet>",
     false},
    {"an overlong element name",
     "<worksheet><" + std::string(100000, 'n') + "/><sheetData><row/></sheetData></worksheet>", false},
    // The limits at their edge: 100 elements open at once (an empty one
    // counting), names of 256 bytes.
    {"nesting at the depth limit", "<worksheet>" + Nested(99, "") + "<sheetData><row/></sheetData></worksheet>", true},
    {"nesting one past it", "<worksheet>" + Nested(100, "") + "<sheetData><row/></sheetData></worksheet>", false},
    {"an empty element one past it", "<worksheet>" + Nested(99, "<e/>") + "<sheetData><row/></sheetData></worksheet>",
     false},
    {"a name at the length limit",
     "<worksheet><" + std::string(256, 'n') + "></" + std::string(256, 'n') +
         "><sheetData><row/></sheetData></worksheet>",
     true},
    {"a name one past it", "<worksheet><" + std::string(257, 'n') + "/><sheetData><row/></sheetData></worksheet>",
     false},
    {"an end name one past it",
     "<worksheet><" + std::string(256, 'n') + "></" + std::string(257, 'n') +
         "><sheetData><row/></sheetData></worksheet>",
     false},
    {"nothing", "", false},
};

void PrintTo(const ProbeCase& c, std::ostream* os) { *os << c.what; }

class ProbeTest : public testing::TestWithParam<ProbeCase> {};

TEST_P(ProbeTest, AnswersTheSameWhateverTheChunking) {
    const ProbeCase& c = GetParam();
    SheetRowProbe whole;
    whole.Feed(c.xml);
    EXPECT_EQ(whole.HasRow(), c.row) << c.what;
    SheetRowProbe bytewise;
    for (char ch : c.xml) bytewise.Feed(std::string_view(&ch, 1));
    EXPECT_EQ(bytewise.HasRow(), c.row) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Worksheets, ProbeTest, testing::ValuesIn(kCases));

TEST(SheetRowProbe, StopsReadingOnceDecided) {
    SheetRowProbe probe;
    probe.Feed("<worksheet><sheetData><row>");
    EXPECT_TRUE(probe.Decided());
    probe.Feed("</mismatch>");
    EXPECT_TRUE(probe.HasRow());
    SheetRowProbe open;
    open.Feed("<worksheet><cols>");
    EXPECT_FALSE(open.Decided());
}

}  // namespace
}  // namespace xlsx
