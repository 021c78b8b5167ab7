// Containers and template tilings through the drawing dialog: every copy
// lies on the corners of its tile, refusals come in their order and change
// nothing, lost templates reset their picks, and the template documents.
#include <cmath>
#include <functional>

#include "brindlemax/common/document/DocumentHelpers.h"
#include "brindlemax/common/document/PageItemHelpers.h"
#include "brindlemax/drawing/dialog/MathGlyDialog.h"
#include "brindlemax/drawing/dialog/PolygonDrawing.h"
#include "brindlemax/drawing/geometry/P3Tilings.h"
#include "brindlemax/drawing/geometry/PlanePrimitives.h"
#include "brindlemax/drawing/shapes/PenroseOutlines.h"
#include "brindlemax/drawing/shapes/WaveShapes.h"
#include "host/commands/detail/DocumentCommandRecords.h"
#include "host/document/ISpread.h"
#include "tests/brindlemax/drawing/DrawingFixture.h"

namespace {

using geometry::PointList;
using geometry::PolygonList;

PMPoint P(const geometry::Point2& p) { return PMPoint(p.x, p.y); }

class PenroseContainersTest : public DrawingTest {
protected:
    void TearDown() override {
        DocumentCommandRecords::Clear();
        DrawingTest::TearDown();
    }
    // The anchors of the item's paths on the pasteboard.
    std::vector<PMPoint> Anchors(const UIDRef& item) {
        std::vector<PMPoint> out;
        const PMMatrix m = InnerToPasteboardMatrix(item);
        for (const PMPath& path : Paths(item))
            for (const PMPathPoint& p : path.points) out.push_back(m.Transform(p.anchor));
        return out;
    }
    static bool OnTile(const std::vector<PMPoint>& points, const PointList& tile) {
        if (points.size() != tile.size()) return false;
        for (const geometry::Point2& corner : tile) {
            size_t hits = 0;
            for (const PMPoint& p : points) hits += NearlyEqual(p, P(corner), 1e-6);
            if (hits != 1) return false;
        }
        return true;
    }
    // Each item on the corners of its own tile, each tile under one item.
    void ExpectOnTiles(const std::vector<UIDRef>& items, const PolygonList& tiles) {
        ASSERT_EQ(items.size(), tiles.size());
        ASSERT_GT(tiles.size(), 2u);
        std::vector<bool> taken(tiles.size());
        for (const UIDRef& item : items) {
            const std::vector<PMPoint> points = Anchors(item);
            size_t k = 0;
            while (k < tiles.size() && (taken[k] || !OnTile(points, tiles[k]))) ++k;
            ASSERT_LT(k, tiles.size()) << "item " << item.GetUID() << " lies on no tile, first point " << points[0].X()
                                       << ", " << points[0].Y();
            taken[k] = true;
        }
    }
    void Pick(IDialog* d, const UIDRef& item, int32_t point, int32_t t, bool isB) {
        SelectPoints({{item, point}});
        ASSERT_DONE(uidriver::Click(d, TemplatePickButton(t, isB)));
        ASSERT_EQ(Text(d, TemplatePickButton(t, isB)), "Ready");
    }
    UIDRef Polygon(const PointList& points) {
        std::vector<PMPathPoint> path;
        for (const geometry::Point2& p : points) path.emplace_back(P(p));
        return CreatePageItem(fLayer, kSplineItemBoss, {PMPath{path, true}});
    }
    // The index of the polygon's corner nearest the point's x (the rhombs' acute corners lie on the centre's vertical).
    static std::vector<int32_t> OnVertical(const PointList& points, double x) {
        std::vector<int32_t> out;
        for (size_t i = 0; i < points.size(); ++i)
            if (std::abs(points[i].x - x) < 1e-9) out.push_back(int32_t(i));
        return out;
    }
    const PMRect kShape{60, 560, 200, 680};
};

TEST_F(PenroseContainersTest, ContainersAreDrawnAtTheViewCentreAndCopiedOntoEveryTileOfBothParities) {
    IDialog* d = Open();
    ASSERT_DONE(Show(d, 5));
    ASSERT_DONE(uidriver::Click(d, kBrindlemaxMathGlyAddContainersButtonWidgetID));
    EXPECT_EQ(UndoHistory::LastStepName().GetUTF8String(), "Add Containers");
    const std::vector<UIDRef> containers = NewChildren(fLayer, 0);
    ASSERT_EQ(containers.size(), 2u);
    // The view shows the 600 x 800 page: e is a sixth of its width.
    const PMPoint c = GetDocumentList()->GetViewArea(fDocument).GetCenter();
    const FourPoints dart = MakeDart(c, 100), kite = MakeKite(c, 100);
    EXPECT_EQ(Anchors(containers[0]), std::vector<PMPoint>(dart.begin(), dart.end()));
    EXPECT_EQ(Anchors(containers[1]), std::vector<PMPoint>(kite.begin(), kite.end()));
    EXPECT_TRUE(Paths(containers[1])[0].closed);

    Select({Rect(kShape)});
    ASSERT_DONE(uidriver::SetValue(d, kBrindlemaxMathGlyContainerEdgeWidgetID, 30));
    const geometry::Rect2 bounds{kShape.Left(), kShape.Top(), kShape.Right(), kShape.Bottom()};
    // Both parities, then with the containers turned by the user.
    for (int run = 0; run < 3; ++run) {
        const bool odd = run == 1;
        SCOPED_TRACE(run == 2 ? "turned" : odd ? "odd" : "even");
        if (run == 2)
            for (const UIDRef& container : containers) {
                ASSERT_EQ(InSequence([&] { return RotateItemBy(container, 20, GetItemBoundsPoint(container, 8)); }), 0);
            }
        const std::string before = Dump();
        const std::vector<PMPoint> dartNow = Anchors(containers[0]);
        ASSERT_DONE(uidriver::Click(
            d, odd ? kBrindlemaxMathGlyContainerOddRadioWidgetID : kBrindlemaxMathGlyContainerEvenRadioWidgetID));
        ASSERT_DONE(uidriver::Click(d, kBrindlemaxMathGlyTileContainersButtonWidgetID));
        PolygonList kites, darts;
        if (odd)
            geometry::BuildMergedTilingOdd(bounds, 30, &kites, &darts);
        else
            geometry::BuildMergedTilingEven(bounds, 30, &kites, &darts);
        PolygonList tiles = darts;
        tiles.insert(tiles.end(), kites.begin(), kites.end());
        ExpectOnTiles(NewChildren(fLayer, 3), tiles);
        EXPECT_EQ(Anchors(containers[0]), dartNow);
        EXPECT_EQ(UndoHistory::LastStepName().GetUTF8String(), "Penrose Tiling");
        ASSERT_TRUE(UndoHistory::Undo());
        ASSERT_EQ(Dump(), before);
    }
    EXPECT_TRUE(AlertTexts().empty());
}

TEST_F(PenroseContainersTest, ContainerTilingRefusesInOrderAndWhenAContainerIsLostOrReshaped) {
    const UIDRef shape = Rect(kShape);
    IDialog* d = Open();
    ASSERT_DONE(Show(d, 5));
    auto setPaths = [&](const UIDRef& item, std::vector<PMPath> paths) {
        InterfacePtr<IPathGeometry> { Instantiate<IPathGeometry>(item) } -> SetPaths(paths);
    };
    std::vector<PMPath> kitePaths;
    UIDRef kite, dart;
    struct Step {
        const char* what;
        std::function<void()> setUp;
        const char* alert;  // "" when it tiles
    };
    const Step steps[] = {
        {"never added", [&] { Select({shape}); }, "Containers Lost"},
        {"added, no edge, nothing selected",
         [&] {
             ASSERT_DONE(uidriver::Click(d, kBrindlemaxMathGlyAddContainersButtonWidgetID));
             dart = Children(fLayer)[1], kite = Children(fLayer)[2];
             kitePaths = Paths(kite);
             GetSelectionState()->Clear();
             ASSERT_DONE(uidriver::SetValue(d, kBrindlemaxMathGlyContainerEdgeWidgetID, 0));
         },
         "Invalid value"},
        {"nothing selected", [&] { ASSERT_DONE(uidriver::SetValue(d, kBrindlemaxMathGlyContainerEdgeWidgetID, 30)); },
         "Select a PageItem"},
        {"kite without its point 3",
         [&] {
             Select({shape});
             std::vector<PMPath> three = kitePaths;
             three[0].points.pop_back();
             setPaths(kite, three);
         },
         "Containers Lost"},
        {"kite's points 3 and 0 together",
         [&] {
             std::vector<PMPath> folded = kitePaths;
             folded[0].points[3] = folded[0].points[0];
             setPaths(kite, folded);
         },
         "Containers Lost"},
        // Measured a hair apart, they would scale the copy far past the pasteboard.
        {"kite's points 3 and 0 a hair apart",
         [&] {
             std::vector<PMPath> folded = kitePaths;
             folded[0].points[3] = PMPathPoint(folded[0].points[0].anchor + PMPoint(2e-8, 0));
             setPaths(kite, folded);
         },
         "Invalid value"},
        {"kite without paths", [&] { setPaths(kite, {}); }, "Containers Lost"},
        {"kite restored", [&] { setPaths(kite, kitePaths); }, ""},
        {"dart deleted", [&] { DeletePageItem(dart); }, "Containers Lost"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.setUp();
        AlertLog::Clear();
        const std::string before = Dump();
        ASSERT_DONE(uidriver::Click(d, kBrindlemaxMathGlyTileContainersButtonWidgetID));
        if (*s.alert) {
            EXPECT_EQ(AlertTexts(), std::vector<std::string>{s.alert});
            EXPECT_EQ(Dump(), before);
        } else {
            EXPECT_TRUE(AlertTexts().empty());
            EXPECT_NE(Dump(), before);
            ASSERT_TRUE(UndoHistory::Undo());
        }
    }
}

// Thin and thick rhomb templates, acute and obtuse triangle templates, with
// B and C on the ends of the tile's diagonal or base.
class TemplateTilingTest : public PenroseContainersTest {
protected:
    void SetUp() override {
        PenroseContainersTest::SetUp();
        const geometry::Point2 thin{380, 150}, thick{480, 150};
        const PointList rhombs[2] = {geometry::MakeRhomb(thin, 40, 36, false),
                                     geometry::MakeRhomb(thick, 40, 72, false)};
        fDialog = Open();
        ASSERT_DONE(Show(fDialog, 6));
        for (int32_t t = 1; t <= 2; ++t) {
            fTemplates[t - 1] = Polygon(rhombs[t - 1]);
            const std::vector<int32_t> ends = OnVertical(rhombs[t - 1], t == 1 ? thin.x : thick.x);
            ASSERT_EQ(ends.size(), 2u);
            fPicked[t - 1] = {ends[0], ends[1]};
            PickAgain(t);
        }
        // Golden triangles with legs 40, apex first; B and C on the base with
        // the apex on the side the tiling expects.
        for (int32_t t = 3; t <= 4; ++t) {
            const PMPoint a(380 + 100 * (t - 3), 300);
            const PMPoint b(a.X() + 80 * SinDegrees(t == 3 ? 18 : 54), a.Y());
            const PMPoint apex = ApexPoint(a, b, t == 3 ? 36 : 108);
            fTemplates[t - 1] = Polygon({{apex.X(), apex.Y()}, {a.X(), a.Y()}, {b.X(), b.Y()}});
            const bool aFirst = (b.X() - a.X()) * (apex.Y() - a.Y()) - (b.Y() - a.Y()) * (apex.X() - a.X()) < 0;
            fPicked[t - 1] = {aFirst ? 1 : 2, aFirst ? 2 : 1};
            PickAgain(t);
        }
        fShape = Rect(kShape);
        Select({fShape});
        ASSERT_DONE(uidriver::SetValue(fDialog, kBrindlemaxMathGlyRhombTemplateEdgeWidgetID, 30));
        ASSERT_DONE(uidriver::SetValue(fDialog, kBrindlemaxMathGlyTriangleTemplateEdgeWidgetID, 30));
    }
    // B and C of the template (1 to 4) on its points picked at the start.
    void PickAgain(int32_t t) {
        Pick(fDialog, fTemplates[t - 1], fPicked[t - 1].first, t, true);
        Pick(fDialog, fTemplates[t - 1], fPicked[t - 1].second, t, false);
    }
    static WidgetID DrawButton(int32_t t) {
        return t < 3 ? kBrindlemaxMathGlyRhombTemplateDrawButtonWidgetID
                     : kBrindlemaxMathGlyTriangleTemplateDrawButtonWidgetID;
    }
    IDialog* fDialog = nullptr;
    UIDRef fTemplates[4], fShape;
    std::pair<int32_t, int32_t> fPicked[4];  // the points of B and C
};

// The triangle with its apex reflected in the line through its base.
PointList Mirrored(const PointList& t) {
    const double dx = t[2].x - t[1].x, dy = t[2].y - t[1].y;
    const double k = ((t[0].x - t[1].x) * dx + (t[0].y - t[1].y) * dy) / (dx * dx + dy * dy);
    const geometry::Point2 foot{t[1].x + k * dx, t[1].y + k * dy};
    return {{2 * foot.x - t[0].x, 2 * foot.y - t[0].y}, t[1], t[2]};
}

TEST_F(TemplateTilingTest, CopiesLieOnEveryTileOfBothParitiesExchangedOrTurned) {
    const geometry::Rect2 bounds{kShape.Left(), kShape.Top(), kShape.Right(), kShape.Bottom()};
    const std::string start = Dump();
    for (bool triangles : {false, true})
        for (bool second : {false, true})
            for (bool exchanged : {false, true})
                for (bool turned : {false, true}) {
                    SCOPED_TRACE(std::string(triangles ? "triangles" : "rhombs") + (second ? " other parity" : "") +
                                 (exchanged ? " exchanged" : "") + (turned ? " turned" : ""));
                    const int32_t t = triangles ? 3 : 1;
                    const WidgetID radio = triangles ? (second ? kBrindlemaxMathGlyTriangleTemplateEvenRadioWidgetID
                                                               : kBrindlemaxMathGlyTriangleTemplateOddRadioWidgetID)
                                                     : (second ? kBrindlemaxMathGlyRhombTemplateOddRadioWidgetID
                                                               : kBrindlemaxMathGlyRhombTemplateEvenRadioWidgetID);
                    ASSERT_DONE(uidriver::Click(fDialog, radio));
                    if (exchanged) {
                        ASSERT_DONE(uidriver::Click(fDialog, t == 1 ? kBrindlemaxMathGlySwap1ButtonWidgetID
                                                                    : kBrindlemaxMathGlySwap3ButtonWidgetID));
                        ASSERT_DONE(uidriver::Click(fDialog, t == 1 ? kBrindlemaxMathGlySwap2ButtonWidgetID
                                                                    : kBrindlemaxMathGlySwap4ButtonWidgetID));
                    }
                    // Turned after the picks: B and C are read where they are now.
                    for (int32_t k : {t, t + 1}) {
                        if (!turned) continue;
                        ASSERT_EQ(InSequence([&] {
                                      return RotateItemBy(fTemplates[k - 1], 25 * k,
                                                          GetItemBoundsPoint(fTemplates[k - 1], 8));
                                  }),
                                  0);
                    }
                    const std::string before = Dump();
                    const size_t count = Children(fLayer).size();
                    ASSERT_DONE(uidriver::Click(fDialog, triangles
                                                             ? kBrindlemaxMathGlyTriangleTemplateDrawButtonWidgetID
                                                             : kBrindlemaxMathGlyRhombTemplateDrawButtonWidgetID));
                    EXPECT_TRUE(AlertTexts().empty());
                    PolygonList first, others;
                    if (triangles && !second) geometry::BuildTriangleTilingOdd(bounds, 30, &first, &others);
                    if (triangles && second) geometry::BuildTriangleTilingEven(bounds, 30, &first, &others);
                    if (!triangles && !second) geometry::BuildRhombTilingEven(bounds, 30, &first, &others);
                    if (!triangles && second) geometry::BuildRhombTilingOdd(bounds, 30, &first, &others);
                    PolygonList tiles = first;
                    tiles.insert(tiles.end(), others.begin(), others.end());
                    // A rhomb is symmetric about its diagonal; a triangle exchanged lands mirrored.
                    if (triangles && exchanged)
                        for (PointList& tile : tiles) tile = Mirrored(tile);
                    ExpectOnTiles(NewChildren(fLayer, count), tiles);
                    EXPECT_EQ(UndoHistory::LastStepName().GetUTF8String(), "Draw");
                    ASSERT_TRUE(UndoHistory::Undo());
                    ASSERT_EQ(Dump(), before);
                    for (int k = 0; turned && k < 2; ++k) {
                        ASSERT_TRUE(UndoHistory::Undo());
                    }
                    if (exchanged) {
                        ASSERT_DONE(uidriver::Click(fDialog, t == 1 ? kBrindlemaxMathGlySwap1ButtonWidgetID
                                                                    : kBrindlemaxMathGlySwap3ButtonWidgetID));
                        ASSERT_DONE(uidriver::Click(fDialog, t == 1 ? kBrindlemaxMathGlySwap2ButtonWidgetID
                                                                    : kBrindlemaxMathGlySwap4ButtonWidgetID));
                    }
                    ASSERT_EQ(Dump(), start);
                }
}

TEST_F(TemplateTilingTest, RefusalsComeInOrderAndLostTemplatesClearTheirPicks) {
    struct Case {
        const char* what;
        bool triangles;
        std::function<void()> setUp;
        const char* alert;
        bool resets;
    };
    const WidgetID rhombEdge = kBrindlemaxMathGlyRhombTemplateEdgeWidgetID;
    const Case cases[] = {
        {"no edge, nothing selected", false,
         [&] {
             GetSelectionState()->Clear();
             ASSERT_DONE(uidriver::SetValue(fDialog, rhombEdge, 1e-9));
         },
         "Invalid value", false},
        {"nothing selected", false, [&] { ASSERT_DONE(uidriver::SetValue(fDialog, rhombEdge, 30)); },
         "Select a PageItem", false},
        {"template 2 lost its picked point, template 4 its item", false,
         [&] {
             Select({fShape});
             std::vector<PMPath> paths = Paths(fTemplates[1]);
             paths[0].points.resize(1);
             InterfacePtr<IPathGeometry> { Instantiate<IPathGeometry>(fTemplates[1]) } -> SetPaths(paths);
             DeletePageItem(fTemplates[3]);
         },
         "Points Lost", true},
        // The rhomb templates' reset leaves the triangle templates as they are.
        {"template 4 lost", true, [] {}, "Objects Lost", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.setUp();
        AlertLog::Clear();
        const std::string before = Dump();
        const int32_t t = c.triangles ? 3 : 1;
        const WidgetID group = c.triangles ? kBrindlemaxMathGlyTriangleTemplateGroupWidgetID
                                           : kBrindlemaxMathGlyRhombTemplateGroupWidgetID;
        EXPECT_TRUE(uidriver::FindWidget(fDialog, group)->IsEnabled());
        ASSERT_DONE(uidriver::Click(fDialog, c.triangles ? kBrindlemaxMathGlyTriangleTemplateDrawButtonWidgetID
                                                         : kBrindlemaxMathGlyRhombTemplateDrawButtonWidgetID));
        EXPECT_EQ(AlertTexts(), std::vector<std::string>{c.alert});
        EXPECT_EQ(Dump(), before);
        EXPECT_EQ(uidriver::FindWidget(fDialog, group)->IsEnabled(), !c.resets);
        for (int32_t k : {t, t + 1}) {
            EXPECT_EQ(Text(fDialog, TemplatePickButton(k, true)), c.resets ? "NO B" : "Ready");
            EXPECT_EQ(Text(fDialog, TemplatePickButton(k, false)), c.resets ? "NO C" : "Ready");
        }
    }
    // Picked again, the rhomb templates tile once more.
    const std::vector<int32_t> ends = {0, 2};
    for (int32_t t : {1, 2}) {
        InterfacePtr<IPathGeometry> {
            Instantiate<IPathGeometry>(fTemplates[t - 1])
            } -> SetPaths({RectanglePath({300.0 + 10 * t, 100, 340.0 + 10 * t, 140})});
        Pick(fDialog, fTemplates[t - 1], ends[0], t, true);
        Pick(fDialog, fTemplates[t - 1], ends[1], t, false);
    }
    EXPECT_TRUE(uidriver::FindWidget(fDialog, kBrindlemaxMathGlyRhombTemplateGroupWidgetID)->IsEnabled());
    EXPECT_FALSE(uidriver::FindWidget(fDialog, kBrindlemaxMathGlyTriangleTemplateGroupWidgetID)->IsEnabled());
}

// Every edge of the dialog is a length on the pasteboard: one as long as
// the pasteboard is wide draws, one a hair longer is refused, also after
// the drawing beside the pages.
TEST_F(TemplateTilingTest, EdgesUpToThePasteboardDrawAndLongerOnesAreRefused) {
    ASSERT_DONE(Show(fDialog, 5));
    ASSERT_DONE(uidriver::Click(fDialog, kBrindlemaxMathGlyAddContainersButtonWidgetID));
    Select({fShape});
    const double extent = GetPasteboardExtent();
    ASSERT_GT(extent, 1000);
    struct Case {
        int panel;
        WidgetID edge, button;
    } cases[] = {
        {1, kBrindlemaxMathGlyPenroseEdgeWidgetID, kBrindlemaxMathGlyPenroseButtonWidgetID},
        {5, kBrindlemaxMathGlyContainerEdgeWidgetID, kBrindlemaxMathGlyTileContainersButtonWidgetID},
        {6, kBrindlemaxMathGlyRhombTemplateEdgeWidgetID, kBrindlemaxMathGlyRhombTemplateDrawButtonWidgetID},
        {6, kBrindlemaxMathGlyTriangleTemplateEdgeWidgetID, kBrindlemaxMathGlyTriangleTemplateDrawButtonWidgetID},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button.Get());
        ASSERT_DONE(Show(fDialog, c.panel));
        for (double edge : {extent, std::nextafter(extent, 2 * extent), extent + 1}) {
            SCOPED_TRACE(Exact(edge));
            ASSERT_DONE(uidriver::SetText(fDialog, c.edge, Exact(edge)));
            AlertLog::Clear();
            const std::string before = Dump();
            const int32_t steps = UndoHistory::StepCount();
            ASSERT_DONE(uidriver::Click(fDialog, c.button));
            if (edge == extent) {
                EXPECT_TRUE(AlertTexts().empty());
                ASSERT_EQ(UndoHistory::StepCount(), steps + 1);
            } else {
                EXPECT_EQ(AlertTexts(), std::vector<std::string>{"Invalid value"});
                EXPECT_EQ(Dump(), before);
                EXPECT_EQ(UndoHistory::StepCount(), steps);
            }
        }
        ASSERT_TRUE(UndoHistory::Undo());
    }
}

// On every template, B and C moved onto one another after the picks leave
// no span to scale the copy by: the tiling of its kind says so, changes
// nothing and clears that kind's picks.
TEST_F(TemplateTilingTest, PicksMovedOntoOneAnotherAreLostPoints) {
    for (int32_t t = 1; t <= 4; ++t) {
        SCOPED_TRACE("template " + std::to_string(t));
        const std::vector<PMPath> kept = Paths(fTemplates[t - 1]);
        std::vector<PMPath> paths = kept;
        for (PMPathPoint& p : paths[0].points) p = paths[0].points[0];
        InterfacePtr<IPathGeometry> { Instantiate<IPathGeometry>(fTemplates[t - 1]) } -> SetPaths(paths);
        AlertLog::Clear();
        const std::string before = Dump();
        const int32_t steps = UndoHistory::StepCount();
        ASSERT_DONE(uidriver::Click(fDialog, DrawButton(t)));
        EXPECT_EQ(AlertTexts(), std::vector<std::string>{"Points Lost"});
        EXPECT_EQ(Dump(), before);
        EXPECT_EQ(UndoHistory::StepCount(), steps);
        const WidgetID group =
            t < 3 ? kBrindlemaxMathGlyRhombTemplateGroupWidgetID : kBrindlemaxMathGlyTriangleTemplateGroupWidgetID;
        EXPECT_FALSE(uidriver::FindWidget(fDialog, group)->IsEnabled());
        EXPECT_EQ(Text(fDialog, TemplatePickButton(t, true)), "NO B");
        InterfacePtr<IPathGeometry> { Instantiate<IPathGeometry>(fTemplates[t - 1]) } -> SetPaths(kept);
        for (int32_t k : {(t + 1) / 2 * 2 - 1, (t + 1) / 2 * 2}) PickAgain(k);
        EXPECT_TRUE(uidriver::FindWidget(fDialog, group)->IsEnabled());
    }
}

// Picks close together scale a copy up as much as they are close: a copy
// may span no more than a tile of the longest edge, twice the pasteboard.
// On every template, B and C a hair apart (allowed, being distinct) are an
// invalid value, as are picks that make the copy a hair too long; a hair
// shorter draws. The template is a sliver of height 100 from B, C beside B.
TEST_F(TemplateTilingTest, CopiesThePicksMakeFitTwiceThePasteboard) {
    const double limit = 2 * GetPasteboardExtent(), height = 100, edge = 30;
    // B-C lies on the thin and thick rhombs' long diagonals, the acute and obtuse triangles' bases.
    const double span[4] = {2 * CosDegrees(18), 2 * CosDegrees(36), 2 * SinDegrees(18), 2 * SinDegrees(54)};
    for (int32_t t = 1; t <= 4; ++t) {
        const std::vector<PMPath> kept = Paths(fTemplates[t - 1]);
        // The gap between B and C that makes the copy exactly as long as the limit.
        const double atLimit = height * span[t - 1] * edge / limit;
        struct Case {
            const char* what;
            double gap;
            bool draws;
        } cases[] = {
            {"a hair apart", 1.5e-8, false},
            {"a copy a hair longer than the limit", atLimit * (1 - 1e-9), false},
            {"a copy a hair shorter than the limit", atLimit * (1 + 1e-9), true},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE("template " + std::to_string(t) + ": " + c.what);
            // The templates lie on the layer as drawn: inner points are pasteboard points.
            std::vector<PMPath> sliver = kept;
            std::vector<PMPathPoint>& points = sliver[0].points;
            const auto [bAt, cAt] = fPicked[t - 1];
            const PMPoint b = points[size_t(bAt)].anchor;
            for (size_t i = 0; i < points.size(); ++i)
                points[i] = PMPathPoint(int32_t(i) == bAt   ? b
                                        : int32_t(i) == cAt ? b + PMPoint(c.gap, 0)
                                                            : b + PMPoint(0, height));
            InterfacePtr<IPathGeometry> { Instantiate<IPathGeometry>(fTemplates[t - 1]) } -> SetPaths(sliver);
            AlertLog::Clear();
            const std::string before = Dump();
            const int32_t steps = UndoHistory::StepCount();
            ASSERT_DONE(uidriver::Click(fDialog, DrawButton(t)));
            if (c.draws) {
                EXPECT_TRUE(AlertTexts().empty());
                ASSERT_EQ(UndoHistory::StepCount(), steps + 1);
                ASSERT_TRUE(UndoHistory::Undo());
            } else {
                EXPECT_EQ(AlertTexts(), std::vector<std::string>{"Invalid value"});
                EXPECT_EQ(UndoHistory::StepCount(), steps);
            }
            EXPECT_EQ(Dump(), before);
        }
        InterfacePtr<IPathGeometry> { Instantiate<IPathGeometry>(fTemplates[t - 1]) } -> SetPaths(kept);
    }
}

// Containers and templates of one document tiled over an item of another:
// the copies there show the fill and stroke of their originals, in that
// document's swatches, and undo there takes them away and leaves the first
// document alone.
TEST_F(TemplateTilingTest, TilingsInAnotherDocumentKeepTheirLookAndUndoThere) {
    ASSERT_DONE(Show(fDialog, 5));
    ASSERT_DONE(uidriver::Click(fDialog, kBrindlemaxMathGlyAddContainersButtonWidgetID));
    ASSERT_DONE(uidriver::SetValue(fDialog, kBrindlemaxMathGlyContainerEdgeWidgetID, 30));
    // A swatch only this document has for the fills, one every document has for the strokes.
    const UID brand = fDB->NewUID(kSwatchBoss);
    InterfacePtr<ISwatchData> {
        Instantiate<ISwatchData>({fDB, brand})
        } -> Set(WideString("Brand"), ISwatchData::kCMYK, {0.1, 0.2, 0.3, 0});
    Swatches()->AddSwatch(brand);
    for (const UIDRef& item : Children(fLayer)) {
        InterfacePtr<IGraphicStyle> look{Instantiate<IGraphicStyle>(item)};
        look->SetFillSwatch(brand);
        look->SetStrokeSwatch(FindSwatch(fDB, WideString("Green")));
    }
    const std::string first = Dump();
    const int32_t firstSteps = UndoHistory::StepCount();

    IDocument* other = GetDocumentList()->NewDocument(WideString("Other"), 600, 800);
    IDataBase* db = GetDataBase(other);
    InterfacePtr<ISpreadList> spreads(other, IID_ISPREADLIST);
    const UIDRef layer = GetContentLayer({db, spreads->GetNthSpreadUID(0)});
    GetSelectionState()->SelectItems(UIDList(CreatePageItem(layer, kSplineItemBoss, {RectanglePath(kShape)})));
    const std::string before = CanonicalDump(db);
    const std::pair<int32_t, WidgetID> buttons[] = {{5, kBrindlemaxMathGlyTileContainersButtonWidgetID},
                                                    {6, kBrindlemaxMathGlyRhombTemplateDrawButtonWidgetID},
                                                    {6, kBrindlemaxMathGlyTriangleTemplateDrawButtonWidgetID}};
    for (const auto& [panel, button] : buttons) {
        SCOPED_TRACE(button.Get());
        ASSERT_DONE(Show(fDialog, panel));
        ASSERT_DONE(uidriver::Click(fDialog, button));
        EXPECT_TRUE(AlertTexts().empty());
        InterfacePtr<IHierarchy> children{Instantiate<IHierarchy>(layer)};
        ASSERT_GT(children->GetChildCount(), 10);
        const UID fill = FindSwatch(db, WideString("Brand")), stroke = FindSwatch(db, WideString("Green"));
        ASSERT_NE(fill, kInvalidUID);
        for (int32_t i = 1; i < children->GetChildCount(); ++i) {
            InterfacePtr<IGraphicStyle> look{Instantiate<IGraphicStyle>({db, children->GetChildUID(i)})};
            ASSERT_EQ(look->GetFillSwatch(), fill) << i;
            ASSERT_EQ(look->GetStrokeSwatch(), stroke) << i;
        }
        ASSERT_TRUE(UndoHistory::Undo());
        EXPECT_EQ(CanonicalDump(db), before);
        EXPECT_EQ(Dump(), first);
    }
    EXPECT_FALSE(UndoHistory::Undo());
    GetDocumentList()->SetFrontDocument(fDocument);
    EXPECT_EQ(UndoHistory::StepCount(), firstSteps);
}

TEST_F(PenroseContainersTest, TemplateDocumentsHoldAKiteAndADartFillingTheirPagesWithGuides) {
    IDialog* d = Open();
    ASSERT_DONE(Show(d, 6));
    ASSERT_DONE(uidriver::Click(d, kBrindlemaxMathGlyAddTemplatesButtonWidgetID));
    EXPECT_TRUE(AlertTexts().empty());
    IDocumentList* list = GetDocumentList();
    ASSERT_EQ(list->GetDocCount(), 3);
    EXPECT_EQ(list->GetFrontDocument(), list->GetNthDoc(2));
    const double e = 2000 * std::sin(0.3141592653589793);
    struct Expected {
        double width, height;
        bool kite;
    };
    const Expected expected[2] = {{1175.5705045849463, 1000, true}, {1175.5705045849463, 809.0169943749474, false}};
    std::vector<UIDRef> documents;
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        IDocument* doc = list->GetNthDoc(i + 1);
        IDataBase* db = GetDataBase(doc);
        documents.push_back(GetUIDRef(doc));
        InterfacePtr<ISpreadList> spreads(doc, IID_ISPREADLIST);
        const UIDRef spread(db, spreads->GetNthSpreadUID(0));
        InterfacePtr<ISpread> s{Instantiate<ISpread>(spread)};
        const UIDRef page(db, s->GetNthPageUID(0));
        const PMRect r = GetItemBounds(page, 0);
        EXPECT_NEAR(r.Width(), expected[i].width, 1e-9);
        EXPECT_NEAR(r.Height(), expected[i].height, 1e-9);
        // The outline in the first content layer, then its guides.
        InterfacePtr<IHierarchy> layer{Instantiate<IHierarchy>(GetContentLayer(spread))};
        ASSERT_EQ(layer->GetChildCount(), 8);
        const UIDRef outline(db, layer->GetChildUID(0));
        FourPoints shape = expected[i].kite ? MakeKite(r.GetPoint(2), e) : MakeDart(r.GetCenter(), e);
        if (!expected[i].kite) {
            const PMPoint shift(r.Right() - shape[0].X(), r.Top() - shape[0].Y());
            for (PMPoint& p : shape) p = p + shift;
        }
        const std::vector<PMPoint> anchors = Anchors(outline);
        ASSERT_EQ(anchors.size(), 4u);
        for (size_t k = 0; k < 4; ++k) EXPECT_TRUE(NearlyEqual(anchors[k], shape[k], 1e-9)) << k;
        EXPECT_TRUE(NearlyEqual(GetItemBounds(outline, 0).GetPoint(4), r.GetPoint(4), 1e-9));
        EXPECT_TRUE(NearlyEqual(GetItemBounds(outline, 0).GetPoint(6), r.GetPoint(6), 1e-9));
        struct Line {
            PMPoint through;
            bool horizontal;
        };
        const PMPoint g1 = GoldenPoint(shape[1], shape[3]), g2 = GoldenPoint(shape[3], shape[1]);
        const std::vector<Line> lines =
            expected[i].kite
                ? std::vector<Line>{{shape[0], false}, {shape[1], true}, {shape[1], false}, {shape[2], false},
                                    {shape[3], true},  {g1, true},       {g2, true}}
                : std::vector<Line>{{shape[0], false}, {shape[0], true}, {shape[1], false}, {shape[2], false},
                                    {shape[3], true},  {g1, true},       {g2, true}};
        for (size_t k = 0; k < lines.size(); ++k) {
            const UIDRef guide(db, layer->GetChildUID(int32_t(k + 1)));
            EXPECT_EQ(db->GetClass(guide.GetUID()), kGuideItemBoss);
            const std::vector<PMPoint> ends = Anchors(guide);
            ASSERT_EQ(ends.size(), 2u);
            for (const PMPoint& p : ends)
                EXPECT_NEAR(lines[k].horizontal ? p.Y() : p.X(),
                            lines[k].horizontal ? lines[k].through.Y() : lines[k].through.X(), 1e-9)
                    << "guide " << k;
        }
    }
    EXPECT_EQ(DocumentCommandRecords::SetupCommands(), documents);
}

}  // namespace
