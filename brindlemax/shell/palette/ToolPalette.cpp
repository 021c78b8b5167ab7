// The tool palette's controller and observer.
#include "brindlemax/common/BrindlemaxIDs.h"
#include "brindlemax/common/HostScripts.h"
#include "brindlemax/common/SelectableDialog.h"
#include "brindlemax/common/WidgetHelpers.h"
#include "brindlemax/common/document/DocumentHelpers.h"
#include "brindlemax/shell/actions/ActionTable.h"
#include "brindlemax/shell/palette/PaletteDispatch.h"
#include "brindlemax/shell/palette/PaletteLayout.h"
#include "brindlemax/shell/palette/PaletteOperations.h"
#include "brindlemax/shell/startup/UpdateCheck.h"
#include "host/core/Factory.h"
#include "host/core/IIdleTask.h"
#include "host/document/DocumentSignals.h"
#include "host/document/IDocumentList.h"
#include "host/ui/IWidgetData.h"

namespace {

constexpr ButtonGrid kPaletteGrid{kBrindlemaxPaletteButtonPanelWidgetID, kBrindlemaxPaletteViewportWidgetID,
                                  kBrindlemaxPaletteScrollBarWidgetID};

// Adds no behaviour of its own; it gives the registration below a class to bind to the
// controller's implementation ID.
class vlxDialogController : public ForwardingDialogController {
public:
    using ForwardingDialogController::ForwardingDialogController;
};

// Receives everything the palette reacts to. Document list changes may close it, scroll bar
// changes move the grid, and button presses go through Dispatch to RunPaletteAction. What
// AutoAttach subscribes to, AutoDetach has to release.
class vlxDialogObserver : public CDialogObserver {
public:
    explicit vlxDialogObserver(IPMUnknown* boss) : CDialogObserver(boss) {
        // The palette's task keeps the update button current while the palette exists.
        InterfacePtr<IIdleTaskMgr> mgr(GetExecutionContextSession(), IID_IIDLETASKMGR);
        InterfacePtr<IIdleTask> task(boss, kBrindlemaxIdleTaskIID);
        if (!mgr || !task) return;
        fTask = task.get();  // no reference: the task lives on this same boss
        mgr->AddTask(fTask, 0);
    }
    // The task manager was given a bare pointer to a task on this boss, so it must be removed
    // before the boss goes away. fTask is null when the constructor returned early, and nothing is
    // removed then.
    ~vlxDialogObserver() override {
        InterfacePtr<IIdleTaskMgr> mgr(GetExecutionContextSession(), IID_IIDLETASKMGR);
        if (mgr && fTask) mgr->RemoveTask(fTask);
    }

    void AutoAttach() override {
        CDialogObserver::AutoAttach();
        InterfacePtr<ISubject> application(GetExecutionContextApplication(), IID_ISUBJECT);
        if (!application) return;
        // Attached ahead of the panel check, so the closing of documents is still noticed when
        // there is no panel data.
        AttachObserver(this, application, IID_IDOCUMENTLIST);
        IPanelControlData* panel = GetPanelControlData();
        if (!panel) return;
        // Runs before the widgets are attached, so setting up the scroll bar does not come back
        // here as a change.
        Layout(panel);
        for (WidgetID button : PaletteButtons()) AttachToWidget(button, IID_IBOOLEANCONTROLDATA);
        AttachToWidget(kBrindlemaxPaletteScrollBarWidgetID, IID_ICOUNTERCONTROLDATA);
    }
    void AutoDetach() override {
        CDialogObserver::AutoDetach();
        InterfacePtr<ISubject> application(GetExecutionContextApplication(), IID_ISUBJECT);
        if (!application) return;
        DetachObserver(this, application, IID_IDOCUMENTLIST);
        for (WidgetID button : PaletteButtons()) DetachFromWidget(button, IID_IBOOLEANCONTROLDATA);
        DetachFromWidget(kBrindlemaxPaletteScrollBarWidgetID, IID_ICOUNTERCONTROLDATA);
    }

    void Update(MessageID change, ISubject* subject, PMIID protocol, void* changedBy) override {
        // Closing the palette may let go of it while this runs.
        InterfacePtr<IPMUnknown> self(this, IID_IUNKNOWN);
        CDialogObserver::Update(change, subject, protocol, changedBy);
        IPanelControlData* panel = GetPanelControlData();
        if (!panel) return;
        // Laying out again on opening puts the grid back at its start and refreshes the update
        // button.
        if (change == kDialogOpenedMessage) {
            Layout(panel);
            return;
        }
        // Only the closing of the last document closes the palette: with another one still open,
        // GetFrontDocument is not null.
        if (protocol == IID_IDOCUMENTLIST && ChangedByNames(changedBy, kCloseDocCmdBoss) && !GetFrontDocument()) {
            InterfacePtr<IDialog> dialog(this, IID_IDIALOG);
            if (dialog && dialog->IsOpen()) dialog->Close();
        }
        // A subject without a control view is no widget, so its message ends here.
        InterfacePtr<IControlView> view(subject, IID_ICONTROLVIEW);
        if (!view) return;
        const WidgetID widget = view->GetWidgetID();
        PaletteKeys keys;
        keys.alt = IsAltKeyDown();
        keys.chineseUI = IsChineseUI();
        if (widget == kBrindlemaxPaletteScrollBarWidgetID) {
            ScrollButtonGrid(panel, kPaletteGrid, fScroll);
            return;
        }
        // Only the change to the true state counts, so a button going back to false does not run
        // its action again.
        if (change != kTrueStateMessage || !IsPaletteButton(widget)) return;
        // Ctrl and Shift are read for this one button under Alt and stay false for the others. A
        // new rule in Dispatch that uses them needs this condition widened as well.
        if (widget == kBrindlemaxPaletteLinkTextFramesButtonWidgetID && keys.alt) {
            keys.ctrl = IsCtrlKeyDown();
            keys.shift = IsShiftKeyDown();
        }
        RunPaletteAction(Dispatch(widget, keys));
    }

private:
    void Layout(IPanelControlData* panel) {
        InterfacePtr<IPersistBoolData> flag(GetExecutionContextSession(), kBrindlemaxUpdateFlagIID);
        if (flag) {
            // Disabled first and enabled again only if the session's flag is set. Without the flag
            // interface the button keeps the state it had.
            DisableWidget(panel, kBrindlemaxPaletteUpdateButtonWidgetID);
            if (flag->Get()) EnableWidget(panel, kBrindlemaxPaletteUpdateButtonWidgetID);
        }
        LayoutButtonGrid(panel, kPaletteGrid, fScroll);
    }

    // The scroll value the button panel's present position stands for; LayoutButtonGrid resets it
    // and ScrollButtonGrid brings it up to date.
    int32_t fScroll = 0;
    IIdleTask* fTask = nullptr;
};

HOST_IMPLEMENTATION(vlxDialogController, kBrindlemaxVlxDialogControllerImpl);
HOST_IMPLEMENTATION(vlxDialogObserver, kBrindlemaxVlxDialogObserverImpl);

}  // namespace

namespace {

// Modeless, so the user can go on working in the document and select items between clicks, unlike
// the movable modal dialogs the buttons open.
int32_t ShowToolPalette() {
    OpenDialogByResource(kBrindlemaxToolPaletteDialogRsrcID, IDialog::kModeless);
    return 0;
}

BM_ACTION_ROW(kBrindlemaxShowToolPaletteActionID, nullptr, ShowToolPalette, ActionRunner::kDirect);

}  // namespace
