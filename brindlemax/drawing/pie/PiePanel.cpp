/*
 * Draws a pie chart from a panel's list of values and radii, as sector or ring items on the active
 * layer of the front document. A click reaches Update, which runs drawing inside a command
 * sequence: ReadPieChart checks the input and fills a PieChart, then Draw turns it into items. The
 * items made last are remembered in fDrawn, which Redraw deletes before drawing again. Status
 * codes are 0 for success and nonzero for a stop, and they travel back up through each step.
 */
#include "brindlemax/drawing/pie/PiePanel.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "brindlemax/common/BrindlemaxIDs.h"
#include "brindlemax/common/WidgetHelpers.h"
#include "brindlemax/common/document/CommandSequence.h"
#include "brindlemax/common/document/DocumentHelpers.h"
#include "brindlemax/common/document/PageItemHelpers.h"
#include "brindlemax/drawing/dialog/PolygonDrawing.h"
#include "brindlemax/drawing/geometry/PieSectors.h"
#include "brindlemax/drawing/pie/PieRows.h"
#include "host/alerts/CAlert.h"
#include "host/core/Factory.h"
#include "host/core/InterfacePtr.h"
#include "host/document/DocumentSignals.h"
#include "host/document/IDocumentList.h"
#include "host/document/IGeometry.h"
#include "host/document/IPathGeometry.h"
#include "host/document/IPathUtils.h"
#include "host/document/TransformUtils.h"
#include "host/document/Utils.h"
#include "host/ui/IControlView.h"
#include "host/ui/IListData.h"
#include "host/ui/UIIDs.h"

namespace {

// Used for list values, for the difference of the radii and for a slice's share of the turn, so
// changing it moves all three limits.
constexpr double kTolerance = 1e-8;
constexpr WidgetID kClickWidgets[] = {kBrindlemaxPieLoadValuesButtonWidgetID, kBrindlemaxPieDrawButtonWidgetID,
                                      kBrindlemaxPieRedrawButtonWidgetID};

K2Vector<PMPathPoint> ToPathPoints(const geometry::PathPointList& path) {
    K2Vector<PMPathPoint> out;
    for (const geometry::PathPoint& p : path)
        out.emplace_back(PMPoint(p.left.x, p.left.y), PMPoint(p.anchor.x, p.anchor.y), PMPoint(p.right.x, p.right.y));
    return out;
}

// The direction matters to rings: the outside and the hole are asked for with opposite directions.
K2Vector<PMPathPoint> Circle(const geometry::Point2& centre, double radius, bool counterClockwise) {
    geometry::PathPointList path;
    geometry::BuildCirclePath(path, centre, radius, counterClockwise);
    return ToPathPoints(path);
}

// The spread layer the drawing goes into: the front document's active
// layer on the spread in view.
UIDRef DrawingLayer() {
    InterfacePtr<IPMUnknown> spread(GetSpreadInView());
    IDocument* document = GetFrontDocument();
    if (!spread || !document) return kInvalidUIDRef;
    const UIDRef layer = GetActiveLayerRef(document);
    return layer == kInvalidUIDRef ? kInvalidUIDRef : GetSpreadLayerRef(spread.get(), layer);
}

// Returns the failure status so that a caller can alert and stop in one statement.
int32_t InvalidValue() {
    CAlert::InformationAlert(PMString("Invalid value"));
    return 1;
}

}  // namespace

