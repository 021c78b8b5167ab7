// The move-items dialog: the pages of each parity within their ranges move
// by their offsets, locked items only when asked, as one step or nothing.
#include "brindlemax/texttools/itemtools/MoveItems.h"
#include "host/commands/detail/CommandFailures.h"
#include "host/document/ILockPosition.h"
#include "host/document/IPageList.h"
#include "tests/brindlemax/texttools/ItemToolsFixture.h"

namespace {

// Each test sets up the move dialog, presses OK or Cancel, and compares where the squares stand
// with where they stood before. Item i of fItems lies on page i, counted from zero, so an index
// into the expected moves is also a page index. Parity follows that same index: the first, third
// and fifth pages (0, 2, 4) are the even ones. Places must be read before the dialog runs, since
// Moved measures against that earlier reading. Dump and the undo step count then show whether a
// run left one step or nothing.
class MoveItemsTest : public ItemToolsTest {
protected:
    // Five pages: two on the first spread, two on the next, one on the last;
    // a small square in the middle of each.
    void SetUp() override {
        ItemToolsTest::SetUp();
        AddPage(fSpread);
        AddSpread(GetDocumentRef(fDB), 2);
        AddSpread(GetDocumentRef(fDB), 1);
        InterfacePtr<IPageList> pages{Instantiate<IPageList>(GetDocumentRef(fDB))};
        // The pages must all exist before this loop, because it makes one item for each page in
        // page order. With a center of (c.X, c.Y) each square reaches 5 either way, so it is 10 by
        // 10 and well inside its page.
        for (int32_t i = 0; i < pages->GetPageCount(); ++i) {
            const PMPoint c = Bounds({fDB, pages->GetNthPageUID(i)}).GetCenter();
            fItems.push_back(RectOnPage(i, {c.X() - 5, c.Y() - 5, c.X() + 5, c.Y() + 5}));
        }
    }
    // A rectangle in pasteboard coordinates on the spread of the page.
    UIDRef RectOnPage(int32_t page, const PMRect& r) {
        // The page serves to find the spread; the rectangle is not held to that page and may reach
        // over its neighbor. The path is stored in the spread's own coordinates, so the pasteboard
        // rectangle goes through the inverse of the spread's matrix first. Without that, items on
        // later spreads would land away from their pages.
        InterfacePtr<IPageList> pages{Instantiate<IPageList>(GetDocumentRef(fDB))};
        const UIDRef spread = GetSpreadOf({fDB, pages->GetNthPageUID(page)});
        PMMatrix toSpread;
        InnerToPasteboardMatrix(spread).Invert(toSpread);
        return CreatePageItem(GetContentLayer(spread), kSplineItemBoss, {RectanglePath(toSpread.Transform(r))});
    }
    IDialog* OpenMove() { return Open(kBrindlemaxMoveItemsDialogRsrcID); }
    // How far each item moved from where it was.
    std::vector<PMPoint> Moved(const std::vector<PMRect>& before, const std::vector<UIDRef>& items) {
        // Both lists must have the same items in the same order, as they are matched by index.
        // Left and top alone are compared, so a change of size would not show here.
        std::vector<PMPoint> out;
        for (size_t i = 0; i < items.size(); ++i)
            out.push_back({Bounds(items[i]).Left() - before[i].Left(), Bounds(items[i]).Top() - before[i].Top()});
        return out;
    }
    std::vector<PMRect> Places(const std::vector<UIDRef>& items) {
        std::vector<PMRect> out;
        for (const UIDRef& r : items) out.push_back(Bounds(r));
        return out;
    }
    std::vector<UIDRef> fItems;
};

// The expected move of an item that must not move.
const PMPoint kStay(0, 0);

TEST_F(MoveItemsTest, PagesOfEachParityInTheirRangeMoveByTheirOffsets) {
    struct Case {
        const char* name;
        std::vector<Input> inputs;
        // Indices into the page lists start at zero, so 0 to 4 covers five pages. The order of the
        // four values must match the widget array below.
        std::vector<int32_t> lists;  // even from, even to, odd from, odd to (-1 keeps)
        std::vector<PMPoint> moved;
    };
    // Even pages shift along X and odd pages along Y, so an offset applied to the wrong parity
    // gives a visibly different result. In the third case the even range 2 to 4 leaves out page 0
    // and the odd range 0 to 2 leaves out page 3, which leaves pages 1, 2 and 4 to move. In the
    // last case the even box is clicked twice, on and off again, so its offset of 10 goes unused.
    const PMPoint e(10, 0), o(0, 20);
    const Case cases[] = {
        {"even pages from the first to the fifth",
         {{kBrindlemaxMoveItemsEvenCheckWidgetID}, {kBrindlemaxMoveItemsEvenXTextWidgetID, "10"}},
         {0, 4, -1, -1},
         {e, kStay, e, kStay, e}},
        {"both parities, pages alternate",
         {{kBrindlemaxMoveItemsEvenCheckWidgetID},
          {kBrindlemaxMoveItemsEvenXTextWidgetID, "10"},
          {kBrindlemaxMoveItemsOddCheckWidgetID},
          {kBrindlemaxMoveItemsOddYTextWidgetID, "20"}},
         {0, 4, 0, 4},
         {e, o, e, o, e}},
        {"ranges cut both parities",
         {{kBrindlemaxMoveItemsEvenCheckWidgetID},
          {kBrindlemaxMoveItemsEvenXTextWidgetID, "10"},
          {kBrindlemaxMoveItemsOddCheckWidgetID},
          {kBrindlemaxMoveItemsOddYTextWidgetID, "20"}},
         {2, 4, 0, 2},
         {kStay, o, e, kStay, e}},
        {"a box off moves nothing of its pages",
         {{kBrindlemaxMoveItemsEvenCheckWidgetID},
          {kBrindlemaxMoveItemsEvenXTextWidgetID, "10"},
          {kBrindlemaxMoveItemsEvenCheckWidgetID}},
         {-1, -1, -1, -1},
         {kStay, kStay, kStay, kStay, kStay}},
    };
    const WidgetID lists[4] = {kBrindlemaxMoveItemsEvenFromListWidgetID, kBrindlemaxMoveItemsEvenToListWidgetID,
                               kBrindlemaxMoveItemsOddFromListWidgetID, kBrindlemaxMoveItemsOddToListWidgetID};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<PMRect> before = Places(fItems);
        const std::string dump = Dump();
        IDialog* d = OpenMove();
        ASSERT_NE(d, nullptr);
        ASSERT_TRUE(Enter(d, c.inputs));
        // From is chosen before to within each parity. Since the dialog keeps a range ordered,
        // from 2 may first pull to up to 2; choosing 4 for to afterwards leaves from at 2.
        for (int i = 0; i < 4; ++i)
            if (c.lists[size_t(i)] >= 0) ASSERT_DONE(uidriver::SelectDropDown(d, lists[i], c.lists[size_t(i)]));
        ASSERT_DONE(uidriver::PressOK(d));
        const std::vector<PMPoint> moved = Moved(before, fItems);
        for (size_t i = 0; i < moved.size(); ++i) EXPECT_TRUE(Near(moved[i], c.moved[i])) << "page " << i;
        // A case that moves nothing has no step to undo, and an undo here would take back
        // something else. Where the document did change, one undo must restore it fully, which
        // also gives the next case the same starting places.
        if (Dump() != dump) {
            EXPECT_EQ(UndoHistory::LastStepName().GetUTF8String(), "Move Items");
            ASSERT_TRUE(UndoHistory::Undo());
        }
        EXPECT_EQ(Dump(), dump);
    }
}

