// Path items made from bounds, the line test, moving items between parents,
// and the document's layers: the first stands for the pages.
#include <cmath>

#include "host/commands/ICommandSequence.h"
#include "host/document/IDocumentLayer.h"
#include "host/document/IGeometry.h"
#include "host/document/IHierarchy.h"
#include "host/document/IHierarchyUtils.h"
#include "host/document/ILayerList.h"
#include "host/document/ILayerUtils.h"
#include "host/document/IPathGeometry.h"
#include "host/document/IPathUtils.h"
#include "host/document/ISpread.h"
#include "host/document/TransformUtils.h"
#include "host/document/Utils.h"
#include "tests/support/TestDocument.h"

namespace {

// Checks path items and layers through the host's utilities in a small document: each test makes
// items, acts on them through a Utils object, then reads the result back from the database through
// freshly instantiated interfaces. Positions are compared in pasteboard coordinates, so a result
// means the same whichever spread an item lies on. Refused calls are checked by their return
// value, and the move test ends by undoing its whole sequence and comparing dumps.
class PageItemUtilsTest : public TestDocument {
protected:
    // Takes the item's own box through its matrix to the pasteboard, so items under different
    // parents can be compared directly. The item must have an IGeometry, as the pointer is used
    // unchecked.
    PMRect Bounds(const UIDRef& item) {
        InterfacePtr<IGeometry> g{Instantiate<IGeometry>(item)};
        return g->GetBoundingBox(InnerToPasteboardMatrix(item));
    }
    // Gives kInvalidUID for an item that has been taken out of its parent.
    UID Parent(const UIDRef& item) {
        return InterfacePtr<IHierarchy> { Instantiate<IHierarchy>(item) } -> GetParentUID();
    }
    // The parent is asked, not the item, so call this only while the item has a parent.
    int32_t Index(const UIDRef& item) {
        InterfacePtr<IHierarchy> p{Instantiate<IHierarchy>({fDB, Parent(item)})};
        return p->GetChildIndex(item.GetUID());
    }
    // Makes a path item with exactly one path in the first spread's content layer.
    UIDRef Line(std::vector<PMPathPoint> points, bool closed = false) {
        PMPath path;
        path.points = std::move(points);
        path.closed = closed;
        return CreatePageItem(fLayer, kSplineItemBoss, {path});
    }
};

TEST_F(PageItemUtilsTest, TheFirstDocumentLayerStandsForThePages) {
    InterfacePtr<ILayerList> layers(fDocument, IID_ILAYERLIST);
    // An assertion, because indexes 0 and 1 are read right below.
    ASSERT_EQ(layers->GetLayerCount(), 2);
    InterfacePtr<IDocumentLayer> pages{Instantiate<IDocumentLayer>({fDB, layers->GetNthLayerUID(0)})};
    InterfacePtr<IDocumentLayer> content{Instantiate<IDocumentLayer>({fDB, layers->GetNthLayerUID(1)})};
    EXPECT_EQ(pages->GetName(), WideString("Pages"));
    EXPECT_EQ(content->GetName(), WideString("Layer 1"));
    InterfacePtr<ISpread> spread{Instantiate<ISpread>(fSpread)};
    // Each document layer is matched by one layer in every spread: the first by the pages layer,
    // the second by the layer that takes items.
    EXPECT_EQ(spread->GetSpreadLayerFor(layers->GetNthLayerUID(0)), spread->GetPagesLayer());
    EXPECT_EQ(spread->GetSpreadLayerFor(layers->GetNthLayerUID(1)), fLayer.GetUID());
    // A spread made later has the same two.
    const UIDRef second = AddSpread(GetDocumentRef(fDB), 1);
    InterfacePtr<ISpread> s2{Instantiate<ISpread>(second)};
    EXPECT_EQ(s2->GetSpreadLayerFor(layers->GetNthLayerUID(0)), s2->GetPagesLayer());
    EXPECT_EQ(GetContentLayer(second).GetUID(), s2->GetSpreadLayerFor(layers->GetNthLayerUID(1)));
    // Content layers are counted without the pages layer, so a second one is not there and the
    // answer is an invalid reference.
    EXPECT_EQ(GetContentLayer(second, 1), kInvalidUIDRef);
    // The pages' layer takes no page items: it is never the active layer.
    Utils<ILayerUtils> utils;
    EXPECT_EQ(utils->GetActiveLayer(fDocument).GetUID(), layers->GetNthLayerUID(1));
    EXPECT_FALSE(utils->SetActiveLayer(fDocument, layers->GetNthLayerUID(0)));
}

TEST_F(PageItemUtilsTest, RectanglesAndOvalsTakePasteboardBounds) {
    Utils<IPathUtils> utils;
    const UIDRef second = AddSpread(GetDocumentRef(fDB), 1);
    const UIDRef layer = GetContentLayer(second);
    // Left, top, right, bottom on the pasteboard. The top of 900 falls within the second spread,
    // so a mix-up of spread and pasteboard coordinates would show.
    const PMRect r(10, 900, 50, 960);
    const UIDRef rect = utils->CreateRectangle(layer, r, IPathUtils::kGraphicFrame, true, PMMatrix());
    // The matrix is applied to the bounds: 10 and 50 move by 5 to 15 and 55, the heights stay.
    const UIDRef oval = utils->CreateOval(layer, r, IPathUtils::kDrawnPath, true, PMMatrix::Translation(5, 0));
    ASSERT_TRUE(rect.ExistsInDB() && oval.ExistsInDB());
    EXPECT_EQ(Parent(rect), layer.GetUID());
    EXPECT_EQ(Bounds(rect), r);
    EXPECT_EQ(Bounds(oval), PMRect(15, 900, 55, 960));
    InterfacePtr<IPathGeometry> g{Instantiate<IPathGeometry>(oval)};
    EXPECT_TRUE(g->IsPathClosed(0));
    EXPECT_EQ(g->GetNumPathPoints(0), 4);
    // The handle stands away from its anchor.
    EXPECT_NE(g->GetPathPoint(0, 0).left, g->GetPathPoint(0, 0).anchor);  // curved
    const double nan = std::nan("");
    // Three refusals, each with one bad argument: the kind, a bound that is not a number, a parent
    // that does not exist. No item is made and the reference comes back invalid.
    EXPECT_EQ(utils->CreateRectangle(layer, r, 3, true, PMMatrix()), kInvalidUIDRef);
    EXPECT_EQ(utils->CreateOval(layer, PMRect(0, 0, nan, 1), 1, true, PMMatrix()), kInvalidUIDRef);
    EXPECT_EQ(utils->CreateRectangle(UIDRef(fDB, 99999), r, 1, true, PMMatrix()), kInvalidUIDRef);
}

TEST_F(PageItemUtilsTest, OnlyAStraightOpenTwoPointPathIsALine) {
    // c lies off the straight way from a to b, so it bends the path both as a middle point and as
    // a handle.
    const PMPoint a(0, 0), b(30, 40), c(10, 0);
    struct Case {
        const char* what;
        UIDRef item;
        bool line;
    };
    // Every case after the first breaks one condition of a line. The spread has no path at all and
    // must give false, not an error.
    const Case cases[] = {
        {"two points", Line({PMPathPoint(a), PMPathPoint(b)}), true},
        {"closed", Line({PMPathPoint(a), PMPathPoint(b)}, true), false},
        {"three points", Line({PMPathPoint(a), PMPathPoint(c), PMPathPoint(b)}), false},
        {"a handle", Line({PMPathPoint(a, a, c), PMPathPoint(b)}), false},
        {"no length", Line({PMPathPoint(a), PMPathPoint(a)}), false},
        {"rectangle", Rect({0, 0, 10, 10}), false},
        {"a spread", fSpread, false},
    };
    Utils<IPathUtils> utils;
    // The cast brings the answer to a plain bool for comparison; the label says which case failed.
    for (const Case& k : cases) EXPECT_EQ(bool(utils->IsLine(k.item)), k.line) << k.what;
}

TEST_F(PageItemUtilsTest, ItemsMovedBetweenParentsStayWhereTheyShow) {
    Utils<IHierarchyUtils> utils;
    const UIDRef second = AddSpread(GetDocumentRef(fDB), 1);
    const UIDRef a = Rect({10, 10, 20, 20}), b = Rect({30, 30, 40, 40});
    const UIDRef c = Rect({10, 900, 20, 910}, "", GetContentLayer(second));
    // The document's whole state as text, to be met again after the undo.
    const std::string before = Dump();
    // Everything up to the end of the sequence becomes one undo step, refused calls included.
    InterfacePtr<ICommandSequence> sequence{CmdUtils::BeginCommandSequence()};
    // Out of one spread, into the other: the item keeps its place on the pasteboard.
    ASSERT_EQ(utils->RemoveFromParent(a), kSuccess);
    EXPECT_EQ(Parent(a), kInvalidUID);
    EXPECT_EQ(utils->RemoveFromParent(a), kFailure);
    // Without a parent, only the item's own matrix is left to place it, so removal must fold the
    // parents' share into that matrix.
    EXPECT_EQ(Bounds(a), PMRect(10, 10, 20, 20));
    ASSERT_EQ(utils->AddToParent(a, GetContentLayer(second)), kSuccess);
    EXPECT_EQ(Parent(a), GetContentLayer(second).GetUID());
    // c already holds index 0 there; an added item goes on top.
    EXPECT_EQ(Index(a), 1);
    EXPECT_EQ(Bounds(a), PMRect(10, 10, 20, 20));
    EXPECT_EQ(utils->AddToParent(a, fLayer), kFailure);  // it has a parent
    // The second spread lies lower on the pasteboard: its item keeps its place too.
    const PMRect cAt = Bounds(c);
    ASSERT_EQ(utils->RemoveFromParent(c), kSuccess);
    EXPECT_EQ(Bounds(c), cAt);
    ASSERT_EQ(utils->AddToParent(c, fLayer), kSuccess);
    EXPECT_EQ(Bounds(c), cAt);
    ASSERT_EQ(utils->RemoveFromParent(c), kSuccess);
    ASSERT_EQ(utils->AddToParent(c, GetContentLayer(second)), kSuccess);
    // Stacking order within the parent.
    ASSERT_EQ(utils->SetIndexInParent(a, 0), kSuccess);
    EXPECT_EQ(Index(a), 0);
    EXPECT_EQ(Index(c), 1);
    // With two children the valid indexes are 0 and 1; one past the end is refused, not clamped.
    EXPECT_EQ(utils->SetIndexInParent(a, 2), kFailure);
    EXPECT_EQ(utils->SetIndexInParent(a, -1), kFailure);
    // A parent lying in the item, and what is no page item, are refused.
    ASSERT_EQ(utils->RemoveFromParent(b), kSuccess);
    // Accepting this would make b its own ancestor, and a walk up the parents would not end.
    EXPECT_EQ(utils->AddToParent(b, b), kFailure);
    EXPECT_EQ(utils->RemoveFromParent(fLayer), kFailure);
    EXPECT_EQ(utils->RemoveFromParent(fSpread), kFailure);
    CmdUtils::EndCommandSequence(sequence);
    // A single undo reverses every move above.
    ASSERT_TRUE(UndoHistory::Undo());
    EXPECT_EQ(Dump(), before);
}

}  // namespace
