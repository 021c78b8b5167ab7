// "Cosine" at the view centre and "Voronoi" of the selected item.
#include <algorithm>
#include <cmath>

#include "brindlemax/common/BrindlemaxIDs.h"
#include "brindlemax/common/WidgetHelpers.h"
#include "brindlemax/common/document/DocumentHelpers.h"
#include "brindlemax/common/document/PageItemHelpers.h"
#include "brindlemax/drawing/dialog/MathGlyDialog.h"
#include "brindlemax/drawing/dialog/PolygonDrawing.h"
#include "brindlemax/drawing/geometry/InputLimits.h"
#include "brindlemax/drawing/geometry/VoronoiDelaunay.h"
#include "brindlemax/drawing/shapes/WaveShapes.h"
#include "host/alerts/CAlert.h"
#include "host/alerts/RangeProgressBar.h"
#include "host/core/InterfacePtr.h"

namespace {

// Most periods of one cosine curve.
constexpr double kMaxCosinePeriods = 10000;

// Hands back RefuseWith's 1, so an operation can leave with a single return; RunBoundOperation
// then rolls its sequence back.
int32_t InvalidValue() { return RefuseWith("Invalid value"); }

// One closed path item per polygon under the parent, each step on the bar;
// false when cancelled or an item could not be made.
bool DrawUnderBar(const char* title, const UIDRef& parent, const geometry::PolygonList& polygons, UIDList& out) {
    // The bar has one step per polygon and can be cancelled. With an empty list the loop never
    // runs and the answer is true, which is how DrawVoronoi passes through here when Delaunay is
    // switched off.
    RangeProgressBar bar(PMString(title), 0, int32_t(polygons.size()), true);
    for (size_t j = 0; j < polygons.size(); ++j) {
        bar.SetPosition(int32_t(j));
        // Cancelling is looked at before an item is made, so a cancelled step adds nothing. Items
        // made earlier stay in the document and in out; the caller has to answer non-zero to have
        // them undone.
        if (bar.WasCancelled()) return false;
        const UIDRef item = CreatePathItem(parent, PointsToPathPoints(polygons[j]), kDrawnPathKind, true);
        if (!item.ExistsInDB()) return false;
        // A UID alone is stored, so out must have been built on the parent's database for GetRef
        // to lead back to the item.
        out.Append(item.GetUID());
    }
    return true;
}

// Cancelled and failed are kept apart because DrawVoronoi answers them differently: 0 keeps the
// drawing, 1 rolls it back.
enum class Fill { kDone, kCancelled, kFailed };
// Item i takes swatch i mod 4.
Fill FillUnderBar(const char* title, const UIDList& items, const std::vector<UID>& swatches) {
    RangeProgressBar bar(PMString(title), 0, items.Length(), true);
    for (int32_t i = 0; i < items.Length(); ++i) {
        bar.SetPosition(i);
        if (bar.WasCancelled()) return Fill::kCancelled;
        // The swatch list must not be empty, since its size is the divisor. With four swatches,
        // item 6 takes index 2 and item 8 starts again at index 0.
        if (ApplyFillSwatchToItem(items.GetRef(i), swatches[size_t(i) % swatches.size()]) != kSuccess)
            return Fill::kFailed;
    }
    return Fill::kDone;
}

// The items grouped inside a new copy of the shape, the copy filled with the swatch.
ErrorCode PlaceInCopy(const UIDList& items, const UIDRef& shape, UID fill) {
    // A failure at any step returns at once and leaves the group or the copy behind; the caller's
    // non-zero answer is what removes them. Duplicating, rather than using the shape itself,
    // leaves the selected item in place and lets cells and triangles each have a container of
    // their own.
    UIDRef group, copy;
    if (GroupItems(items, &group) != kSuccess || DuplicateItem(shape, &copy) != kSuccess) return kFailure;
    if (ApplyFillSwatchToItem(copy, fill) != kSuccess) return kFailure;
    return PlaceGroupInside(group, copy);
}

}  // namespace

// Answers 0 to keep the sequence and 1 to roll it back. The fields are checked before the spread
// and layer are looked up, so a bad number is reported even with no spread in view.
int32_t MathGlyDialogObserver::DrawCosine(IPanelControlData* panel) {
    ApplyIdentityTransform();
    const double periods = GetWidgetTextValue(panel, kBrindlemaxMathGlyCosinePeriodsWidgetID);
    const double w = GetWidgetTextValue(panel, kBrindlemaxMathGlyCosineWidthWidgetID);
    const double h = GetWidgetTextValue(panel, kBrindlemaxMathGlyCosineHeightWidgetID);
    const bool subdivide = GetWidgetBool(panel, kBrindlemaxMathGlyCosineSubdivideCheckWidgetID);
    // The finite test is needed besides the comparison: NaN compares false with everything and
    // would slip past v <= 1e-8.
    for (double v : {periods, w, h})
        if (!std::isfinite(v) || v <= 1e-8) return InvalidValue();
    // This limit also keeps the conversion to int32_t below in range.
    if (periods > kMaxCosinePeriods) return InvalidValue();
    InterfacePtr<IPMUnknown> spread(GetSpreadInView());
    if (!spread) return 1;
    // The fraction is dropped: 3.7 periods give 3, and 0.5 gives 0, which passes the checks above
    // and is then measured as one period.
    const int32_t n = int32_t(periods);
    // The curve, n periods long (one at least) and twice the amplitude high, stays on the pasteboard.
    if (!IsDrawableLength(w * std::max(n, 1)) || !IsDrawableLength(2 * h)) return InvalidValue();
    const UIDRef parent = GetSpreadLayerRef(spread.get(), GetActiveLayerRef(GetFrontDocument()));
    const PMPoint centre = GetFrontViewBounds().GetCenter();
    const PathPointList wave = GetWidgetBool(panel, kBrindlemaxMathGlyCosineTrimmedRadioWidgetID)
                                   ? BuildTrimmedCosineWave(centre, n, w, h, subdivide)
                                   : BuildCosineWave(centre, n, w, h, subdivide);
    // Less than a period of the trimmed curve has no point: nothing to draw.
    if (wave.empty()) return 0;
    const UIDRef item = CreatePathItem(parent, K2Vector<PMPathPoint>(wave.begin(), wave.end()), kDrawnPathKind, false);
    return item.ExistsInDB() ? 0 : 1;
}

