/*
 * Checks the page item helpers: bounds, moves, rotation, sizing, sorting, copying, deletion, text
 * frames, object styles, path sampling and context menu entries. Most tests create rectangles in
 * the fixture's document, call a helper and read the geometry or the model back through another
 * helper or a host interface. GetItemBounds therefore carries much of the checking, and an error
 * in it shows up in many tests at once. Refused input is tested next to the normal case, usually
 * by showing that nothing changed.
 */
#include <cmath>
#include <cstring>

#include "brindlemax/common/BrindlemaxIDs.h"
#include "brindlemax/common/document/PageItemHelpers.h"
#include "host/actions/IActionManager.h"
#include "host/commands/detail/CommandFailures.h"
#include "host/document/IHierarchy.h"
#include "host/document/IKeyedData.h"
#include "host/document/IObjectStyles.h"
#include "host/document/TransformUtils.h"
#include "tests/support/TestDocument.h"

namespace {

using PageItemHelpersTest = TestDocument;

// Compares edge by edge with a tolerance, because bounds that went through a matrix carry rounding
// errors.
void ExpectRect(const PMRect& got, const PMRect& want) {
    EXPECT_NEAR(got.Left(), want.Left(), 1e-6);
    EXPECT_NEAR(got.Top(), want.Top(), 1e-6);
    EXPECT_NEAR(got.Right(), want.Right(), 1e-6);
    EXPECT_NEAR(got.Bottom(), want.Bottom(), 1e-6);
}

TEST_F(PageItemHelpersTest, BoundsInEachSpace) {
    UIDRef second = AddSpread(GetDocumentRef(fDB), 1);
    UIDRef item = Rect({10, 20, 30, 60}, "", GetContentLayer(second));
    PMRect pasteboard = GetItemBounds(item, 0);
    // The item sits at y = 20 on its own spread, but that spread lies below the first one, so its
    // pasteboard top is beyond 800. Without a second spread the spaces compared below could not be
    // told apart by this test.
    EXPECT_GT(pasteboard.Top(), 800);
    EXPECT_EQ(GetItemBounds(item, 7), pasteboard);
    ExpectRect(GetItemBounds(item, 1), {10, 20, 30, 60});
    ExpectRect(GetItemBounds(item, 3), {10, 20, 30, 60});
    EXPECT_EQ(GetItemBoundsPoint(item, 6), pasteboard.GetPoint(6));
    // An invalid reference gives an empty rectangle or the origin, so a caller cannot tell it from
    // a real item by these values alone.
    EXPECT_EQ(GetItemBounds(kInvalidUIDRef, 0), PMRect());
    EXPECT_EQ(GetItemBoundsPoint(kInvalidUIDRef, 4), PMPoint(0, 0));
}

TEST_F(PageItemHelpersTest, MoveRotateAndResize) {
    UIDRef item = Rect({0, 0, 20, 10});
    // Equal points make a move by nothing, which counts as success and leaves the item in place.
    EXPECT_EQ(MoveItemFromTo(item, {5, 5}, {5, 5}), kSuccess);
    ExpectRect(GetItemBounds(item, 0), {0, 0, 20, 10});
    // Only the difference of the two points counts: (100, 50) is added to the item's position.
    EXPECT_EQ(MoveItemFromTo(item, {0, 0}, {100, 50}), kSuccess);
    ExpectRect(GetItemBounds(item, 0), {100, 50, 120, 60});

    // RotateItemBy(a) applies the matrix that Rotate builds for -a.
    EXPECT_EQ(RotateItemBy(item, 90, {100, 50}), kSuccess);
    ExpectRect(GetItemBounds(item, 0), {100, 30, 110, 50});
    // Success is returned for an invalid item too, so the result does not prove that anything was
    // turned.
    EXPECT_EQ(RotateItemBy(kInvalidUIDRef, 90, {0, 0}), kSuccess);

    // Turned to 10 about P from 45: where a square that was never turned
    // would stand after turning it by 10 about P.
    UIDRef turned = Rect({0, 0, 40, 40});
    UIDRef fresh = Rect({0, 0, 40, 40});
    ASSERT_EQ(RotateItemBy(turned, 45, {20, 20}), kSuccess);
    // RotateItemTo takes the final angle, not a further turn. The earlier 45 degrees about the
    // square's centre must leave no trace, neither in the angle nor in the position.
    ASSERT_EQ(RotateItemTo(turned, 10, {0, 0}), kSuccess);
    ASSERT_EQ(RotateItemBy(fresh, 10, {0, 0}), kSuccess);
    // Negative because of the reversed sign noted above for RotateItemBy.
    EXPECT_NEAR(InnerToPasteboardMatrix(turned).RotationAngle(), -10, 1e-9);
    for (PMPoint corner : {PMPoint(0, 0), PMPoint(40, 0), PMPoint(40, 40)}) {
        PMPoint got = InnerToPasteboardMatrix(turned).Transform(corner);
        PMPoint want = InnerToPasteboardMatrix(fresh).Transform(corner);
        EXPECT_NEAR(got.X(), want.X(), 1e-9);
        EXPECT_NEAR(got.Y(), want.Y(), 1e-9);
    }
    ExpectRect(GetItemBounds(turned, 0), GetItemBounds(fresh, 0));
    // Guards against both squares having stayed unturned, which would satisfy the comparisons
    // between them. At 10 degrees the width is 40 cos 10 + 40 sin 10, about 46.3.
    EXPECT_GT(GetItemBounds(turned, 0).Width(), 40);  // it did turn

    UIDRef sized = Rect({0, 0, 20, 10});
    // The last argument is the point that stays fixed. Here it is the top left corner, so the
    // added width grows to the right.
    EXPECT_EQ(ResizeItem(sized, 40, 10, {0, 0}), kSuccess);
    ExpectRect(GetItemBounds(sized, 0), {0, 0, 40, 10});
    // Now the bottom right corner (40, 10) stays. The new size of 20 by 20 puts the left edge at
    // 40 - 20 = 20 and the top at 10 - 20 = -10.
    EXPECT_EQ(ResizeItem(sized, 20, 20, {40, 10}), kSuccess);
    ExpectRect(GetItemBounds(sized, 0), {20, -10, 40, 10});
}

TEST_F(PageItemHelpersTest, SortByBoundsPoint) {
    // The left edges of a and b differ by only 1e-9, so after the first sort just the place of c
    // is checked. The tops 0, 5 and 9 are well apart, which lets the second sort be checked in
    // full: c, b, a runs from the greatest y to the least.
    UIDRef a = Rect({10, 0, 11, 1}), b = Rect({10.000000001, 5, 12, 6}), c = Rect({5, 9, 6, 10});
    UIDList list(fDB);
    for (UIDRef r : {a, b, c}) list.Append(r.GetUID());
    SortItemsByBoundsPoint(list, true, 4, false);
    EXPECT_EQ(list.At(0), c.GetUID());
    SortItemsByBoundsPoint(list, false, 4, true);
    EXPECT_EQ(std::vector<UID>(list.begin(), list.end()), (std::vector<UID>{c.GetUID(), b.GetUID(), a.GetUID()}));
}

TEST_F(PageItemHelpersTest, DeleteDuplicateAndCopy) {
    UIDRef item = Rect({0, 0, 10, 10}, "orig");
    UIDRef copy;
    ASSERT_EQ(DuplicateItemInto(item, fLayer, &copy), kSuccess);
    EXPECT_NE(copy, item);
    ExpectRect(GetItemBounds(copy, 0), {0, 0, 10, 10});
    InterfacePtr<IHierarchy> layer{Instantiate<IHierarchy>(fLayer)};
    // The original and its duplicate; the copy is placed in the same layer and at the same
    // position.
    EXPECT_EQ(layer->GetChildCount(), 2);

    IDocument* other = GetDocumentList()->NewDocument(WideString("Other"), 100, 100);
    UIDRef moved;
    ASSERT_EQ(CopyItemToDataBase(item, GetDataBase(other), &moved), kSuccess);
    EXPECT_EQ(moved.GetDataBase(), GetDataBase(other));
    // An invalid source is reported as a failure here, unlike in RotateItemBy.
    EXPECT_EQ(CopyItemToDataBase(kInvalidUIDRef, GetDataBase(other), &moved), kFailure);

    ASSERT_EQ(DeleteItems(UIDList(item)), kSuccess);
    EXPECT_FALSE(item.ExistsInDB());
    EXPECT_EQ(layer->GetChildCount(), 1);
    // Makes the host's delete command fail, to show that DeleteItems passes the failure on and the
    // item stays in the database.
    CommandFailures::Set(kDeleteCmdBoss);
    EXPECT_NE(DeleteItems(UIDList(copy)), kSuccess);
    EXPECT_TRUE(copy.ExistsInDB());
}

TEST_F(PageItemHelpersTest, CreateTextFrameFitAndShortData) {
    UIDRef frame;
    ASSERT_EQ(CreateTextFrame(fLayer, &frame, {10, 10, 110, 60}, 1, 1, 0, 1), kSuccess);
    EXPECT_EQ(fDB->GetClass(frame.GetUID()), kTextFrameBoss);
    ExpectRect(GetItemBounds(frame, 0), {10, 10, 110, 60});
    // A text frame takes the height of its lines (one empty line: 1.2 em), top-left kept.
    EXPECT_EQ(FitFrameToContent(frame, 1), kSuccess);
    ExpectRect(GetItemBounds(frame, 0), {10, 10, 110, 24.4});
    // A graphic frame takes the bounds of its content.
    UIDRef graphic = Rect({10, 10, 110, 60});
    UIDRef content = Rect({20, 20, 30, 30}, "", graphic);
    EXPECT_EQ(FitFrameToContent(graphic, 1), kSuccess);
    ExpectRect(GetItemBounds(graphic, 0), {20, 20, 30, 30});
    // Fitting changes the frame around its content; the content itself must still be there.
    ASSERT_TRUE(content.ExistsInDB());

    SetItemShortData(frame, kBrindlemaxStrokesMarkKey, 1);
    auto data = InterfacePtr<IKeyedData> { Instantiate<IKeyedData>(frame) } -> GetData(kBrindlemaxStrokesMarkKey);
    ASSERT_TRUE(data);
    int16_t value = 0;
    // The stored value is raw bytes, so two of them are copied into the integer instead of casting
    // the pointer.
    std::memcpy(&value, data->data(), 2);
    EXPECT_EQ(value, 1);
    SetItemShortData(fSpread, PersistKey(1), 1);  // no keyed data: nothing happens
}

TEST_F(PageItemHelpersTest, ApplyObjectStyleAndItsFailures) {
    UIDRef item = Rect({0, 0, 10, 10});
    UIDRef style = CreateObjectStyle(fDB, WideString("Blue line"));
    InterfacePtr<IObjectStyleAttributes> attributes{Instantiate<IObjectStyleAttributes>(style)};
    attributes->SetStrokeSwatch(FindSwatch(fDB, WideString("Blue")));
    attributes->SetStrokeWeight(3);
    // A snapshot of the model. After all the refused calls it must read the same, which shows that
    // none of them applied part of the style.
    std::string before = Dump();
    // Three ways not to be a style: no UID at all, the UID of an existing page item, and a UID
    // that the document does not hold. Each one returns 1.
    for (UID bad : {kInvalidUID, item.GetUID(), UID(9999)}) EXPECT_EQ(ApplyObjectStyle(UIDList(item), bad), 1) << bad;
    InterfacePtr<IDocument> document{Instantiate<IDocument>(GetDocumentRef(fDB))};
    UID workspace = document->GetDocWorkspace().GetUID();
    document->SetDocWorkspace(fSpread.GetUID());  // a workspace without styles
    EXPECT_EQ(ApplyObjectStyle(UIDList(item), style.GetUID()), 1);
    // Has to be put back before the dump is compared and before the style is applied for real.
    document->SetDocWorkspace(workspace);
    EXPECT_EQ(Dump(), before);

    ASSERT_EQ(ApplyObjectStyle(UIDList(item), style.GetUID()), kSuccess);
    InterfacePtr<IGraphicStyle> graphic{Instantiate<IGraphicStyle>(item)};
    EXPECT_EQ(graphic->GetStrokeSwatch(), FindSwatch(fDB, WideString("Blue")));
    EXPECT_EQ(graphic->GetStrokeWeight(), 3);
    EXPECT_EQ(graphic->GetFillSwatch(), kInvalidUID);  // the style sets no fill

    // Comes last, since the fixture's document is gone afterwards. The item and style references
    // were good a moment ago, yet the call fails, because the helper works on the front document.
    GetDocumentList()->CloseDocument(fDocument);
    EXPECT_EQ(ApplyObjectStyle(UIDList(item), style.GetUID()), 1);  // no front document
}

TEST_F(PageItemHelpersTest, SampleItemPathsOfARectangle) {
    UIDRef item = Rect({0, 0, 10, 20});
    PolygonList polygons;
    SampleItemPaths(item, polygons, 0.5);
    ASSERT_EQ(polygons.size(), 1u);
    // A step of 0.5 samples each side at t = 0, 0.5 and 1, and four sides of three points make 12.
    // Corners therefore occur twice, as the end of one side and the start of the next.
    EXPECT_EQ(polygons[0].size(), 12u);
    EXPECT_EQ(polygons[0].front(), PMPoint(0, 0));
    EXPECT_EQ(polygons[0][1], PMPoint(5, 0));
    // Steps that would never end, or never advance near t = 0.5, are refused.
    for (double step : {0.0, -0.5, 1e-17, std::nan("")}) {
        SampleItemPaths(item, polygons, step);
        EXPECT_EQ(polygons.size(), 1u) << step;
    }
}

TEST_F(PageItemHelpersTest, SampleItemPathsGivesPasteboardPointsOnEverySpread) {
    UIDRef second = AddSpread(GetDocumentRef(fDB), 2);
    UIDRef item = Rect({700, 10, 710, 30}, "", GetContentLayer(second));
    PMRect bounds = GetItemBounds(item, 0);
    ASSERT_GT(bounds.Top(), 800);
    PolygonList polygons;
    SampleItemPaths(item, polygons, 0.25);
    ASSERT_EQ(polygons.size(), 1u);
    // Five samples a side, t = 0 to 1 by 0.25, times four sides. Index 2 is the middle of the top
    // side, and index 10 opens the third side at the bottom right corner.
    ASSERT_EQ(polygons[0].size(), 20u);
    EXPECT_EQ(polygons[0][0], PMPoint(bounds.Left(), bounds.Top()));
    EXPECT_EQ(polygons[0][2], PMPoint(bounds.Left() + 5, bounds.Top()));
    EXPECT_EQ(polygons[0][10], PMPoint(bounds.Right(), bounds.Bottom()));
}

TEST_F(PageItemHelpersTest, MakeClosedRing) {
    // Three open points become four, since the first is repeated at the end. A last point within
    // 1e-9 of the first already closes the ring, so nothing is added there, and an empty list
    // stays empty.
    EXPECT_EQ(MakeClosedRing({{0, 0}, {1, 0}, {1, 1}}).size(), 4u);
    EXPECT_EQ(MakeClosedRing({{0, 0}, {1, 0}, {1e-9, 0}}).size(), 3u);
    EXPECT_TRUE(MakeClosedRing({}).empty());
}

TEST_F(PageItemHelpersTest, ContextMenuEntryAddedTwiceIsThereOnce) {
    AddContextMenuEntry(ActionID(5), PMString("RtMouseText"), 0, 0, 0);
    // Adding the same action to the same menu again replaces the position 0 with 0.5 and makes no
    // second entry, so one removal empties the menu.
    AddContextMenuEntry(ActionID(5), PMString("RtMouseText"), 0.5, 0, 0);
    auto entries = GetMenuManager()->GetEntries(PMString("RtMouseText"));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].position, 0.5);
    RemoveContextMenuEntry(ActionID(5), PMString("RtMouseText"));
    EXPECT_TRUE(GetMenuManager()->GetEntries(PMString("RtMouseText")).empty());
}

}  // namespace
