/*
 * Checks the helpers that read the front document, the selection, the page item tree and the view.
 * Each test first puts the host into a known state through the document list, the selection state
 * or the view area, then asks the helpers what they see. The fixture supplies one open document
 * with its database and layer, and the tests change that shared state step by step, so the order
 * of statements within a test matters.
 */
#include "brindlemax/common/document/DocumentHelpers.h"
#include "host/document/Utils.h"
#include "host/selection/ISelection.h"
#include "tests/support/TestDocument.h"

namespace {

using DocumentHelpersTest = TestDocument;

TEST_F(DocumentHelpersTest, FrontDocumentAndDataBase) {
    EXPECT_EQ(GetFrontDocument(), fDocument);
    EXPECT_EQ(GetFrontDocumentDataBase(), fDB);
    // With its one document closed, the host has nothing in front. The helpers have to answer with
    // null or an invalid reference here, the default swatch included, although it depends on a
    // document as well.
    GetDocumentList()->CloseDocument(fDocument);
    EXPECT_EQ(GetFrontDocument(), nullptr);
    EXPECT_EQ(GetFrontDocumentDataBase(), nullptr);
    EXPECT_EQ(GetDefaultSwatchRef(), kInvalidUIDRef);
}

TEST_F(DocumentHelpersTest, SelectedItemsOfEachKind) {
    UIDList two(fDB);
    two.Append(Rect({0, 0, 1, 1}).GetUID());
    two.Append(Rect({2, 0, 3, 1}).GetUID());
    GetSelectionState()->SelectItems(two);
    // The number picks the kind of selection asked about. A kind that does not match the current
    // selection, or one like 0x1234, gives an empty list.
    EXPECT_EQ(GetSelectedItems(0x17F), two);
    EXPECT_TRUE(GetSelectedItems(0x27E).IsEmpty());
    EXPECT_TRUE(GetSelectedItems(0x1234).IsEmpty());

    UIDRef story = Rect({0, 0, 1, 1});  // any object stands in for a story here
    // The range 4..4 is empty, a mere insertion point, and still counts as a text selection.
    GetSelectionState()->SelectText(story, RangeData(4, 4));
    EXPECT_EQ(GetSelectedItems(0x27E), UIDList(story));
    // Starts at 9..9 so that the check below proves the helper wrote to it.
    RangeData range(9, 9);
    UIDRef got;
    GetTextSelectionRange(range, &got);
    EXPECT_EQ(range, RangeData(4, 4));
    EXPECT_EQ(got, story);
    EXPECT_TRUE(GetSelectedItems(0x17F).IsEmpty());

    GetSelectionState()->SelectTableCell(story, {2, 3});
    GridAddress cell;
    GetSelectedCellAddress(cell, &got);
    EXPECT_EQ(cell, (GridAddress{2, 3}));
    EXPECT_EQ(GetSelectedItems(0xB617), UIDList(story));

    GetSelectionState()->Clear();
    // With the selection cleared the helper resets the range to 0..0; the 4..4 from before must
    // not survive. The cell address is reset in the same way.
    GetTextSelectionRange(range);
    EXPECT_EQ(range, RangeData(0, 0));
    GetSelectedCellAddress(cell);
    EXPECT_EQ(cell, GridAddress());
}

TEST_F(DocumentHelpersTest, IsItemInLayoutSelection) {
    UIDRef a = Rect({0, 0, 1, 1}), b = Rect({2, 0, 3, 1});
    GetSelectionState()->SelectItems(UIDList(a));
    Utils<ISelectionUtils> utils;
    InterfacePtr<IPMUnknown> selection(utils->QueryActiveLayoutSelection());
    EXPECT_TRUE(IsItemInLayoutSelection(selection, a));
    EXPECT_FALSE(IsItemInLayoutSelection(selection, b));
    EXPECT_FALSE(IsItemInLayoutSelection(nullptr, a));
}

TEST_F(DocumentHelpersTest, FlattenGroupsWalksParentsBeforeChildrenAndDropsGuides) {
    UIDRef f1 = Rect({0, 0, 1, 1}), f2 = Rect({2, 0, 3, 1});
    UIDList frames(fDB);
    frames.Append(f1.GetUID());
    frames.Append(f2.GetUID());
    UIDRef inner = GroupItems(frames);
    UIDRef outer = GroupItems(UIDList(inner));
    UIDRef guide = CreatePageItem(fLayer, kGuideItemBoss, {RectanglePath({0, 0, 0, 100})});
    UIDList given(fDB);
    given.Append(outer.GetUID());
    given.Append(guide.GetUID());
    UIDList out(fDB);
    out.Append(999);  // appended to, not replaced
    FlattenGroups(given, out);
    // Of the two grouped frames the one added last comes first, so f2 stands before f1.
    std::vector<UID> expected = {999, outer.GetUID(), inner.GetUID(), f2.GetUID(), f1.GetUID()};
    EXPECT_EQ(std::vector<UID>(out.begin(), out.end()), expected);
    UIDList none(fDB), still(fDB);
    FlattenGroups(none, still);
    EXPECT_TRUE(still.IsEmpty());
}

TEST_F(DocumentHelpersTest, ViewBoundsSpreadInViewAndDefaultSwatch) {
    EXPECT_EQ(GetFrontViewBounds(), PMRect(0, 0, 600, 800));
    const UIDRef first = GetUIDRef(InterfacePtr<IPMUnknown>(GetSpreadInView()));
    UIDRef second = AddSpread(GetDocumentRef(fDB), 1);
    // The spread under the view's centre, not the nearest: the spreads lie 0..800 and 836..1636.
    struct Case {
        PMRect view;
        UIDRef spread;
    } cases[] = {
        {{0, 900, 600, 1600}, second},          {{0, 0, 600, 800}, first},
        {{0, 808, 600, 828}, kInvalidUIDRef},   {{20000, 20000, 20400, 20300}, kInvalidUIDRef},
        {{-700, 0, -100, 800}, kInvalidUIDRef},
    };
    // Centres in turn: y = 1250 lies in the second spread, y = 400 in the first, y = 818 in the
    // gap between them. The last two miss both spreads, one far off and one at x = -400, left of
    // them.
    for (const Case& c : cases) {
        GetDocumentList()->SetViewArea(fDocument, c.view);
        InterfacePtr<IPMUnknown> spread(GetSpreadInView());
        EXPECT_EQ(spread ? GetUIDRef(spread) : kInvalidUIDRef, c.spread) << c.view.Top() << " " << c.view.Left();
    }
    UIDRef swatch = GetDefaultSwatchRef();
    EXPECT_EQ(swatch.GetUID(), FindSwatch(fDB, WideString("Black")));
}

}  // namespace