TEST_F(MoveItemsTest, PageListsNameThePagesAndKeepEachRangeOrdered) {
    IDialog* d = OpenMove();
    ASSERT_DONE(uidriver::Click(d, kBrindlemaxMoveItemsOddCheckWidgetID));
    InterfacePtr<IPanelControlData> panel(d, IID_IPANELCONTROLDATA);
    const WidgetID from = kBrindlemaxMoveItemsOddFromListWidgetID, to = kBrindlemaxMoveItemsOddToListWidgetID;
    // Page names appear in quotes in the widget's description, so this looks for the fifth page's
    // entry.
    EXPECT_NE(uidriver::DescribeWidget(d, from).find("\"5\""), std::string::npos) << uidriver::DescribeWidget(d, from);
    // Each choice moves the other end just when the range would be reversed. From 3 brings to to
    // 3, then to 1 pulls from back to 1. The last choice, to 4, leaves from at 1 because 1 to 4 is
    // already in order.
    ASSERT_DONE(uidriver::SelectDropDown(d, from, 3));
    EXPECT_EQ(GetDropDownSelection(panel, to), 3);
    ASSERT_DONE(uidriver::SelectDropDown(d, to, 1));
    EXPECT_EQ(GetDropDownSelection(panel, from), 1);
    ASSERT_DONE(uidriver::SelectDropDown(d, to, 4));
    EXPECT_EQ(GetDropDownSelection(panel, from), 1);
    ASSERT_DONE(uidriver::PressCancel(d));
}

