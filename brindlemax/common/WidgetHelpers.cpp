/*
 * Gives dialogs and panels one null-tolerant way to reach a widget: find the view in the whole
 * tree below the panel, query the interface the task needs, then read or set it. Because a failed
 * lookup ends in a default value or no action, callers cannot tell a missing widget from one that
 * really holds that value. Observer attachment follows the same path and checks the present state
 * first, so repeated calls do not pile up.
 */
#include "brindlemax/common/WidgetHelpers.h"

#include <algorithm>
#include <string>

#include "host/alerts/CAlert.h"

#include "host/core/ISession.h"
#include "host/core/InterfacePtr.h"
#include "host/document/Utils.h"
#include "host/ui/IDialog.h"
#include "host/ui/IWidgetData.h"
#include "host/ui/IWidgetUtils.h"

namespace {

IControlView* Find(IPanelControlData* panel, WidgetID widget) {
    return panel ? panel->FindWidget(widget, IPanelControlData::kWholeTree) : nullptr;
}

// The interface ID comes from the type itself, so the type asked for and the ID queried cannot
// differ. The pointer is empty when the panel, the widget or the interface is missing.
template <class T>
InterfacePtr<T> Query(IPanelControlData* panel, WidgetID widget) {
    return InterfacePtr<T>(Find(panel, widget), T::kDefaultIID);
}

void SetSelected(IPanelControlData* panel, WidgetID widget, bool on, bool16 notify) {
    InterfacePtr<ITriStateControlData> state = Query<ITriStateControlData>(panel, widget);
    if (!state) return;
    if (on)
        state->Select(1, notify);
    else
        state->Deselect(1, notify);
}

}  // namespace

bool16 GetWidgetBool(IPanelControlData* panel, WidgetID widget) {
    InterfacePtr<ITriStateControlData> state = Query<ITriStateControlData>(panel, widget);
    return state ? state->IsSelected() : 0;
}

void SelectWidget(IPanelControlData* panel, WidgetID widget, bool16 notify) {
    SetSelected(panel, widget, true, notify);
}

void DeselectWidget(IPanelControlData* panel, WidgetID widget, bool16 notify) {
    SetSelected(panel, widget, false, notify);
}

// The chosen button is set last, so it ends up selected whether or not it is in the list. No
// change is notified, which keeps observers of these buttons from reacting.
void SelectOneButton(IPanelControlData* panel, WidgetID selected, const K2Vector<WidgetID>& buttons) {
    for (WidgetID b : buttons) SetSelected(panel, b, false, 0);
    SetSelected(panel, selected, true, 0);
}

bool16 HandleRadioGroupClick(IPanelControlData* panel, WidgetID clicked, MessageID change,
                             const K2Vector<WidgetID>& group) {
    // A button that is being deselected sends another message and is ignored here.
    if (group.empty() || change != kTrueStateMessage) return 0;
    if (std::find(group.begin(), group.end(), clicked) == group.end()) return 0;
    // For a group of A, B and C with B clicked, A and C are deselected and B is selected.
    // Notification is off, so these changes do not come back as new clicks.
    for (WidgetID w : group) SetSelected(panel, w, w == clicked, 0);
    return 1;
}

void EnableWidget(IPanelControlData* panel, WidgetID widget) {
    if (IControlView* view = Find(panel, widget)) view->Enable(1, 1);
}

void DisableWidget(IPanelControlData* panel, WidgetID widget) {
    if (IControlView* view = Find(panel, widget)) view->Disable(1);
}

PMString GetWidgetText(IPanelControlData* panel, WidgetID widget) {
    InterfacePtr<ITextControlData> text = Query<ITextControlData>(panel, widget);
    return text ? text->GetString() : PMString();
}

// The text is taken by value, so marking it as not translatable leaves the caller's string alone.
// A caller that wants a translation has to translate before the call.
void SetWidgetText(IPanelControlData* panel, WidgetID widget, PMString text) {
    InterfacePtr<ITextControlData> control = Query<ITextControlData>(panel, widget);
    if (!control) return;
    text.SetTranslatable(false);
    control->SetString(text, 1, 0);
}

// A result of 0 can be the entered value or a missing widget.
PMReal GetWidgetTextValue(IPanelControlData* panel, WidgetID widget) {
    InterfacePtr<ITextValue> value = Query<ITextValue>(panel, widget);
    return value ? value->GetTextAsValue(0, 0) : 0;
}

void SetWidgetTextValue(IPanelControlData* panel, WidgetID widget, PMReal value, bool16 notify) {
    InterfacePtr<ITextValue> control = Query<ITextValue>(panel, widget);
    if (control) control->SetTextFromValue(value, 1, notify);
}

// Passes on the controller's index; -1 also covers a missing widget, so test for it before using
// the result as a position.
int32_t GetDropDownIndex(IPanelControlData* panel, WidgetID widget) {
    InterfacePtr<IDropDownListController> list = Query<IDropDownListController>(panel, widget);
    return list ? list->GetSelected() : -1;
}

void SetDropDownIndex(IPanelControlData* panel, WidgetID widget, int32_t index) {
    InterfacePtr<IDropDownListController> list = Query<IDropDownListController>(panel, widget);
    if (list) list->Select(index, 1, 0);
}

// An attachment is identified by observer, protocol and IID_IOBSERVER together. The same observer
// can therefore be attached for two protocols, and each needs its own detach with the matching
// protocol.
void AttachObserver(IObserver* observer, ISubject* subject, PMIID protocol) {
    if (!subject || !observer) return;
    if (!subject->IsAttached(observer, protocol, IID_IOBSERVER))
        subject->AttachObserver(observer, protocol, IID_IOBSERVER);
}

void DetachObserver(IObserver* observer, ISubject* subject, PMIID protocol) {
    if (!subject || !observer) return;
    if (subject->IsAttached(observer, protocol, IID_IOBSERVER))
        subject->DetachObserver(observer, protocol, IID_IOBSERVER);
}

// A missing widget gives a null subject, which AttachObserver ignores.
void AttachWidgetObserver(IPanelControlData* panel, IObserver* observer, WidgetID widget, PMIID protocol) {
    InterfacePtr<ISubject> subject = Query<ISubject>(panel, widget);
    AttachObserver(observer, subject, protocol);
}

void DetachWidgetObserver(IPanelControlData* panel, IObserver* observer, WidgetID widget, PMIID protocol) {
    InterfacePtr<ISubject> subject = Query<ISubject>(panel, widget);
    DetachObserver(observer, subject, protocol);
}

void PreparePanel(IControlView* view) {
    InterfacePtr<IWidgetUtils> utils(GetExecutionContextSession(), IID_IWIDGETUTILS);
    if (utils) utils->PrepareView(view);
    // The redraw follows the preparation so that it shows the prepared state, and it is requested
    // even when the utilities are unavailable.
    if (view) view->ForceRedraw(0);
}

void ShowNumberAlert(int32_t number) { CAlert::InformationAlert(PMString(std::to_string(number).c_str())); }

void ClosePanelIfNoDocument(const IPMUnknown* panelObject) {
    InterfacePtr<IPanelMgr> panels(GetExecutionContextApplication(), IID_IPANELMGR);
    Utils<IPanelUtils> utils;
    // The panel is identified by the UID the panel manager gives for the object; without the
    // manager or the utilities nothing happens.
    if (panels && utils) utils->CloseIfNoDocument(panels->GetPanelUID(panelObject));
}
