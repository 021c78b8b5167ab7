// The drawing dialog driven as a user drives it: the ten tilings, the
// template picks, Voronoi, the shapes and the cosine curve, each click one
// undoable sequence or, refused, nothing.
#include <cmath>
#include <map>
#include <set>

#include "brindlemax/common/document/DocumentHelpers.h"
#include "brindlemax/drawing/dialog/MathGlyDialog.h"
#include "brindlemax/drawing/dialog/PenroseTilings.h"
#include "host/document/IDocumentList.h"
#include "host/document/IGeometry.h"
#include "host/document/ISpread.h"
#include "tests/brindlemax/drawing/DrawingFixture.h"

namespace {

// Panels are shown by number: 1 holds the tilings, 2 Voronoi, 3 the cosine curve, 4 the shapes, 5
// the containers and 6 the template picks. Many tests compare dumps of the document from before
// and after a click, so a change that was not asked for shows too.
class DrawingDialogTest : public DrawingTest {
protected:
    // Sets up and clicks "Penrose Tiling".
    void Penrose(IDialog* d, int radio, bool regions, bool colour) {
        // Sets the radio and both checks at every call, so nothing carries over from the last one.
        // The edge length is left alone: the caller has to fill it in first.
        ASSERT_DONE(Show(d, 1));
        ASSERT_DONE(uidriver::Click(d, kPenroseTilingRadios[radio]));
        ASSERT_DONE(uidriver::SetChecked(d, kBrindlemaxMathGlyPenroseRegionCheckWidgetID, regions));
        ASSERT_DONE(uidriver::SetChecked(d, kBrindlemaxMathGlyPenroseColourCheckWidgetID, colour));
        ASSERT_DONE(uidriver::Click(d, kBrindlemaxMathGlyPenroseButtonWidgetID));
    }
};

TEST_F(DrawingDialogTest, EachTilingRadioDrawsItsGeneratorsTilesColouredByClass) {
    const UIDRef shape = Rect({100, 100, 220, 200});
    Select({shape});
    IDialog* d = Open();
    ASSERT_DONE(uidriver::SetValue(d, kBrindlemaxMathGlyPenroseEdgeWidgetID, 30));
    const std::string before = Dump();
    // The same rectangle as the selected shape, since the generator called directly has to see the
    // bounds that the dialog reads from the selection.
    const geometry::Rect2 bounds{100, 100, 220, 200};
    for (int radio = 0; radio < kPenroseTilingCount; ++radio)
        for (bool regions : {true, false})
            for (bool colour : {false, true}) {
                SCOPED_TRACE("radio " + std::to_string(radio) + (regions ? " regions" : "") +
                             (colour ? " coloured" : ""));
                const PenroseTiling tiling{PenroseTilingKind(radio), regions};
                // One list per colour, in the order of PenroseColours; the generator sorts its
                // tiles into them. Without colour it gets no lists, and only the number of tiles
                // is compared.
                std::vector<geometry::PolygonList> classes(PenroseColours(tiling).size());
                const geometry::PolygonList all =
                    GeneratePenroseTiling(tiling, bounds, 30, colour ? &classes : nullptr);
                Penrose(d, radio, regions, colour);
                // Skips the first child of the layer, the shape that was there before; the rest
                // are the tiles.
                const std::vector<UIDRef> items = NewChildren(fLayer, 1);
                std::map<std::string, size_t> byFill;
                for (const UIDRef& item : items) ++byFill[SwatchName(Fill(item))];
                if (!colour) {
                    EXPECT_EQ(items.size(), all.size());
                    EXPECT_EQ(byFill.size(), 1u);
                    EXPECT_EQ(GroupSwatches("Brindlemax_Penrose"), "-");
                } else {
                    std::string names;
                    size_t k = 0;
                    for (const ProcessColor& c : PenroseColours(tiling)) {
                        char name[64];
                        // A swatch's name is its ink percentages in whole numbers, so this text
                        // has to match the dialog's to the letter. It serves both as the key for
                        // the count and as a piece of the group's expected list.
                        std::snprintf(name, sizeof name, "C=%.0f M=%.0f Y=%.0f K=%.0f", c[0], c[1], c[2], c[3]);
                        names += std::string(name) + ";";
                        // k runs in step with the colours. A colour that no tile has reads as 0
                        // here and has to meet an empty class.
                        EXPECT_EQ(byFill[name], classes[k++].size()) << name;
                    }
                    EXPECT_EQ(GroupSwatches("Brindlemax_Penrose"), names);
                }
                EXPECT_GT(items.size(), 0u);
                EXPECT_EQ(UndoHistory::LastStepName().GetUTF8String(), "Penrose Tiling");
                // A single undo has to bring back the dump from before the click. It also gives
                // the next round an untouched document.
                ASSERT_TRUE(UndoHistory::Undo());
                ASSERT_EQ(Dump(), before);
            }
    EXPECT_TRUE(AlertTexts().empty());
}

TEST_F(DrawingDialogTest, ColouredTilingsShareSwatchesAndACancelRollsBackEveryClass) {
    const UIDRef shape = Rect({100, 100, 220, 200});
    Select({shape});
    IDialog* d = Open();
    ASSERT_DONE(uidriver::SetValue(d, kBrindlemaxMathGlyPenroseEdgeWidgetID, 30));
    Penrose(d, 0, true, true);
    const int32_t swatches = Swatches()->GetSwatchCount();
    const size_t items = Children(fLayer).size();
    Penrose(d, 0, true, true);
    EXPECT_EQ(Swatches()->GetSwatchCount(), swatches);
    // Both counts include the shape: with 100 tiles, items is 101 and the second click makes it
    // 201, that is 2 * 101 - 1.
    EXPECT_EQ(Children(fLayer).size(), 2 * items - 1);
    // Cancelled as the fourth of nine classes begins: the three drawn go too.
    const std::string before = Dump();
    ProgressBars::CancelAt(PMString("Drawing"), 4);
    Penrose(d, 0, true, true);
    EXPECT_EQ(Dump(), before);
}

TEST_F(DrawingDialogTest, TheFirstSelectedItemGivesParentAndBounds) {
    const UIDRef shape = Rect({100, 100, 220, 200});
    const UIDRef a = Rect({300, 300, 400, 400}), b = Rect({420, 300, 500, 400});
    UIDList pair(fDB);
    pair.Append(a.GetUID());
    pair.Append(b.GetUID());
    const UIDRef group = GroupItems(pair);
    // The second item sits in a group, a different parent from the layer. Were it used, the tiles
    // would land in the group and fill other bounds, which the two counts at the end would show.
    Select({shape, a});
    IDialog* d = Open();
    ASSERT_DONE(uidriver::SetValue(d, kBrindlemaxMathGlyPenroseEdgeWidgetID, 30));
    Penrose(d, 5, false, false);
    const auto all = GeneratePenroseTiling({kRhombsEven, false}, {100, 100, 220, 200}, 30, nullptr);
    EXPECT_EQ(NewChildren(fLayer, 2).size(), all.size());
    EXPECT_EQ(Children(group).size(), 2u);
}

TEST_F(DrawingDialogTest, RefusedTilingsSayWhyAndChangeNothing) {
    const UIDRef shape = Rect({100, 100, 220, 200});
    IDialog* d = Open();
    const std::string before = Dump();
    struct Case {
        const char* what;
        bool select;
        double edge;
        const char* alert;
    };
    // The edge given with no selection is a good one, so that alert can only come from the
    // selection. The last edge is a positive number whose tiling would need too many triangles for
    // this item; it gets the same words as an entry that is no number.
    const Case cases[] = {
        {"nothing selected", false, 30, "Select a PageItem"},
        {"no edge", true, 0, "Invalid value"},
        {"edge not a number", true, std::nan(""), "Invalid value"},
        {"edge too small for the item", true, 1e-4, "Invalid value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AlertLog::Clear();
        if (c.select)
            Select({shape});
        else
            GetSelectionState()->Clear();
        // std::to_string writes six decimals, so 1e-4 arrives as 0.000100; an edge below 5e-7
        // would arrive as zero and test a different case.
        ASSERT_DONE(uidriver::SetText(d, kBrindlemaxMathGlyPenroseEdgeWidgetID,
                                      std::isnan(c.edge) ? "nan" : std::to_string(c.edge)));
        Penrose(d, 4, false, true);
        EXPECT_EQ(AlertTexts(), std::vector<std::string>{c.alert});
        EXPECT_EQ(Dump(), before);
    }
}

// The document that held the selection closes while the dialog is open, and
// then a new one comes: nothing is selected any more, so the tiling asks for
// an item and Voronoi does nothing, saying nothing; no document changes.
TEST_F(DrawingDialogTest, AClosedDocumentLeavesNothingSelected) {
    Rect({100, 100, 220, 200});
    IDialog* d = Open();
    ASSERT_DONE(uidriver::SetValue(d, kBrindlemaxMathGlyPenroseEdgeWidgetID, 30));
    ASSERT_DONE(Show(d, 2));
    // Both numbers are valid, so when Voronoi stays silent later it is for want of a selection and
    // not because of its input.
    ASSERT_DONE(uidriver::SetValue(d, kBrindlemaxMathGlyVoronoiDensityWidgetID, 2));
    ASSERT_DONE(uidriver::SetValue(d, kBrindlemaxMathGlyVoronoiCountWidgetID, 5));
    IDocument* other = GetDocumentList()->NewDocument(WideString("Other"), 300, 300);
    InterfacePtr<ISpreadList> spreads(other, IID_ISPREADLIST);
    const UIDRef held = CreatePageItem(GetContentLayer({GetDataBase(other), spreads->GetNthSpreadUID(0)}),
                                       kSplineItemBoss, {RectanglePath({10, 10, 50, 50})});
    GetSelectionState()->SelectItems(UIDList(held));
    GetDocumentList()->CloseDocument(other);
    const std::string before = Dump();
    // The first round runs with the fixture's document in front, the second with a new one. Both
    // need checking: a selection left over from the closed document could otherwise be taken to
    // belong to whichever document comes next.
    for (const bool another : {false, true}) {
        SCOPED_TRACE(another ? "a new document in front" : "the first document in front");
        IDataBase* front = another ? GetDataBase(GetDocumentList()->NewDocument(WideString("New"), 300, 300)) : fDB;
        const std::string frontBefore = CanonicalDump(front);
        AlertLog::Clear();
        Penrose(d, 4, false, false);
        EXPECT_EQ(AlertTexts(), std::vector<std::string>{"Select a PageItem"});
        ASSERT_DONE(Show(d, 2));
        ASSERT_DONE(uidriver::Click(d, kBrindlemaxMathGlyVoronoiButtonWidgetID));
        EXPECT_EQ(AlertTexts(), std::vector<std::string>{"Select a PageItem"});
        EXPECT_EQ(CanonicalDump(front), frontBefore);
        EXPECT_EQ(UndoHistory::StepCount(), 0);
    }
    EXPECT_EQ(Dump(), before);
}

TEST_F(DrawingDialogTest, TemplatePicks) {
    const UIDRef x = Rect({100, 100, 200, 200}), y = Rect({300, 100, 400, 200});
    IDialog* d = Open();
    ASSERT_DONE(Show(d, 6));
    const WidgetID b1 = kBrindlemaxMathGlyPick1BButtonWidgetID, c1 = kBrindlemaxMathGlyPick1CButtonWidgetID;
    struct Step {
        const char* what;
        std::vector<std::pair<UIDRef, int32_t>> points;  // selected before the click
        WidgetID button;
        const char *b1, *c1;
    };
    // The rows build on each other: each starts from the template that the row before left, so
    // their order matters. B has to come from exactly one selected point, and C from a different
    // point of B's item. A refused C empties C even when it was set, as the last row shows.
    const Step steps[] = {
        {"two items", {{x, 0}, {y, 0}}, b1, "NO B", "NO C"},
        {"nothing", {}, b1, "NO B", "NO C"},
        {"two points of one item", {{x, 0}, {x, 1}}, b1, "NO B", "NO C"},
        {"B on X", {{x, 0}}, b1, "Ready", "NO C"},
        {"C on B's point", {{x, 0}}, c1, "Ready", "NO C"},
        {"C on Y", {{y, 1}}, c1, "Ready", "NO C"},
        // Half set, an exchange changes nothing: C still cannot take B's point.
        {"exchange", {}, kBrindlemaxMathGlySwap1ButtonWidgetID, "Ready", "NO C"},
        {"C on B's point again", {{x, 0}}, c1, "Ready", "NO C"},
        {"C on X", {{x, 1}}, c1, "Ready", "Ready"},
        {"exchange a complete template", {}, kBrindlemaxMathGlySwap1ButtonWidgetID, "Ready", "Ready"},
        // After the exchange B holds X's point 1: picking it for C is refused.
        {"C on B's new point", {{x, 1}}, c1, "Ready", "NO C"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        SelectPoints(s.points);
        ASSERT_DONE(uidriver::Click(d, s.button));
        EXPECT_EQ(Text(d, b1), s.b1);
        EXPECT_EQ(Text(d, c1), s.c1);
        // Stays off even with template 1 complete, because the group needs template 2 as well.
        EXPECT_FALSE(uidriver::FindWidget(d, kBrindlemaxMathGlyRhombTemplateGroupWidgetID)->IsEnabled());
    }
}

// B and C of each template lie 1e-8 apart in x or in y at least: one point
// twice, or two points closer in both, is refused for either pick.
TEST_F(DrawingDialogTest, EachTemplatesBAndCLieOneToleranceApart) {
    // The largest double below 1e-8, so a limit that is off by a single step would fail the test.
    const double under = std::nextafter(1e-8, 0.0);
    std::vector<PMPathPoint> points;
    // Points 0 and 1 are equal, 2 is too close to them in both directions, and 3 and 4 are far
    // enough away in one.
    for (const PMPoint& p : {PMPoint(0, 0), PMPoint(0, 0), PMPoint(under, under), PMPoint(1e-8, 0), PMPoint(0, 1e-8)})
        points.emplace_back(p);
    const UIDRef item = CreatePageItem(fLayer, kSplineItemBoss, {PMPath{points, true}});
    IDialog* d = Open();
    ASSERT_DONE(Show(d, 6));
    // A refused pick empties the side that was clicked and leaves the other. At the second refused
    // B, C is point 4: point 2 is just under 1e-8 away from it in x and next to nothing in y, so
    // both distances are too small. The last row completes the template again.
    struct Step {
        const char* what;
        bool isB;
        int32_t point;
        const char *b, *c;
    } steps[] = {
        {"B", true, 0, "Ready", "NO C"},
        {"C on B's point", false, 1, "Ready", "NO C"},
        {"C closer than 1e-8 in x and y", false, 2, "Ready", "NO C"},
        {"C 1e-8 apart in x", false, 3, "Ready", "Ready"},
        {"C 1e-8 apart in y", false, 4, "Ready", "Ready"},
        {"B on C's point", true, 4, "NO B", "Ready"},
        {"B closer than 1e-8 in x and y to C", true, 2, "NO B", "Ready"},
        {"B 1e-8 apart again", true, 0, "Ready", "Ready"},
    };
    // The rows pass for all four templates only if these keep their points apart: a C left from
    // template 1 would show in the first row of template 2, which expects none.
    for (int32_t t = 1; t <= 4; ++t) {
        for (const Step& s : steps) {
            SCOPED_TRACE("template " + std::to_string(t) + ": " + s.what);
            SelectPoints({{item, s.point}});
            ASSERT_DONE(uidriver::Click(d, TemplatePickButton(t, s.isB)));
            EXPECT_EQ(Text(d, TemplatePickButton(t, true)), s.b);
            EXPECT_EQ(Text(d, TemplatePickButton(t, false)), s.c);
        }
    }
}

TEST_F(DrawingDialogTest, CompleteTemplatesEnableTheirGroupUntilAnItemGoes) {
    const UIDRef x = Rect({100, 100, 200, 200});
    // Template 2's item lies in a second document, which is then closed.
    IDocument* other = GetDocumentList()->NewDocument(WideString("Other"), 300, 300);
    InterfacePtr<ISpreadList> spreads(other, IID_ISPREADLIST);
    const UIDRef z = CreatePageItem(GetContentLayer({GetDataBase(other), spreads->GetNthSpreadUID(0)}), kSplineItemBoss,
                                    {RectanglePath({10, 10, 50, 50})});
    IDialog* d = Open();
    ASSERT_DONE(Show(d, 6));
    // The user picks in the document in front.
    auto pick = [&](const UIDRef& item, int32_t point, WidgetID button) {
        GetDocumentList()->SetFrontDocument(item.GetDataBase() == fDB ? fDocument : other);
        PathSelectionList list{UIDList(item), {{{1, 0, point}}}};
        GetSelectionState()->SelectPathPoints(list);
        ASSERT_DONE(uidriver::Click(d, button));
    };
    pick(x, 0, kBrindlemaxMathGlyPick1BButtonWidgetID);
    pick(x, 2, kBrindlemaxMathGlyPick1CButtonWidgetID);
    pick(z, 0, kBrindlemaxMathGlyPick2BButtonWidgetID);
    pick(z, 1, kBrindlemaxMathGlyPick2CButtonWidgetID);
    for (WidgetID w : {kBrindlemaxMathGlyPick1BButtonWidgetID, kBrindlemaxMathGlyPick2CButtonWidgetID})
        EXPECT_EQ(Text(d, w), "Ready");
    // The rhomb group needs templates 1 and 2, which are now complete although their items lie in
    // two documents. The triangle group stays off, as templates 3 and 4 are still empty.
    EXPECT_TRUE(uidriver::FindWidget(d, kBrindlemaxMathGlyRhombTemplateGroupWidgetID)->IsEnabled());
    EXPECT_FALSE(uidriver::FindWidget(d, kBrindlemaxMathGlyTriangleTemplateGroupWidgetID)->IsEnabled());
    GetDocumentList()->CloseDocument(other);
    EXPECT_FALSE(ItemExists(z));
    EXPECT_TRUE(ItemExists(x));
    // The next opening of this dialog clears the broken template and keeps the whole one.
    InterfacePtr<IDialog> keep(d, IID_IDIALOG);
    // The pointer above holds a reference of its own, so the dialog outlives its closing and d can
    // be opened again.
    d->Close();
    d->Open();
    EXPECT_EQ(Text(d, kBrindlemaxMathGlyPick1BButtonWidgetID), "Ready");
    EXPECT_EQ(Text(d, kBrindlemaxMathGlyPick1CButtonWidgetID), "Ready");
    EXPECT_EQ(Text(d, kBrindlemaxMathGlyPick2BButtonWidgetID), "NO B");
    EXPECT_EQ(Text(d, kBrindlemaxMathGlyPick2CButtonWidgetID), "NO C");
    // With template 2 gone the rhomb group is off again, although template 1 is whole.
    EXPECT_FALSE(uidriver::FindWidget(d, kBrindlemaxMathGlyRhombTemplateGroupWidgetID)->IsEnabled());
}

// Starts with a shape selected and the Voronoi panel filled in, so that Run needs only the two
// checks. A test that leaves the panel or changes a field has to put it back before it runs
// Voronoi again.
class VoronoiTest : public DrawingDialogTest {
protected:
    void SetUp() override {
        DrawingDialogTest::SetUp();
        fShape = Rect({100, 100, 200, 180});
        Select({fShape});
        fDialog = Open();
        ASSERT_DONE(Show(fDialog, 2));
        // Outline samples only: the diagram is the same at every run.
        ASSERT_DONE(uidriver::SetValue(fDialog, kBrindlemaxMathGlyVoronoiDensityWidgetID, 2));
        ASSERT_DONE(uidriver::SetValue(fDialog, kBrindlemaxMathGlyVoronoiCountWidgetID, 0));
    }
    void Run(bool colour, bool delaunay) {
        ASSERT_DONE(uidriver::SetChecked(fDialog, kBrindlemaxMathGlyVoronoiColourCheckWidgetID, colour));
        ASSERT_DONE(uidriver::SetChecked(fDialog, kBrindlemaxMathGlyDelaunayCheckWidgetID, delaunay));
        ASSERT_DONE(uidriver::Click(fDialog, kBrindlemaxMathGlyVoronoiButtonWidgetID));
    }
    UIDRef fShape;
    IDialog* fDialog = nullptr;
};

TEST_F(VoronoiTest, CellsAndTrianglesAreGroupedInsideCopiesOfTheShape) {
    const std::string before = Dump();
    const auto shapePaths = Paths(fShape);
    struct Case {
        bool colour, delaunay;
        size_t copies;
        const char* group;
    };
    // Delaunay triangles come in a second copy of the shape, with four colours of their own that
    // follow the four of the cells in the swatch group. Swatches are expected only when colouring
    // is on.
    const Case cases[] = {
        {false, false, 1, "-"},
        {false, true, 2, "-"},
        {true, false, 1, "C=10 M=0 Y=40 K=0;C=20 M=0 Y=30 K=0;C=30 M=0 Y=20 K=0;C=40 M=0 Y=30 K=0;"},
        {true, true, 2,
         "C=10 M=0 Y=40 K=0;C=20 M=0 Y=30 K=0;C=30 M=0 Y=20 K=0;C=40 M=0 Y=30 K=0;"
         "C=0 M=20 Y=30 K=0;C=0 M=30 Y=40 K=0;C=0 M=40 Y=20 K=0;C=0 M=50 Y=30 K=0;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.colour) + std::to_string(c.delaunay));
        Run(c.colour, c.delaunay);
        const std::vector<UIDRef> copies = NewChildren(fLayer, 1);
        ASSERT_EQ(copies.size(), c.copies);
        EXPECT_EQ(Paths(fShape), shapePaths);
        EXPECT_EQ(GroupSwatches("Brindlemax_Group"), c.group);
        for (size_t k = 0; k < copies.size(); ++k) {
            EXPECT_EQ(Paths(copies[k]), shapePaths);
            // The nesting is the copy, then a single group, then the cells or triangles.
            const std::vector<UIDRef> content = Children(copies[k]);
            ASSERT_EQ(content.size(), 1u);
            const std::vector<UIDRef> items = Children(content[0]);
            EXPECT_GT(items.size(), 2u);
            // Item i takes colour i mod 4; the copy the fourth.
            const char* prefix = k == 0 ? "C=" : "C=0 M=";
            for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(SwatchName(Fill(items[i])).empty(), !c.colour);
            if (c.colour) {
                EXPECT_EQ(SwatchName(Fill(copies[k])), k == 0 ? "C=40 M=0 Y=30 K=0" : "C=0 M=50 Y=30 K=0");
                // Item 4 is the first to repeat a colour: 4 mod 4 = 0.
                EXPECT_EQ(SwatchName(Fill(items[4])), SwatchName(Fill(items[0])));
                // rfind from position 0 tests the start of the name. The colours of the triangles
                // begin with C=0 and those of the cells do not, so the second copy cannot pass
                // with the colours of the first.
                EXPECT_EQ(SwatchName(Fill(items[1])).rfind(prefix, 0), 0u);
            } else {
                EXPECT_EQ(Fill(copies[k]), kInvalidUID);
            }
        }
        EXPECT_EQ(UndoHistory::LastStepName().GetUTF8String(), "Voronoi");
        ASSERT_TRUE(UndoHistory::Undo());
        ASSERT_EQ(Dump(), before);
    }
}

TEST_F(VoronoiTest, CancelledDrawingRollsBackAndCancelledColouringKeepsItemsUngrouped) {
    const std::string before = Dump();
    for (const char* bar : {"Voronoi", "Delaunay"}) {
        SCOPED_TRACE(bar);
        // A cancel during either kind of drawing takes back the whole click, although both kinds
        // were asked for.
        ProgressBars::CancelAt(PMString(bar), 3);
        Run(true, true);
        EXPECT_EQ(Dump(), before);
    }
    // Cancelling the colouring is different: the cells are drawn by then and stay. Items 0 and 1
    // have their colours, item 2 has none, and the items lie directly on the layer because they
    // were not gathered into a group in the copy.
    ProgressBars::CancelAt(PMString("Voronoi_Fillcolor"), 2);
    Run(true, false);
    const std::vector<UIDRef> items = NewChildren(fLayer, 1);
    ASSERT_GT(items.size(), 3u);
    EXPECT_EQ(SwatchName(Fill(items[0])), "C=10 M=0 Y=40 K=0");
    EXPECT_EQ(SwatchName(Fill(items[1])), "C=20 M=0 Y=30 K=0");
    EXPECT_EQ(Fill(items[2]), kInvalidUID);
    for (const UIDRef& item : items) EXPECT_EQ(fDB->GetClass(item.GetUID()), kSplineItemBoss);
    EXPECT_EQ(UndoHistory::LastStepName().GetUTF8String(), "Voronoi");
}

TEST_F(VoronoiTest, NumbersOutOfRangeAreRefusedBeforeAnythingIsMade) {
    const std::string before = Dump();
    struct Case {
        WidgetID field;
        const char* value;
        int panel;
        WidgetID button;
        bool refused;
        // An accepted number draws unless its row says otherwise. Only the last row does: it is
        // accepted and still draws nothing.
        bool draws = !refused;
    };
    const WidgetID density = kBrindlemaxMathGlyVoronoiDensityWidgetID, count = kBrindlemaxMathGlyVoronoiCountWidgetID;
    const WidgetID periods = kBrindlemaxMathGlyCosinePeriodsWidgetID, width = kBrindlemaxMathGlyCosineWidthWidgetID;
    const WidgetID voronoi = kBrindlemaxMathGlyVoronoiButtonWidgetID, cosine = kBrindlemaxMathGlyCosineButtonWidgetID;
    // Density takes both its ends, 1 and 1000, and refuses 0.5 and 1001. A negative count is
    // accepted and still gives a drawing. nan compares false with each limit, so a range check has
    // to be written in a way that catches it, and 1e400 is beyond the range of a double.
    const Case cases[] = {
        {density, "0", 2, voronoi, true},
        {density, "-3", 2, voronoi, true},
        {density, "1001", 2, voronoi, true},
        {density, "nan", 2, voronoi, true},
        {density, "0.5", 2, voronoi, true},
        {density, "1", 2, voronoi, false},
        {density, "1000", 2, voronoi, false},
        {count, "1000001", 2, voronoi, true},
        {count, "inf", 2, voronoi, true},
        {count, "-5", 2, voronoi, false},
        {periods, "10001", 3, cosine, true},
        {periods, "nan", 3, cosine, true},
        {periods, "0", 3, cosine, true},
        {width, "1e400", 3, cosine, true},
        {periods, "1.5", 3, cosine, false},
        // Less than one period of the trimmed curve has no point: nothing to draw, nothing to say.
        {periods, "0.5", 3, cosine, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.value) + " in " + std::to_string(c.field.Get()));
        AlertLog::Clear();
        ASSERT_DONE(Show(fDialog, c.panel));
        ASSERT_DONE(uidriver::SetText(fDialog, c.field, c.value));
        ASSERT_DONE(uidriver::Click(fDialog, c.button));
        EXPECT_EQ(AlertTexts(), c.refused ? std::vector<std::string>{"Invalid value"} : std::vector<std::string>{});
        EXPECT_EQ(Dump() == before, !c.draws);
        if (c.draws) {
            // The next row compares with the same dump, so the drawing has to go first.
            ASSERT_TRUE(UndoHistory::Undo());
        }
        // Puts a valid value back in the field. Without this a refused number would stay and make
        // later rows on the same panel fail for the wrong reason.
        ASSERT_DONE(uidriver::SetText(fDialog, c.field, c.field == count ? "0" : c.field == density ? "2" : "3"));
    }
    // Without a selection Voronoi says nothing and draws nothing.
    GetSelectionState()->Clear();
    AlertLog::Clear();
    // The fields hold good values again here, so silence can only come from the empty selection.
    ASSERT_DONE(Show(fDialog, 2));
    ASSERT_DONE(uidriver::Click(fDialog, kBrindlemaxMathGlyVoronoiButtonWidgetID));
    EXPECT_TRUE(AlertTexts().empty());
    EXPECT_EQ(Dump(), before);
}

// With the view's centre on no spread, the buttons that draw at it draw
// nothing anywhere and say nothing; over the spread they draw again.
TEST_F(DrawingDialogTest, WithTheViewCentreOnNoSpreadNothingIsDrawnAtIt) {
    IDialog* d = Open();
    struct Case {
        int panel;
        WidgetID button;
    } cases[] = {
        {4, kBrindlemaxMathGlyThinRhombButtonWidgetID},     {4, kBrindlemaxMathGlyThickRhombButtonWidgetID},
        {4, kBrindlemaxMathGlyAcuteTriangleButtonWidgetID}, {4, kBrindlemaxMathGlyObtuseTriangleButtonWidgetID},
        {3, kBrindlemaxMathGlyCosineButtonWidgetID},        {5, kBrindlemaxMathGlyAddContainersButtonWidgetID},
    };
    const PMRect onSpread = GetDocumentList()->GetViewArea(fDocument);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button.Get());
        ASSERT_DONE(Show(d, c.panel));
        // The first view lies far from the spread. The second starts 10 to the right of the old
        // view, which puts its centre (10 + 400) / 2 = 205 beyond the old right edge.
        for (const PMRect& view :
             {PMRect(20000, 20000, 20400, 20300), PMRect(onSpread.Right() + 10, 0, onSpread.Right() + 400, 300)}) {
            GetDocumentList()->SetViewArea(fDocument, view);
            // Read again for each view, because what earlier buttons drew over the spread is not
            // undone and stays in the document.
            const std::string before = Dump();
            const int32_t steps = UndoHistory::StepCount();
            AlertLog::Clear();
            ASSERT_DONE(uidriver::Click(d, c.button));
            EXPECT_TRUE(AlertTexts().empty());
            EXPECT_EQ(Dump(), before);
            EXPECT_EQ(UndoHistory::StepCount(), steps);
        }
        GetDocumentList()->SetViewArea(fDocument, onSpread);
        const int32_t steps = UndoHistory::StepCount();
        ASSERT_DONE(uidriver::Click(d, c.button));
        // Back over the spread the same button makes exactly one step, which shows that only the
        // view had held it back.
        EXPECT_EQ(UndoHistory::StepCount(), steps + 1);
    }
}

// The cosine's numbers at their limits: each above 1e-8, at most 10000
// periods, the curve no longer and no higher than the pasteboard.
TEST_F(DrawingDialogTest, CosineNumbersAtTheirLimits) {
    IDialog* d = Open();
    ASSERT_DONE(Show(d, 3));
    // The full curve is chosen because the table expects half a period to draw, which the trimmed
    // curve does not do.
    ASSERT_DONE(uidriver::Click(d, kBrindlemaxMathGlyCosineFullRadioWidgetID));
    const double extent = GetPasteboardExtent(), above = std::nextafter(1e-8, 1.0);
    // Gives the next double above v by stepping towards 2v, so v has to be positive.
    auto past = [](double v) { return std::nextafter(v, 2 * v); };
    // Width is that of one period, so two periods of half the extent just fit. A width above the
    // extent is refused even at half a period, where the curve itself would be shorter. Height
    // counts on both sides of the axis, so half the extent is the most it can be.
    struct Case {
        double periods, width, height;
        bool drawn;
    } cases[] = {
        {1, extent, 10, true},      {1, past(extent), 10, false},
        {2, extent / 2, 10, true},  {2, past(extent / 2), 10, false},
        {0.5, extent, 10, true},    {0.5, past(extent), 10, false},
        {1, 100, extent / 2, true}, {1, 100, past(extent / 2), false},
        {10000, 0.1, 10, true},     {10001, 0.1, 10, false},
        {1e-8, 100, 10, false},     {above, 100, 10, true},
        {1, 1e-8, 10, false},       {1, above, 10, true},
        {1, 100, 1e-8, false},      {1, 100, above, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Exact(c.periods) + " " + Exact(c.width) + " " + Exact(c.height));
        // Exact has to write enough digits for the field to read back the same double; with fewer,
        // a value and its neighbour would become one and the rows could no longer tell the limit
        // from the step past it.
        ASSERT_DONE(uidriver::SetText(d, kBrindlemaxMathGlyCosinePeriodsWidgetID, Exact(c.periods)));
        ASSERT_DONE(uidriver::SetText(d, kBrindlemaxMathGlyCosineWidthWidgetID, Exact(c.width)));
        ASSERT_DONE(uidriver::SetText(d, kBrindlemaxMathGlyCosineHeightWidgetID, Exact(c.height)));
        AlertLog::Clear();
        const std::string before = Dump();
        const int32_t steps = UndoHistory::StepCount();
        ASSERT_DONE(uidriver::Click(d, kBrindlemaxMathGlyCosineButtonWidgetID));
        EXPECT_EQ(AlertTexts(), c.drawn ? std::vector<std::string>{} : std::vector<std::string>{"Invalid value"});
        if (c.drawn) {
            ASSERT_EQ(UndoHistory::StepCount(), steps + 1);
            ASSERT_TRUE(UndoHistory::Undo());
        } else {
            EXPECT_EQ(UndoHistory::StepCount(), steps);
        }
        EXPECT_EQ(Dump(), before);
    }
}

TEST_F(DrawingDialogTest, ShapeButtonsAndTheCosineCurveDrawAtTheViewCentre) {
    IDialog* d = Open();
    const PMPoint c = GetDocumentList()->GetViewArea(fDocument).GetCenter();
    InterfacePtr<IGeometry> spread{Instantiate<IGeometry>(fSpread)};
    // Measured before the first click, while the spread's box holds nothing that this test draws.
    const double side = spread->GetBoundingBox(PMMatrix()).Width() / 6;
    struct Case {
        WidgetID button;
        size_t points;
        const char* step;
    };
    const Case cases[] = {
        {kBrindlemaxMathGlyThinRhombButtonWidgetID, 4, "Draw"},
        {kBrindlemaxMathGlyThickRhombButtonWidgetID, 4, "Draw"},
        {kBrindlemaxMathGlyAcuteTriangleButtonWidgetID, 3, "Draw"},
        {kBrindlemaxMathGlyObtuseTriangleButtonWidgetID, 3, "Draw"},
    };
    ASSERT_DONE(Show(d, 4));
    for (const Case& k : cases) {
        ASSERT_DONE(uidriver::Click(d, k.button));
        EXPECT_EQ(UndoHistory::LastStepName().GetUTF8String(), k.step);
        const UIDRef item = Children(fLayer).back();
        const std::vector<PMPath> paths = Paths(item);
        ASSERT_EQ(paths.size(), 1u);
        ASSERT_EQ(paths[0].points.size(), k.points);
        EXPECT_TRUE(paths[0].closed);
        // The rhombs' edges and the triangles' legs (apex first) are a sixth of the spread.
        const PMPoint a = paths[0].points[0].anchor, b = paths[0].points[1].anchor;
        EXPECT_NEAR(std::hypot(a.X() - b.X(), a.Y() - b.Y()), side, 1e-9);
        // A triangle has its second point at the view's centre; the rhombs are not held to that.
        if (k.points == 3) {
            EXPECT_TRUE(NearlyEqual(b, c));
        }
    }
    ASSERT_DONE(Show(d, 3));
    for (bool trimmed : {true, false}) {
        ASSERT_DONE(uidriver::Click(
            d, trimmed ? kBrindlemaxMathGlyCosineTrimmedRadioWidgetID : kBrindlemaxMathGlyCosineFullRadioWidgetID));
        // The view follows the spread, which grows with what is drawn beyond its pages.
        const PMPoint centre = GetDocumentList()->GetViewArea(fDocument).GetCenter();
        ASSERT_DONE(uidriver::Click(d, kBrindlemaxMathGlyCosineButtonWidgetID));
        EXPECT_EQ(UndoHistory::LastStepName().GetUTF8String(), "Cosine");
        const std::vector<PMPath> paths = Paths(Children(fLayer).back());
        ASSERT_EQ(paths.size(), 1u);
        EXPECT_FALSE(paths[0].closed);
        EXPECT_EQ(paths[0].points.size(), trimmed ? 8u : 7u);  // three periods
        // Both forms start 25 to the right of the view's centre, so trimming changes the number of
        // points but not where the curve begins.
        EXPECT_NEAR(paths[0].points[0].anchor.X(), centre.X() + 25, 1e-9);
    }
}

}  // namespace