TEST_F(MoveItemsTest, LockedItemsMoveOnlyWhenAskedAndStayLocked) {
    // The item on the first page is locked once for both passes; the check at the end of each pass
    // shows that the lock outlives the move.
    ASSERT_EQ(InSequence([&] { return SetItemsLocked(UIDList(fItems[0]), 1); }), 0);
    for (bool moveLocked : {false, true}) {
        SCOPED_TRACE(moveLocked ? "box on" : "box off");
        // The passes are not undone, so places are read afresh in each one. Page 2's item moves 10
        // in both passes, which proves that the run took place even when the locked item stayed.
        const std::vector<PMRect> before = Places(fItems);
        IDialog* d = OpenMove();
        ASSERT_TRUE(Enter(d, {{kBrindlemaxMoveItemsEvenCheckWidgetID},
                              {kBrindlemaxMoveItemsEvenXTextWidgetID, "10"},
                              {kBrindlemaxMoveItemsLockedCheckWidgetID, nullptr, moveLocked ? 1 : 0}}));
        ASSERT_DONE(uidriver::SelectDropDown(d, kBrindlemaxMoveItemsEvenToListWidgetID, 4));
        ASSERT_DONE(uidriver::PressOK(d));
        const std::vector<PMPoint> moved = Moved(before, fItems);
        EXPECT_TRUE(Near(moved[0], moveLocked ? PMPoint(10, 0) : kStay));
        EXPECT_TRUE(Near(moved[2], {10, 0}));
        EXPECT_TRUE(InterfacePtr<ILockPosition> { Instantiate<ILockPosition>(fItems[0]) } -> IsLocked());
    }
    // A lock that fails rolls the whole run back.
    const std::string dump = Dump();
    // The first item is still locked at this point, and the lock command is now made to fail. The
    // dump was taken after the two earlier passes, so it holds their moves and must come back
    // unchanged.
    CommandFailures::Set(kSetLockPositionCmdBoss, 1);
    IDialog* d = OpenMove();
    ASSERT_TRUE(Enter(d, {{kBrindlemaxMoveItemsEvenCheckWidgetID},
                          {kBrindlemaxMoveItemsEvenXTextWidgetID, "10"},
                          {kBrindlemaxMoveItemsLockedCheckWidgetID}}));
    ASSERT_DONE(uidriver::PressOK(d));
    CommandFailures::Clear();
    EXPECT_EQ(Dump(), dump);
}

TEST_F(MoveItemsTest, AnItemAcrossTwoPagesMovesOnce) {
    const PMRect first = Bounds(fItems[0]), second = Bounds(fItems[1]);
    // The right edge is the second square's right less its width of 10, which is that square's
    // left edge. The item thus starts on the first page and ends on the second, both on one
    // spread.
    const UIDRef across = RectOnPage(0, {first.Left(), first.Top(), second.Right() - 10, first.Bottom()});
    const PMRect before = Bounds(across);
    IDialog* d = OpenMove();
    // Both parities move by 10 along X and both ranges take in the item's pages. An item handled
    // once for each page would end 20 away instead of 10.
    ASSERT_TRUE(Enter(d, {{kBrindlemaxMoveItemsEvenCheckWidgetID},
                          {kBrindlemaxMoveItemsEvenXTextWidgetID, "10"},
                          {kBrindlemaxMoveItemsOddCheckWidgetID},
                          {kBrindlemaxMoveItemsOddXTextWidgetID, "10"}}));
    ASSERT_DONE(uidriver::SelectDropDown(d, kBrindlemaxMoveItemsEvenToListWidgetID, 4));
    ASSERT_DONE(uidriver::SelectDropDown(d, kBrindlemaxMoveItemsOddToListWidgetID, 4));
    ASSERT_DONE(uidriver::PressOK(d));
    EXPECT_NEAR(Bounds(across).Left() - before.Left(), 10, 1e-9);
}

TEST_F(MoveItemsTest, APreviewIsOneStepOnOkAndNothingOnCancel) {
    // Cancel goes first because it leaves the document as it was, so the OK pass starts from the
    // same state.
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        const std::string dump = Dump();
        const std::vector<PMRect> before = Places(fItems);
        const int32_t steps = UndoHistory::StepCount();
        IDialog* d = OpenMove();
        // The preview box is turned on before the offset is typed, so typing already moves the
        // items in the open dialog.
        ASSERT_TRUE(Enter(d, {{kBrindlemaxMoveItemsEvenCheckWidgetID},
                              {kBrindlemaxMoveItemsPreviewCheckWidgetID},
                              {kBrindlemaxMoveItemsEvenXTextWidgetID, "10"}}));
        ASSERT_DONE(uidriver::SelectDropDown(d, kBrindlemaxMoveItemsEvenToListWidgetID, 2));
        EXPECT_TRUE(Near(Moved(before, fItems)[2], kStay));  // a range alone does not refresh
        // The new text refreshes the preview with the wider range as well, so page 2 joins in.
        // Both items stand at (10, 5) from their first places; adding to the earlier preview would
        // have given (20, 5) on page 0.
        ASSERT_TRUE(Enter(d, {{kBrindlemaxMoveItemsEvenYTextWidgetID, "5"}}));
        EXPECT_TRUE(Near(Moved(before, fItems)[0], {10, 5}));  // redone, not added
        EXPECT_TRUE(Near(Moved(before, fItems)[2], {10, 5}));
        if (!ok) {
            ASSERT_DONE(uidriver::PressCancel(d));
            EXPECT_EQ(Dump(), dump);
            EXPECT_EQ(UndoHistory::StepCount(), steps);
            continue;
        }
        ASSERT_DONE(uidriver::PressOK(d));
        // However often the preview was redone, OK leaves a single step, and one undo returns to
        // the state before the dialog opened.
        EXPECT_EQ(UndoHistory::StepCount(), steps + 1);
        EXPECT_EQ(UndoHistory::LastStepName().GetUTF8String(), "Move Items");
        EXPECT_TRUE(Near(Moved(before, fItems)[2], {10, 5}));
        ASSERT_TRUE(UndoHistory::Undo());
        EXPECT_EQ(Dump(), dump);
    }
}

}  // namespace
