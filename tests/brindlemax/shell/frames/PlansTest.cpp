// The pure rules: white space at paragraph edges, which row deletions a
// table allows, where a new frame goes.
#include <gtest/gtest.h>

#include <string>

#include "brindlemax/common/tables/BodyRows.h"
#include "brindlemax/shell/frames/plans/FramePlans.h"

namespace {

frames::Runs EdgeRuns(const std::u16string& paragraph) {
    frames::Runs runs;
    frames::CollectEdgeWhiteSpaceRuns([&](int32_t i) { return uint32_t(paragraph[size_t(i)]); }, 0,
                                      int32_t(paragraph.size()), runs);
    return runs;
}

TEST(EdgeWhiteSpace, RunsAtTheEdgesOfAParagraph) {
    struct Case {
        std::u16string paragraph;
        frames::Runs runs;
    };
    const Case cases[] = {
        {u"  ab \t\r", {{0, 2}, {4, 6}}},  // leading, then trailing before the end mark
        {u"   \r", {{0, 3}}},              // white up to its end mark: one run
        {u"\u2000ab\u3000\r", {{3, 4}}},   // U+2000 is no trimmed space; U+3000 is
        {u"\u2001\u200B\u202F\u205F\u00A0\uFEFFx\n\r", {{0, 6}, {7, 8}}},
        {u"\r", {}},  // an end mark alone
        {u"ab\r", {}},
        {u"  \t", {{0, 2}}},  // wholly white, no end mark: no trailing run
        {u"a\r\r", {}},       // a paragraph end is not white
    };
    for (const Case& c : cases) EXPECT_EQ(EdgeRuns(c.paragraph), c.runs) << c.paragraph.size();
    // Inside a longer text the runs keep its indexes.
    const std::u16string text = u"xx  ab \r";
    frames::Runs runs;
    frames::CollectEdgeWhiteSpaceRuns([&](int32_t i) { return uint32_t(text[size_t(i)]); }, 2, 8, runs);
    EXPECT_EQ(runs, (frames::Runs{{2, 4}, {6, 7}}));
}

TEST(BodyRows, ADeletionMayNotTakeEveryBodyRow) {
    const tables::Rows body{1, 3};  // header row 0, body rows 1..3, footer row 4
    EXPECT_TRUE(tables::TakesEveryBodyRow(body, {1, 3}));
    EXPECT_TRUE(tables::TakesEveryBodyRow(body, {0, 5}));
    EXPECT_FALSE(tables::TakesEveryBodyRow(body, {1, 2}));
    EXPECT_FALSE(tables::TakesEveryBodyRow(body, {4, 1}));
    EXPECT_FALSE(tables::TakesEveryBodyRow(body, {0, 1}));
}

TEST(BodyRows, SplitPlansRefuseHalvesWithoutBodyRows) {
    struct Case {
        int32_t row;
        bool originalRefused, copyRefused;
    };
    // Five rows: header 0, body 1..3, footer 4.
    for (const Case& c : {Case{1, true, false},     // the first body row: the original keeps no body row
                          Case{2, false, false},    // a middle row
                          Case{4, false, true}}) {  // a footer row: the copy keeps none
        const tables::RowSplit plan = tables::PlanRowSplit(1, 1, 5, c.row);
        EXPECT_EQ(plan.original, (tables::Rows{c.row, 5 - c.row})) << c.row;
        EXPECT_EQ(plan.copy, (tables::Rows{0, c.row})) << c.row;
        EXPECT_EQ(plan.originalRefused, c.originalRefused) << c.row;
        EXPECT_EQ(plan.copyRefused, c.copyRefused) << c.row;
    }
    // Within the header rows.
    EXPECT_TRUE(tables::PlanRowSplit(2, 0, 5, 1).originalRefused);
}

TEST(NewFrame, CentredOnTheViewAndMovedByItsNumber) {
    EXPECT_EQ(frames::NewFrameRect(40, 14.4, 300, 400, 0), (frames::Rect{280, 392.8, 320, 407.2}));
    EXPECT_EQ(frames::NewFrameRect(40, 14.4, 300, 400, 2), (frames::Rect{282, 394.8, 322, 409.2}));
}

}  // namespace
