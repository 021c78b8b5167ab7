// The host's find over table cells (each cell is searched on its own), and the
// cell helpers of the table tools.
#include <algorithm>

#include "brindlemax/common/find/FindChangeHelpers.h"
#include "brindlemax/tables/dialog/TableCellHelpers.h"
#include "brindlemax/tables/dialog/TableDialogRules.h"
#include "host/find/detail/FindEngine.h"
#include "tests/brindlemax/tables/TableDialogFixture.h"

namespace {

// Runs the host's grep over tables built in a frame and checks that no match runs from one cell
// into the next. The cell and row kind helpers are then called directly on such tables, without
// the dialog, and the preset patterns are compiled. Ranges are offsets into the frame's whole text
// model, which holds main text and cell text alike, so a match can be cut out of the model or
// traced back to its row and column.
class FindInCellsTest : public TableDialogTest {
protected:
    // The matches of the pattern over the whole table's text, as the cells' texts they cover.
    std::vector<std::u16string> Matches(const UIDRef& frame, const UIDRef& table, const char16_t* pattern) {
        K2Vector<RangeData> found;
        EXPECT_EQ(GrepFindAllInRange(found, WideString(pattern), Model(frame).get(), GetTableTextRange(table), {}, {},
                                     0, 1, 1, 1, 1, 0, 0, 1),
                  0);
        std::vector<std::u16string> out;
        // A match is a start and an exclusive end, while GetText takes a start and a length.
        for (const RangeData& m : found) out.push_back(Model(frame)->GetText(m.start, m.end - m.start).str());
        return out;
    }
};

TEST_F(FindInCellsTest, MatchesStayInsideOneCell) {
    UIDRef frame = Frame({0, 0, 300, 400}, u"main text");
    // The anchor goes in at index 4 and the texts fill two rows of three, left to right. The third
    // cell ends in a space and the fourth is one space, so blanks stand on both sides of a cell
    // edge.
    UIDRef table = Table(frame, 4, 2, 3, {u"ab", u"", u" x ", u" ", u"汉字a", u"Bc"});
    using V = std::vector<std::u16string>;
    EXPECT_EQ(Matches(frame, table, u".+"), (V{u"ab", u" x ", u" ", u"汉字a", u"Bc"}));
    // The blank after x and the fourth cell's blank come back as two matches, not one of two
    // characters.
    EXPECT_EQ(Matches(frame, table, u"\\s+"), (V{u" ", u" ", u" "}));
    EXPECT_EQ(Matches(frame, table, u"~K+"), (V{u"汉字"}));
    EXPECT_EQ(Matches(frame, table, u"[\\l\\u]+"), (V{u"ab", u"x", u"a", u"Bc"}));
    EXPECT_EQ(Matches(frame, table, u"\\u\\l"), (V{u"Bc"}));
    // ^ and $ hold at the edges of a cell, so only a cell of exactly one character matches.
    EXPECT_EQ(Matches(frame, table, u"^.$"), (V{u" "}));
    // The main text is searched on its own too.
    K2Vector<RangeData> found;
    // The range asked for runs far past the ten characters of main text, yet the greedy t.* has to
    // stop at 10.
    ASSERT_EQ(GrepFindAllInRange(found, WideString(u"t.*"), Model(frame).get(), RangeData(0, 40), {}, {}, 0, 1, 1, 1, 1,
                                 0, 0, 1),
              0);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], RangeData(6, 10));  // "main", the anchor, " text"
}

