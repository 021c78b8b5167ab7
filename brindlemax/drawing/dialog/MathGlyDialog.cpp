// The drawing dialog: its classes, the observer's dispatch, the template
// point picks and the sequence each operation runs in.
#include "brindlemax/drawing/dialog/MathGlyDialog.h"

#include <cmath>

#include "brindlemax/common/BrindlemaxIDs.h"
#include "brindlemax/common/WidgetHelpers.h"
#include "brindlemax/common/document/CommandSequence.h"
#include "brindlemax/common/document/DocumentHelpers.h"
#include "brindlemax/drawing/geometry/InputLimits.h"
#include "host/alerts/CAlert.h"
#include "host/core/Factory.h"
#include "host/core/InterfacePtr.h"
#include "host/document/IDataBase.h"
#include "host/document/IHierarchy.h"
#include "host/document/IPathGeometry.h"
#include "host/document/TransformUtils.h"
#include "host/document/Utils.h"
#include "host/selection/ISelection.h"
#include "host/ui/IControlView.h"
#include "host/ui/UIIDs.h"

namespace {

// A copy of the header's array in the type the radio helpers take. The array is constexpr, so it
// is ready when this is initialised.
const K2Vector<WidgetID> kTilingRadios(std::begin(kPenroseTilingRadios), std::end(kPenroseTilingRadios));
// One list per radio group: RefreshTemplateStatus uses it to select the default and Update to
// handle a click within the group. A radio added to a group belongs here and in Attach.
const K2Vector<WidgetID> kContainerRadios{kBrindlemaxMathGlyContainerEvenRadioWidgetID,
                                          kBrindlemaxMathGlyContainerOddRadioWidgetID};
const K2Vector<WidgetID> kRhombTemplateRadios{kBrindlemaxMathGlyRhombTemplateEvenRadioWidgetID,
                                              kBrindlemaxMathGlyRhombTemplateOddRadioWidgetID};
// Odd comes first here, unlike in the rhomb group, and is also the default that
// RefreshTemplateStatus selects. That default is named by its ID, not taken from the position.
const K2Vector<WidgetID> kTriangleTemplateRadios{kBrindlemaxMathGlyTriangleTemplateOddRadioWidgetID,
                                                 kBrindlemaxMathGlyTriangleTemplateEvenRadioWidgetID};
const K2Vector<WidgetID> kCosineRadios{kBrindlemaxMathGlyCosineTrimmedRadioWidgetID,
                                       kBrindlemaxMathGlyCosineFullRadioWidgetID};

// The pick buttons of B and C of each template (1 to 4), and the exchange buttons.
const WidgetID kPickB[4] = {kBrindlemaxMathGlyPick1BButtonWidgetID, kBrindlemaxMathGlyPick2BButtonWidgetID,
                            kBrindlemaxMathGlyPick3BButtonWidgetID, kBrindlemaxMathGlyPick4BButtonWidgetID};
// Same order as kPickB: entry t - 1 belongs to template t, so both arrays must change together.
const WidgetID kPickC[4] = {kBrindlemaxMathGlyPick1CButtonWidgetID, kBrindlemaxMathGlyPick2CButtonWidgetID,
                            kBrindlemaxMathGlyPick3CButtonWidgetID, kBrindlemaxMathGlyPick4CButtonWidgetID};
const WidgetID kSwap[4] = {kBrindlemaxMathGlySwap1ButtonWidgetID, kBrindlemaxMathGlySwap2ButtonWidgetID,
                           kBrindlemaxMathGlySwap3ButtonWidgetID, kBrindlemaxMathGlySwap4ButtonWidgetID};

const char* const kReady = "Ready";
const char* const kNoB = "NO B";
const char* const kNoC = "NO C";

}  // namespace

using MathGlyDialogCreator =
    PreparedSelectableDialogCreator<kBrindlemaxMathGlyDialogRsrcID.Get(), kBrindlemaxMathGlyPanelListRsrcID.Get(),
                                    IDialog::kModeless>;

