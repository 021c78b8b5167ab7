// Numbered frames where tables run on into further frames.
#include "brindlemax/common/document/PageItemHelpers.h"
#include "brindlemax/tables/dialog/NumberedFrames.h"
#include "brindlemax/tables/dialog/TableMeasures.h"
#include "host/document/IObjectStyles.h"
#include "host/tables/ITableAttributes.h"
#include "host/text/IAnchoredItems.h"
#include "tests/brindlemax/tables/TableDialogFixture.h"

#define W(name) kBrindlemaxTable##name##WidgetID

namespace {

class NumberedFramesTest : public TableDialogTest {
protected:
    void SetUp() override {
        TableDialogTest::SetUp();
        fStyle = CreateObjectStyle(fDB, WideString("Numbers")).GetUID();
    }
    // Three threaded frames 60 high; a header and `body` body rows of 20, the
    // first cell of each body row holding "r" and its number.
    UIDRef BrokenTable(int32_t body) {
        fFrames = {Frame({0, 0, 100, 60}), Frame({200, 0, 300, 60}), Frame({400, 0, 500, 60})};
        Link(fFrames[0], fFrames[1]);
        Link(fFrames[1], fFrames[2]);
        std::vector<std::u16string> texts{u"h", u""};
        for (int32_t r = 1; r <= body; ++r) texts.insert(texts.end(), {WideString("r" + std::to_string(r)).str(), u""});
        UIDRef table = Table(fFrames[0], 0, body + 1, 2, texts, 1);
        FixRows(table, 20);
        return table;
    }
    // The texts of the frames anchored in the table, in text order; marked
    // ones plain, others in brackets.
    std::vector<std::u16string> Anchored(const UIDRef& table) {
        std::vector<std::u16string> out;
        int32_t start = -1, length = -1;
        Cells(table)->GetTextRange(&start, &length);
        InterfacePtr<ITextModel> text(Cells(table)->QueryTextModel());
        OwnedItemList owned;
        Utils<ITextUtils>()->GetOwnedItems(text.get(), start, length, owned, 0);
        for (const OwnedItemRecord& r : owned) {
            const UIDRef item = AnchoredItems::ItemAt(Story(fFrames[0]), r.index);
            const std::u16string shown = Text(item).substr(0, Text(item).size() - 1);
            out.push_back(GetItemShortData({fDB, r.uid}, kBrindlemaxTableMarkKey, 0) ? shown : u"[" + shown + u"]");
        }
        return out;
    }
    UID fStyle = kInvalidUID;
    std::vector<UIDRef> fFrames;
};

TEST_F(NumberedFramesTest, EachFurtherPieceGetsAFrameInItsFirstBodyRow) {
    struct Case {
        const char* what;
        bool16 number, chinese;
        std::vector<std::u16string> frames;
    };
    const Case cases[] = {
        {"text only", 0, 0, {u"T", u"T"}},
        {"digits", 1, 0, {u"T1", u"T2"}},
        {"Chinese numerals", 1, 1, {u"T一", u"T二"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UIDRef table = BrokenTable(6);
        EXPECT_EQ(CollectTableBreakTextIndexes(table).size(), 2u);
        ASSERT_EQ(
            InSequence([&] { return AddNumberedCellFrames(table, fStyle, WideString(u"T"), c.number, c.chinese); }), 0);
        EXPECT_EQ(Anchored(table), c.frames);
        // At the start of rows 3 and 5, the first body rows of B and C.
        EXPECT_EQ(Texts(table), u"h|/r1|/r2|/\uFFFCr3|/r4|/\uFFFCr5|/r6|");
        EXPECT_EQ(GetNumberedFrameStyle(table), fStyle);
        for (const UIDRef& f : fFrames) ASSERT_EQ(DeleteItems(UIDList(f)), kSuccess);
    }
}

TEST_F(NumberedFramesTest, AddingAgainReplacesTheFramesAndKeepsOthers) {
    UIDRef table = BrokenTable(6);
    // A frame the tool did not make, in the cell of row 5.
    UIDRef own = CreatePageItem({fDB, kInvalidUID}, kTextFrameBoss, {RectanglePath({0, 0, 20, 10})});
    Model(own)->DoInsert(0, TextScrap{WideString(u"mine"), {}, {}});
    ASSERT_TRUE(AnchoredItems::AnchorItem(Story(fFrames[0]), CellStart(table, {5, 0}), own).ExistsInDB());
    for (int run = 0; run < 2; ++run)
        ASSERT_EQ(InSequence([&] { return AddNumberedCellFrames(table, fStyle, WideString(u"N"), 1, 0); }), 0);
    EXPECT_EQ(Anchored(table), (std::vector<std::u16string>{u"N1", u"N2", u"[mine]"}));
    // Deleting goes from the last to the first: every marked frame goes, the cells keep their text.
    ASSERT_EQ(InSequence([&] { return DeleteNumberedFrames(table); }), 0);
    EXPECT_EQ(Anchored(table), (std::vector<std::u16string>{u"[mine]"}));
    EXPECT_EQ(Texts(table), u"h|/r1|/r2|/r3|/r4|/\uFFFCr5|/r6|");
    // A table in one frame gets none, and loses those of earlier runs.
    ASSERT_EQ(InSequence([&] { return AddNumberedCellFrames(table, fStyle, WideString(u"N"), 1, 0); }), 0);
    FixRows(table, 5);
    ASSERT_EQ(CollectTablePieces(table).size(), 1u);
    ASSERT_EQ(InSequence([&] { return AddNumberedCellFrames(table, fStyle, WideString(u"N"), 1, 0); }), 0);
    EXPECT_EQ(Anchored(table), (std::vector<std::u16string>{u"[mine]"}));
}

TEST_F(NumberedFramesTest, TheDialogAddsRenumbersAndDeletes) {
    UIDRef table = BrokenTable(3);
    UIDRef plain = Table(Frame({0, 300, 100, 400}), 0, 2, 1, {});
    IDialog* d = Open();
    ASSERT_NE(d, nullptr);
    ASSERT_DONE(Show(d, 1));
    // The default style is refused with an alert, and nothing changes.
    ASSERT_DONE(uidriver::Click(d, W(NumberedFramesButton)));
    ASSERT_EQ(AlertLog::Alerts().size(), 1u);
    EXPECT_EQ(AlertLog::Alerts()[0].message.GetUTF8String(),
              "Default styles are not allowed. Create a new object style and set the location object option.");
    EXPECT_TRUE(Anchored(table).empty());
    ASSERT_DONE(uidriver::SelectDropDown(d, W(FramesObjectStyleList), 4));
    ASSERT_DONE(uidriver::SetText(d, W(FramesText), "P"));
    ASSERT_DONE(uidriver::Click(d, W(FramesNumberCheck)));
    ASSERT_DONE(uidriver::Click(d, W(NumberedFramesButton)));
    EXPECT_EQ(Anchored(table), (std::vector<std::u16string>{u"P1"}));
    EXPECT_EQ(UndoHistory::LastStepName(), PMString("Table"));
    // Taller rows break the table over all three frames: renumbering adds the
    // missing frame with the style the frames have, and the dialog's text.
    FixRows(table, 25);
    ASSERT_DONE(uidriver::Click(d, W(FramesChineseRadio)));
    ASSERT_DONE(uidriver::Click(d, W(RenumberFramesButton)));
    EXPECT_EQ(Anchored(table), (std::vector<std::u16string>{u"P一", u"P二"}));
    EXPECT_EQ(GetNumberedFrameStyle(table), fStyle);
    EXPECT_TRUE(Anchored(plain).empty());
    // The selection scope without a selection finds no table; with cells
    // of the table selected it finds that table.
    ASSERT_DONE(uidriver::Click(d, W(FramesScopeSelectionRadio)));
    ASSERT_DONE(uidriver::Click(d, W(DeleteFramesButton)));
    EXPECT_EQ(Anchored(table).size(), 2u);
    GetSelectionState()->SelectTableCells(table, GridArea(1, 0, 2, 1));
    ASSERT_DONE(uidriver::Click(d, W(DeleteFramesButton)));
    EXPECT_TRUE(Anchored(table).empty());
    ASSERT_DONE(uidriver::PressCancel(d));
}

TEST_F(NumberedFramesTest, TheSelectionScopeFindsTheTablePastAnInlineFrame) {
    UIDRef table = BrokenTable(3);
    ASSERT_TRUE(AnchoredItems::AnchorItem(Story(fFrames[0]), 0, Rect({0, 500, 5, 505})).ExistsInDB());
    GetSelectionState()->SelectText(Story(fFrames[0]), RangeData(0, 2));
    IDialog* d = Open();
    ASSERT_NE(d, nullptr);
    ASSERT_DONE(Show(d, 1));
    ASSERT_DONE(uidriver::SelectDropDown(d, W(FramesObjectStyleList), 4));
    ASSERT_DONE(uidriver::Click(d, W(FramesScopeSelectionRadio)));
    ASSERT_DONE(uidriver::Click(d, W(NumberedFramesButton)));
    EXPECT_FALSE(Anchored(table).empty());
    ASSERT_DONE(uidriver::PressCancel(d));
}

TEST_F(NumberedFramesTest, TheFirstFourObjectStylesAreDefaults) {
    InterfacePtr<IWorkspaceStyles> styles{Instantiate<IWorkspaceStyles>(fDocument->GetDocWorkspace())};
    for (int32_t n = 0; n < styles->GetObjectStyleCount(); ++n)
        EXPECT_EQ(IsDefaultObjectStyle(fDB, styles->GetNthObjectStyle(n)), n < 4) << n;
    EXPECT_FALSE(IsDefaultObjectStyle(fDB, kInvalidUID));
}

}  // namespace
