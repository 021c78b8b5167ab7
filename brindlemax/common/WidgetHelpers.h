#pragma once
// How every dialog, panel and observer of the plug-in reads and sets its
// widgets. Each helper finds its widget anywhere below the panel and does
// nothing, or answers false, the empty text, 0 or -1, when the widget or the
// interface it needs is missing.
#include "host/architecture/ISubject.h"
#include "host/base/K2Vector.h"
#include "host/base/UIDRef.h"
#include "host/strings/PMString.h"
#include "host/ui/IPanelControlData.h"

bool16 GetWidgetBool(IPanelControlData* panel, WidgetID widget);
void SelectWidget(IPanelControlData* panel, WidgetID widget, bool16 notify);
void DeselectWidget(IPanelControlData* panel, WidgetID widget, bool16 notify);
// Deselects every listed button, then selects the one given.
void SelectOneButton(IPanelControlData* panel, WidgetID selected, const K2Vector<WidgetID>& buttons);
// On a click (kTrueStateMessage) of a listed widget, selects it and deselects
// the others; true when it did so.
bool16 HandleRadioGroupClick(IPanelControlData* panel, WidgetID clicked, MessageID change,
                             const K2Vector<WidgetID>& group);
void EnableWidget(IPanelControlData* panel, WidgetID widget);
void DisableWidget(IPanelControlData* panel, WidgetID widget);
PMString GetWidgetText(IPanelControlData* panel, WidgetID widget);
// Shows the text as it is, never translated.
void SetWidgetText(IPanelControlData* panel, WidgetID widget, PMString text);
PMReal GetWidgetTextValue(IPanelControlData* panel, WidgetID widget);
void SetWidgetTextValue(IPanelControlData* panel, WidgetID widget, PMReal value, bool16 notify);
int32_t GetDropDownIndex(IPanelControlData* panel, WidgetID widget);
void SetDropDownIndex(IPanelControlData* panel, WidgetID widget, int32_t index);

// An information alert that shows the number in decimal.
void ShowNumberAlert(int32_t number);

// Attach unless attached, detach when attached, for (protocol, 0x11A).
void AttachObserver(IObserver* observer, ISubject* subject, PMIID protocol);
void DetachObserver(IObserver* observer, ISubject* subject, PMIID protocol);
void AttachWidgetObserver(IPanelControlData* panel, IObserver* observer, WidgetID widget, PMIID protocol);
void DetachWidgetObserver(IPanelControlData* panel, IObserver* observer, WidgetID widget, PMIID protocol);

// Brings a panel's view into its normal state before its observers attach.
void PreparePanel(IControlView* view);
// Hands the panel that holds the object to the host, which closes it when
// no document is open.
void ClosePanelIfNoDocument(const IPMUnknown* panelObject);

// Style drop-downs (0x6AA) over a style group of the front workspace (kind
// 0xCA0C paragraph or 0xCA0D character styles).
// Binds the drop-down to the group and selects the style, or the group's
// default style when the group does not hold it.
void SetupStyleDropDown(IPanelControlData* panel, WidgetID widget, PMIID kind, UID style);
// Lists every node below the group's root, depth first; group entries cannot
// be chosen. Selects current, or the first style entry when current is 0.
void FillStyleDropDown(IPanelControlData* panel, WidgetID widget, PMIID kind, UID current);
// The chosen style; 0 when the widget or its style list is missing.
UID GetChosenStyleUID(IPanelControlData* panel, WidgetID widget);

// Swatch drop-downs (0x69A) over the front document's swatches.
// Lists the swatches and chooses the default one; the flag leaves [None] out.
void SetupSwatchDropDown(IPanelControlData* panel, WidgetID widget, bool16 noNone);
// The chosen swatch; 0 when the widget or its swatch interface is missing.
UID GetChosenSwatch(IPanelControlData* panel, WidgetID widget);
// Chooses the swatch (redrawing; notifying only when asked).
void SetChosenSwatch(IPanelControlData* panel, WidgetID widget, UID swatch, bool16 notify);