using MathGlyPanel_1_Creator = SelectablePanelCreator<kBrindlemaxMathGlyPanel1RsrcID.Get()>;
using MathGlyPanel_2_Creator = SelectablePanelCreator<kBrindlemaxMathGlyPanel2RsrcID.Get()>;
using MathGlyPanel_3_Creator = SelectablePanelCreator<kBrindlemaxMathGlyPanel3RsrcID.Get()>;
using MathGlyPanel_4_Creator = SelectablePanelCreator<kBrindlemaxMathGlyPanel4RsrcID.Get()>;
using MathGlyPanel_5_Creator = SelectablePanelCreator<kBrindlemaxMathGlyPanel5RsrcID.Get()>;
using MathGlyPanel_6_Creator = SelectablePanelCreator<kBrindlemaxMathGlyPanel6RsrcID.Get()>;

// Adds nothing to its base but the inherited constructors; it gives the registration at the end of
// the file a class to name.
class MathGlyTreeViewDlgSwitcher : public SelectableDialogSwitcher {
public:
    using SelectableDialogSwitcher::SelectableDialogSwitcher;
};

// Likewise just a named type with its base's constructors.
class MathGlyTreeViewAdapter : public PanelListTreeViewAdapter {
public:
    using PanelListTreeViewAdapter::PanelListTreeViewAdapter;
};

using MathGlyTreeViewWidgetMgr =
    NamedPanelListWidgetMgr<kBrindlemaxMathGlyNodeStyleRsrcID.Get(), kBrindlemaxMathGlyNodeWidgetRsrcID.Get(),
                            kBrindlemaxMathGlyNodeNameWidgetID.Get()>;

// Templates count from 1 and the arrays from 0: template 3 with isB true gives kPickB[2]. A number
// outside 1 to 4 would read past the arrays.
WidgetID TemplatePickButton(int32_t t, bool isB) { return isB ? kPickB[t - 1] : kPickC[t - 1]; }

// The fixed 1 lets a caller refuse and return in one statement; inside a bound operation it also
// means that the sequence is rolled back.
int32_t RefuseWith(const char* message) {
    CAlert::InformationAlert(PMString(message));
    return 1;
}

// Left, top, right, bottom is the order Rect2 is filled in; DrawVoronoi passes its box the same
// way.
geometry::Rect2 ToRect2(const PMRect& r) { return {r.Left(), r.Top(), r.Right(), r.Bottom()}; }

// A reference without a database answers false before anything is instantiated, so an unset pick
// can be asked about too. Otherwise the object is really fetched, which tells a deleted item from
// a live one where comparing with kInvalidUIDRef could not.
bool ItemExists(const UIDRef& item) {
    IDataBase* db = item.GetDataBase();
    if (!db) return false;
    InterfacePtr<IPMUnknown> object{static_cast<IPMUnknown*>(db->Instantiate(item.GetUID(), IID_IPMPERSIST))};
    return bool(object);
}

// The result, items and indices run in parallel: entry i of each belongs to the same item, and
// point j of an item matches pair j. Callers may rely on that to get from a position back to the
// path point.
std::vector<K2Vector<PMPathPoint>> GetSelectedPathPoints(UIDList* items,
                                                         std::vector<std::vector<PathPointIndex>>* indices) {
    std::vector<K2Vector<PMPathPoint>> out;
    Utils<ISelectionUtils> utils;
    PathSelectionList selection;
    if (!utils || !utils->GetPathSelectionList(&selection)) return out;
    for (int32_t i = 0; i < selection.items.Length(); ++i) {
        const UIDRef item = selection.items.GetRef(i);
        InterfacePtr<IPathGeometry> geometry{Instantiate<IPathGeometry>(item)};
        // An item without path geometry ends the walk, and what was gathered before it is still
        // returned. The test stands before the append to items, so the lists keep equal lengths.
        if (!geometry) break;
        if (items) items->Append(item.GetUID());
        const PMMatrix toPasteboard = InnerToPasteboardMatrix(item);
        K2Vector<PMPathPoint> points;
        std::vector<PathPointIndex> pairs;
        for (const PathSelectionComponent& c : selection.components[size_t(i)]) {
            // Other kinds of component are passed over. An item with no path point among its
            // components still gets an entry, an empty one, so a caller must check the inner size
            // before reading the first point.
            if (c.kind != PathSelectionComponent::kPathPointComponent) continue;
            const PMPathPoint p = geometry->GetPathPoint(c.path, c.point);
            // Both direction points go through the matrix along with the anchor; otherwise the
            // curve handles would stay in the item's own coordinates.
            points.emplace_back(toPasteboard.Transform(p.left), toPasteboard.Transform(p.anchor),
                                toPasteboard.Transform(p.right));
            pairs.emplace_back(c.path, c.point);
        }
        out.push_back(std::move(points));
        if (indices) indices->push_back(std::move(pairs));
    }
    return out;
}

