// The host pieces the drawings stand on, through the plug-in's helpers:
// process swatches and colour groups, fills, spline items, a group moved
// into a frame, the active layer, path-point selection and the SVG.
#include <sstream>

#include "brindlemax/drawing/dialog/MathGlyDialog.h"
#include "brindlemax/drawing/dialog/PolygonDrawing.h"
#include "host/document/IHierarchyUtils.h"
#include "host/document/ILayerUtils.h"
#include "host/document/IPathUtils.h"
#include "host/document/Utils.h"
#include "host/render/detail/SvgWriter.h"
#include "tests/brindlemax/drawing/DrawingFixture.h"

namespace {

using DrawingHostTest = DrawingTest;

// Three requests with two distinct sets of values must leave two new swatches, and a single undo
// must remove both along with the group.
TEST_F(DrawingHostTest, ProcessSwatchesAreNamedByTheirValuesAndFoundAgain) {
    const std::string before = Dump();
    const int32_t count = Swatches()->GetSwatchCount();
    UID first = kInvalidUID, again = kInvalidUID, other = kInvalidUID;
    // The lambda's 0 lets the sequence stand as one undo step; the EXPECTs inside report their own
    // failures without ending it.
    ASSERT_EQ(InSequence([&] {
                  const UIDRef group = FindOrCreateColorGroup(PMString("Brindlemax_Penrose"));
                  EXPECT_EQ(FindOrCreateColorGroup(PMString("Brindlemax_Penrose")), group);
                  EXPECT_EQ(FindOrCreateProcessSwatch({0, 100, 100, 0}, &first, group), kSuccess);
                  EXPECT_EQ(FindOrCreateProcessSwatch({0, 100, 100, 0}, &again, group), kSuccess);
                  // Fractions are rounded in the name, not cut off: 12.4 gives C=12 and 99.6 gives
                  // Y=100.
                  EXPECT_EQ(FindOrCreateProcessSwatch(12.4, 0, 99.6, 0, PMString(), &other, kInvalidUIDRef), kSuccess);
                  return 0;
              }),
              0);
    EXPECT_EQ(first, again);
    EXPECT_EQ(SwatchName(first), "C=0 M=100 Y=100 K=0");
    EXPECT_EQ(SwatchName(other), "C=12 M=0 Y=100 K=0");
    EXPECT_EQ(Swatches()->GetSwatchCount(), count + 2);
    EXPECT_EQ(Swatches()->FindSwatchByName(WideString("C=12 M=0 Y=100 K=0")), other);
    // Reused, it is not added to the group again; without a group it joins none.
    EXPECT_EQ(GroupSwatches("Brindlemax_Penrose"), "C=0 M=100 Y=100 K=0;");
    InterfacePtr<ISwatchData> data{Instantiate<ISwatchData>({fDB, first})};
    EXPECT_EQ(data->GetColorSpace(), ISwatchData::kCMYK);
    // Values go in as percentages and are stored as fractions, so 100 reads back as 1.
    EXPECT_EQ(data->GetColorValues(), (std::vector<double>{0, 1, 1, 0}));
    // Rolled back, the names go too: a new swatch of the same values is made again.
    ASSERT_EQ(InSequence([&] {
                  // Success is turned into 1 on purpose, to make the sequence roll back after the
                  // swatch was made. Had the creation itself failed, the lambda would return 0 and
                  // the ASSERT would catch it.
                  return FindOrCreateProcessSwatch({5, 5, 5, 5}, &first, kInvalidUIDRef) == 0 ? 1 : 0;
              }),
              1);
    EXPECT_EQ(Swatches()->FindSwatchByName(WideString("C=5 M=5 Y=5 K=5")), kInvalidUID);
    // The rolled-back sequence left no step of its own, so this one undo reaches the first
    // sequence and restores the dump taken at the start.
    UndoHistory::Undo();
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(Swatches()->FindSwatchByName(WideString("C=12 M=0 Y=100 K=0")), kInvalidUID);
}

// Each case makes one command fail and expects the helper built on it to pass the error out
// through the sequence.
TEST_F(DrawingHostTest, SwatchAndFillFailuresAreReported) {
    struct Case {
        const char* what;
        ClassID failing;
        std::function<ErrorCode(const UIDRef& item)> run;
    };
    const Case cases[] = {
        {"new colour", kNewColorCmdBoss,
         [](const UIDRef&) {
             UID s;
             // These values must not belong to an existing swatch, since one that is found again
             // would need no new colour and the injected failure would never be met.
             return FindOrCreateProcessSwatch({1, 2, 3, 4}, &s, kInvalidUIDRef);
         }},
        {"fill", kApplyGraphicAttrCmdBoss,
         [this](const UIDRef& item) { return ApplyFillSwatchToItem(item, Swatches()->GetDefaultSwatchUID()); }},
        {"group", kGroupCmdBoss,
         [](const UIDRef& item) {
             UIDRef group;
             return GroupItems(UIDList(item), &group);
         }},
    };
    const UIDRef item = Rect({10, 10, 50, 50});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set just before the run and cleared right after, so that a case meets its own failure
        // and not that of the case before.
        CommandFailures::Set(c.failing);
        EXPECT_NE(InSequence([&] { return c.run(item); }), 0);
        CommandFailures::Clear();
    }
    // A swatch of 0 leaves the fill as it is and counts as done.
    EXPECT_EQ(ApplyFillSwatchToItem(item, kInvalidUID), kSuccess);
    // This also shows that the failed fill case above left nothing behind on the same item.
    EXPECT_EQ(Fill(item), kInvalidUID);
}

