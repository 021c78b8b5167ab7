#pragma once
// The drawing dialog's observer: it turns the buttons of the six panels into
// drawings, each one named undoable sequence, and keeps the containers and
// the template point picks for as long as the dialog lives.
#include <array>
#include <functional>
#include <span>
#include <utility>
#include <vector>

#include "brindlemax/common/BrindlemaxIDs.h"
#include "brindlemax/common/SelectableDialog.h"
#include "brindlemax/drawing/geometry/Point2.h"
#include "host/base/K2Vector.h"
#include "host/base/UIDList.h"
#include "host/geometry/PMBezier.h"
#include "host/geometry/PMRect.h"

// The ten tiling radios, in the order of PenroseTilingKind.
inline constexpr WidgetID kPenroseTilingRadios[] = {
    kBrindlemaxMathGlyPenroseRegionEvenRadioWidgetID,  kBrindlemaxMathGlyPenroseRegionOddRadioWidgetID,
    kBrindlemaxMathGlyPenroseKiteEvenRadioWidgetID,    kBrindlemaxMathGlyPenroseKiteOddRadioWidgetID,
    kBrindlemaxMathGlyPenroseRhombOddRadioWidgetID,    kBrindlemaxMathGlyPenroseRhombEvenRadioWidgetID,
    kBrindlemaxMathGlyPenroseTriangleOddRadioWidgetID, kBrindlemaxMathGlyPenroseTriangleEvenRadioWidgetID,
    kBrindlemaxMathGlyPenroseStarRadioWidgetID,        kBrindlemaxMathGlyPenrosePentagonRadioWidgetID};

// A picked point B or C of a template item.
struct TemplatePick {
    UIDRef item = kInvalidUIDRef;  // kInvalidUIDRef: unset
    PMPoint anchor;                // pasteboard, at the time of the pick
    int32_t pathIndex = 0;
    int32_t pointIndex = 0;
};

using PathPointIndex = std::pair<int32_t, int32_t>;  // (path, point)

// The selected path points of the layout selection, per item in selection
// order, in pasteboard coordinates; the items and (path, point) pairs when
// asked. Empty without a path-point selection.
std::vector<K2Vector<PMPathPoint>> GetSelectedPathPoints(UIDList* items = nullptr,
                                                         std::vector<std::vector<PathPointIndex>>* indices = nullptr);
// Whether the reference names a live object of an open document.
bool ItemExists(const UIDRef& item);
// The button that picks B or C of the template (1 to 4).
WidgetID TemplatePickButton(int32_t templateIndex, bool isB);
// Shows the alert; 1.
int32_t RefuseWith(const char* message);
geometry::Rect2 ToRect2(const PMRect& r);
inline PMPoint ToPMPoint(const geometry::Point2& p) { return PMPoint(p.x, p.y); }

// The copy of a container turned to the tile's angle about the reference
// point (its point 1) and moved so that its point 1 lies on the tile's
// corner: a dart's on tile point 0, a kite's on tile point 3.
ErrorCode PlaceDartOnTile(std::span<const geometry::Point2> tile, const UIDRef& item, const PMPoint& reference);
ErrorCode PlaceKiteOnTile(std::span<const geometry::Point2> tile, const UIDRef& item, const PMPoint& reference);
// A new document of one page of the size, not yet in a window.
ErrorCode CreateTemplateDocument(double pageWidth, double pageHeight, UIDRef* document);
// Opens the document's window, which brings it to front.
ErrorCode OpenDocumentWindow(const UIDRef& document);

// Where a template's B goes on a tile, and the direction B-C takes there.
struct TilePlacement {
    double angle;
    geometry::Point2 target;
};
// A template tiling: its two templates, widgets, tiling and placement.
struct TemplateTilingKind {
    int32_t firstTemplate;  // and the next one
    WidgetID group, edge, radio;
    double span[2];  // B-C on a tile of each class, per unit edge
    // The tiling over the bounds with the edge, the radio's choice, the two classes.
    void (*tiling)(const geometry::Rect2&, double, bool, geometry::PolygonList*, geometry::PolygonList*);
    TilePlacement (*place)(int32_t cls, const geometry::PointList& tile);
};

class MathGlyDialogObserver : public SelectableDialogObserver {
public:
    using Operation = std::function<int32_t(IPanelControlData*)>;
    explicit MathGlyDialogObserver(IPMUnknown* boss) : SelectableDialogObserver(boss) {}
    void AutoAttach() override;
    void AutoDetach() override;
    void Update(MessageID change, ISubject* subject, PMIID protocol, void* changedBy) override;

    int32_t DrawVoronoi(IPanelControlData* panel);
    int32_t DrawPenroseTiling(IPanelControlData* panel);
    int32_t AddContainers(IPanelControlData* panel);
    int32_t AddTemplates(IPanelControlData* panel);
    int32_t TileContainers(IPanelControlData* panel);
    int32_t DrawCosine(IPanelControlData* panel);
    int32_t DrawThinRhomb(IPanelControlData* panel);
    int32_t DrawThickRhomb(IPanelControlData* panel);
    int32_t DrawAcuteTriangle(IPanelControlData* panel);
    int32_t DrawObtuseTriangle(IPanelControlData* panel);
    int32_t DrawRhombTemplateTiling(IPanelControlData* panel);
    int32_t DrawTriangleTemplateTiling(IPanelControlData* panel);

    void RefreshTemplateStatus(IPanelControlData* panel);
    void PickTemplatePoint(IPanelControlData* panel, WidgetID button, TemplatePick& pick, const TemplatePick& other,
                           bool isB);
    // Runs the operation in one abortable sequence of the name; a non-zero
    // answer rolls it back.
    void RunBoundOperation(const Operation& operation, const PMString& name, IPanelControlData* panel);

private:
    void Attach(IPanelControlData* panel, bool attach);
    void ExchangePicks(int32_t templateIndex);
    void EnableTemplateGroups(IPanelControlData* panel);
    int32_t DrawShape(int32_t shape);
    int32_t TemplateTiling(IPanelControlData* panel, const TemplateTilingKind& kind);

    UIDRef fDart = kInvalidUIDRef, fKite = kInvalidUIDRef;
    // B of templates 1 to 4, then C of templates 1 to 4.
    std::array<TemplatePick, 8> fPicks{};
    TemplatePick& B(int32_t t) { return fPicks[size_t(t - 1)]; }
    TemplatePick& C(int32_t t) { return fPicks[size_t(t + 3)]; }
};
