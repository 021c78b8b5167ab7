// The footnote dialog (6230): five panels, one per conversion; OK or the run
// button runs the conversion whose radio is on as one step "Footnotes OP".
#include <iterator>

#include "brindlemax/common/BrindlemaxIDs.h"
#include "brindlemax/common/SelectableDialog.h"
#include "brindlemax/common/WidgetHelpers.h"
#include "brindlemax/common/document/CommandSequence.h"
#include "brindlemax/texttools/footnotes/AnchoredFrames.h"
#include "brindlemax/texttools/footnotes/FootnoteText.h"
#include "host/core/Factory.h"
#include "host/core/InterfacePtr.h"
#include "host/document/IObjectStyles.h"
#include "host/text/ITextStyles.h"
#include "host/ui/IControlView.h"
#include "host/ui/IDialog.h"
#include "host/ui/IPanelControlData.h"
#include "host/ui/IWidgetData.h"
#include "host/ui/NodeID.h"
#include "host/ui/UIIDs.h"

namespace {

// Position in this list is the conversion's number: entry i belongs with kGroups[i] and with entry
// i of the function table in RunChosenConversion. A new or moved entry has to change in all three
// places, or a radio would enable one panel and run another conversion.
const K2Vector<WidgetID> kConversionRadios = {
    kBrindlemaxFootnotesMarkedToNotesRadioWidgetID, kBrindlemaxFootnotesNotesToMarkedRadioWidgetID,
    kBrindlemaxFootnotesMarkedToFramesRadioWidgetID, kBrindlemaxFootnotesFramesToNotesRadioWidgetID,
    kBrindlemaxFootnotesNotesToFramesRadioWidgetID};
// The controls of conversion i sit in group i, and one group is enabled at a time: the first at
// opening, afterwards the one whose radio was last turned on.
const K2Vector<WidgetID> kGroups = {kBrindlemaxFootnotesGroup1WidgetID, kBrindlemaxFootnotesGroup2WidgetID,
                                    kBrindlemaxFootnotesGroup3WidgetID, kBrindlemaxFootnotesGroup4WidgetID,
                                    kBrindlemaxFootnotesGroup5WidgetID};
// Check box and the drop-down it enables.
const std::pair<WidgetID, WidgetID> kStyleChecks[] = {
    {kBrindlemaxFootnotes1ParaStyleCheckWidgetID, kBrindlemaxFootnotes1ParaStyleListWidgetID},
    {kBrindlemaxFootnotes1CharStyleCheckWidgetID, kBrindlemaxFootnotes1CharStyleListWidgetID},
    {kBrindlemaxFootnotes2CharStyleCheckWidgetID, kBrindlemaxFootnotes2CharStyleListWidgetID},
    {kBrindlemaxFootnotes3ParaStyleCheckWidgetID, kBrindlemaxFootnotes3ParaStyleListWidgetID},
    {kBrindlemaxFootnotes3CharStyleCheckWidgetID, kBrindlemaxFootnotes3CharStyleListWidgetID}};
// Sets of radios in which one is on at a time. kRadioDefaults runs parallel to this list, so its
// entry i must be a member of set i: set 0, for example, starts with its second radio, the one
// that drops the markers.
const K2Vector<WidgetID> kRadioGroups[] = {
    {kBrindlemaxFootnotes1KeepMarkersRadioWidgetID, kBrindlemaxFootnotes1DropMarkersRadioWidgetID},
    {kBrindlemaxFootnotes3KeepMarkersRadioWidgetID, kBrindlemaxFootnotes3DropMarkersRadioWidgetID},
    {kBrindlemaxFootnotes1ScopeDocumentRadioWidgetID, kBrindlemaxFootnotes1ScopeStoryRadioWidgetID,
     kBrindlemaxFootnotes1ScopeSelectionRadioWidgetID},
    {kBrindlemaxFootnotes2ScopeDocumentRadioWidgetID, kBrindlemaxFootnotes2ScopeStoryRadioWidgetID,
     kBrindlemaxFootnotes2ScopeSelectionRadioWidgetID},
    {kBrindlemaxFootnotes3ScopeDocumentRadioWidgetID, kBrindlemaxFootnotes3ScopeStoryRadioWidgetID,
     kBrindlemaxFootnotes3ScopeSelectionRadioWidgetID},
    {kBrindlemaxFootnotes4ScopeDocumentRadioWidgetID, kBrindlemaxFootnotes4ScopeStoryRadioWidgetID,
     kBrindlemaxFootnotes4ScopeSelectionRadioWidgetID},
    {kBrindlemaxFootnotes5ScopeDocumentRadioWidgetID, kBrindlemaxFootnotes5ScopeStoryRadioWidgetID,
     kBrindlemaxFootnotes5ScopeSelectionRadioWidgetID}};
// The radio of each group that is on at opening.
const WidgetID kRadioDefaults[] = {
    kBrindlemaxFootnotes1DropMarkersRadioWidgetID,   kBrindlemaxFootnotes3DropMarkersRadioWidgetID,
    kBrindlemaxFootnotes1ScopeDocumentRadioWidgetID, kBrindlemaxFootnotes2ScopeDocumentRadioWidgetID,
    kBrindlemaxFootnotes3ScopeDocumentRadioWidgetID, kBrindlemaxFootnotes4ScopeDocumentRadioWidgetID,
    kBrindlemaxFootnotes5ScopeDocumentRadioWidgetID};

// Every widget the observer listens to through its tri-state data.
K2Vector<WidgetID> ObservedToggles() {
    // The result is built from the same tables that Update searches, so a check box or radio added
    // to a table is attached and detached without a change here. The run button is left out
    // because it reports through boolean data and is attached on its own.
    K2Vector<WidgetID> out(kConversionRadios.begin(), kConversionRadios.end());
    for (const auto& [check, list] : kStyleChecks) out.push_back(check);
    for (const auto& group : kRadioGroups) out.insert(out.end(), group.begin(), group.end());
    return out;
}

// Puts the controls of the five conversions into a known state and fills their lists. AutoAttach
// calls it before it observes the toggles, so the enabling and disabling that Update does on a
// click has to be done here directly.
void SetStartState(IPanelControlData* panel) {
    SelectOneButton(panel, kConversionRadios[0], kConversionRadios);
    for (size_t i = 0; i < kGroups.size(); ++i) (i == 0 ? EnableWidget : DisableWidget)(panel, kGroups[i]);
    // Marker removal, the document scope and moving the text are on; the style filters off.
    for (size_t i = 0; i < std::size(kRadioGroups); ++i) SelectOneButton(panel, kRadioDefaults[i], kRadioGroups[i]);
    // A filter's check box and its list go together: off and disabled here, and Update keeps the
    // list in step with the box afterwards.
    for (const auto& [check, list] : kStyleChecks) {
        DeselectWidget(panel, check, 0);
        DisableWidget(panel, list);
    }
    // The manager passed has to fit the list: paragraph style lists take the paragraph style
    // manager, character style lists the character style manager.
    SetupStyleDropDown(panel, kBrindlemaxFootnotes1ParaStyleListWidgetID, IID_IPARASTYLEGROUPMANAGER, 0);
    SetupStyleDropDown(panel, kBrindlemaxFootnotes1CharStyleListWidgetID, IID_ICHARSTYLEGROUPMANAGER, 0);
    SetupStyleDropDown(panel, kBrindlemaxFootnotes2CharStyleListWidgetID, IID_ICHARSTYLEGROUPMANAGER, 0);
    SetupStyleDropDown(panel, kBrindlemaxFootnotes3ParaStyleListWidgetID, IID_IPARASTYLEGROUPMANAGER, 0);
    SetupStyleDropDown(panel, kBrindlemaxFootnotes3CharStyleListWidgetID, IID_ICHARSTYLEGROUPMANAGER, 0);
    SelectWidget(panel, kBrindlemaxFootnotes3MoveTextCheckWidgetID, 0);
    // Object style lists have no check box in kStyleChecks, so they are filled here without being
    // disabled one by one.
    for (WidgetID list : {kBrindlemaxFootnotes3ObjectStyleListWidgetID, kBrindlemaxFootnotes4ObjectStyleListWidgetID,
                          kBrindlemaxFootnotes5ObjectStyleListWidgetID})
        FillStyleDropDown(panel, list, IID_IOBJECTSTYLEGROUPMANAGER, 0);
}

// Walks the radios in order and runs the conversion of the first that is on, wrapped in one
// command sequence so that its many edits form one step. The conversion gets nothing but the panel
// and reads its own markers, styles and scope from there.
int32_t RunChosenConversion(IPanelControlData* panel) {
    using Conversion = int32_t (*)(IPanelControlData*);
    // Same order as kConversionRadios: with the fourth radio on, i is 3 and
    // ConvertFramesToFootnotes runs.
    const Conversion conversions[] = {ConvertMarkedTextToFootnotes, ConvertFootnotesToMarkedText,
                                      ConvertMarkedTextToFrames, ConvertFramesToFootnotes, ConvertFootnotesToFrames};
    for (size_t i = 0; i < kConversionRadios.size(); ++i)
        if (GetWidgetBool(panel, kConversionRadios[i]))
            return RunInCommandSequence([&] { return conversions[i](panel); }, PMString("Footnotes OP"));
    // With no radio on, nothing runs and the answer is 0, the value for success.
    return 0;
}

}  // namespace

