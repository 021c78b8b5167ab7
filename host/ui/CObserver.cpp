/*
 * Ties observers to the subjects they listen to: the OK and Cancel buttons for a dialog, the
 * active selection for a selection observer. AutoAttach and AutoDetach look the subject up afresh
 * on each call and ask IsAttached first, so repeating either changes nothing. Observer, protocol
 * and fAttachment together identify an attachment, so a detach has to pass the same values as its
 * attach. Changes then arrive in Update, which filters them by protocol before it acts on a button
 * or passes the change to HandleSelectionChanged.
 */
#include "host/ui/CObserver.h"

#include "host/core/ISession.h"
#include "host/core/InterfacePtr.h"
#include "host/document/Utils.h"

IPanelControlData* CDialogObserver::GetPanelControlData() const {
    InterfacePtr<IPanelControlData> panel(this, IID_IPANELCONTROLDATA);
    return panel.get();  // the boss holds it as long as we live
}

void CDialogObserver::AttachToWidget(WidgetID widget, PMIID protocol) {
    IPanelControlData* panel = GetPanelControlData();
    // With no panel or no such widget the view is null, the subject stays null and the call does
    // nothing.
    IControlView* view = panel ? panel->FindWidget(widget) : nullptr;
    InterfacePtr<ISubject> subject(view, IID_ISUBJECT);
    if (subject && !subject->IsAttached(this, protocol, fAttachment))
        subject->AttachObserver(this, protocol, fAttachment);
}

void CDialogObserver::DetachFromWidget(WidgetID widget, PMIID protocol) {
    IPanelControlData* panel = GetPanelControlData();
    IControlView* view = panel ? panel->FindWidget(widget) : nullptr;
    InterfacePtr<ISubject> subject(view, IID_ISUBJECT);
    if (subject && subject->IsAttached(this, protocol, fAttachment))
        subject->DetachObserver(this, protocol, fAttachment);
}

void CDialogObserver::AutoAttach() {
    AttachToWidget(kOKButtonWidgetID, IID_IBOOLEANCONTROLDATA);
    AttachToWidget(kCancelButtonWidgetID, IID_IBOOLEANCONTROLDATA);
}

void CDialogObserver::AutoDetach() {
    DetachFromWidget(kOKButtonWidgetID, IID_IBOOLEANCONTROLDATA);
    DetachFromWidget(kCancelButtonWidgetID, IID_IBOOLEANCONTROLDATA);
}

void CDialogObserver::Update(MessageID change, ISubject* subject, PMIID protocol, void*) {
    if (change != kTrueStateMessage || protocol != IID_IBOOLEANCONTROLDATA) return;
    InterfacePtr<IControlView> view(subject, IID_ICONTROLVIEW);
    InterfacePtr<IDialog> dialog(this, IID_IDIALOG);
    // Once closed, the dialog ignores its buttons, so a second press cannot apply the fields
    // again.
    if (!view || !dialog || !dialog->IsOpen()) return;
    if (view->GetWidgetID() == kOKButtonWidgetID) {
        InterfacePtr<IDialogController> controller(this, IID_IDIALOGCONTROLLER);
        if (controller) {
            // Any answer but kDefaultWidgetId leaves the dialog open with nothing applied. Without
            // a controller, OK merely closes.
            if (controller->ValidateDialogFields() != kDefaultWidgetId) return;
            controller->ApplyDialogFields(kOKButtonWidgetID);
        }
        dialog->Close();
    } else if (view->GetWidgetID() == kCancelButtonWidgetID) {
        dialog->Close();
    }
}

namespace {

// The subject of the active selection, with a reference.
ISubject* QuerySelectionSubject() {
    Utils<ISelectionUtils> utils;
    InterfacePtr<IPMUnknown> selection(utils ? utils->QueryActiveSelection() : nullptr);
    // QueryInterface adds the reference that the callers' InterfacePtr later gives back; the
    // selection's own is dropped on return.
    return selection ? static_cast<ISubject*>(selection->QueryInterface(IID_ISUBJECT)) : nullptr;
}

}  // namespace

void ActiveSelectionObserver::AutoAttach() {
    InterfacePtr<ISubject> subject(QuerySelectionSubject());
    if (subject && !subject->IsAttached(this, IID_ISELECTIONCHANGEPROTOCOL, fAttachment))
        subject->AttachObserver(this, IID_ISELECTIONCHANGEPROTOCOL, fAttachment);
}

void ActiveSelectionObserver::AutoDetach() {
    InterfacePtr<ISubject> subject(QuerySelectionSubject());
    if (subject && subject->IsAttached(this, IID_ISELECTIONCHANGEPROTOCOL, fAttachment))
        subject->DetachObserver(this, IID_ISELECTIONCHANGEPROTOCOL, fAttachment);
}

void ActiveSelectionObserver::Update(MessageID change, ISubject*, PMIID protocol, void*) {
    if (protocol == IID_ISELECTIONCHANGEPROTOCOL) HandleSelectionChanged(change);
}
