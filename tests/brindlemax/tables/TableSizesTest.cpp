// The arithmetic of column widths and spread row heights, without the host.
#include <gtest/gtest.h>

#include <cmath>

#include "brindlemax/tables/ranges/TableSizes.h"

namespace {

using tables::WidthSharing;

TEST(TableSizesTest, WidthsSharedAmongColumns) {
    // An empty list of widths means there is nothing to set.
    struct Case {
        const char* what;
        WidthSharing how;
        double perColumn;
        std::vector<double> present;
        double extent, border;
        std::vector<double> widths;
    };
    // Proportional: three columns of 40 make 120, twice the present 60, so each width doubles.
    // Adding the difference: 120 less the 60 left of 62 without the border is 60, or 20 more for
    // each column. With 20 per column that difference is 0 and no widths come back.
    const Case cases[] = {
        {"equal", WidthSharing::kEqual, 100, {10, 20, 30}, 60, 0, {100, 100, 100}},
        {"proportional", WidthSharing::kProportional, 40, {10, 20, 30}, 60, 0, {20, 40, 60}},
        {"add the difference", WidthSharing::kAddDifference, 40, {10, 20, 30}, 62, 2, {30, 40, 50}},
        {"already as wide", WidthSharing::kAddDifference, 20, {10, 20, 30}, 62, 2, {}},
        {"nothing to share by", WidthSharing::kProportional, 40, {0, 0}, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(tables::SharedWidths(c.how, c.perColumn, c.present, c.extent, c.border), c.widths);
    }
    // 302 less the border of 2 is 300, shared by three columns. With no columns the result is 0,
    // not a division by zero.
    EXPECT_DOUBLE_EQ(tables::PerColumnWidth(302, 2, 3), 100);
    EXPECT_DOUBLE_EQ(tables::PerColumnWidth(100, 0, 0), 0);
}

TEST(TableSizesTest, LimitsOfWidthsSpacesAndHeights) {
    EXPECT_TRUE(tables::ColumnWidthInRange(3));
    EXPECT_TRUE(tables::ColumnWidthInRange(8640));
    EXPECT_FALSE(tables::ColumnWidthInRange(2.9));
    EXPECT_FALSE(tables::ColumnWidthInRange(8640.1));
    // NaN compares false with everything, so a range test written as a refusal of values outside
    // it would let it through.
    EXPECT_FALSE(tables::ColumnWidthInRange(std::nan("")));
    EXPECT_TRUE(tables::SpreadsFreeSpace(10, 10));
    EXPECT_FALSE(tables::SpreadsFreeSpace(10.1, 10));
    EXPECT_FALSE(tables::SpreadsFreeSpace(0, 10));
    EXPECT_TRUE(tables::SpreadRowHeightTooLarge(567));
    EXPECT_FALSE(tables::SpreadRowHeightTooLarge(566.929));
    // The space goes to the piece's body rows; none gives a height too large to set.
    EXPECT_DOUBLE_EQ(tables::SpreadRowHeight(30, 3, 20), 30);
    // With 3 body rows, 30 / 3 + 20 gives 30. With none, the result has to count as too large, so
    // that no height is set.
    EXPECT_TRUE(tables::SpreadRowHeightTooLarge(tables::SpreadRowHeight(30, 0, 20)));
}

}  // namespace
