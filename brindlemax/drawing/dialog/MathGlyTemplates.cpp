// "Add Templates" and the two template tilings: copies of the user's four
// templates laid on the rhombs or triangles of a tiling so that each
// template's picked segment B-C lies on a fixed diagonal or base of its tile.
#include <cmath>
#include <functional>

#include "brindlemax/common/BrindlemaxIDs.h"
#include "brindlemax/common/WidgetHelpers.h"
#include "brindlemax/common/document/DocumentHelpers.h"
#include "brindlemax/common/document/PageItemHelpers.h"
#include "brindlemax/drawing/dialog/MathGlyDialog.h"
#include "brindlemax/drawing/dialog/PolygonDrawing.h"
#include "brindlemax/drawing/geometry/P3Tilings.h"
#include "brindlemax/drawing/geometry/PlanePrimitives.h"
#include "brindlemax/drawing/shapes/PenroseOutlines.h"
#include "host/alerts/RangeProgressBar.h"
#include "host/commands/CmdUtils.h"
#include "host/commands/ICommand.h"
#include "host/commands/IDocumentCmdData.h"
#include "host/core/InterfacePtr.h"

namespace {

constexpr double k18 = 0.3141592653589793, k36 = 0.6283185307179586;

// The guides through a template's vertices (options 6, 0) and golden points (1, 0).
struct Guide {
    PMPoint point;
    bool horizontal;
    bool golden;
};

// A new document with one page of the size, in its own window in front.
int32_t NewTemplateDocument(double width, double height, UIDRef* document) {
    if (CreateTemplateDocument(width, height, document) != kSuccess) return 1;
    if (OpenDocumentWindow(*document) != kSuccess) return 1;
    InterfacePtr<ICommand> setup{CmdUtils::CreateCommand(kDocumentSetupCmdBoss)};
    if (!setup) return 1;
    setup->SetItemList(UIDList(*document));
    return CmdUtils::ProcessCommand(setup) == kSuccess ? 0 : 1;
}

}  // namespace

ErrorCode CreateTemplateDocument(double width, double height, UIDRef* document) {
    InterfacePtr<ICommand> cmd{CmdUtils::CreateCommand(kNewDocCmdBoss)};
    InterfacePtr<INewDocCmdData> data(cmd.get(), IID_INEWDOCCMDDATA);
    if (!cmd || !data) return kFailure;
    data->Set(PMPoint(width, height), 1, -1, 1, 0, 0, 0, 0, 1, 5.0, false, 1, PMRect(0, 0, 0, 0), 1);
    if (CmdUtils::ProcessCommand(cmd) != kSuccess || cmd->GetItemList().IsEmpty()) return kFailure;
    *document = cmd->GetItemList().GetRef(0);
    return kSuccess;
}

ErrorCode OpenDocumentWindow(const UIDRef& document) {
    InterfacePtr<ICommand> cmd{CmdUtils::CreateCommand(kOpenLayoutWinCmdBoss)};
    InterfacePtr<IOpenWindowCmdData> data(cmd.get(), IID_IOPENWINDOWCMDDATA);
    if (!cmd || !data) return kFailure;
    cmd->SetItemList(UIDList(document));
    if (CmdUtils::ProcessCommand(cmd) != kSuccess) return kFailure;
    InterfacePtr<IWindow> window{data->QueryWindow()};
    return window ? kSuccess : kFailure;
}

namespace {

enum class TemplateStep { kDone, kNoPage, kFailed };

// A template document: a page of the size, the outline that the page's
// bounds give drawn on it, and guides through its corners and golden
// points; the second guide is horizontal through the corner given.
TemplateStep TemplateDocument(double width, double height, const std::function<FourPoints(const PMRect&)>& outline,
                              int32_t secondGuideCorner) {
    UIDRef document;
    if (NewTemplateDocument(width, height, &document) != 0) return TemplateStep::kFailed;
    const UIDRef page = GetPageAtPoint(PMPoint(0, 0));
    if (page == kInvalidUIDRef) return TemplateStep::kNoPage;
    const FourPoints q = outline(GetItemBounds(page, 0));
    geometry::PointList corners;
    for (const PMPoint& p : q) corners.push_back({p.X(), p.Y()});
    CreatePathOnFrontSpread(corners, 1);
    InterfacePtr<IPMUnknown> pageObject{Instantiate<IPMUnknown>(page, IID_IUNKNOWN)};
    const UIDRef layer = GetDocumentLayer(pageObject.get(), 1);
    const Guide guides[] = {{q[0], false, false},
                            {q[size_t(secondGuideCorner)], true, false},
                            {q[1], false, false},
                            {q[2], false, false},
                            {q[3], true, false},
                            {GoldenPoint(q[1], q[3]), true, true},
                            {GoldenPoint(q[3], q[1]), true, true}};
    for (const Guide& g : guides)
        if (AddRulerGuide(g.point, layer, g.horizontal, g.golden ? 1 : 6, 0) != kSuccess) return TemplateStep::kFailed;
    return TemplateStep::kDone;
}

}  // namespace