// Samples the outline of the first selected item, builds cells and triangles from it, draws them
// beside the item, colours them on request, and finally puts each set inside its own copy of the
// item.
int32_t MathGlyDialogObserver::DrawVoronoi(IPanelControlData* panel) {
    const double density = GetWidgetTextValue(panel, kBrindlemaxMathGlyVoronoiDensityWidgetID);
    const double count = GetWidgetTextValue(panel, kBrindlemaxMathGlyVoronoiCountWidgetID);
    const bool colour = GetWidgetBool(panel, kBrindlemaxMathGlyVoronoiColourCheckWidgetID);
    const bool delaunay = GetWidgetBool(panel, kBrindlemaxMathGlyDelaunayCheckWidgetID);
    // Checked before converting: a negative density would never end.
    if (!std::isfinite(density) || !std::isfinite(count) || std::trunc(density) < 1 ||
        std::trunc(density) > geometry::kMaxVoronoiDensity || count >= double(geometry::kMaxVoronoiSites) + 1)
        return InvalidValue();
    const UIDList selection = GetSelectedItems(0x17F);
    if (selection.IsEmpty()) return 1;
    const UIDRef shape = selection.GetRef(0);
    // A count below 1, negative ones included, becomes 0. The fraction is dropped, which is why
    // the check above compares with the maximum plus one: the maximum plus 0.5 still converts to
    // the maximum.
    const int32_t points = count < 1 ? 0 : int32_t(count);

    PolygonList sampled;
    SampleItemPaths(shape, sampled, geometry::OutlineSamplingStep(int32_t(density)));
    geometry::PolygonList outline;
    for (const auto& path : sampled) {
        geometry::PointList& p = outline.emplace_back();
        for (const PMPoint& q : path) p.push_back({q.X(), q.Y()});
    }
    const PMRect box = GetItemBounds(shape, 0);
    geometry::PolygonList cells;
    // One call yields both results: the triangles are returned, the cells come through the
    // pointer.
    geometry::PolygonList triangles =
        geometry::BuildVoronoiDelaunay(outline, {box.Left(), box.Top(), box.Right(), box.Bottom()}, points, &cells);
    // Emptying the list switches off all later triangle work, since drawing, swatches, colouring
    // and placing each follow from the list or from the items made of it.
    if (!delaunay) triangles.clear();

    const UIDRef parent = GetParentRef(shape);
    UIDList cellItems(parent.GetDataBase()), triangleItems(parent.GetDataBase());
    // Cancelling here answers 1 and so undoes all that was drawn, unlike cancelling the colouring
    // further down.
    if (!DrawUnderBar("Voronoi", parent, cells, cellItems)) return 1;
    if (!DrawUnderBar("Delaunay", parent, triangles, triangleItems)) return 1;

    // The entries stay kInvalidUID when colouring is off. Four of them match the four colours and
    // make index 3 below valid in either case.
    std::vector<UID> cellSwatches(4, kInvalidUID), triangleSwatches(4, kInvalidUID);
    if (colour) {
        const UIDRef group = FindOrCreateColorGroup(PMString(kVoronoiColourGroup));
        for (size_t i = 0; i < 4; ++i)
            if (FindOrCreateProcessSwatch(kCellColours[i], &cellSwatches[i], group) != kSuccess) return 1;
        // The emptiness test keeps triangle swatches out of the document when there are no
        // triangles to fill.
        for (size_t i = 0; i < 4 && !triangleItems.IsEmpty(); ++i)
            if (FindOrCreateProcessSwatch(kTriangleColours[i], &triangleSwatches[i], group) != kSuccess) return 1;
        // A cancelled colouring keeps what was drawn and coloured so far, ungrouped.
        if (!triangleItems.IsEmpty()) {
            const Fill f = FillUnderBar("Delaunay_Fillcolor", triangleItems, triangleSwatches);
            if (f != Fill::kDone) return f == Fill::kCancelled ? 0 : 1;
        }
        const Fill f = FillUnderBar("Voronoi_Fillcolor", cellItems, cellSwatches);
        if (f != Fill::kDone) return f == Fill::kCancelled ? 0 : 1;
    }
    // Cells and triangles go into separate copies. The fourth swatch of each set fills the copy
    // behind them.
    if (!cellItems.IsEmpty() && PlaceInCopy(cellItems, shape, cellSwatches[3]) != kSuccess) return 1;
    if (!triangleItems.IsEmpty() && PlaceInCopy(triangleItems, shape, triangleSwatches[3]) != kSuccess) return 1;
    return 0;
}
