/*
 * Rotates, steps, circles, distributes and shifts the selected layout items as a dialog's widgets
 * say. Each widget message first settles the grids and the mode widgets, then refreshes the
 * preview, so TransformItems reads a consistent state. TransformItems orders the selection and
 * runs the chosen arrangements one after another, each measuring the bounds its predecessor left.
 * The changes lie in a command sequence that is open only while the preview is on or OK is
 * running, and a failing step makes OK roll it back.
 */
#include "brindlemax/texttools/itemtools/TransformItems.h"

#include <algorithm>

#include "brindlemax/common/BrindlemaxIDs.h"
#include "brindlemax/common/WidgetHelpers.h"
#include "brindlemax/common/document/DocumentHelpers.h"
#include "brindlemax/common/document/PageItemHelpers.h"
#include "host/core/Factory.h"
#include "host/core/InterfacePtr.h"
#include "host/ui/IControlView.h"
#include "host/ui/UIIDs.h"

namespace {

// In ID order the nine radios of a grid stand for these bounds points, row by row.
constexpr int32_t kGridPoints[9] = {4, 0, 5, 1, 8, 3, 7, 2, 6};

// Each entry is the first radio of a grid. The other eight are reached by adding to its ID, so the
// nine IDs of a grid must stay consecutive.
constexpr WidgetID kGrids[3] = {kBrindlemaxTransformStepsPoint1WidgetID, kBrindlemaxTransformRotatePoint1WidgetID,
                                kBrindlemaxTransformDistributePoint1WidgetID};

WidgetID GridRadio(WidgetID first, int32_t i) { return WidgetID(first.Get() + uint32_t(i)); }

// The grid whose radio the widget is; 0 for none.
WidgetID GridOf(WidgetID widget) {
    // The upper bound is exclusive: offsets 0 to 8 from the first ID belong to the grid, offset 9
    // does not.
    for (WidgetID first : kGrids)
        if (widget.Get() >= first.Get() && widget.Get() < first.Get() + 9) return first;
    return WidgetID();
}

// The chosen point of a grid; the centre when none is chosen.
int32_t GridPoint(IPanelControlData* panel, WidgetID first) {
    // Position in ID order is translated to a bounds point: the first radio gives point 4, the
    // fifth gives 8, the centre.
    for (int32_t i = 0; i < 9; ++i)
        if (GetWidgetBool(panel, GridRadio(first, i))) return kGridPoints[i];
    return 8;
}

// Check boxes and radios the observer hears (tri-state), and texts.
const K2Vector<WidgetID>& StateWidgets() {
    // Built once, on the first call. The 27 grid radios are added by loop, so a new grid needs
    // only an entry in kGrids to be attached, detached and reset with the rest.
    static const K2Vector<WidgetID> widgets = [] {
        K2Vector<WidgetID> w = {kBrindlemaxTransformStepsRadioWidgetID,
                                kBrindlemaxTransformCircleRadioWidgetID,
                                kBrindlemaxTransformRotateRadioWidgetID,
                                kBrindlemaxTransformKeepRotationCheckWidgetID,
                                kBrindlemaxTransformCircleKeyCentreRadioWidgetID,
                                kBrindlemaxTransformCircleSelectionCentreRadioWidgetID,
                                kBrindlemaxTransformPreviewCheckWidgetID,
                                kBrindlemaxTransformOrderXRadioWidgetID,
                                kBrindlemaxTransformOrderYRadioWidgetID,
                                kBrindlemaxTransformOrderUIDRadioWidgetID,
                                kBrindlemaxTransformOrderReverseCheckWidgetID,
                                kBrindlemaxTransformDistributeRadioWidgetID,
                                kBrindlemaxTransformDistributeXCheckWidgetID,
                                kBrindlemaxTransformDistributeYCheckWidgetID,
                                kBrindlemaxTransformMoveCheckWidgetID};
        for (WidgetID first : kGrids)
            for (int32_t i = 0; i < 9; ++i) w.push_back(GridRadio(first, i));
        return w;
    }();
    return widgets;
}

const K2Vector<WidgetID> kTextWidgets = {
    kBrindlemaxTransformStepXTextWidgetID,  kBrindlemaxTransformStepYTextWidgetID,
    kBrindlemaxTransformAngleTextWidgetID,  kBrindlemaxTransformStartAngleTextWidgetID,
    kBrindlemaxTransformRadiusTextWidgetID, kBrindlemaxTransformMoveYTextWidgetID,
    kBrindlemaxTransformMoveXTextWidgetID};

// What a click on a mode widget deselects, enables and disables; what its
// unchecking disables.
struct ModeRule {
    WidgetID widget;
    // Applied only when the widget is switched on. Groups are disabled explicitly here, so the
    // result does not depend on the deselected widgets sending messages of their own.
    K2Vector<WidgetID> deselects, enables, disables;
    // A zero ID means that switching the widget off disables nothing.
    WidgetID disabledWhenOff;
};

const K2Vector<ModeRule>& ModeRules() {
    // Steps, circle and distribute exclude one another. Rotate excludes distribute and the
    // keep-rotation box but may be combined with steps or circle, and TransformItems then runs
    // both. A new mode has to be entered in the deselect lists of the modes it excludes as well as
    // in its own rule.
    static const K2Vector<ModeRule> rules = {
        {kBrindlemaxTransformStepsRadioWidgetID,
         {kBrindlemaxTransformCircleRadioWidgetID, kBrindlemaxTransformKeepRotationCheckWidgetID,
          kBrindlemaxTransformDistributeRadioWidgetID},
         {kBrindlemaxTransformStepsGroupWidgetID},
         {kBrindlemaxTransformCircleGroupWidgetID, kBrindlemaxTransformDistributeGroupWidgetID},
         kBrindlemaxTransformStepsGroupWidgetID},
        {kBrindlemaxTransformCircleRadioWidgetID,
         {kBrindlemaxTransformStepsRadioWidgetID, kBrindlemaxTransformDistributeRadioWidgetID},
         {kBrindlemaxTransformCircleGroupWidgetID},
         {kBrindlemaxTransformStepsGroupWidgetID, kBrindlemaxTransformDistributeGroupWidgetID},
         kBrindlemaxTransformCircleGroupWidgetID},
        {kBrindlemaxTransformRotateRadioWidgetID,
         {kBrindlemaxTransformKeepRotationCheckWidgetID, kBrindlemaxTransformDistributeRadioWidgetID},
         {kBrindlemaxTransformRotateGroupWidgetID},
         {kBrindlemaxTransformDistributeGroupWidgetID},
         kBrindlemaxTransformRotateGroupWidgetID},
        {kBrindlemaxTransformKeepRotationCheckWidgetID,
         {kBrindlemaxTransformRotateRadioWidgetID},
         {},
         {kBrindlemaxTransformRotateGroupWidgetID},
         WidgetID()},
        {kBrindlemaxTransformDistributeRadioWidgetID,
         {kBrindlemaxTransformStepsRadioWidgetID, kBrindlemaxTransformRotateRadioWidgetID,
          kBrindlemaxTransformCircleRadioWidgetID},
         {kBrindlemaxTransformDistributeGroupWidgetID},
         {kBrindlemaxTransformStepsGroupWidgetID, kBrindlemaxTransformRotateGroupWidgetID,
          kBrindlemaxTransformCircleGroupWidgetID},
         kBrindlemaxTransformDistributeGroupWidgetID},
        {kBrindlemaxTransformMoveCheckWidgetID,
         {},
         {kBrindlemaxTransformMoveGroupWidgetID},
         {},
         kBrindlemaxTransformMoveGroupWidgetID},
        {kBrindlemaxTransformCircleKeyCentreRadioWidgetID,
         {kBrindlemaxTransformCircleSelectionCentreRadioWidgetID},
         {},
         {},
         WidgetID()},
        {kBrindlemaxTransformCircleSelectionCentreRadioWidgetID,
         {kBrindlemaxTransformCircleKeyCentreRadioWidgetID},
         {},
         {},
         WidgetID()},
        {kBrindlemaxTransformOrderXRadioWidgetID,
         {kBrindlemaxTransformOrderYRadioWidgetID, kBrindlemaxTransformOrderUIDRadioWidgetID},
         {},
         {},
         WidgetID()},
        {kBrindlemaxTransformOrderYRadioWidgetID,
         {kBrindlemaxTransformOrderXRadioWidgetID, kBrindlemaxTransformOrderUIDRadioWidgetID},
         {},
         {},
         WidgetID()},
        {kBrindlemaxTransformOrderUIDRadioWidgetID,
         {kBrindlemaxTransformOrderXRadioWidgetID, kBrindlemaxTransformOrderYRadioWidgetID},
         {},
         {},
         WidgetID()},
    };
    return rules;
}

void ApplyModeRules(IPanelControlData* panel, WidgetID widget, MessageID change) {
    for (const ModeRule& rule : ModeRules()) {
        if (rule.widget != widget) continue;
        // Messages other than the true and false states, such as text changes, leave the widgets
        // as they are.
        if (change == kTrueStateMessage) {
            for (WidgetID w : rule.deselects) DeselectWidget(panel, w, 0);
            for (WidgetID w : rule.enables) EnableWidget(panel, w);
            for (WidgetID w : rule.disables) DisableWidget(panel, w);
        } else if (change == kFalseStateMessage && rule.disabledWhenOff.Get() != 0) {
            DisableWidget(panel, rule.disabledWhenOff);
        }
    }
}

}  // namespace