int32_t MathGlyDialogObserver::AddTemplates(IPanelControlData*) {
    const double e = 2000 * std::sin(k18), width = 2000 * std::sin(k36);
    // The kite's bounding box is the first page: its point P on the bottom's centre.
    const TemplateStep kite = TemplateDocument(
        width, 1000, [e](const PMRect& r) { return MakeKite(r.GetPoint(2), e); }, 1);
    if (kite != TemplateStep::kDone) return kite == TemplateStep::kFailed ? 1 : 0;
    // The dart's is the second: its point 0 on the page's right-top corner.
    const TemplateStep dart = TemplateDocument(
        width, 1000 * std::cos(k36),
        [e](const PMRect& r) {
            FourPoints d = MakeDart(r.GetCenter(), e);
            const PMPoint shift = PMPoint(r.Right(), r.Top()) - d[0];
            for (PMPoint& p : d) p = p + shift;
            return d;
        },
        0);
    return dart == TemplateStep::kFailed ? 1 : 0;
}

namespace {

// Thin rhombs take B-C along t0-t2, from t0 or, when the rhomb turns the
// other way, from t2; thick rhombs along t1-t3 from t1.
TilePlacement OnRhomb(int32_t cls, const geometry::PointList& t) {
    const PMPoint t0 = ToPMPoint(t[0]), t1 = ToPMPoint(t[1]), t2 = ToPMPoint(t[2]), t3 = ToPMPoint(t[3]);
    if (cls == 1) return {DirectionAngle(t1, t3), t[1]};
    if (IsCounterClockwise(t0, t1, t2)) return {DirectionAngle(t0, t2) - 180, t[2]};
    return {DirectionAngle(t0, t2), t[0]};
}

// Triangles (apex t0) take B-C along their base, turned so that the apex
// lies on the same side of it.
TilePlacement OnTriangle(int32_t, const geometry::PointList& t) {
    const PMPoint t0 = ToPMPoint(t[0]), t1 = ToPMPoint(t[1]), t2 = ToPMPoint(t[2]);
    if (IsCounterClockwise(t1, t2, t0)) return {DirectionAngle(t2, t1), t[2]};
    return {DirectionAngle(t1, t2), t[1]};
}

void RhombTiling(const geometry::Rect2& bounds, double e, bool even, geometry::PolygonList* thin,
                 geometry::PolygonList* thick) {
    if (even)
        geometry::BuildRhombTilingEven(bounds, e, thin, thick);
    else
        geometry::BuildRhombTilingOdd(bounds, e, thin, thick);
}

void TriangleTiling(const geometry::Rect2& bounds, double e, bool odd, geometry::PolygonList* acute,
                    geometry::PolygonList* obtuse) {
    if (odd)
        geometry::BuildTriangleTilingOdd(bounds, e, acute, obtuse);
    else
        geometry::BuildTriangleTilingEven(bounds, e, acute, obtuse);
}

const double kSin18 = std::sin(k18), kSin54 = std::sin(3 * k18);

// A picked point where it stands now (pasteboard).
PMPoint Anchor(const TemplatePick& pick) {
    return GetPathPointAnchor(pick.item, pick.pathIndex, pick.pointIndex, true);
}

// What the copy of template k of the kind is scaled by, so that B-C spans
// its tile's diagonal or base at the edge.
double Scale(const TemplateTilingKind& kind, int32_t k, double edge, const TemplatePick& b, const TemplatePick& c) {
    return kind.span[k] * edge / PointDistance(Anchor(b), Anchor(c));
}

}  // namespace

// Long diagonals of the thin and thick rhombs of edge 1.
int32_t MathGlyDialogObserver::DrawRhombTemplateTiling(IPanelControlData* panel) {
    static const TemplateTilingKind kind{1,
                                         kBrindlemaxMathGlyRhombTemplateGroupWidgetID,
                                         kBrindlemaxMathGlyRhombTemplateEdgeWidgetID,
                                         kBrindlemaxMathGlyRhombTemplateEvenRadioWidgetID,
                                         {2 * std::cos(k18), 2 * std::cos(k36)},
                                         RhombTiling,
                                         OnRhomb};
    return TemplateTiling(panel, kind);
}