using FootnotesDialogCreator =
    ResourceSelectableDialogCreator<kBrindlemaxFootnotesDialogRsrcID.Get(), kBrindlemaxFootnotesPanelListRsrcID.Get(),
                                    IDialog::kModeless, false>;

using FootnotesPanel_1_Creator = SelectablePanelCreator<kBrindlemaxFootnotesPanel1RsrcID.Get()>;
using FootnotesPanel_2_Creator = SelectablePanelCreator<kBrindlemaxFootnotesPanel2RsrcID.Get()>;
using FootnotesPanel_3_Creator = SelectablePanelCreator<kBrindlemaxFootnotesPanel3RsrcID.Get()>;
using FootnotesPanel_4_Creator = SelectablePanelCreator<kBrindlemaxFootnotesPanel4RsrcID.Get()>;
using FootnotesPanel_5_Creator = SelectablePanelCreator<kBrindlemaxFootnotesPanel5RsrcID.Get()>;

class FootnotesTreeViewDlgSwitcher : public SelectableDialogSwitcher {
public:
    using SelectableDialogSwitcher::SelectableDialogSwitcher;

private:
    int32_t fUnused = 0;
};

class FootnotesTreeViewAdapter : public PanelListTreeViewAdapter {
public:
    using PanelListTreeViewAdapter::PanelListTreeViewAdapter;
};