void TransformDialogObserver::AutoAttach() {
    CDialogObserver::AutoAttach();
    // The defaults are set before any widget is attached, so this observer is not yet listening to
    // them while they are written.
    InitFields();
    IPanelControlData* panel = GetPanelControlData();
    for (WidgetID w : StateWidgets()) AttachWidgetObserver(panel, this, w, IID_ITRISTATECONTROLDATA);
    for (WidgetID w : kTextWidgets) AttachWidgetObserver(panel, this, w, IID_ITEXTCONTROLDATA);
}

void TransformDialogObserver::AutoDetach() {
    CDialogObserver::AutoDetach();
    IPanelControlData* panel = GetPanelControlData();
    for (WidgetID w : StateWidgets()) DetachWidgetObserver(panel, this, w, IID_ITRISTATECONTROLDATA);
    for (WidgetID w : kTextWidgets) DetachWidgetObserver(panel, this, w, IID_ITEXTCONTROLDATA);
}

void TransformDialogObserver::InitFields() {
    fPreview = 0;
    IPanelControlData* panel = GetPanelControlData();
    // Everything is cleared first, so only the defaults chosen below are on, whatever the widgets
    // held before. The text fields are not touched.
    for (WidgetID w : StateWidgets()) DeselectWidget(panel, w, 0);
    // Index 4 is the middle radio of a grid, which stands for the centre point. Rotate is the
    // starting mode, and the groups below are enabled and disabled to match it.
    for (WidgetID w : {GridRadio(kGrids[0], 4), GridRadio(kGrids[1], 4), GridRadio(kGrids[2], 4),
                       kBrindlemaxTransformRotateRadioWidgetID, kBrindlemaxTransformCircleSelectionCentreRadioWidgetID,
                       kBrindlemaxTransformOrderUIDRadioWidgetID})
        SelectWidget(panel, w, 0);
    EnableWidget(panel, kBrindlemaxTransformRotateGroupWidgetID);
    for (WidgetID w : {kBrindlemaxTransformCircleGroupWidgetID, kBrindlemaxTransformStepsGroupWidgetID,
                       kBrindlemaxTransformDistributeGroupWidgetID, kBrindlemaxTransformMoveGroupWidgetID})
        DisableWidget(panel, w);
}

