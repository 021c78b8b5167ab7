/*
 * Runs the workbook functions that take the host's file, string and list types against fixture
 * files on disk: a refused file leaves the list of names as it was, and an accepted one replaces
 * it.
 */
#include <gtest/gtest.h>

#include "brindlemax/tables/WorkbookFiles.h"

namespace {

const std::filesystem::path kFixtures = std::filesystem::path(BM_SOURCE_DIR) / "tests/support/workbook_fixtures";

TEST(WorkbookFiles, ReadsSheetNamesOfExcelWorkbooksOnly) {
    // The entry already there shows whether a read touches the list.
    K2Vector<WideString> names{WideString(u"kept")};
    EXPECT_FALSE(ReadExcelSheetNames(IDFile(kFixtures / "libreoffice_sheets.xlsx"), names));
    EXPECT_EQ(names, K2Vector<WideString>{WideString(u"kept")});
    EXPECT_FALSE(CheckExcelFile(IDFile(kFixtures / "missing.xlsx")));

    ASSERT_TRUE(ReadExcelSheetNames(IDFile(kFixtures / "excel_budget.xlsx"), names));
    EXPECT_EQ(names, (K2Vector<WideString>{WideString(u"Summary"), WideString(u"预算 2024"), WideString(u"Q&A")}));
    EXPECT_TRUE(CheckExcelFile(IDFile(kFixtures / "excel_budget.xlsx")));
}

}  // namespace