// The radios and labels are set before the widgets are followed, so these first settings do not
// come back to Update through the attachments made here.
void MathGlyDialogObserver::AutoAttach() {
    SelectableDialogObserver::AutoAttach();
    IPanelControlData* panel = GetPanelControlData();
    if (!panel) return;
    RefreshTemplateStatus(panel);
    Attach(panel, true);
}

// Undoes AutoAttach by the same widget list. Without a panel there is nothing to detach from.
void MathGlyDialogObserver::AutoDetach() {
    SelectableDialogObserver::AutoDetach();
    if (IPanelControlData* panel = GetPanelControlData()) Attach(panel, false);
}

// Attaching and detaching share this one list, so the two cannot drift apart. A new control needs
// an entry here, with the protocol of its kind, as well as a branch in Update; with the branch
// alone its clicks would not arrive.
void MathGlyDialogObserver::Attach(IPanelControlData* panel, bool attach) {
    auto follow = [&](std::initializer_list<WidgetID> widgets, PMIID protocol) {
        for (WidgetID w : widgets)
            if (attach)
                AttachWidgetObserver(panel, this, w, protocol);
            else
                DetachWidgetObserver(panel, this, w, protocol);
    };
    // The protocol has to suit the control: push buttons report through the boolean data, radios
    // through the tristate data.
    constexpr PMIID button = IID_IBOOLEANCONTROLDATA, radio = IID_ITRISTATECONTROLDATA;
    // Update has no branch of its own for the panel list; its changes are left to the base class's
    // Update.
    follow({kSelectionListWidgetID}, IID_ITREEVIEWCONTROLLER);
    follow({kBrindlemaxMathGlyVoronoiButtonWidgetID, kBrindlemaxMathGlyPenroseButtonWidgetID}, button);
    // Followed one at a time because an initializer list cannot be made from a vector at run time.
    for (WidgetID w : kTilingRadios) follow({w}, radio);
    follow({kBrindlemaxMathGlyAddContainersButtonWidgetID, kBrindlemaxMathGlyAddTemplatesButtonWidgetID,
            kBrindlemaxMathGlyTileContainersButtonWidgetID},
           button);
    follow({kBrindlemaxMathGlyContainerEvenRadioWidgetID, kBrindlemaxMathGlyContainerOddRadioWidgetID}, radio);
    follow({kBrindlemaxMathGlyCosineButtonWidgetID}, button);
    follow({kBrindlemaxMathGlyCosineTrimmedRadioWidgetID, kBrindlemaxMathGlyCosineFullRadioWidgetID}, radio);
    follow({kBrindlemaxMathGlyThinRhombButtonWidgetID, kBrindlemaxMathGlyThickRhombButtonWidgetID,
            kBrindlemaxMathGlyPick1BButtonWidgetID, kBrindlemaxMathGlyPick1CButtonWidgetID,
            kBrindlemaxMathGlyPick2BButtonWidgetID, kBrindlemaxMathGlyPick2CButtonWidgetID},
           button);
    follow({kBrindlemaxMathGlyRhombTemplateEvenRadioWidgetID, kBrindlemaxMathGlyRhombTemplateOddRadioWidgetID}, radio);
    follow({kBrindlemaxMathGlyRhombTemplateDrawButtonWidgetID, kBrindlemaxMathGlyAcuteTriangleButtonWidgetID,
            kBrindlemaxMathGlyObtuseTriangleButtonWidgetID, kBrindlemaxMathGlyPick3BButtonWidgetID,
            kBrindlemaxMathGlyPick3CButtonWidgetID, kBrindlemaxMathGlyPick4BButtonWidgetID,
            kBrindlemaxMathGlyPick4CButtonWidgetID},
           button);
    follow({kBrindlemaxMathGlyTriangleTemplateOddRadioWidgetID, kBrindlemaxMathGlyTriangleTemplateEvenRadioWidgetID},
           radio);
    follow({kBrindlemaxMathGlyTriangleTemplateDrawButtonWidgetID, kBrindlemaxMathGlySwap2ButtonWidgetID,
            kBrindlemaxMathGlySwap1ButtonWidgetID, kBrindlemaxMathGlySwap3ButtonWidgetID,
            kBrindlemaxMathGlySwap4ButtonWidgetID},
           button);
}

