// "Add Containers" and the container tiling: a dart and a kite as empty
// frames, and copies of them laid on every dart and kite of a tiling.
#include <cmath>

#include "brindlemax/common/BrindlemaxIDs.h"
#include "brindlemax/common/WidgetHelpers.h"
#include "brindlemax/common/document/DocumentHelpers.h"
#include "brindlemax/common/document/PageItemHelpers.h"
#include "brindlemax/drawing/dialog/MathGlyDialog.h"
#include "brindlemax/drawing/dialog/PolygonDrawing.h"
#include "brindlemax/drawing/geometry/P3Tilings.h"
#include "brindlemax/drawing/shapes/PenroseOutlines.h"
#include "host/alerts/RangeProgressBar.h"
#include "host/core/InterfacePtr.h"
#include "host/document/IGeometry.h"

namespace {

K2Vector<PMPathPoint> Corners(const FourPoints& points) {
    K2Vector<PMPathPoint> out;
    for (const PMPoint& p : points) out.emplace_back(p);
    return out;
}

// The container's first path has the points the tiling measures (0, 1 and
// 3) and the two it scales by lie apart: the user may have reshaped it.
bool MeasurableContainer(const UIDRef& item, int32_t from) {
    for (int32_t point : {0, 1, 3})
        if (!PathPointExists(item, 0, point)) return false;
    return PointDistance(GetPathPointAnchor(item, 0, from, true), GetPathPointAnchor(item, 0, 0, true)) > 1e-8;
}

// Turning to an angle first takes back the item's own turn about its centre,
// which moves a container the user has turned away from the reference
// point: the move starts where the point is after the turn.
ErrorCode PlaceOnTile(const UIDRef& item, double angle, const PMPoint& reference, const geometry::Point2& target) {
    if (RotateItemTo(item, angle, reference) != kSuccess) return kFailure;
    return MoveItemFromTo(item, GetPathPointAnchor(item, 0, 1, true), ToPMPoint(target)) == kSuccess ? kSuccess
                                                                                                     : kFailure;
}

}  // namespace

ErrorCode PlaceDartOnTile(std::span<const geometry::Point2> tile, const UIDRef& item, const PMPoint& reference) {
    return PlaceOnTile(item, -(DirectionAngle(ToPMPoint(tile[2]), ToPMPoint(tile[0])) + 90), reference, tile[0]);
}

ErrorCode PlaceKiteOnTile(std::span<const geometry::Point2> tile, const UIDRef& item, const PMPoint& reference) {
    return PlaceOnTile(item, -(DirectionAngle(ToPMPoint(tile[1]), ToPMPoint(tile[3])) + 90), reference, tile[3]);
}

int32_t MathGlyDialogObserver::AddContainers(IPanelControlData*) {
    InterfacePtr<IPMUnknown> spread(GetSpreadInView());
    InterfacePtr<IGeometry> spreadGeometry(spread.get(), IID_IGEOMETRY);
    if (!spreadGeometry) return 1;
    const PMPoint c = GetFrontViewBounds().GetCenter();
    const UIDRef page = GetPageAtPoint(c);
    if (page == kInvalidUIDRef) return 1;
    const PMRect bounds = GetItemBounds(page, 0);
    // The smaller side, the height on a near tie.
    const double e = (bounds.Height() - 1e-8 > bounds.Width() ? bounds.Width() : bounds.Height()) / 6;
    const UIDRef parent = GetSpreadLayerRef(spread.get(), GetActiveLayerRef(GetFrontDocument()));
    const UIDRef dart = CreatePathItem(parent, Corners(MakeDart(c, e)), kContainerPathKind, true);
    const UIDRef kite = CreatePathItem(parent, Corners(MakeKite(c, e)), kContainerPathKind, true);
    if (!dart.ExistsInDB() || !kite.ExistsInDB()) return 1;
    fDart = dart;
    fKite = kite;
    return 0;
}

int32_t MathGlyDialogObserver::TileContainers(IPanelControlData* panel) {
    if (!ItemExists(fDart) || !ItemExists(fKite) || !MeasurableContainer(fKite, 3) || !MeasurableContainer(fDart, 1))
        return RefuseWith("Containers Lost");
    const double e = GetWidgetTextValue(panel, kBrindlemaxMathGlyContainerEdgeWidgetID);
    if (!IsDrawableLength(e)) return RefuseWith("Invalid value");
    const double dK = PointDistance(GetPathPointAnchor(fKite, 0, 3, true), GetPathPointAnchor(fKite, 0, 0, true));
    const double dD = PointDistance(GetPathPointAnchor(fDart, 0, 1, true), GetPathPointAnchor(fDart, 0, 0, true));
    // A container reshaped with its measured points close together is scaled
    // up as much: what the copies become must fit the pasteboard too.
    if (!IsDrawableScale(fKite, e / dK) || !IsDrawableScale(fDart, e / dD)) return RefuseWith("Invalid value");
    const UIDList selection = GetSelectedItems(0x17F);
    if (selection.IsEmpty()) return RefuseWith("Select a PageItem");
    const UIDRef parent = GetParentRef(selection.GetRef(0));
    const geometry::Rect2 bounds = ToRect2(GetItemBounds(selection.GetRef(0), 0));
    geometry::PolygonList kites, darts;
    if (GetWidgetBool(panel, kBrindlemaxMathGlyContainerOddRadioWidgetID))
        geometry::BuildMergedTilingOdd(bounds, e, &kites, &darts);
    else
        geometry::BuildMergedTilingEven(bounds, e, &kites, &darts);
    UIDRef kite, dart;
    if (DuplicateItemInto(fKite, parent, &kite) != kSuccess || DuplicateItemInto(fDart, parent, &dart) != kSuccess)
        return 1;
    if (ScaleItemAbout(kite, e / dK, e / dK, GetPathPointAnchor(kite, 0, 3, true)) != kSuccess ||
        ScaleItemAbout(dart, e / dD, e / dD, GetPathPointAnchor(dart, 0, 3, true)) != kSuccess)
        return 1;
    RangeProgressBar bar(PMString("Drawing"), 0, int32_t(darts.size() + kites.size()), true);
    // Each class: a copy per tile, the scaled copy itself on the last.
    auto place = [&](const geometry::PolygonList& tiles, const UIDRef& copy, size_t first,
                     ErrorCode (*onTile)(std::span<const geometry::Point2>, const UIDRef&, const PMPoint&)) {
        const PMPoint reference = GetPathPointAnchor(copy, 0, 1, true);
        for (size_t i = 0; i < tiles.size(); ++i) {
            bar.SetPosition(int32_t(first + i));
            if (bar.WasCancelled()) return false;
            UIDRef item = copy;
            if (i + 1 < tiles.size() && DuplicateItem(copy, &item) != kSuccess) return false;
            if (onTile(tiles[i], item, reference) != kSuccess) return false;
        }
        return true;
    };
    if (!place(darts, dart, 0, PlaceDartOnTile) || !place(kites, kite, darts.size(), PlaceKiteOnTile)) return 1;
    return 0;
}
