// Header, body and footer rows changed and deleted through the table's
// commands.
#include <algorithm>

#include "host/commands/CmdUtils.h"
#include "host/tables/ITableCommands.h"
#include "host/tables/ITableModel.h"
#include "host/tables/detail/Tables.h"
#include "tests/support/TextFixture.h"

namespace {

// Changes the kind of row ranges, or deletes rows, through the table's commands and compares the
// outcome with a string of one letter per row. TableOfKinds turns such a string into a table in a
// new frame, the command runs on it, and Kinds reads the model's counts back into the same
// notation. Two tests walk lists of cases this way; the third sets a merged cell in the way and
// undoes a change. A refused command must leave the letters as they were.
class RowKindsTest : public TextDocument {
protected:
    std::string Kinds(const UIDRef& table) {
        InterfacePtr<ITableModel> grid{Instantiate<ITableModel>(table)};
        // The model is asked for counts alone; the order header, body, footer is fixed here. Two
        // header rows, three body rows and one footer row give "hhbbbf".
        return std::string(size_t(grid->GetHeaderRows().count), 'h') +
               std::string(size_t(grid->GetBodyRows().count), 'b') +
               std::string(size_t(grid->GetFooterRows().count), 'f');
    }
    // A table of two columns whose rows have the kinds, one letter a row.
    UIDRef TableOfKinds(const std::string& kinds) {
        // Letters are counted, not placed, so a string must be written h, b, f in that order to
        // come back unchanged from Kinds. "hbbbbf" gives one header and one footer row; the other
        // four become body rows.
        const int32_t header = int32_t(std::count(kinds.begin(), kinds.end(), 'h'));
        const int32_t footer = int32_t(std::count(kinds.begin(), kinds.end(), 'f'));
        UIDRef frame = Frame({0, 0, 200, 100}, u"x");
        return Tables::InsertTable(Story(frame), 0, int32_t(kinds.size()), 2, header, footer);
    }
};

enum class Kind { kHeader, kFooter, kBody };

TEST_F(RowKindsTest, RangesJoinTheirKindAtTheEndsOfTheTable) {
    struct Case {
        const char* before;  // one letter per row
        Kind kind;
        RowRange rows;
        ErrorCode result;
        const char* after;
    } cases[] = {
        {"bbbbbb", Kind::kHeader, {0, 2}, kSuccess, "hhbbbb"},
        {"hbbbbb", Kind::kHeader, {1, 2}, kSuccess, "hhhbbb"},
        {"hhhbbb", Kind::kHeader, {0, 2}, kSuccess, "hhhbbb"},  // already header rows
        {"hbbbbb", Kind::kHeader, {3, 1}, kFailure, "hbbbbb"},  // apart from the header
        {"hbbbbf", Kind::kHeader, {0, 5}, kFailure, "hbbbbf"},  // no body row left
        {"bbbbbb", Kind::kFooter, {4, 2}, kSuccess, "bbbbff"},
        {"bbbbbf", Kind::kFooter, {3, 2}, kSuccess, "bbbfff"},  // ends where the footer starts
        {"bbbbbb", Kind::kFooter, {2, 2}, kFailure, "bbbbbb"},  // apart from the table's end
        {"hhbbff", Kind::kBody, {1, 1}, kSuccess, "hbbbff"},
        {"hhbbff", Kind::kBody, {0, 6}, kSuccess, "bbbbbb"},
        {"hhhbff", Kind::kBody, {0, 1}, kSuccess, "bbbbff"},  // header rows after it come along
        {"hhbbff", Kind::kBody, {4, 1}, kSuccess, "hhbbbf"},
        {"hhbbff", Kind::kBody, {2, 5}, kFailure, "hhbbff"},  // outside the table
        {"hhbbff", Kind::kBody, {2, 0}, kFailure, "hhbbff"},
    };
    for (const Case& c : cases) {
        // Each case gets its own table, so no change carries over into the next. A failed ASSERT
        // ends the whole test, not just the case.
        UIDRef table = TableOfKinds(c.before);
        ASSERT_NE(table, kInvalidUIDRef) << c.before;
        InterfacePtr<ITableCommands> commands{Instantiate<ITableCommands>(table)};
        const ErrorCode result = c.kind == Kind::kHeader   ? commands->MakeHeaderRows(c.rows)
                                 : c.kind == Kind::kFooter ? commands->MakeFooterRows(c.rows)
                                                           : commands->MakeBodyRows(c.rows);
        EXPECT_EQ(result, c.result) << c.before << " " << c.rows.start << "+" << c.rows.count;
        EXPECT_EQ(Kinds(table), c.after) << c.before << " " << c.rows.start << "+" << c.rows.count;
    }
}

TEST_F(RowKindsTest, DeletingRowsLeavesABodyRow) {
    struct Case {
        const char* before;
        RowRange rows;
        ErrorCode result;
        const char* after;
    } cases[] = {
        {"hbbf", {1, 1}, kSuccess, "hbf"},    {"hbbf", {3, 1}, kSuccess, "hbb"},
        {"hbbf", {0, 1}, kSuccess, "bbf"},    {"hbbf", {1, 2}, kFailure, "hbbf"},  // every body row
        {"hbf", {1, 1}, kFailure, "hbf"},     {"hbf", {0, 2}, kFailure, "hbf"},  // the footer would be the whole table
        {"hhbff", {2, 2}, kFailure, "hhbff"},
    };
    for (const Case& c : cases) {
        UIDRef table = TableOfKinds(c.before);
        ASSERT_NE(table, kInvalidUIDRef) << c.before;
        InterfacePtr<ITableCommands> commands{Instantiate<ITableCommands>(table)};
        EXPECT_EQ(commands->DeleteRows(c.rows), c.result) << c.before << " " << c.rows.start << "+" << c.rows.count;
        // For "hhbff" the range {2, 2} covers the one body row and the first footer row; it is
        // refused whole, not cut down to the footer row.
        EXPECT_EQ(Kinds(table), c.after) << c.before << " " << c.rows.start << "+" << c.rows.count;
    }
}

TEST_F(RowKindsTest, AMergedCellIsNeverCutAndUndoRestoresTheKinds) {
    UIDRef frame = Frame({0, 0, 200, 100}, u"x");
    UIDRef table = Tables::InsertTable(Story(frame), 0, 5, 2, 1, 0);
    // The area's end row and column are exclusive: rows 1 and 2 of column 0 become one cell, while
    // column 1 keeps separate cells.
    ASSERT_TRUE(Tables::MergeCells(table, GridArea(1, 0, 3, 1)));
    InterfacePtr<ITableCommands> commands{Instantiate<ITableCommands>(table)};
    EXPECT_EQ(commands->MakeHeaderRows({1, 1}), kFailure);  // the boundary would cut rows 1-2
    // A footer of rows 2 to 4 would begin between the merged cell's two rows.
    EXPECT_EQ(commands->MakeFooterRows({2, 3}), kFailure);
    EXPECT_EQ(Kinds(table), "hbbbb");
    // Taking both rows puts the header's end at the merged cell's lower edge, so nothing is cut.
    EXPECT_EQ(commands->MakeHeaderRows({1, 2}), kSuccess);
    EXPECT_EQ(Kinds(table), "hhhbb");
    ASSERT_TRUE(UndoHistory::Undo());
    EXPECT_EQ(Kinds(table), "hbbbb");
}

}  // namespace