// Puts the five radio groups back to their defaults and checks again the picks kept from earlier,
// since an item may have been deleted or its document closed in the meantime.
void MathGlyDialogObserver::RefreshTemplateStatus(IPanelControlData* panel) {
    SelectOneButton(panel, kBrindlemaxMathGlyPenroseRegionEvenRadioWidgetID, kTilingRadios);
    SelectOneButton(panel, kBrindlemaxMathGlyContainerEvenRadioWidgetID, kContainerRadios);
    SelectOneButton(panel, kBrindlemaxMathGlyRhombTemplateEvenRadioWidgetID, kRhombTemplateRadios);
    SelectOneButton(panel, kBrindlemaxMathGlyTriangleTemplateOddRadioWidgetID, kTriangleTemplateRadios);
    SelectOneButton(panel, kBrindlemaxMathGlyCosineTrimmedRadioWidgetID, kCosineRadios);
    // B of the first template of a pair, B of the second, then their C picks.
    for (int32_t first : {1, 3}) {
        for (bool isB : {true, false})
            for (int32_t t : {first, first + 1}) {
                TemplatePick& pick = isB ? B(t) : C(t);
                // Ready needs a live item that B and C share, so a half-picked template does not
                // survive: with B set and C unset the items differ and both are cleared. As the
                // condition is the same for both once the items are equal, B's label, written
                // first, still agrees with C's.
                const bool ready = ItemExists(pick.item) && C(t).item == B(t).item;
                // The item alone marks a pick as set. The anchor and indices keep their old values
                // and must not be read while it is kInvalidUIDRef.
                if (!ready) B(t).item = C(t).item = kInvalidUIDRef;
                SetWidgetText(panel, isB ? kPickB[t - 1] : kPickC[t - 1], PMString(ready ? kReady : isB ? kNoB : kNoC));
            }
    }
    EnableTemplateGroups(panel);
}

// A tiling needs both templates of its pair, so its group is enabled when all four picks name live
// items. The items are looked up anew on each call, not remembered.
void MathGlyDialogObserver::EnableTemplateGroups(IPanelControlData* panel) {
    const WidgetID groups[2] = {kBrindlemaxMathGlyRhombTemplateGroupWidgetID,
                                kBrindlemaxMathGlyTriangleTemplateGroupWidgetID};
    for (int32_t g = 0; g < 2; ++g) {
        // Group 0 stands for templates 1 and 2, group 1 for templates 3 and 4.
        const int32_t t = 2 * g + 1;
        const bool complete =
            ItemExists(B(t).item) && ItemExists(C(t).item) && ItemExists(B(t + 1).item) && ItemExists(C(t + 1).item);
        if (complete)
            EnableWidget(panel, groups[g]);
        else
            DisableWidget(panel, groups[g]);
    }
}

void MathGlyDialogObserver::PickTemplatePoint(IPanelControlData* panel, WidgetID button, TemplatePick& pick,
                                              const TemplatePick& other, bool isB) {
    // Both groups are off while the pick is being changed; EnableTemplateGroups at the end turns
    // on again those that are complete.
    DisableWidget(panel, kBrindlemaxMathGlyRhombTemplateGroupWidgetID);
    DisableWidget(panel, kBrindlemaxMathGlyTriangleTemplateGroupWidgetID);
    UIDList items(GetFrontDocumentDataBase());
    std::vector<std::vector<PathPointIndex>> indices;
    const auto points = GetSelectedPathPoints(&items, &indices);
    // Once its partner is set, a pick must lie on the partner's item. To move a template to a new
    // item, click one button there, which is refused and clears that pick, then the other, which
    // now has no partner to match and is accepted, then the first again.
    const bool otherSet = other.item != kInvalidUIDRef;
    // Exactly one item with exactly one selected point is accepted. The later tests read
    // points[0][0] and indices[0][0], so they depend on this one having passed.
    bool accepted = items.Length() == 1 && points.size() == 1 && points[0].size() == 1;
    if (accepted) {
        const UIDRef item = items.GetRef(0);
        const PMPoint anchor = points[0][0].anchor;
        // The two anchors must differ by at least 1e-8 on one axis, or B to C would have no
        // direction. (10, 20) and (10, 35) pass on the 15 in Y; (10, 20) twice is refused.
        accepted = (!otherSet || other.item == item) && (!otherSet || std::abs(anchor.X() - other.anchor.X()) >= 1e-8 ||
                                                         std::abs(anchor.Y() - other.anchor.Y()) >= 1e-8);
        if (accepted) {
            pick.item = item;
            // The anchor is a snapshot in pasteboard coordinates and does not follow the item if
            // it is moved later. The path and point indices are kept with it to find the point
            // again.
            pick.anchor = anchor;
            pick.pathIndex = indices[0][0].first;
            pick.pointIndex = indices[0][0].second;
        }
    }
    // A refused click also drops an earlier good pick of the same point, so the label and the
    // state agree. The partner pick is left alone.
    if (!accepted) pick.item = kInvalidUIDRef;
    SetWidgetText(panel, button, PMString(accepted ? kReady : isB ? kNoB : kNoC));
    EnableTemplateGroups(panel);
}

