#pragma once
#include <string>

#include "host/ui/IDialog.h"
#include "host/ui/IPanelControlData.h"

// What a test or the runner does to dialogs and panels as a user would: each
// setter notifies the widget's observers. Widgets are looked up below a root
// (a dialog or a panel), or, with a null root, in the open dialogs (newest
// first) and then the shown panels.
namespace uidriver {

// Creates and opens a dialog of a plug-in's view resource; null when the
// resource or the dialog manager is missing. The dialog manager holds it.
IDialog* OpenDialog(PluginID plugin, RsrcID rsrc, int32_t dialogType = IDialog::kMovableModal);
// Creates a panel of a view resource (unless one with its top widget exists)
// and shows it; its top view, or null.
IControlView* OpenPanel(PluginID plugin, RsrcID rsrc);
// The newest open dialog of the resource, or null.
IDialog* FindOpenDialog(RsrcID rsrc);
// No reference is added.
IControlView* FindWidget(IPMUnknown* root, WidgetID widget);

// Each returns false, changing nothing, when the widget or its data is missing.
bool Click(IPMUnknown* root, WidgetID widget);           // buttons; check boxes toggle, radios select
bool SetChecked(IPMUnknown* root, WidgetID widget, bool checked);
bool SetText(IPMUnknown* root, WidgetID widget, const std::string& utf8);
bool SetValue(IPMUnknown* root, WidgetID widget, double value);  // number fields and counters
bool SelectDropDown(IPMUnknown* root, WidgetID widget, int32_t index);
// Selects exactly that row of a tree view, as a click on it.
bool PickTreeRow(IPMUnknown* root, WidgetID tree, int32_t row);
bool PressOK(IDialog* dialog);
bool PressCancel(IDialog* dialog);

// The widget's state as a JSON object: id, enabled, visible, and what its data
// holds (text, selected, value, index, items, rows, panel); "null" when missing.
std::string DescribeWidget(IPMUnknown* root, WidgetID widget);

}  // namespace uidriver