void TransformDialogObserver::Update(MessageID change, ISubject* subject, PMIID protocol, void* changedBy) {
    // OK closes the dialog, and with it this observer's boss; keep it for the run.
    InterfacePtr<IPMUnknown> self(this, IID_IOBSERVER);
    CDialogObserver::Update(change, subject, protocol, changedBy);
    InterfacePtr<IControlView> view(subject, IID_ICONTROLVIEW);
    IPanelControlData* panel = GetPanelControlData();
    if (!view || !panel) return;
    const WidgetID widget = view->GetWidgetID();
    // Both calls must come before the preview is refreshed, because TransformItems reads the grids
    // and modes from the widgets and not from the message.
    SelectGridPoint(panel, widget);
    ApplyModeRules(panel, widget, change);
    if (widget == kBrindlemaxTransformPreviewCheckWidgetID) {
        if (change == kTrueStateMessage) {
            fPreview = 1;
            fSequence.Begin();
            Refresh(panel);
        } else {
            fPreview = 0;
            fSequence.End(true);
        }
    } else if (widget == kOKButtonWidgetID) {
        if (change != kTrueStateMessage) return;
        // The preview has already made the changes, so OK keeps them if the last run succeeded and
        // rolls them back if not. Without a preview the whole run happens here in a sequence of
        // its own; if none can be begun, nothing is changed.
        if (fPreview) {
            fSequence.End(fLastStatus != 0);
        } else if (fSequence.Begin()) {
            fLastStatus = TransformItems(this, panel);
            fSequence.End(fLastStatus != 0);
        }
    } else if (widget == kCancelButtonWidgetID) {
        // Without the preview no sequence is open at this point, so there is nothing to undo.
        if (change == kTrueStateMessage && fPreview) fSequence.End(true);
    } else {
        Refresh(panel);
    }
}

