// The by-number buttons of the table dialog.
#include "tests/brindlemax/tables/TableDialogFixture.h"

// Drives the dialog panels that choose rows or columns by count, position or pattern, and checks
// what their buttons do to tables in a document. A test builds tables in a text frame, opens the
// dialog, shows a panel, fills in the choice and its boxes, and clicks a delete or style button
// last, since the button acts on what the panel holds at that moment. The outcome is read back
// from the table itself, as joined cell texts and, for rows, one letter for each row's kind.
#define W(name) kBrindlemaxTable##name##WidgetID

namespace {

class NumberOperationsTest : public TableDialogTest {
protected:
    // A column of the numbers 0 to rows - 1.
    UIDRef Numbered(const UIDRef& frame, int32_t index, int32_t rows) {
        // The numbers become cell texts, so a row still names its original index after rows before
        // it have gone.
        std::vector<std::u16string> texts;
        for (int32_t r = 0; r < rows; ++r) texts.push_back(WideString(std::to_string(r)).str());
        return Table(frame, index, rows, 1, texts);
    }
};

// With rows numbered 0 to 9, a number that is missing afterwards is a deleted row, while unchanged
// texts with changed kinds mean that a row became header or footer.
TEST_F(NumberOperationsTest, RowsChosenByNumber) {
    struct Case {
        const char* name;
        WidgetID choice;
        std::vector<std::pair<WidgetID, double>> values;
        WidgetID kind;  // the kind to click, or the delete button's absence of one
        WidgetID button;
        std::u16string texts;
        std::string kinds;
    };
    // A default id marks a case that clicks no kind; the loop compares with it before the button
    // is clicked.
    const WidgetID none{};
    // In the pattern case, start 1, skip 1 and count 1 give rows 1, 3, 5 and so on. An end of 4
    // keeps the last four rows, 6 to 9, so just 1, 3 and 5 go. A choice that would take all ten
    // body rows changes nothing.
    const Case cases[] = {
        {"first 3 go",
         W(RowNumFirst),
         {{W(RowNumFirstCount), 3}},
         none,
         W(RowNumDeleteButton),
         u"3/4/5/6/7/8/9",
         "bbbbbbb"},
        {"first 10 are every body row",
         W(RowNumFirst),
         {{W(RowNumFirstCount), 10}},
         none,
         W(RowNumDeleteButton),
         u"0/1/2/3/4/5/6/7/8/9",
         "bbbbbbbbbb"},
        // More than the table has is the whole table: the header would take every body row.
        {"first 12 as header",
         W(RowNumFirst),
         {{W(RowNumFirstCount), 12}},
         W(RowNumHeader),
         W(RowNumStyleButton),
         u"0/1/2/3/4/5/6/7/8/9",
         "bbbbbbbbbb"},
        {"first 2 as header",
         W(RowNumFirst),
         {{W(RowNumFirstCount), 2}},
         W(RowNumHeader),
         W(RowNumStyleButton),
         u"0/1/2/3/4/5/6/7/8/9",
         "hhbbbbbbbb"},
        {"last 2 as footer",
         W(RowNumLast),
         {{W(RowNumLastCount), 2}},
         W(RowNumFooter),
         W(RowNumStyleButton),
         u"0/1/2/3/4/5/6/7/8/9",
         "bbbbbbbbff"},
        {"last 0 ends",
         W(RowNumLast),
         {{W(RowNumLastCount), 0}},
         W(RowNumFooter),
         W(RowNumStyleButton),
         u"0/1/2/3/4/5/6/7/8/9",
         "bbbbbbbbbb"},
        {"row 0 ends",
         W(RowNumSingle),
         {{W(RowNumRow), 0}},
         none,
         W(RowNumDeleteButton),
         u"0/1/2/3/4/5/6/7/8/9",
         "bbbbbbbbbb"},
        {"row 4 goes",
         W(RowNumSingle),
         {{W(RowNumRow), 4}},
         none,
         W(RowNumDeleteButton),
         u"0/1/2/4/5/6/7/8/9",
         "bbbbbbbbb"},
        {"every second from the second",
         W(RowNumPattern),
         {{W(RowNumPatternStart), 1}, {W(RowNumPatternSkip), 1}, {W(RowNumPatternCount), 1}, {W(RowNumPatternEnd), 4}},
         none,
         W(RowNumDeleteButton),
         u"0/2/4/6/7/8/9",
         "bbbbbbb"},
        // The box accepts no more than 10000: a larger number reads as that.
        {"the count box is bounded",
         W(RowNumFirst),
         {{W(RowNumFirstCount), 20000}},
         W(RowNumHeader),
         W(RowNumStyleButton),
         u"0/1/2/3/4/5/6/7/8/9",
         "bbbbbbbbbb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UIDRef frame = Frame({0, 0, 300, 400}, u"x");
        UIDRef table = Numbered(frame, 0, 10);
        IDialog* d = Open();
        ASSERT_NE(d, nullptr);
        ASSERT_DONE(Show(d, 10));
        ASSERT_DONE(uidriver::Click(d, c.choice));
        for (const auto& [box, value] : c.values) ASSERT_DONE(uidriver::SetValue(d, box, value));
        if (c.kind != none) {
            ASSERT_DONE(uidriver::Click(d, c.kind));
        }
        ASSERT_DONE(uidriver::Click(d, c.button));
        EXPECT_EQ(Texts(table), c.texts);
        // The header and footer cases leave the texts as they were, so their effect shows in the
        // kinds alone.
        EXPECT_EQ(Kinds(table), c.kinds);
        ASSERT_DONE(uidriver::PressCancel(d));
        // The table is the character at index 0 of its story. Without this deletion, the next
        // case's buttons would meet the old table too.
        ASSERT_EQ(Model(frame)->Delete(0, 1), kSuccess);
    }
}

TEST_F(NumberOperationsTest, APatternThatDoesNotFitSkipsOnlyItsTable) {
    UIDRef frame = Frame({0, 0, 300, 400}, u"ab");
    // Start 1 and count 2 need 1 + 2 = 3 rows; this table has 2, so it is passed over whole.
    UIDRef small = Numbered(frame, 0, 2);
    // The first table now stands at index 0, so index 2 lies between "a" and "b".
    UIDRef large = Numbered(frame, 2, 6);
    IDialog* d = Open();
    ASSERT_NE(d, nullptr);
    ASSERT_DONE(Show(d, 10));
    ASSERT_DONE(uidriver::Click(d, W(RowNumPattern)));
    ASSERT_DONE(uidriver::SetValue(d, W(RowNumPatternStart), 1));
    ASSERT_DONE(uidriver::SetValue(d, W(RowNumPatternCount), 2));
    ASSERT_DONE(uidriver::Click(d, W(RowNumDeleteButton)));
    EXPECT_EQ(Texts(small), u"0/1");
    // Groups of two from row 1 take rows 1-2 and 3-4, and the last group is clipped to row 5,
    // which leaves row 0.
    EXPECT_EQ(Texts(large), u"0");
    EXPECT_EQ(UndoHistory::LastStepName(), PMString("Table"));
    ASSERT_EQ(ProgressBars::Shown().size(), 1u);
    // The bar's maximum is 2: the skipped table counts as a step as well.
    EXPECT_EQ(ProgressBars::Shown()[0].max, 2);
}

TEST_F(NumberOperationsTest, ColumnsChosenByNumber) {
    UIDRef frame = Frame({0, 0, 300, 400}, u"x");
    UIDRef table = Table(frame, 0, 1, 4, {u"a", u"b", u"c", u"d"});
    IDialog* d = Open();
    ASSERT_NE(d, nullptr);
    ASSERT_DONE(Show(d, 11));
    ASSERT_DONE(uidriver::SetValue(d, W(ColNumFirstCount), 4));
    ASSERT_DONE(uidriver::Click(d, W(ColNumDeleteButton)));
    EXPECT_EQ(Texts(table), u"a|b|c|d");  // every column: the table stays whole
    ASSERT_DONE(uidriver::Click(d, W(ColNumSingle)));
    // Column numbers count from 1, so 2 means "b".
    ASSERT_DONE(uidriver::SetValue(d, W(ColNumColumn), 2));
    ASSERT_DONE(uidriver::Click(d, W(ColNumDeleteButton)));
    EXPECT_EQ(Texts(table), u"a|c|d");
    ASSERT_DONE(uidriver::Click(d, W(ColNumLast)));
    // Each deletion works on the table the one before it left: the last 2 of a, c, d are c and d.
    ASSERT_DONE(uidriver::SetValue(d, W(ColNumLastCount), 2));
    ASSERT_DONE(uidriver::Click(d, W(ColNumDeleteButton)));
    EXPECT_EQ(Texts(table), u"a");
}

}  // namespace