TEST_F(FindInCellsTest, TheFirstMatchAndTheCellOfAnIndex) {
    UIDRef frame = Frame({0, 0, 300, 400}, u"ab");
    UIDRef table = Table(frame, 1, 3, 2, {u"", u"a1", u"b", u"", u"c2", u"d"});
    RangeData found;
    const RangeData whole = GetTableTextRange(table);
    ASSERT_EQ(
        GrepFindFirstInRange(found, WideString(u"\\d"), Model(frame).get(), whole, {}, {}, 0, 1, 1, 1, 1, 0, 0, 1), 0);
    // The empty first cell is passed over; in "a1" the digit is one character past the cell's
    // start.
    EXPECT_EQ(found, RangeData(CellStart(table, {0, 1}) + 1, CellStart(table, {0, 1}) + 2));
    // A pattern found nowhere still returns 0. On entry found holds the match from above, so the
    // empty range shows that a miss overwrites it.
    ASSERT_EQ(GrepFindFirstInRange(found, WideString(u"z"), Model(frame).get(), whole, {}, {}, 0, 1, 1, 1, 1, 0, 0, 1),
              0);
    EXPECT_EQ(found.end - found.start, 0);
    for (int32_t r = 0; r < 3; ++r)
        for (int32_t c = 0; c < 2; ++c)
            EXPECT_EQ(GetCellAddressAtTextIndex(Model(frame).get(), CellStart(table, {r, c})), (GridAddress{r, c}));
    // Index 0 lies in the main text, ahead of the anchor at 1, and gives the default address.
    EXPECT_EQ(GetCellAddressAtTextIndex(Model(frame).get(), 0), GridAddress());
    // GridArea is top, left, bottom, right, the last two exclusive: (0, 1, 1, 2) is the single
    // cell at row 0, column 1.
    EXPECT_EQ(GetCellText(Cells(table).get(), Model(frame).get(), GridArea(0, 1, 1, 2)), WideString(u"a1"));
    EXPECT_EQ(GetCellText(Cells(table).get(), Model(frame).get(), GridArea(0, 0, 1, 1)), WideString());
}

TEST_F(FindInCellsTest, EveryPresetCompiles) {
    // The loop ends at the first entry without a pattern, so a gap in the numbering would leave
    // later presets uncompiled.
    for (int32_t entry = 0; PresetPattern(entry); ++entry) {
        std::string error;
        findengine::MatchOptions grep;
        grep.grep = true;
        EXPECT_TRUE(findengine::Finder::Make(PresetPattern(entry), grep, error)) << entry << ": " << error;
    }
}

class RowKindHelpersTest : public TableDialogTest {};

// RowRange is a first row and a count: {8, 2} in a table of ten rows means rows 8 and 9.
TEST_F(RowKindHelpersTest, KindsChangeOnlyWhereABodyRowStays) {
    enum Helper { kHeader, kFooter, kBody };
    struct Case {
        const char* before;
        Helper helper;
        RowRange rows;
        const char* after;
    } cases[] = {
        {"hhhhbbbbbb", kHeader, {0, 3}, "hhhhbbbbbb"},   // inside the header already
        {"hbbbbbbbbb", kHeader, {0, 10}, "hbbbbbbbbb"},  // would reach the body's end
        {"hbbbbbbbbb", kHeader, {0, 4}, "hhhhbbbbbb"},
        {"bbbbbbbbbf", kFooter, {0, 10}, "bbbbbbbbbf"},  // would start at the body's start
        {"bbbbbbbbbb", kFooter, {8, 2}, "bbbbbbbbff"},
        {"hhbbbbbbff", kBody, {2, 6}, "hhbbbbbbff"},   // the body already
        {"hhbbbbbbff", kBody, {0, 12}, "bbbbbbbbbb"},  // clipped to the table
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        const std::string before = c.before;
        UIDRef frame = Frame({0, 0, 300, 400}, u"x");
        // The string sets the table's shape: "hhbbbbbbff" gives ten rows, two of them header and
        // two footer. Only the counts are passed on, so a string must run h, b, f in that order.
        UIDRef table = Tables::InsertTable(Story(frame), 0, int32_t(before.size()), 1,
                                           int32_t(std::count(before.begin(), before.end(), 'h')),
                                           int32_t(std::count(before.begin(), before.end(), 'f')));
        const int32_t status = c.helper == kHeader   ? MakeHeaderRows(table, c.rows)
                               : c.helper == kFooter ? MakeFooterRows(table, c.rows)
                                                     : MakeBodyRows(table, c.rows);
        // A range that changes nothing returns 0 as well; only the kinds tell the two outcomes
        // apart.
        EXPECT_EQ(status, 0);
        EXPECT_EQ(Kinds(table), c.after);
    }
}

}  // namespace
