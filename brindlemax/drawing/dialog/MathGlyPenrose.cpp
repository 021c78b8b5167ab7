// "Penrose Tiling" over the selected item, and the four single-tile buttons.
#include <cmath>
#include <optional>

#include "brindlemax/common/BrindlemaxIDs.h"
#include "brindlemax/common/WidgetHelpers.h"
#include "brindlemax/common/document/DocumentHelpers.h"
#include "brindlemax/common/document/PageItemHelpers.h"
#include "brindlemax/drawing/dialog/MathGlyDialog.h"
#include "brindlemax/drawing/dialog/PenroseTilings.h"
#include "brindlemax/drawing/dialog/PolygonDrawing.h"
#include "brindlemax/drawing/geometry/PlanePrimitives.h"
#include "brindlemax/drawing/shapes/WaveShapes.h"
#include "host/alerts/CAlert.h"
#include "host/alerts/RangeProgressBar.h"
#include "host/core/InterfacePtr.h"
#include "host/document/IGeometry.h"

namespace {

// Tiles of several classes, class k filled with swatch k.
int32_t DrawClassTiling(const UIDRef& parent, std::vector<geometry::PolygonList> classes,
                        const std::vector<UID>& swatches) {
    // The bar counts classes, not tiles: with six classes it runs from 1 to 6, and DrawPolygons
    // shows its own bar for the tiles within a class.
    RangeProgressBar bar(PMString("Drawing"), 0, int32_t(classes.size()), true);
    for (size_t k = 0; k < classes.size(); ++k) {
        bar.SetPosition(int32_t(k + 1));
        if (bar.WasCancelled()) return 1;
        // A fresh list for each class keeps the fill below to the tiles just drawn; one shared
        // list would repaint the earlier classes with swatch k.
        UIDList items(parent.GetDataBase());
        if (DrawPolygons(parent, std::move(classes[k]), items) != 0) return 1;
        if (ApplyFillSwatch(items, swatches[k]) != kSuccess) return 1;
    }
    return 0;
}

}  // namespace

// Checks the selection and the edge first, then reads the radios and boxes, and takes one of three
// routes: plain outlines, two colours through DrawTwoColourTiling, or a longer colour table
// through DrawClassTiling. The selected item supplies the bounds to cover and the parent for the
// tiles.
int32_t MathGlyDialogObserver::DrawPenroseTiling(IPanelControlData* panel) {
    const UIDList selection = GetSelectedItems(0x17F);
    if (selection.IsEmpty()) return RefuseWith("Select a PageItem");
    const double edge = GetWidgetTextValue(panel, kBrindlemaxMathGlyPenroseEdgeWidgetID);
    if (!IsDrawableLength(edge)) return RefuseWith("Invalid value");
    std::optional<int> radio;
    // Counting down lets the lowest radio win if several are on: with 2 and 5 set, 5 is stored
    // first and then replaced by 2.
    for (int r = kPenroseTilingCount - 1; r >= 0; --r)
        if (GetWidgetBool(panel, kPenroseTilingRadios[r])) radio = r;
    const bool regions = GetWidgetBool(panel, kBrindlemaxMathGlyPenroseRegionCheckWidgetID);
    const bool colour = GetWidgetBool(panel, kBrindlemaxMathGlyPenroseColourCheckWidgetID);
    const UIDRef first = selection.GetRef(0);
    const UIDRef parent = GetParentRef(first);
    IDataBase* db = parent.GetDataBase();
    // An invalid group is no error further on: FindOrCreateProcessSwatch then makes the swatch
    // without putting it in a group.
    const UIDRef group = colour ? FindOrCreateColorGroup(PMString(kPenroseColourGroup)) : kInvalidUIDRef;
    if (!radio) return 0;
    // The cast holds as long as kPenroseTilingRadios and PenroseTilingKind keep the same order.
    const PenroseTiling tiling{PenroseTilingKind(*radio), regions};
    const geometry::Rect2 bounds = ToRect2(GetItemBounds(first, 0));
    if (!colour) {
        UIDList items(db);
        // Without class lists the generator returns the whole tiling as one list, and the tiles
        // get no swatch.
        return DrawPolygons(parent, GeneratePenroseTiling(tiling, bounds, edge, nullptr), items);
    }
    const std::span<const ProcessColor> colours = PenroseColours(tiling);
    if (colours.size() == 2)
        return DrawTwoColourTiling(
            parent,
            [&](double e, geometry::PolygonList* a, geometry::PolygonList* b) {
                // Sized before the call, because GeneratePenroseTiling takes the address of list k
                // and does not grow the vector.
                std::vector<geometry::PolygonList> classes(2);
                geometry::PolygonList all = GeneratePenroseTiling(tiling, bounds, e, &classes);
                *a = std::move(classes[0]);
                *b = std::move(classes[1]);
                return all;
            },
            db, group, edge);
    // The swatches come before the tiles, so that a failing one draws nothing.
    std::vector<UID> swatches(colours.size(), kInvalidUID);
    for (size_t k = 0; k < colours.size(); ++k)
        if (FindOrCreateProcessSwatch(colours[k], &swatches[k], group) != kSuccess) return 1;
    // One list per colour, so that class k and swatches[k] stay paired by index.
    std::vector<geometry::PolygonList> classes(colours.size());
    // The returned list is dropped on purpose: the tiles to draw are in classes, and for coloured
    // merged regions the returned list is empty.
    GeneratePenroseTiling(tiling, bounds, edge, &classes);
    return DrawClassTiling(parent, std::move(classes), swatches);
}