// Each row of the panel list shows its panel's name.
using FootnotesTreeViewWidgetMgr =
    NamedPanelListWidgetMgr<kBrindlemaxFootnotesNodeStyleRsrcID.Get(), kBrindlemaxFootnotesNodeWidgetRsrcID.Get(),
                            kBrindlemaxFootnotesNodeNameWidgetID.Get()>;

// Keeps the panels consistent while the user clicks, and starts the conversion. All state lives in
// the widgets themselves; the observer holds none, so the conversion sees exactly what the panel
// shows when it runs.
class FootnotesDialogObserver : public SelectableDialogObserver {
public:
    using SelectableDialogObserver::SelectableDialogObserver;

    void AutoAttach() override {
        SelectableDialogObserver::AutoAttach();
        IPanelControlData* panel = GetPanelControlData();
        if (!panel) return;
        // The start state is set before the attachments below, so setting it does not come back
        // through them as a series of clicks.
        SetStartState(panel);
        for (WidgetID w : ObservedToggles()) AttachWidgetObserver(panel, this, w, IID_ITRISTATECONTROLDATA);
        // A button reports through boolean data, not tri-state data, so it needs its own protocol
        // here and in AutoDetach.
        AttachWidgetObserver(panel, this, kBrindlemaxFootnotesRunButtonWidgetID, IID_IBOOLEANCONTROLDATA);
    }
    void AutoDetach() override {
        SelectableDialogObserver::AutoDetach();
        IPanelControlData* panel = GetPanelControlData();
        if (!panel) return;
        // Releases what AutoAttach attached, under the same protocol; a widget attached there but
        // missing here would keep a stale observer.
        for (WidgetID w : ObservedToggles()) DetachWidgetObserver(panel, this, w, IID_ITRISTATECONTROLDATA);
        DetachWidgetObserver(panel, this, kBrindlemaxFootnotesRunButtonWidgetID, IID_IBOOLEANCONTROLDATA);
    }
    void Update(MessageID change, ISubject* subject, PMIID protocol, void* changedBy) override {
        // OK closes the dialog, and with it this observer's boss; keep it for the run.
        InterfacePtr<IPMUnknown> self(this, IID_IOBSERVER);
        // The base class goes first, so on OK the dialog has had its turn to close before the
        // conversion starts.
        SelectableDialogObserver::Update(change, subject, protocol, changedBy);
        InterfacePtr<IControlView> view(subject, IID_ICONTROLVIEW);
        IPanelControlData* panel = GetPanelControlData();
        // A subject without a control view is none of the widgets handled below.
        if (!view || !panel) return;
        const WidgetID widget = view->GetWidgetID();
        // Toggles report turning on and turning off; a message other than the true state counts as
        // off in the branches below.
        const bool on = change == kTrueStateMessage;
        if (widget == kOKButtonWidgetID || widget == kBrindlemaxFootnotesRunButtonWidgetID) {
            // OK and the run button share this branch. A button's off message ends here too,
            // without a run.
            if (on) RunChosenConversion(panel);
            return;
        }
        for (size_t i = 0; i < kConversionRadios.size(); ++i)
            if (widget == kConversionRadios[i] && on) {
                // Only the turning on of a conversion radio is acted on. With the third radio
                // clicked, i is 2: group 3 is enabled, the other four groups are disabled and
                // their four radios are turned off.
                for (size_t j = 0; j < kGroups.size(); ++j) {
                    (j == i ? EnableWidget : DisableWidget)(panel, kGroups[j]);
                    if (j != i) DeselectWidget(panel, kConversionRadios[j], 0);
                }
                return;
            }
        for (const auto& [check, list] : kStyleChecks)
            if (widget == check) {
                (on ? EnableWidget : DisableWidget)(panel, list);
                // Here both directions matter: turning the box off has to disable the list again,
                // so the test above does not ask for on.
                return;
            }
        // What is left is offered to each radio set together with the widget and the message,
        // since this loop does not itself look up which set the widget belongs to.
        for (const auto& group : kRadioGroups) HandleRadioGroupClick(panel, widget, change, group);
    }
};