// Returns 0 only when the chart is complete, with values, radii and styles running in parallel. On
// any other status the chart may be partly filled and must not be drawn. Some refusals are silent,
// such as an empty list, no value above the tolerance or equal radii; others show an alert.
int32_t ReadPieChart(IPanelControlData* panel, PieChart& chart) {
    IControlView* tree = panel ? panel->FindWidget(kBrindlemaxPieListWidgetID, IPanelControlData::kWholeTree) : nullptr;
    InterfacePtr<IUIDListData> styles(tree, IUIDListData::kDefaultIID);
    InterfacePtr<IRealListData> values(tree, IRealListData::kDefaultIID);
    if (!styles || !values || values->Get().empty()) return 1;
    // A number too large for the chart (infinite, or no number) is the user's to mend.
    for (const PMReal v : values->Get())
        if (!std::isfinite(v)) return InvalidValue();
    // Reset here because the lists below are appended to; a reused chart would otherwise keep its
    // old slices.
    chart = PieChart();
    std::vector<int32_t> rows;
    for (size_t i = 0; i < values->Get().size(); ++i) {
        const double v = values->Get()[i];
        // Zero, negative and tiny values get no slice. The row number is kept beside each value
        // that stays, so styles still match: values 5, 0, 3 leave rows 0 and 2.
        if (!(v > kTolerance)) continue;
        chart.values.push_back(v);
        rows.push_back(int32_t(i));
        chart.sum += v;
    }
    if (chart.values.empty()) return 1;
    const PMRect view = GetFrontViewBounds();
    chart.centre = {(view.Left() + view.Right()) / 2, (view.Top() + view.Bottom()) / 2};
    chart.inner = GetWidgetTextValue(panel, kBrindlemaxPieInnerRadiusWidgetID);
    chart.outer = GetWidgetTextValue(panel, kBrindlemaxPieOuterRadiusWidgetID);
    const double k = GetWidgetTextValue(panel, kBrindlemaxPieGrowthWidgetID);
    // The sum is tested as well, since finite values can still add up to infinity.
    if (!std::isfinite(chart.sum) || !std::isfinite(chart.inner) || !std::isfinite(chart.outer) || !std::isfinite(k))
        return InvalidValue();
    if (std::abs(chart.inner - chart.outer) < kTolerance) return 1;
    // The radii may be typed in either order: 40 and 20 become inner 20 and outer 40. The limit
    // below relies on outer being the larger.
    if (chart.inner > chart.outer + kTolerance) std::swap(chart.inner, chart.outer);
    // No radius is longer than the front document's pasteboard.
    const double extent = GetPasteboardExtent();
    if (chart.outer > extent || std::abs(chart.inner) > extent) return InvalidValue();
    for (const double v : chart.values) {
        // Each slice reaches past the outer radius by its share times the growth factor times its
        // value. With values 1 and 3, growth 2 and outer 50, the radii are 0.25 * 2 * 1 + 50 =
        // 50.5 and 0.75 * 2 * 3 + 50 = 54.5. Growth can carry a radius over the extent even when
        // outer was within it, hence the second test.
        chart.radii.push_back(v / chart.sum * k * v + chart.outer);
        if (!std::isfinite(chart.radii.back()) || chart.radii.back() > extent) return InvalidValue();
    }
    // Each row's style in the document drawn in: one it lacks stops the drawing.
    for (const int32_t row : rows) {
        // The lookup takes the list's row number, not the slice's index, which differ once a row
        // has been skipped. The message counts rows from 1.
        const RowStyle style = RowStyleInFront(tree, row);
        if (style.lost) {
            PMString message(WideString("Row " + std::to_string(row + 1) + ": no object style \"" +
                                        style.name.ToUTF8() + "\" in this document"));
            message.SetTranslatable(false);
            CAlert::InformationAlert(message);
            return 1;
        }
        chart.styles.push_back(style.style);
    }
    return 0;
}

PiePanelObserver::PiePanelObserver(IPMUnknown* boss)
    : ActiveSelectionObserver(boss, IID_IOBSERVER), fDrawn(GetFrontDocumentDataBase()) {}

void PiePanelObserver::AutoAttach() {
    ActiveSelectionObserver::AutoAttach();
    InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
    if (view) PreparePanel(view);
    InterfacePtr<IPanelControlData> panel(this, IID_IPANELCONTROLDATA);
    if (!panel) return;
    RefreshTreeView(panel, kBrindlemaxPieListWidgetID);
    // The widgets and protocols here must match those in AutoDetach, or an observer would stay
    // attached.
    for (WidgetID w : kClickWidgets) AttachWidgetObserver(panel, this, w, IID_IBOOLEANCONTROLDATA);
    AttachWidgetObserver(panel, this, kBrindlemaxPieListRefreshWidgetID, IID_IPANELCONTROLDATA);
}