// Bases of the acute and obtuse golden triangles with legs 1.
int32_t MathGlyDialogObserver::DrawTriangleTemplateTiling(IPanelControlData* panel) {
    static const TemplateTilingKind kind{3,
                                         kBrindlemaxMathGlyTriangleTemplateGroupWidgetID,
                                         kBrindlemaxMathGlyTriangleTemplateEdgeWidgetID,
                                         kBrindlemaxMathGlyTriangleTemplateOddRadioWidgetID,
                                         {2 * kSin18, 2 * kSin54},
                                         TriangleTiling,
                                         OnTriangle};
    return TemplateTiling(panel, kind);
}

// The template pair of a tiling: templates `first` and `first + 1`.
int32_t MathGlyDialogObserver::TemplateTiling(IPanelControlData* panel, const TemplateTilingKind& kind) {
    const int32_t t1 = kind.firstTemplate, t2 = t1 + 1;
    auto reset = [&](const char* message) {
        for (int32_t t : {t1, t2}) {
            B(t).item = C(t).item = kInvalidUIDRef;
            SetWidgetText(panel, TemplatePickButton(t, true), PMString("NO B"));
            SetWidgetText(panel, TemplatePickButton(t, false), PMString("NO C"));
        }
        DisableWidget(panel, kind.group);
        return RefuseWith(message);
    };
    for (int32_t t : {t1, t2})
        if (!ItemExists(B(t).item) || !ItemExists(C(t).item)) return reset("Objects Lost");
    for (const TemplatePick* pick : {&B(t1), &C(t1), &C(t2), &B(t2)})
        if (!PathPointExists(pick->item, pick->pathIndex, pick->pointIndex)) return reset("Points Lost");
    // B and C as the templates stand now: a point moved onto the other leaves no span to scale by.
    for (int32_t t : {t1, t2})
        if (!(PointDistance(Anchor(B(t)), Anchor(C(t))) > 1e-8)) return reset("Points Lost");
    const double e = GetWidgetTextValue(panel, kind.edge);
    if (!IsDrawableLength(e)) return RefuseWith("Invalid value");
    // Picks close together scale a copy up as much as they are close: what
    // the copies become must fit the pasteboard too.
    for (int32_t k = 0; k < 2; ++k)
        if (!IsDrawableScale(B(t1 + k).item, Scale(kind, k, e, B(t1 + k), C(t1 + k))))
            return RefuseWith("Invalid value");
    const UIDList selection = GetSelectedItems(0x17F);
    if (selection.IsEmpty()) return RefuseWith("Select a PageItem");
    geometry::PolygonList first, second;
    kind.tiling(ToRect2(GetItemBounds(selection.GetRef(0), 0)), e, GetWidgetBool(panel, kind.radio), &first, &second);
    const UIDRef parent = GetParentRef(selection.GetRef(0));
    struct Placement {
        UIDRef copy;
        double angle;   // of B-C on the template
        PMPoint pivot;  // the copy's B, scaled
    };
    Placement placements[2];
    for (int32_t k = 0; k < 2; ++k)
        if (DuplicateItemInto(B(t1 + k).item, parent, &placements[k].copy) != kSuccess) return 1;
    for (int32_t k = 0; k < 2; ++k) {
        const TemplatePick& pb = B(t1 + k);
        const TemplatePick& pc = C(t1 + k);
        Placement& p = placements[k];
        // B and C as the template stands now: it may have been turned or reshaped since the pick.
        const PMPoint b = Anchor(pb), c = Anchor(pc);
        const double s = Scale(kind, k, e, pb, pc);
        if (ScaleItemAbout(p.copy, s, s, GetPathPointAnchor(p.copy, pc.pathIndex, pc.pointIndex, true)) != kSuccess)
            return 1;
        p.angle = DirectionAngle(b, c);
        p.pivot = GetPathPointAnchor(p.copy, pb.pathIndex, pb.pointIndex, true);
    }
    const geometry::PolygonList* classes[2] = {&first, &second};
    RangeProgressBar bar(PMString("Draw"), 0, int32_t(first.size() + second.size()), true);
    for (int32_t k = 0; k < 2; ++k) {
        const Placement& p = placements[k];
        const geometry::PolygonList& tiles = *classes[k];
        for (size_t i = 0; i < tiles.size(); ++i) {
            bar.SetPosition(int32_t((k == 0 ? 0 : first.size()) + i));
            if (bar.WasCancelled()) return 1;
            UIDRef item = p.copy;
            if (i + 1 < tiles.size() && DuplicateItemInto(p.copy, parent, &item) != kSuccess) return 1;
            const TilePlacement on = kind.place(k, tiles[i]);
            if (RotateItemBy(item, p.angle - on.angle, p.pivot) != kSuccess ||
                MoveItemFromTo(item, p.pivot, ToPMPoint(on.target)) != kSuccess)
                return 1;
        }
    }
    return 0;
}