void TransformDialogObserver::Refresh(IPanelControlData* panel) {
    if (!fPreview) return;
    // Rolling back first lets the new run measure the original positions rather than those of the
    // last preview. If no new sequence can be begun, the items stay rolled back, since changes
    // outside a sequence could not be undone on Cancel.
    fSequence.End(true);
    if (!fSequence.Begin()) return;
    fLastStatus = TransformItems(this, panel);
}

int32_t TransformItems(TransformDialogObserver*, IPanelControlData* panel) {
    const bool16 rotate = GetWidgetBool(panel, kBrindlemaxTransformRotateRadioWidgetID);
    const bool16 steps = GetWidgetBool(panel, kBrindlemaxTransformStepsRadioWidgetID);
    const bool16 circle = GetWidgetBool(panel, kBrindlemaxTransformCircleRadioWidgetID);
    const bool16 distribute = GetWidgetBool(panel, kBrindlemaxTransformDistributeRadioWidgetID);
    const bool16 move = GetWidgetBool(panel, kBrindlemaxTransformMoveCheckWidgetID);
    const bool16 reverse = GetWidgetBool(panel, kBrindlemaxTransformOrderReverseCheckWidgetID);
    UIDRef key;
    UIDList items;
    GetLayoutSelection(key, &items);
    // An empty selection counts as success. The helpers below rely on this check, as the circle
    // reads the first item's bounds without testing for one.
    if (items.IsEmpty()) return 0;
    if (key == kInvalidUIDRef) key = items.GetRef(0);
    // The order decides each item's place in the steps and on the circle. Distribution sorts its
    // own copy for each axis, so it skips this.
    if (!distribute) {
        if (GetWidgetBool(panel, kBrindlemaxTransformOrderXRadioWidgetID))
            SortItemsByCorner(items, 1, reverse);
        else if (GetWidgetBool(panel, kBrindlemaxTransformOrderYRadioWidgetID))
            SortItemsByCorner(items, 0, reverse);
        else if (GetWidgetBool(panel, kBrindlemaxTransformOrderUIDRadioWidgetID))
            SortItemsByUID(items, reverse);
    }
    // Rotation comes first because it can change the bounds from which the later steps take their
    // points. The first failure ends the run, leaving the rollback to the observer.
    if (rotate && RotateItemsTo(panel, items) != 0) return 1;
    if (steps && PlaceItemsInSteps(panel, items, key) != 0) return 1;
    if (circle && ArrangeItemsOnCircle(panel, items, key) != 0) return 1;
    if (distribute && DistributeItems(panel, items) != 0) return 1;
    if (!move) return 0;
    // The shift comes last and uses one offset for all items, so it carries the finished
    // arrangement along unchanged.
    const PMPoint by(GetWidgetTextValue(panel, kBrindlemaxTransformMoveXTextWidgetID),
                     GetWidgetTextValue(panel, kBrindlemaxTransformMoveYTextWidgetID));
    return MoveItemsFromTo(items, PMPoint(0, 0), by);
}

