// Column widths, row heights and the maximum row height of tables in their frames.
#include "brindlemax/tables/dialog/SizeOperations.h"
#include "brindlemax/tables/dialog/TableMeasures.h"
#include "host/tables/ITableAttributes.h"
#include "host/tables/ITableCommands.h"
#include "host/tables/ITableFrame.h"
#include "tests/brindlemax/tables/TableDialogFixture.h"

// Checks how column widths and row heights are fitted to the frames that tables stand in. Some
// tests call the fitting functions directly and others go through the dialog, where the undo step
// can be checked as well. Sizes are compared as laid out, so frame heights, borders, threading and
// the text around a table all enter the expected numbers. Refusals show up as alerts, which a log
// collects; an answer to a modal alert must be queued before the call that raises it.
#define W(name) kBrindlemaxTable##name##WidgetID

namespace {

class SizeOperationsTest : public TableDialogTest {
protected:
    std::vector<double> Widths(const UIDRef& table) {
        std::vector<double> out;
        for (int32_t c = 0; c < Grid(table)->GetTotalCols().count; ++c) out.push_back(GetColumnWidth(table, c));
        return out;
    }
    // Sets the widths one column at a time, from the left. A failed assertion leaves this helper
    // only, so the calling test goes on and fails at its own comparison.
    void SetWidths(const UIDRef& table, const std::vector<double>& widths) {
        InterfacePtr<ITableCommands> commands{Instantiate<ITableCommands>(table)};
        for (size_t c = 0; c < widths.size(); ++c)
            ASSERT_EQ(commands->ResizeCols({int32_t(c), 1}, &widths[c]), kSuccess);
    }
    // Each row's height as laid out, piece by piece ("|" between pieces).
    std::string Heights(const UIDRef& table) {
        std::string out;
        // Walks the pieces in the order of the frames they stand in. A table that is wholly in
        // overset text has no pieces and gives an empty string.
        for (const auto& piece : CollectTablePieces(table)) {
            if (!out.empty()) out += "|";
            for (const TablePieceRow& r : piece->GetRows()) {
                char h[32];
                // Three significant digits keep the expected strings short: 15 + 10 / 3 reads as
                // 18.3.
                std::snprintf(h, sizeof h, " %.3g", double(r.GetHeight()));
                out += h;
            }
        }
        return out;
    }
    std::vector<std::string> AlertTexts() {
        std::vector<std::string> out;
        for (const AlertRecord& a : AlertLog::Alerts()) out.push_back(a.kind + ": " + a.message.GetUTF8String());
        return out;
    }
};

TEST_F(SizeOperationsTest, ColumnWidthsFitTheirTarget) {
    // The target is 0 for the frame, 1 for its text column and 2 for the typed width. Sharing is 0
    // for equal columns, 1 for widths in proportion and 2 for adding the same amount to each.
    struct Case {
        const char* what;
        int32_t target, sharing;
        double typed, border;
        std::vector<double> before, after;
        bool alert;
    };
    const std::vector<double> none;
    // The border of 3 takes 6 from the 300 of the column, so each column gets 294 / 3 = 98.
    // Proportional sharing scales 60 to 120 by 2. Adding the difference gives each column (90 -
    // 60) / 3 = 10 more. A typed 6 would make columns of 2, below the limit of 3, so the widths
    // stay and an alert is shown.
    const Case cases[] = {
        {"the frame column, equal", 1, 0, 0, 0, none, {100, 100, 100}, false},
        {"the frame, equal", 0, 0, 0, 0, none, {200, 200, 200}, false},
        {"a border counts", 1, 0, 0, 3, none, {98, 98, 98}, false},
        {"proportional", 2, 1, 120, 0, {10, 20, 30}, {20, 40, 60}, false},
        {"adding the difference", 2, 2, 90, 0, {10, 20, 30}, {20, 30, 40}, false},
        {"already as wide", 2, 2, 60, 0, {10, 20, 30}, {10, 20, 30}, false},
        {"narrower than 3 points", 2, 0, 6, 0, {10, 20, 30}, {10, 20, 30}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The log keeps alerts across the cases of one test, so an earlier refusal would otherwise
        // count against this case.
        AlertLog::Clear();
        // Two columns of 300.
        UIDRef frame = Frame({0, 0, 600, 400});
        ASSERT_TRUE(TextFrames::SetColumns(frame, 2, 0));
        UIDRef table = Table(frame, 0, 2, 3, {u"a", u"b", u"c"});
        if (c.border > 0) {
            ASSERT_TRUE(Tables::SetBorder(table, c.border));
        }
        if (!c.before.empty()) SetWidths(table, c.before);
        // The result is 0 even where the width is refused; only the alert and the unchanged widths
        // tell the cases apart.
        EXPECT_EQ(FitColumnWidths(table, c.target, c.sharing, c.typed), 0);
        EXPECT_EQ(Widths(table), c.after);
        EXPECT_EQ(AlertTexts(),
                  c.alert ? std::vector<std::string>{"information: A table column width value is out of range"}
                          : std::vector<std::string>{});
    }
}

TEST_F(SizeOperationsTest, ATableInOversetTextAsksWhetherToGoOn) {
    // The overset table comes first in the document, so it is handled last.
    UIDRef small = Frame({0, 500, 100, 510}, u"x\r");
    // The frame is 10 high and its first paragraph fills it, which pushes the table in the second
    // paragraph out of sight.
    UIDRef overset = Table(small, 2, 1, 2, {});
    UIDRef frame = Frame({0, 0, 300, 400});
    UIDRef table = Table(frame, 0, 1, 3, {});
    EXPECT_TRUE(CollectTablePieces(overset).empty());
    // Answer 1 goes on without the overset table; answer 2, used below, undoes the run.
    AlertLog::QueueAnswer(1);
    EXPECT_EQ(FitColumnWidths(overset, 1, 0, 0), 0);
    ASSERT_EQ(AlertLog::Alerts().size(), 1u);
    EXPECT_EQ(AlertLog::Alerts()[0].kind, "modal");
    EXPECT_EQ(AlertLog::Alerts()[0].message.GetUTF8String(),
              "The presence table is in the overflow text. Try again after adjusting the overflow text");
    // "undo" rolls back the tables fitted before it.
    IDialog* d = Open();
    ASSERT_NE(d, nullptr);
    ASSERT_DONE(Show(d, 4));
    ASSERT_DONE(uidriver::Click(d, W(WidthToValue)));
    ASSERT_DONE(uidriver::SetValue(d, W(WidthValue), 60));
    AlertLog::QueueAnswer(2);
    ASSERT_DONE(uidriver::Click(d, W(FitWidthsButton)));
    // The typed 60 would have given 60 / 3 = 20 for each column, so widths of 100 show that the
    // finished table was rolled back.
    EXPECT_EQ(Widths(table), (std::vector<double>{100, 100, 100}));
    AlertLog::QueueAnswer(1);
    ASSERT_DONE(uidriver::Click(d, W(FitWidthsButton)));
    EXPECT_EQ(Widths(table), (std::vector<double>{20, 20, 20}));
    EXPECT_EQ(UndoHistory::LastStepName(), PMString("Table"));
    ASSERT_DONE(uidriver::PressCancel(d));
}

TEST_F(SizeOperationsTest, FreeSpaceIsSpreadOverEachPiecesBodyRows) {
    // Three frames 70 high; a header and eight body rows of 15, the header
    // shown once: A holds it and rows 1-3 (10 left), B rows 4-7 (10 left), C row 8.
    UIDRef a = Frame({0, 0, 100, 70}), b = Frame({200, 0, 300, 70}), c = Frame({400, 0, 500, 70});
    Link(a, b);
    Link(b, c);
    UIDRef table = Table(a, 0, 9, 2, {}, 1);
    FixRows(table, 15);
    // With a repeated header, B would hold the header and only three body rows, and the free space
    // below would be shared differently.
    ASSERT_TRUE(Tables::SetRepeatedRows(table, 0, 0));
    // Receives whether the last piece may be spread too, which depends on what follows the table
    // in its story.
    bool16 includeLast = 0;
    EXPECT_TRUE(CanSpreadTableRows(table, &includeLast));
    EXPECT_TRUE(includeLast);  // the table ends its story
    IDialog* d = Open();
    ASSERT_NE(d, nullptr);
    ASSERT_DONE(Show(d, 5));
    ASSERT_DONE(uidriver::Click(d, W(HeightSpread)));
    ASSERT_DONE(uidriver::SetValue(d, W(HeightLimit), 20));
    // The header keeps its 15. In A the 10 left are shared by three body rows, 15 + 10 / 3 = 18.3,
    // and in B by four, 15 + 10 / 4 = 17.5.
    ASSERT_DONE(uidriver::Click(d, W(FitHeightsButton)));
    // C's 55 are more than 20: it stays as it was.
    EXPECT_EQ(Heights(table), " 15 18.3 18.3 18.3| 17.5 17.5 17.5 17.5| 15");
    EXPECT_EQ(UndoHistory::LastStepName(), PMString("Table"));
    // Shrinking makes every row as high as its text, which may grow again.
    ASSERT_DONE(uidriver::Click(d, W(HeightShrink)));
    ASSERT_DONE(uidriver::Click(d, W(FitHeightsButton)));
    // Three rows of 18.4 take 55.2 of the 70 and a fourth would need 73.6, so the nine rows now
    // break three to a frame.
    EXPECT_EQ(Heights(table), " 18.4 18.4 18.4| 18.4 18.4 18.4| 18.4 18.4 18.4");
    ASSERT_DONE(uidriver::PressCancel(d));
}

TEST_F(SizeOperationsTest, TextAfterTheTableInItsColumnLeavesNoSpace) {
    UIDRef frame = Frame({0, 0, 100, 200});
    UIDRef table = Table(frame, 0, 2, 2, {});
    FixRows(table, 15);
    // The insertion point is just before the story's final return, which puts the "z" directly
    // after the table.
    ASSERT_EQ(Model(frame)->Insert(Model(frame)->GetPrimaryStoryThreadSpan() - 1, WideString(u"z")), kSuccess);
    bool16 includeLast = 0;
    EXPECT_FALSE(CanSpreadTableRows(table, &includeLast));
    // The limit of 1000 is far above the height of the frame, so the limit is not what keeps the
    // rows as they are.
    EXPECT_EQ(SpreadFrameSpaceOverRows(table, 1000), 0);
    EXPECT_EQ(Heights(table), " 15 15");
    // Without the text the table ends its story: a space larger than 200 mm
    // a row is refused with an alert.
    ASSERT_EQ(Model(frame)->Delete(1, 1), kSuccess);
    EXPECT_TRUE(CanSpreadTableRows(table, &includeLast));
    UIDRef tall = Frame({200, 0, 300, 2000});
    // Two rows of 15 leave 1970 of the 2000, or 985 for each row. That is within the limit of 5000
    // but beyond 200 mm, about 567 points.
    UIDRef big = Table(tall, 0, 2, 1, {});
    FixRows(big, 15);
    EXPECT_EQ(SpreadFrameSpaceOverRows(big, 5000), 0);
    // The single entry also shows that the table followed by text was left alone without an alert.
    EXPECT_EQ(AlertTexts(), std::vector<std::string>{"information: There is a table row high value out of range"});
    EXPECT_EQ(Heights(big), " 15 15");
}

TEST_F(SizeOperationsTest, AMaximumRowHeight) {
    UIDRef frame = Frame({0, 0, 100, 400});
    // Three paragraphs make the first row 47.2 high and one makes the second 18.4, so a maximum
    // can fall between the two.
    UIDRef table = Table(frame, 0, 2, 1, {u"a\rb\rc", u"d"});
    IDialog* d = Open();
    ASSERT_NE(d, nullptr);
    ASSERT_DONE(Show(d, 5));
    ASSERT_DONE(uidriver::Click(d, W(MaxRowHeightBox)));
    ASSERT_DONE(uidriver::SetValue(d, W(MaxRowHeightValue), 2));
    // Counted just before the click: a maximum of 2 changes no row and must not leave an empty
    // undo step either.
    const int32_t steps = UndoHistory::StepCount();
    ASSERT_DONE(uidriver::Click(d, W(MaxRowHeightButton)));
    EXPECT_EQ(Heights(table), " 47.2 18.4");
    EXPECT_EQ(UndoHistory::StepCount(), steps);
    ASSERT_DONE(uidriver::SetValue(d, W(MaxRowHeightValue), 30));
    ASSERT_DONE(uidriver::Click(d, W(MaxRowHeightButton)));
    // The maximum lowers the row above it to 30; the second row is already under it and is not
    // stretched.
    EXPECT_EQ(Heights(table), " 30 18.4");
    EXPECT_EQ(UndoHistory::LastStepName(), PMString("Max Row Height"));
    ASSERT_DONE(uidriver::PressCancel(d));
}

}  // namespace
