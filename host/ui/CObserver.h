#pragma once
#include "host/architecture/ISubject.h"
#include "host/base/HostAPI.h"
#include "host/core/CPMUnknown.h"
#include "host/selection/ISelection.h"
#include "host/ui/IDialog.h"
#include "host/ui/IPanelControlData.h"

// Base of an observer aggregated on a boss: attaches nothing, ignores changes.
class CObserver : public CPMUnknown<IObserver> {
public:
    using InterfaceType = IObserver;
    explicit CObserver(IPMUnknown* boss, PMIID attachment = IID_IOBSERVER)
        : CPMUnknown(boss), fAttachment(attachment) {}
    void AutoAttach() override {}
    void AutoDetach() override {}
    void Update(MessageID, ISubject*, PMIID, void*) override {}
    PMIID GetAttachmentIID() const { return fAttachment; }

protected:
    PMIID fAttachment;
};

// Base of a dialog's observer: attaches to the OK and Cancel buttons; OK
// applies the fields when the controller finds them valid and closes the
// dialog, Cancel closes it.
class HOST_API CDialogObserver : public CObserver {
public:
    using CObserver::CObserver;
    void AutoAttach() override;
    void AutoDetach() override;
    void Update(MessageID change, ISubject* subject, PMIID protocol, void* changedBy) override;

protected:
    // The dialog's own panel (no reference added), or null.
    IPanelControlData* GetPanelControlData() const;
    void AttachToWidget(WidgetID widget, PMIID protocol);
    void DetachFromWidget(WidgetID widget, PMIID protocol);
};

// Base of a dialog's controller: nothing to initialise, every field valid.
class CDialogController : public CPMUnknown<IDialogController> {
public:
    using InterfaceType = IDialogController;
    using CPMUnknown::CPMUnknown;
    void InitializeDialogFields() override {}
    WidgetID ValidateDialogFields() override { return kDefaultWidgetId; }
    void ApplyDialogFields(WidgetID) override {}
};

// Base of an observer of the active selection: attached to the active
// selection's subject (class 0x16402) under the selection protocol 0x184, it
// hears every change of the selection with the changed kind's target ID
// (0x17F, 0x27E, 0xB617).
class HOST_API ActiveSelectionObserver : public CObserver {
public:
    explicit ActiveSelectionObserver(IPMUnknown* boss, PMIID attachment = IID_IOBSERVER)
        : CObserver(boss, attachment) {}
    void AutoAttach() override;
    void AutoDetach() override;
    void Update(MessageID change, ISubject* subject, PMIID protocol, void* changedBy) override;

protected:
    virtual void HandleSelectionChanged(MessageID) {}
};