void PiePanelObserver::AutoDetach() {
    ActiveSelectionObserver::AutoDetach();
    InterfacePtr<IPanelControlData> panel(this, IID_IPANELCONTROLDATA);
    if (!panel) return;
    for (WidgetID w : kClickWidgets) DetachWidgetObserver(panel, this, w, IID_IBOOLEANCONTROLDATA);
    DetachWidgetObserver(panel, this, kBrindlemaxPieListRefreshWidgetID, IID_IPANELCONTROLDATA);
}

void PiePanelObserver::Update(MessageID change, ISubject* subject, PMIID protocol, void* changedBy) {
    // Handled before the base class and the widget lookup, as this change comes from the document
    // list and not from a control.
    if (protocol == IID_IDOCUMENTLIST && ChangedByNames(changedBy, kCloseDocCmdBoss)) {
        ClosePanelIfNoDocument(this);
        return;
    }
    ActiveSelectionObserver::Update(change, subject, protocol, changedBy);
    InterfacePtr<IPanelControlData> panel(this, IID_IPANELCONTROLDATA);
    InterfacePtr<IControlView> view(subject, IID_ICONTROLVIEW);
    if (!panel || !view) return;
    const WidgetID widget = view->GetWidgetID();
    // This widget is observed through a different protocol from the buttons, so it is dealt with
    // before the button state is tested.
    if (widget == kBrindlemaxPieListRefreshWidgetID) {
        if (protocol == IID_IPANELCONTROLDATA) RefreshTreeView(panel, kBrindlemaxPieListWidgetID);
        return;
    }
    // Only the change to the true state counts, so a button's other state changes do not run its
    // action.
    if (change != kTrueStateMessage) return;
    if (widget == kBrindlemaxPieLoadValuesButtonWidgetID)
        LoadValues(panel);
    else if (widget == kBrindlemaxPieDrawButtonWidgetID)
        RunInCommandSequence([&] { return DrawPie(panel); }, PMString("Pie"));
    else if (widget == kBrindlemaxPieRedrawButtonWidgetID)
        RunInCommandSequence([&] { return Redraw(panel); }, PMString("Pie"));
}

void PiePanelObserver::LoadValues(IPanelControlData* panel) {
    RefreshTreeView(panel, kBrindlemaxPieListWidgetID);
    LoadPieRows(panel->FindWidget(kBrindlemaxPieListWidgetID, IPanelControlData::kWholeTree),
                GetWidgetText(panel, kBrindlemaxPieValuesTextWidgetID).GetWideString());
}

int32_t PiePanelObserver::Redraw(IPanelControlData* panel) {
    // What cannot be drawn is refused before the last drawing goes.
    PieChart chart;
    // The chart is read in full before any deletion, so a refused value, radius or style leaves
    // the earlier items in place.
    if (const int32_t status = ReadPieChart(panel, chart); status != 0) return status;
    for (int32_t i = 0; i < fDrawn.Length(); ++i) {
        const UIDRef item = fDrawn.GetRef(i);
        // Items deleted since, or in a document closed since, are gone.
        if (!InterfacePtr<IGeometry>{Instantiate<IGeometry>(item)}) continue;
        // A failure stops before Draw and leaves fDrawn as it was, so the next Redraw goes through
        // the same list again.
        if (const ErrorCode status = DeleteItems(UIDList(item)); status != kSuccess) return status;
    }
    return Draw(chart);
}

// Deletes nothing. Draw starts a new list, so an earlier pie stays in the document and a later
// Redraw replaces only the newest one.
int32_t PiePanelObserver::DrawPie(IPanelControlData* panel) {
    PieChart chart;
    if (const int32_t status = ReadPieChart(panel, chart); status != 0) return status;
    return Draw(chart);
}