int32_t RotateItemsTo(IPanelControlData* panel, const UIDList& items) {
    const double angle = GetWidgetTextValue(panel, kBrindlemaxTransformAngleTextWidgetID);
    const int32_t point = GridPoint(panel, kBrindlemaxTransformRotatePoint1WidgetID);
    // The pivot is read for each item separately, so the items turn in place and not around a
    // common point.
    for (int32_t i = 0; i < items.Length(); ++i)
        if (RotateItemTo(items.GetRef(i), angle, GetItemBoundsPoint(items.GetRef(i), point)) != kSuccess) return 1;
    return 0;
}

int32_t PlaceItemsInSteps(IPanelControlData* panel, const UIDList& items, const UIDRef& key) {
    // A UID identifies an item only within its database, so the databases are compared before the
    // list is searched. A key outside the list gives no place to count from and fails the run.
    const int32_t k = key.GetDataBase() == items.GetDataBase() ? items.Location(key.GetUID()) : -1;
    if (k < 0) return 1;
    const int32_t point = GridPoint(panel, kBrindlemaxTransformStepsPoint1WidgetID);
    const PMReal sx = GetWidgetTextValue(panel, kBrindlemaxTransformStepXTextWidgetID);
    const PMReal sy = GetWidgetTextValue(panel, kBrindlemaxTransformStepYTextWidgetID);
    // The key is skipped in the loop, so this point stays valid while the others move.
    const PMPoint pk = GetItemBoundsPoint(key, point);
    for (int32_t i = 0; i < items.Length(); ++i) {
        if (i == k) continue;
        const PMPoint pi = GetItemBoundsPoint(items.GetRef(i), point);
        // Brings the item's point onto the key's, then adds one step for each place between them.
        // With the key at index 1 and x 100, a step of 10 and item 2 at x 250, dx is 10 + (100 -
        // 250) = -140, which puts the item at 110; item 0 goes to 90.
        const PMReal dx = (i - k) * sx + (pk.X() - pi.X()), dy = (i - k) * sy + (pk.Y() - pi.Y());
        if (MoveItemBy(items.GetRef(i), dx, dy, pk) != kSuccess) return 1;
    }
    return 0;
}

int32_t ArrangeItemsOnCircle(IPanelControlData* panel, const UIDList& items, const UIDRef& key) {
    const bool16 aroundKey = GetWidgetBool(panel, kBrindlemaxTransformCircleKeyCentreRadioWidgetID);
    PMPoint centre;
    if (aroundKey) {
        centre = GetItemBoundsPoint(key, 8);
    } else {
        // The centre of the box around all items is fixed before the first one moves; taken later,
        // it would drift with them.
        PMRect all = GetItemBounds(items.GetRef(0), 0);
        for (int32_t i = 1; i < items.Length(); ++i) all = all.Union(GetItemBounds(items.GetRef(i), 0));
        centre = all.GetCenter();
    }
    const PMReal radius = GetWidgetTextValue(panel, kBrindlemaxTransformRadiusTextWidgetID);
    PMReal angle = GetWidgetTextValue(panel, kBrindlemaxTransformStartAngleTextWidgetID);
    // A key at the centre takes no place on the circle, so five items including the key leave four
    // to place, 90 degrees apart.
    const int32_t placed = items.Length() - (aroundKey && items.Contains(key.GetUID()) ? 1 : 0);
    for (int32_t i = 0; i < items.Length(); ++i) {
        const UIDRef item = items.GetRef(i);
        if (aroundKey && item == key) continue;
        // Only reached with an item to place, so never a division by zero.
        const PMReal step = 360.0 / placed;
        // Each item is first centred at the same spot, one radius from the centre along y, and the
        // rotation about the centre then carries it to its place.
        if (MoveItemFromTo(item, GetItemBoundsPoint(item, 8), PMPoint(centre.X(), centre.Y() + radius)) != kSuccess)
            return 1;
        // The step is added before the rotation, so the first item lands one step past the start
        // angle. Four items starting at 0 get 90, 180, 270 and 360.
        angle += step;
        if (RotateItemTo(item, angle, centre) != kSuccess) return 1;
    }
    // Turning about the circle's centre also turns the items themselves. Unless that is to be
    // kept, the angle field is applied to each one about its own grid point.
    if (!GetWidgetBool(panel, kBrindlemaxTransformKeepRotationCheckWidgetID)) return RotateItemsTo(panel, items);
    return 0;
}