// Only a complete template exchanges: with one pick unset, the set pick
// would take the unset one's stale anchor and indices.
void MathGlyDialogObserver::ExchangePicks(int32_t t) {
    TemplatePick& b = B(t);
    TemplatePick& c = C(t);
    if (b.item == kInvalidUIDRef || c.item == kInvalidUIDRef) return;
    // The items are not exchanged because two set picks of a template share one. For the same
    // reason both labels stay as they are and the template groups need no update.
    std::swap(b.anchor, c.anchor);
    std::swap(b.pathIndex, c.pathIndex);
    std::swap(b.pointIndex, c.pointIndex);
}

// Each drawing button goes through here, so an operation can stop halfway and just return
// non-zero, or throw, without cleaning up what it has already made.
void MathGlyDialogObserver::RunBoundOperation(const Operation& operation, const PMString& name,
                                              IPanelControlData* panel) {
    RunInCommandSequence(
        [&]() -> int32_t {
            // A generator's refusal (an edge too small for the item) is the user's to fix.
            try {
                return operation(panel);
            } catch (const geometry::GeometryInputError&) {
                // This handler tells the user, as the values typed can be changed and tried again;
                // the general one below rolls back without a message.
                CAlert::InformationAlert(PMString("Invalid value"));
                return 1;
            } catch (const std::exception&) {
                // Nothing else may reach the host either: the drawing is rolled back.
                return 1;
            }
        },
        name);
}