int32_t MathGlyDialogObserver::DrawThinRhomb(IPanelControlData*) { return DrawShape(0); }
int32_t MathGlyDialogObserver::DrawThickRhomb(IPanelControlData*) { return DrawShape(1); }
int32_t MathGlyDialogObserver::DrawAcuteTriangle(IPanelControlData*) { return DrawShape(2); }
int32_t MathGlyDialogObserver::DrawObtuseTriangle(IPanelControlData*) { return DrawShape(3); }

// One tile with sides of a sixth of the spread's width at the view centre.
int32_t MathGlyDialogObserver::DrawShape(int32_t shape) {
    ApplyIdentityTransform();
    InterfacePtr<IPMUnknown> spread(GetSpreadInView());
    if (!spread) return 1;
    const UIDRef parent = GetSpreadLayerRef(spread.get(), GetActiveLayerRef(GetFrontDocument()));
    InterfacePtr<IGeometry> geometry(spread.get(), IID_IGEOMETRY);
    const double w = geometry ? geometry->GetBoundingBox(PMMatrix()).Width() : 0;
    const PMPoint c = GetFrontViewBounds().GetCenter();
    const geometry::Point2 centre{c.X(), c.Y()};
    geometry::PointList polygon;
    if (shape < 2) {
        polygon = geometry::MakeRhomb(centre, w / 6, shape == 0 ? 36 : 72, false);
    } else {
        // The base of an isosceles triangle is twice the leg times the sine of half the apex
        // angle. With w = 600 the legs are 100, so an apex of 36 degrees gives 200 * sin 18, about
        // 61.8, and one of 108 degrees gives 200 * sin 54, about 161.8.
        const PMPoint p(c.X() + w / 3 * SinDegrees(shape == 2 ? 18 : 54), c.Y());
        const PMPoint t = ApexPoint(c, p, shape == 2 ? 36 : 108);
        // The view centre is one end of the base here, whereas for the rhombs it is passed as the
        // centre.
        polygon = {{t.X(), t.Y()}, centre, {p.X(), p.Y()}};
    }
    const UIDRef item = CreatePathItem(parent, PointsToPathPoints(polygon), kDrawnPathKind, true);
    return item.ExistsInDB() ? 0 : 1;
}