TEST_F(DrawingHostTest, SplineItemsTakePasteboardPointsAndRefuseBadInput) {
    const geometry::PointList triangle{{100, 100}, {200, 100}, {150, 180}};
    const K2Vector<PMPathPoint> points = PointsToPathPoints(triangle);
    struct Case {
        const char* what;
        UIDRef parent;
        K2Vector<PMPathPoint> points;
        int32_t kind;
        bool made;
        // Defaults to one path, so only the case without points has to state 0.
        size_t paths = 1;
    };
    K2Vector<PMPathPoint> notFinite = points;
    // One field of one point is spoiled and its anchor stays valid, so a check that looked at
    // anchors alone would let this case through.
    notFinite[1].right = PMPoint(std::nan(""), 0);
    const Case cases[] = {
        {"drawn path", fLayer, points, 1, true},     {"frame", fLayer, points, 2, true},
        {"other kind", fLayer, points, 3, false},    {"no point: no path yet", fLayer, {}, 1, true, 0},
        {"not finite", fLayer, notFinite, 1, false}, {"no parent", kInvalidUIDRef, points, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const UIDRef item = CreatePathItem(c.parent, c.points, c.kind, true);
        EXPECT_EQ(item.ExistsInDB(), c.made);
        // A refused item has no paths, bounds or style to look at.
        if (!c.made) continue;
        EXPECT_EQ(Paths(item).size(), c.paths);
        if (c.paths) {
            // The triangle spans x 100 to 200 and y 100 to 180; the rectangle reads left, top,
            // right, bottom.
            EXPECT_EQ(Bounds(item), PMRect(100, 100, 200, 180));
        }
        InterfacePtr<IGraphicStyle> style{Instantiate<IGraphicStyle>(item)};
        EXPECT_EQ(style->GetStrokeSwatch(), Swatches()->GetDefaultSwatchUID());
    }
}

// The return value is 0 when all polygons were drawn and 1 when drawing stopped. `out` is never
// reset between the calls, so its length runs 0, 2, 2, 3.
TEST_F(DrawingHostTest, DrawingPolygonsStopsAtAnItemTheHostCouldNotMake) {
    const geometry::PolygonList two{{{0, 0}, {10, 0}, {5, 8}}, {{20, 0}, {30, 0}, {25, 8}}};
    UIDList out(fDB);
    EXPECT_EQ(DrawPolygons(fLayer, {}, out), 0);
    EXPECT_EQ(DrawPolygons(fLayer, two, out), 0);
    EXPECT_EQ(out.Length(), 2);
    // A parent that holds no children: no item, and no hole reported as drawn.
    const UIDRef noParent(fDB, Swatches()->GetDefaultSwatchUID());
    EXPECT_EQ(DrawPolygons(noParent, two, out), 1);
    EXPECT_EQ(out.Length(), 2);
    // Cancelling at 1 lets the first of the two polygons through, which is why one item is added
    // although the call reports 1.
    ProgressBars::CancelAt(PMString("Drawing"), 1);
    EXPECT_EQ(DrawPolygons(fLayer, two, out), 1);
    EXPECT_EQ(out.Length(), 3);
}

TEST_F(DrawingHostTest, AGroupMovedIntoAFrameStaysWhereItShowsAndIsClipped) {
    const UIDRef a = Rect({100, 100, 150, 150}), b = Rect({160, 100, 220, 150});
    // The group will span 100 to 220 by 100 to 150, so it sticks out of this frame by 20 on the
    // right and 10 at the bottom, giving the clip something to cut.
    const UIDRef frame = Rect({90, 90, 200, 140}, "frame");
    const UIDRef other = Rect({0, 0, 10, 10});
    UIDList items(fDB);
    items.Append(a.GetUID());
    items.Append(b.GetUID());
    UIDRef group;
    ASSERT_EQ(InSequence([&] { return GroupItems(items, &group); }), 0);
    // Taken before the move, as the bounds must come out the same under the new parent.
    const PMRect shown = Bounds(group);
    Utils<IHierarchyUtils> utils;
    // Dumped after grouping, so it serves twice: the refused calls must not change it, and undoing
    // the move must return to it.
    const std::string before = Dump();
    // Refused: a frame inside the item, a frame with content, no group.
    EXPECT_NE(utils->MoveIntoContainer(group, a.GetUID(), -1), kSuccess);
    EXPECT_NE(utils->CheckGroup(a), kSuccess);
    EXPECT_EQ(utils->CheckGroup(group), kSuccess);
    EXPECT_EQ(Dump(), before);
    ASSERT_EQ(InSequence([&] { return utils->MoveIntoContainer(group, frame.GetUID(), -1); }), 0);
    EXPECT_EQ(Children(frame), std::vector<UIDRef>{group});
    EXPECT_EQ(Bounds(group), shown);
    // The frame already holds the group, and it takes no second item.
    EXPECT_NE(utils->MoveIntoContainer(other, frame.GetUID(), -1), kSuccess);
    std::ostringstream svg;
    WriteSpreadSvg(fSpread, svg);
    EXPECT_NE(svg.str().find("<clipPath id=\"clip1\"><path d=\"M90 90"), std::string::npos) << svg.str();
    EXPECT_NE(svg.str().find("<g clip-path=\"url(#clip1)\">"), std::string::npos);
    UndoHistory::Undo();
    EXPECT_EQ(Dump(), before);
}

TEST_F(DrawingHostTest, ProcessFillsShowInTheSvgWithTheirSwatchName) {
    const UIDRef item = Rect({10, 10, 50, 50});
    UID swatch = kInvalidUID;
    ASSERT_EQ(InSequence([&] {
                  // Any error becomes 1, which fails the sequence before a fill is tried with a
                  // swatch that was not made.
                  if (FindOrCreateProcessSwatch({0, 100, 50, 20}, &swatch, kInvalidUIDRef)) return 1;
                  return int32_t(ApplyFillSwatch(UIDList(item), swatch));
              }),
              0);
    EXPECT_EQ(Fill(item), swatch);
    std::ostringstream svg;
    WriteSpreadSvg(fSpread, svg);
    // (1 - 0)(1 - 0.2), (1 - 1)(0.8), (1 - 0.5)(0.8): #cc0066.
    EXPECT_NE(svg.str().find("data-fill-swatch=\"C=0 M=100 Y=50 K=20\" d=\"M10 10"), std::string::npos) << svg.str();
    // As bytes, 0.8 x 255 is 204 or cc, 0 stays 00, and 0.4 x 255 is 102 or 66.
    EXPECT_NE(svg.str().find("fill=\"#cc0066\""), std::string::npos);
}

TEST_F(DrawingHostTest, TheActiveLayerIsTheFirstUntilAnotherIsChosen) {
    Utils<ILayerUtils> layers;
    const UIDRef first = GetDocumentLayer(fDocument, 1);
    EXPECT_EQ(layers->GetActiveLayer(fDocument), first);
    EXPECT_EQ(GetActiveLayerRef(fDocument), first);
    EXPECT_FALSE(layers->SetActiveLayer(fDocument, fLayer.GetUID()));  // a spread layer is no document layer
    EXPECT_TRUE(layers->SetActiveLayer(fDocument, first.GetUID()));
    InterfacePtr<IPMUnknown> spread{Instantiate<IPMUnknown>(fSpread, IID_ISPREAD)};
    // The way back from document layer to spread layer: the first document layer on this spread is
    // the layer the fixture draws on.
    EXPECT_EQ(GetSpreadLayerRef(spread.get(), first), fLayer);
}

TEST_F(DrawingHostTest, SelectedPathPointsComeInPasteboardCoordinates) {
    const UIDRef a = Rect({10, 20, 50, 60}), b = Rect({100, 100, 140, 140});
    UIDList items(fDB);
    items.Append(a.GetUID());
    items.Append(b.GetUID());
    // One inner list per item, in the order of items: a gets a path point and a component of kind
    // 2, b gets one path point.
    PathSelectionList points{items, {{{1, 0, 2}, {2, 0, 0}}, {{1, 0, 1}}}};
    GetSelectionState()->SelectPathPoints(points);
    UIDList got(fDB);
    std::vector<std::vector<PathPointIndex>> indices;
    const auto selected = GetSelectedPathPoints(&got, &indices);
    ASSERT_EQ(selected.size(), 2u);
    ASSERT_EQ(selected[0].size(), 1u);  // a component of another kind is no point
    // Corners count from 0 at the top-left, clockwise, so point 2 of a is its bottom-right (50,
    // 60) and point 1 of b its top-right (140, 100).
    EXPECT_EQ(selected[0][0].anchor, PMPoint(50, 60));
    EXPECT_EQ(selected[1][0].anchor, PMPoint(140, 100));
    // Indices come back as path and point without the kind, so {1, 0, 1} returns as {0, 1}.
    EXPECT_EQ(indices[1], (std::vector<PathPointIndex>{{0, 1}}));
    EXPECT_EQ(got, items);
    // Selecting items drops the points.
    Select({a});
    EXPECT_TRUE(GetSelectedPathPoints().empty());
}

TEST_F(DrawingHostTest, PathPointAnchorsAreReadOnlyWhereTheItemHasThePoint) {
    const UIDRef a = Rect({100, 100, 200, 180}), b = Rect({300, 100, 320, 120});
    UIDList pair(a);
    pair.Append(b.GetUID());
    const UIDRef group = TurnedGroup(pair);
    // Worked out through the item's own matrix, so the expected corner holds whatever transform
    // the group carries.
    const PMPoint corner = InnerToPasteboardMatrix(a).Transform(PMPoint(200, 100));
    struct Case {
        int32_t path, point;
        bool exists;
        PMPoint inner, pasteboard;
    };
    // The rectangle's corners run from the top-left clockwise; a point it lacks reads (0, 0) either way.
    const Case cases[] = {
        {0, 1, true, PMPoint(200, 100), corner}, {0, 4, false, PMPoint(), PMPoint()},
        {1, 0, false, PMPoint(), PMPoint()},     {-1, 0, false, PMPoint(), PMPoint()},
        {0, -1, false, PMPoint(), PMPoint()},
    };
    // A rectangle has points 0 to 3 on path 0, so the cases step just past each end of both
    // indices.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.path) + "/" + std::to_string(c.point));
        EXPECT_EQ(PathPointExists(a, c.path, c.point), c.exists);
        EXPECT_EQ(GetPathPointAnchor(a, c.path, c.point, false), c.inner);
        // The matrix brings floating-point rounding, hence a tolerance here where the inner point
        // above is compared exactly.
        EXPECT_TRUE(NearlyEqual(GetPathPointAnchor(a, c.path, c.point, true), c.pasteboard, 1e-9));
    }
    // Nothing with paths: no point at all.
    EXPECT_FALSE(PathPointExists(group, 0, 0));
    EXPECT_FALSE(PathPointExists(kInvalidUIDRef, 0, 0));
    // A group has no path geometry of its own, and its children's points are not read in its
    // place.
    EXPECT_EQ(GetPathPointAnchor(group, 0, 0, true), PMPoint());
}

}  // namespace