// Receives the changes of all followed widgets. The widget's ID is compared with one control after
// another, and the calls that do not match do nothing, so their order carries no meaning.
void MathGlyDialogObserver::Update(MessageID change, ISubject* subject, PMIID protocol, void* changedBy) {
    // Holds a reference to this observer until the function returns, so that it outlives anything
    // an operation or the base class sets off, such as the dialog being closed.
    InterfacePtr<IPMUnknown> self(this, IID_IOBSERVER);
    SelectableDialogObserver::Update(change, subject, protocol, changedBy);
    IPanelControlData* panel = GetPanelControlData();
    InterfacePtr<IControlView> view(subject, IID_ICONTROLVIEW);
    // A subject that is not a control view has no widget ID to compare, so it is left to the base
    // class alone.
    if (!panel || !view) return;
    const WidgetID widget = view->GetWidgetID();
    // Buttons act on the change to true and ignore other messages. The radio helper gets the
    // message itself and judges it on its own.
    const bool clicked = change == kTrueStateMessage;
    // Binds a button to a member function and the name of its sequence. The wrapper passes the
    // panel on, so each operation reads its fields at the time of the click.
    auto run = [&](WidgetID button, int32_t (MathGlyDialogObserver::*op)(IPanelControlData*), const char* name) {
        if (widget == button && clicked)
            RunBoundOperation([this, op](IPanelControlData* p) { return (this->*op)(p); }, PMString(name), panel);
    };
    // Hands over the pick to change and its partner to check against: for template 2 with isB
    // false these are C(2) and B(2).
    auto pick = [&](int32_t t, bool isB) {
        const WidgetID button = isB ? kPickB[t - 1] : kPickC[t - 1];
        if (widget == button && clicked) PickTemplatePoint(panel, button, isB ? B(t) : C(t), isB ? C(t) : B(t), isB);
    };
    run(kBrindlemaxMathGlyVoronoiButtonWidgetID, &MathGlyDialogObserver::DrawVoronoi, "Voronoi");
    HandleRadioGroupClick(panel, widget, change, kTilingRadios);
    run(kBrindlemaxMathGlyPenroseButtonWidgetID, &MathGlyDialogObserver::DrawPenroseTiling, "Penrose Tiling");
    HandleRadioGroupClick(panel, widget, change, kContainerRadios);
    run(kBrindlemaxMathGlyAddContainersButtonWidgetID, &MathGlyDialogObserver::AddContainers, "Add Containers");
    run(kBrindlemaxMathGlyAddTemplatesButtonWidgetID, &MathGlyDialogObserver::AddTemplates, "Add Templates");
    // Shares its sequence name with the Penrose button above, so the two read alike as undo steps.
    run(kBrindlemaxMathGlyTileContainersButtonWidgetID, &MathGlyDialogObserver::TileContainers, "Penrose Tiling");
    run(kBrindlemaxMathGlyCosineButtonWidgetID, &MathGlyDialogObserver::DrawCosine, "Cosine");
    HandleRadioGroupClick(panel, widget, change, kCosineRadios);
    HandleRadioGroupClick(panel, widget, change, kRhombTemplateRadios);
    // The six shape and template drawings all run under the name "Draw".
    run(kBrindlemaxMathGlyThinRhombButtonWidgetID, &MathGlyDialogObserver::DrawThinRhomb, "Draw");
    run(kBrindlemaxMathGlyThickRhombButtonWidgetID, &MathGlyDialogObserver::DrawThickRhomb, "Draw");
    // Picks run outside a command sequence: they change the dialog's own state and labels, not the
    // document, so there is nothing to undo.
    pick(1, true), pick(1, false), pick(2, true), pick(2, false);
    run(kBrindlemaxMathGlyRhombTemplateDrawButtonWidgetID, &MathGlyDialogObserver::DrawRhombTemplateTiling, "Draw");
    HandleRadioGroupClick(panel, widget, change, kTriangleTemplateRadios);
    run(kBrindlemaxMathGlyAcuteTriangleButtonWidgetID, &MathGlyDialogObserver::DrawAcuteTriangle, "Draw");
    run(kBrindlemaxMathGlyObtuseTriangleButtonWidgetID, &MathGlyDialogObserver::DrawObtuseTriangle, "Draw");
    pick(3, true), pick(3, false), pick(4, true), pick(4, false);
    run(kBrindlemaxMathGlyTriangleTemplateDrawButtonWidgetID, &MathGlyDialogObserver::DrawTriangleTemplateTiling,
        "Draw");
    // Exchanges too touch just the stored picks, and ExchangePicks ignores a template that is not
    // complete.
    for (int32_t t : {1, 2, 3, 4})
        if (widget == kSwap[t - 1] && clicked) ExchangePicks(t);
}

// Each line pairs a class with its implementation ID. A further panel would need its own creator
// alias above and its own line here.
HOST_IMPLEMENTATION(MathGlyDialogCreator, kBrindlemaxMathGlyDialogCreatorImpl);
HOST_IMPLEMENTATION(MathGlyPanel_1_Creator, kBrindlemaxMathGlyPanel_1_CreatorImpl);
HOST_IMPLEMENTATION(MathGlyPanel_2_Creator, kBrindlemaxMathGlyPanel_2_CreatorImpl);
HOST_IMPLEMENTATION(MathGlyPanel_3_Creator, kBrindlemaxMathGlyPanel_3_CreatorImpl);
HOST_IMPLEMENTATION(MathGlyPanel_4_Creator, kBrindlemaxMathGlyPanel_4_CreatorImpl);
HOST_IMPLEMENTATION(MathGlyPanel_5_Creator, kBrindlemaxMathGlyPanel_5_CreatorImpl);
HOST_IMPLEMENTATION(MathGlyPanel_6_Creator, kBrindlemaxMathGlyPanel_6_CreatorImpl);
HOST_IMPLEMENTATION(MathGlyTreeViewDlgSwitcher, kBrindlemaxMathGlyTreeViewDlgSwitcherImpl);
HOST_IMPLEMENTATION(MathGlyTreeViewAdapter, kBrindlemaxMathGlyTreeViewAdapterImpl);
HOST_IMPLEMENTATION(MathGlyTreeViewWidgetMgr, kBrindlemaxMathGlyTreeViewWidgetMgrImpl);
// The observer is the one class registered here whose behaviour is written out in this program's
// own members; those before it are aliases or bare subclasses.
HOST_IMPLEMENTATION(MathGlyDialogObserver, kBrindlemaxMathGlyDialogObserverImpl);
