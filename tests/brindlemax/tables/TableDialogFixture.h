/*
 * Opens the modeless table dialog over tables a test has made and gives the test short ways to
 * pick a panel and read a widget's state. SetUp empties the alert and progress bar logs once the
 * base fixture is up, so that a test starts with nothing in them. A test calls Open first and
 * hands the dialog it gets to Show, Enabled and Checked. FixRows works on a table alone and needs
 * no dialog.
 */
#pragma once
// The table dialog driven as a user drives it, over tables made in the test.
#include "brindlemax/common/WidgetHelpers.h"
#include "brindlemax/tables/dialog/TableMeasures.h"
#include "host/alerts/CAlert.h"
#include "host/alerts/RangeProgressBar.h"
#include "host/alerts/detail/AlertLog.h"
#include "host/alerts/detail/ProgressBars.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/detail/CommandFailures.h"
#include "host/tables/ITableAttributes.h"
#include "host/tables/ITableCommands.h"
#include "host/ui/detail/UIDriver.h"
#include "tests/support/DriverChecks.h"
#include "tests/support/TablesFixture.h"

class TableDialogTest : public TablesTest {
protected:
    void SetUp() override {
        TablesTest::SetUp();
        AlertLog::Clear();
        ProgressBars::Clear();
    }
    void TearDown() override {
        CommandFailures::Clear();
        TablesTest::TearDown();
    }
    IDialog* Open() {
        std::string problem;
        IDialog* d = uidriver::OpenDialog(kBrindlemaxPluginID, kBrindlemaxTableDialogRsrcID, IDialog::kModeless,
                                          kBrindlemaxTableOpenPanelWidgetID, &problem);
        // An ASSERT cannot be used in a function that returns a value, so a failed opening is
        // recorded here and the null goes back to the caller, which has to check it before using
        // the dialog.
        EXPECT_NE(d, nullptr) << problem;
        return d;
    }
    static InterfacePtr<IPanelControlData> Panel(IDialog* d) {
        return InterfacePtr<IPanelControlData>(d, IID_IPANELCONTROLDATA);
    }
    // Shows the panel (from 1), as a click on its row.
    static uidriver::Result Show(IDialog* d, int32_t panel) {
        // Panels count from 1 and tree rows from 0, so panel 10 is row 9.
        return uidriver::PickTreeRow(d, kSelectionListWidgetID, panel - 1);
    }
    static bool Enabled(IDialog* d, WidgetID w) { return uidriver::FindWidget(d, w)->IsEnabled() != 0; }
    static bool Checked(IDialog* d, WidgetID w) { return GetWidgetBool(Panel(d), w) != 0; }
    // Every row of the table exactly the height, not growing to its text.
    void FixRows(const UIDRef& table, PMReal height) {
        const int32_t rows = Grid(table)->GetTotalRows().count, off = 0;
        const ClassID grow = kRowAutoGrowAttrBoss;
        // Growing is turned off before the heights are set, so that the rows are no longer tied to
        // their text when they are resized. A failed ASSERT here leaves FixRows but not the test
        // that called it.
        ASSERT_EQ(ApplyRowIntAttribute(table, 0, rows, &off, &grow, 1), kSuccess);
        InterfacePtr<ITableCommands> commands{Instantiate<ITableCommands>(table)};
        ASSERT_EQ(commands->ResizeRows({0, rows}, &height), kSuccess);
    }
};