int32_t DistributeItems(IPanelControlData* panel, const UIDList& items) {
    const int32_t point = GridPoint(panel, kBrindlemaxTransformDistributePoint1WidgetID);
    for (const bool16 byX : {bool16(1), bool16(0)}) {
        if (!GetWidgetBool(panel, byX ? kBrindlemaxTransformDistributeXCheckWidgetID
                                      : kBrindlemaxTransformDistributeYCheckWidgetID))
            continue;
        // Each axis sorts a copy, because the order by x may differ from the order by y and the
        // caller's list must keep its own.
        UIDList sorted = items;
        SortItemsByBoundsPoint(sorted, byX, point, 0);
        const int32_t n = sorted.Length();
        // The two outermost items stay put, so with fewer than three there is nothing between them
        // to move.
        if (n < 3) continue;
        const PMPoint first = GetItemBoundsPoint(sorted.GetRef(0), point);
        const PMPoint last = GetItemBoundsPoint(sorted.GetRef(n - 1), point);
        const PMReal a = byX ? first.X() : first.Y(), b = byX ? last.X() : last.Y();
        for (int32_t i = 1; i <= n - 2; ++i) {
            const UIDRef item = sorted.GetRef(i);
            const PMPoint from = GetItemBoundsPoint(item, point);
            // The points are spaced evenly, not the gaps between items. With four items and ends
            // at 0 and 90, the inner two go to 30 and 60.
            const PMReal at = a + (b - a) / (n - 1) * i;
            // The other coordinate is kept as it is now, so the y pass does not disturb what the x
            // pass has placed.
            const PMPoint to = byX ? PMPoint(at, from.Y()) : PMPoint(from.X(), at);
            if (MoveItemFromTo(item, from, to) != kSuccess) return 1;
        }
    }
    return 0;
}

// Point 4 is the one the first radio of a grid stands for.
void SortItemsByCorner(UIDList& items, bool16 byX, bool16 reverse) { SortItemsByBoundsPoint(items, byX, 4, reverse); }

void SortItemsByUID(UIDList& items, bool16 reverse) {
    K2Vector<UID> uids = items.UIDs();
    // Reversing swaps the operands instead of negating the result, which keeps the comparison
    // strict as the sort requires.
    std::stable_sort(uids.begin(), uids.end(), [reverse](UID a, UID b) { return reverse ? b < a : a < b; });
    // The list is rebuilt on its own database, so the UIDs keep their meaning.
    items = UIDList(items.GetDataBase());
    for (UID u : uids) items.Append(u);
}

ErrorCode MoveItemBy(const UIDRef& item, PMReal dx, PMReal dy, const PMPoint& reference) {
    // Only the difference between the two points equals the offset; the reference sets where it is
    // measured from.
    return MoveItemFromTo(item, reference, PMPoint(reference.X() + dx, reference.Y() + dy));
}

void SelectGridPoint(IPanelControlData* panel, WidgetID changed) {
    const WidgetID first = GridOf(changed);
    if (first.Get() == 0) return;
    // Clears the whole grid and then selects the changed radio whatever the message was, so
    // exactly one is left on, even when the click fell on the radio already chosen.
    for (int32_t i = 0; i < 9; ++i) DeselectWidget(panel, GridRadio(first, i), 0);
    SelectWidget(panel, changed, 0);
}

HOST_IMPLEMENTATION(TransformDialogController, kBrindlemaxTransformDialogControllerImpl);
HOST_IMPLEMENTATION(TransformDialogObserver, kBrindlemaxTransformDialogObserverImpl);