// Ties the classes and aliases above to their implementation ids. The five panel creators differ
// only in the panel resource they are built with, so creator and id must keep the same number.
HOST_IMPLEMENTATION(FootnotesDialogCreator, kBrindlemaxFootnotesDialogCreatorImpl);
HOST_IMPLEMENTATION(FootnotesPanel_1_Creator, kBrindlemaxFootnotesPanel1CreatorImpl);
HOST_IMPLEMENTATION(FootnotesPanel_2_Creator, kBrindlemaxFootnotesPanel2CreatorImpl);
HOST_IMPLEMENTATION(FootnotesPanel_3_Creator, kBrindlemaxFootnotesPanel3CreatorImpl);
HOST_IMPLEMENTATION(FootnotesPanel_4_Creator, kBrindlemaxFootnotesPanel4CreatorImpl);
HOST_IMPLEMENTATION(FootnotesPanel_5_Creator, kBrindlemaxFootnotesPanel5CreatorImpl);
HOST_IMPLEMENTATION(FootnotesTreeViewDlgSwitcher, kBrindlemaxFootnotesTreeViewDlgSwitcherImpl);
HOST_IMPLEMENTATION(FootnotesTreeViewAdapter, kBrindlemaxFootnotesTreeViewAdapterImpl);
HOST_IMPLEMENTATION(FootnotesTreeViewWidgetMgr, kBrindlemaxFootnotesTreeViewWidgetMgrImpl);
HOST_IMPLEMENTATION(FootnotesDialogObserver, kBrindlemaxFootnotesDialogObserverImpl);