int32_t PiePanelObserver::Draw(const PieChart& chart) {
    const geometry::Point2 c = chart.centre;
    // The drawing belongs to the document it goes into.
    fDrawn = UIDList(GetFrontDocumentDataBase());
    if (chart.values.size() == 1)
        return CreateRingItem(Circle(c, chart.outer, true), Circle(c, chart.inner, false), chart.styles[0]);
    // Angles are kept as fractions of the whole turn, each slice starting where the last ended:
    // values 1 and 3 give 0 to 0.25, then 0.25 to 1.
    double t0 = 0;
    for (size_t i = 0; i < chart.values.size(); ++i) {
        const double t1 = t0 + chart.values[i] / chart.sum;
        int32_t status = 0;
        // A slice too thin to outline is left out; one of (nearly) the whole
        // turn is a ring, as a single value is.
        if (t1 - t0 >= 0.99999999) {
            // Reached with several values when one dwarfs the rest: with 1e10 and 1, the first
            // share is about 0.9999999999 and becomes a ring, while the second, about 1e-10, is
            // left out.
            status = CreateRingItem(Circle(c, chart.radii[i], true), Circle(c, chart.inner, false), chart.styles[i]);
        } else if (t1 - t0 > kTolerance) {
            geometry::PathPointList path;
            geometry::BuildPieSector(path, c, chart.radii[i], t0, t1, chart.inner);
            status = CreatePieItem(ToPathPoints(path), chart.styles[i]);
        }
        // Slices already made stay recorded in fDrawn, so a later Redraw can delete them.
        if (status != 0) return status;
        // Moves on even when the slice was left out, so the slices after it keep their true
        // positions.
        t0 = t1;
    }
    return 0;
}

UIDRef PiePanelObserver::MakeClosedSpline(const K2Vector<PMPathPoint>& path) {
    const UIDRef layer = DrawingLayer();
    Utils<IPathUtils> paths;
    if (layer == kInvalidUIDRef || !paths) return kInvalidUIDRef;
    const UIDRef item = paths->CreateSpline(layer, path, IPathUtils::kDrawnPath, 1, 1, PMMatrix());
    // Recorded as soon as the item exists, before its style is applied, so an item whose styling
    // fails is still known to Redraw. Only the UID is stored; the document comes from the list,
    // which Draw has just bound to the front document.
    if (item != kInvalidUIDRef) fDrawn.Append(item.GetUID());
    return item;
}

int32_t PiePanelObserver::CreatePieItem(const K2Vector<PMPathPoint>& path, UID style) {
    const UIDRef item = MakeClosedSpline(path);
    return item == kInvalidUIDRef ? 1 : ApplyObjectStyle(UIDList(item), style);
}

// The item is first created from the outer circle alone, then given both circles as its paths. If
// the geometry or the inverse matrix cannot be had, status 1 is returned and the plain circle
// remains, recorded in fDrawn.
int32_t PiePanelObserver::CreateRingItem(const K2Vector<PMPathPoint>& outer, const K2Vector<PMPathPoint>& inner,
                                         UID style) {
    const UIDRef item = MakeClosedSpline(outer);
    if (item == kInvalidUIDRef) return 1;
    InterfacePtr<IPathGeometry> geometry{Instantiate<IPathGeometry>(item)};
    // The circles are given in pasteboard coordinates while the paths are set in the item's own,
    // so the item's matrix is inverted to convert them.
    PMMatrix toInner;
    if (!geometry || !InnerToPasteboardMatrix(item).Invert(toInner)) return 1;
    // Both circles in the item's own coordinates, the hole after the outside.
    std::vector<PMPath> rings(2);
    // Direction handles are converted along with the anchors; moving the anchors alone would
    // distort the curves.
    for (const auto& [ring, points] : {std::pair{&rings[0], &outer}, std::pair{&rings[1], &inner}})
        for (const PMPathPoint& p : *points)
            ring->points.emplace_back(toInner.Transform(p.left), toInner.Transform(p.anchor),
                                      toInner.Transform(p.right));
    geometry->SetPaths(rings);
    return ApplyObjectStyle(UIDList(item), style);
}

HOST_IMPLEMENTATION(PiePanelObserver, kBrindlemaxPiePanelObserverImpl);
