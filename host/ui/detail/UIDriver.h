#pragma once
#include <string>
#include "host/base/HostAPI.h"

#include "host/geometry/PMTypes.h"
#include "host/ui/IDialog.h"
#include "host/ui/IPanelControlData.h"

// What a test or the runner does to dialogs and panels as a user would: each
// action is one user event (host/ui/detail/UIEvents.h) and notifies the widget's observers, and a user cannot reach a
// widget that is missing, disabled or hidden (or inside a disabled or hidden container): such an action changes nothing
// and says why. Widgets are looked up below a root (a dialog or a panel), or, with a null root, in the open dialogs
// (newest first) and then the shown panels.
namespace HOST_API uidriver {

// What an action did: done, or refused with the reason.
class Result {
public:
    static Result Done() { return Result(""); }
    static Result Refused(std::string why) { return Result(why.empty() ? "refused" : std::move(why)); }
    explicit operator bool() const { return fProblem.empty(); }
    // Why the action was refused; empty when it was done.
    const std::string& Problem() const { return fProblem; }

private:
    explicit Result(std::string problem) : fProblem(std::move(problem)) {}
    std::string fProblem;
};

// Opens a dialog of a plug-in's view resource as the user's menu or button
// would: a selectable dialog (a "selectable-dialogs" entry names the
// resource as its "dialog") through its creator, handed its selector and
// switched to the panel (its first when none is given); any other dialog
// through the dialog manager. Null, with the reason, when it cannot be made.
// The dialog manager holds it.
IDialog* OpenDialog(PluginID plugin, RsrcID rsrc, int32_t dialogType = IDialog::kMovableModal,
                    WidgetID panel = kDefaultWidgetId, std::string* problem = nullptr);
// Shows the panel of a view resource, making it first when it does not exist
// yet; its top view, or null with the reason.
IControlView* OpenPanel(PluginID plugin, RsrcID rsrc, std::string* problem = nullptr);
// The newest open dialog of the resource, or null.
IDialog* FindOpenDialog(RsrcID rsrc);
// No reference is added; finds hidden and disabled widgets too.
IControlView* FindWidget(IPMUnknown* root, WidgetID widget);

Result Click(IPMUnknown* root, WidgetID widget);  // buttons; check boxes toggle, radios select
Result SetChecked(IPMUnknown* root, WidgetID widget, bool checked);
Result SetText(IPMUnknown* root, WidgetID widget, const std::string& utf8);
Result SetValue(IPMUnknown* root, WidgetID widget, double value);  // number fields and counters
Result SelectDropDown(IPMUnknown* root, WidgetID widget, int32_t index);
// Selects exactly that row of a tree view, as a click on it.
Result PickTreeRow(IPMUnknown* root, WidgetID tree, int32_t row);
// Chooses an entry of a drop-down in one row of a tree view.
Result SelectRowDropDown(IPMUnknown* root, WidgetID tree, int32_t row, WidgetID dropDown, int32_t index);
// Adds the row to the tree view's selection, as a click with the modifier key.
Result ExtendTreeSelection(IPMUnknown* root, WidgetID tree, int32_t row);
Result PressOK(IDialog* dialog);
// Holds the mouse over the widget: its tip (empty when its boss has none).
Result Hover(IPMUnknown* root, WidgetID widget, std::string* tipUTF8);
// Turns the wheel over the widget (the amount in lines, y positive toward
// the top), or presses a key while it has the focus: the event goes to the
// event handler of the nearest boss up from the widget that has one, which
// says whether it handled it. Refused when no boss on the way has one.
Result TurnWheel(IPMUnknown* root, WidgetID widget, const PMPoint& amount, bool modifier, bool* handled = nullptr);
Result PressKey(IPMUnknown* root, WidgetID widget, int32_t virtualKey, bool* handled = nullptr);
Result PressCancel(IDialog* dialog);

// The widget's state as a JSON object: id, enabled, visible, and what its data
// holds (text, selected, value, index, items, rows, panel); "null" when missing.
std::string DescribeWidget(IPMUnknown* root, WidgetID widget);

}  // namespace uidriver
