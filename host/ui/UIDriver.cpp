/*
 * Opens dialogs and panels and acts on their widgets in place of a user. An action finds its
 * widget with FindWidget, has Reachable confirm that a user could get at it, and then calls the
 * data interface the widget answers to; a refusal carries its reason as text. What a widget is
 * follows from the interfaces it has, not from a type tag. Actions run inside a UIEvents::Scope,
 * so work put off by the observers they trigger runs when the outermost scope ends. DescribeWidget
 * only reads, and does so for hidden and disabled widgets too.
 */
#include "host/ui/detail/UIDriver.h"
#include "host/ui/IEventHandler.h"
#include "host/ui/detail/UIEvents.h"

#include <boost/json.hpp>

#include "host/architecture/IServiceRegistry.h"
#include "host/core/ISession.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/Boss.h"
#include "host/ui/ITreeView.h"
#include "host/ui/IWidgetData.h"
#include "host/ui/LocaleSetting.h"
#include "host/ui/detail/ViewResources.h"

namespace uidriver {

namespace {

// For messages only: NameOfID gathers the symbols of every plug-in on each call, so this stays out
// of paths that succeed.
std::string Name(WidgetID widget) { return NameOfID(widget.Get(), kIDSpaceName<WidgetID>); }

// Asked of the application on each call and not kept, so each caller tests the result for null.
InterfacePtr<IDialogMgr> DialogMgr() {
    return InterfacePtr<IDialogMgr>(GetExecutionContextApplication(), IID_IDIALOGMGR);
}

InterfacePtr<IPanelMgr> PanelMgr() { return InterfacePtr<IPanelMgr>(GetExecutionContextApplication(), IID_IPANELMGR); }

// The root itself counts as a match, so a panel can be found by its own ID; only then is its panel
// control data asked. The pointer returned carries no reference: the widget tree has to keep the
// view alive while the caller uses it.
IControlView* FindBelow(IPMUnknown* root, WidgetID widget) {
    InterfacePtr<IControlView> self(root, IID_ICONTROLVIEW);
    if (self && self->GetWidgetID() == widget) return self.get();
    InterfacePtr<IPanelControlData> panel(root, IID_IPANELCONTROLDATA);
    return panel ? panel->FindWidget(widget) : nullptr;
}

// The widget when a user can reach it: it and every container above it are
// enabled and shown. Otherwise null, with the reason.
IControlView* Reachable(IPMUnknown* root, WidgetID widget, std::string* why) {
    // A null root makes this search all open dialogs and shown panels.
    IControlView* view = FindWidget(root, widget);
    if (!view) {
        *why = "no widget " + Name(widget) + " is open";
        return nullptr;
    }
    // Climbs from the widget to the outermost container. An object on the way without a control
    // view is passed over and does not end the climb.
    for (IPMUnknown* at = view; at;) {
        InterfacePtr<IControlView> v(at, IID_ICONTROLVIEW);
        // Names are looked up only for the message: a lookup reads every plug-in's symbols.
        auto which = [&] { return v.get() == view ? "" : " (inside " + Name(v->GetWidgetID()) + ")"; };
        // Hidden is tested before disabled, so a widget that is both is reported as hidden. For a
        // shown button in a hidden group the text names the button and adds the group after
        // "inside".
        if (v && !v->IsVisible()) {
            *why = "widget " + Name(widget) + " is hidden" + which();
            return nullptr;
        }
        if (v && !v->IsEnabled()) {
            *why = "widget " + Name(widget) + " is disabled" + which();
            return nullptr;
        }
        InterfacePtr<IWidgetParent> parent(at, IID_IWIDGETPARENT);
        at = parent ? parent->GetParent() : nullptr;
    }
    return view;
}

// The widget's data interface when the widget is reachable and has it.
template <class T>
InterfacePtr<T> Data(IPMUnknown* root, WidgetID widget, const char* kind, std::string* why) {
    // When this gives null the reason is already in *why, and the query below then yields null as
    // well. Only a reachable widget that lacks the interface gets the "is not" text, so the first
    // reason is not overwritten.
    IControlView* view = Reachable(root, widget, why);
    InterfacePtr<T> data(view, T::kDefaultIID);
    if (view && !data) *why = "widget " + Name(widget) + " is not " + kind;
    return data;
}

// Looks for the radio button class along the whole chain of parent classes, so a class derived
// from it counts as a radio button too. The walk ends at a parent of 0 or at a class the model
// does not know.
bool IsRadioButton(IPMUnknown* widget) {
    const Boss* boss = Boss::Of(widget);
    for (const BossClassDefinition* c = boss ? boss->GetModel().FindClass(boss->GetClass()) : nullptr; c;
         c = c->parent == ClassID(0) ? nullptr : boss->GetModel().FindClass(c->parent))
        if (c->id == kRadioButtonWidgetBoss) return true;
    return false;
}

// Lets a failing path set its text and return null in one statement. T appears only in the return
// type, so the caller has to name it; a null problem means that nobody wants the reason.
template <class T>
T* Fail(std::string* problem, std::string why) {
    if (problem) *problem = std::move(why);
    return nullptr;
}

// The switcher below a dialog, depth first.
InterfacePtr<ISelectableDialogSwitcher> FindSwitcher(IPMUnknown* widget) {
    // The widget itself is asked before its children, and the first switcher found in child order
    // wins. A null result means that the whole subtree has none.
    InterfacePtr<ISelectableDialogSwitcher> switcher(widget, IID_ISELECTABLEDIALOGSWITCHER);
    if (switcher) return switcher;
    InterfacePtr<IPanelControlData> panel(widget, IID_IPANELCONTROLDATA);
    for (int32_t i = 0; panel && i < panel->Length(); ++i)
        if (auto found = FindSwitcher(panel->GetWidget(i))) return found;
    return InterfacePtr<ISelectableDialogSwitcher>();
}

// Opens a dialog that is made by a creator service instead of from a view. The entry names the
// creator's class and the selector service; the steps are creator, dialog, switcher, panel, and
// only then Open, so a missing panel is reported before the dialog is shown.
IDialog* OpenSelectableDialog(const boost::json::object& entry, RsrcID rsrc, WidgetID panel, std::string* problem) {
    // A key that is absent or not an integer reads as 0.
    auto id = [&](const char* key) {
        const boost::json::value* v = entry.if_contains(key);
        return v && v->is_int64() ? uint32_t(v->as_int64()) : 0u;
    };
    InterfacePtr<IServiceRegistry> registry(GetExecutionContextSession(), IID_ISERVICEREGISTRY);
    InterfacePtr<IPMUnknown> provider(
        registry ? registry->QueryServiceProviderByClassID(kDialogCreatorService, ClassID(id("creator"))) : nullptr);
    InterfacePtr<IDialogCreator> creator(provider, IID_IDIALOGCREATOR);
    if (!creator)
        return Fail<IDialog>(problem, "the dialog creator of selectable dialog " + std::to_string(rsrc.Get()) +
                                          " is not a dialog-creator service");
    InterfacePtr<IDialog> dialog(creator->CreateDialog());
    if (!dialog) return Fail<IDialog>(problem, "the creator of dialog " + std::to_string(rsrc.Get()) + " makes none");
    InterfacePtr<ISelectableDialogSwitcher> switcher = FindSwitcher(dialog);
    if (!switcher) return Fail<IDialog>(problem, "dialog " + std::to_string(rsrc.Get()) + " has no panel switcher");
    // The switcher has to know its selector service and the interfaces before it can be asked for
    // a panel, so this comes ahead of both switch calls.
    switcher->SetDialogInfo(ServiceID(id("selector")), IID_IDIALOGCREATOR, IID_IPANELCREATOR,
                            IID_ISELECTABLEDIALOGSWITCHER);
    // kDefaultWidgetId asks for the panel at index 0; another ID is looked up by value. Either
    // call returning false means that there is no such panel.
    if (panel == kDefaultWidgetId ? !switcher->SwitchDialogPanel(0) : !switcher->SwitchDialogPanelByID(panel))
        return Fail<IDialog>(problem, "dialog " + std::to_string(rsrc.Get()) + " has no panel " +
                                          (panel == kDefaultWidgetId ? std::string("at all") : Name(panel)));
    dialog->Open(nullptr, 1);
    // Opening can end with the dialog closed again, so the state is read back and not assumed.
    return dialog->IsOpen() ? dialog.get() : Fail<IDialog>(problem, "the dialog closed as it opened");
}

}  // namespace

// An entry under "selectable-dialogs" for this plug-in and number takes the creator route, where
// dialogType plays no part; other numbers are built from a view by the dialog manager.
IDialog* OpenDialog(PluginID plugin, RsrcID rsrc, int32_t dialogType, WidgetID panel, std::string* problem) {
    // Spans both routes, so work that opening puts off waits until the result has been formed, or
    // longer when a caller has a scope of its own.
    UIEvents::Scope event;
    for (const ResourceEntry& e : FindResourceEntries("selectable-dialogs")) {
        const boost::json::value* d = e.entry->if_contains("dialog");
        if (e.plugin == plugin && d && d->is_int64() && d->as_int64() == rsrc.Get())
            return OpenSelectableDialog(*e.entry, rsrc, panel, problem);
    }
    // Past the loop the dialog is known not to be selectable, so a request for a particular panel
    // cannot be met.
    if (panel != kDefaultWidgetId)
        return Fail<IDialog>(problem, "dialog " + std::to_string(rsrc.Get()) + " is not a selectable dialog");
    InterfacePtr<IDialogMgr> mgr = DialogMgr();
    if (!mgr) return Fail<IDialog>(problem, "the host has no dialog manager");
    // Looked up beforehand to keep two failures apart: a view that does not exist, and one that
    // exists but does not make a dialog.
    if (!FindResourceEntry(plugin, "views", rsrc.Get()))
        return Fail<IDialog>(problem, "the plug-in has no view " + std::to_string(rsrc.Get()));
    InterfacePtr<IDialog> dialog(
        mgr->CreateNewDialog({WLocaleSetting::GetLocale(), plugin, kViewRsrcType, rsrc}, dialogType, 1, 1, 0));
    if (!dialog) return Fail<IDialog>(problem, "view " + std::to_string(rsrc.Get()) + " does not make a dialog");
    dialog->Open(nullptr, 1);
    return dialog->IsOpen() ? dialog.get() : Fail<IDialog>(problem, "the dialog closed as it opened");
}

// Builds the view first, because the panel's ID is known only from its top widget.
IControlView* OpenPanel(PluginID plugin, RsrcID rsrc, std::string* problem) {
    UIEvents::Scope event;
    InterfacePtr<IPanelMgr> mgr = PanelMgr();
    if (!mgr) return Fail<IControlView>(problem, "the host has no panel manager");
    std::string why;
    InterfacePtr<IControlView> view(
        CreateViewFromResource({WLocaleSetting::GetLocale(), plugin, kViewRsrcType, rsrc}, &why));
    if (!view) return Fail<IControlView>(problem, why);
    const WidgetID id = view->GetWidgetID();
    // A panel already registered under this ID is kept and the view just built is not registered.
    // That is why the result is asked of the manager and is not simply the local view.
    if (!mgr->DoesPanelExist(id)) mgr->RegisterPanel(8, view, 0, PMString(), 0, PMString(), 0, 0x43504E53, plugin, 0);
    mgr->ShowPanelByWidgetID(id, 1);
    return mgr->GetPanelFromWidgetID(id);
}

// The match is on the resource number; the plug-in is not compared.
IDialog* FindOpenDialog(RsrcID rsrc) {
    InterfacePtr<IDialogMgr> mgr = DialogMgr();
    if (!mgr) return nullptr;
    // Counts down so that the newest of several open dialogs of one resource is returned.
    for (int32_t i = mgr->CountOpenDialogs() - 1; i >= 0; --i)
        if (mgr->GetNthOpenDialog(i)->GetResourceSpec().id == rsrc) return mgr->GetNthOpenDialog(i);
    return nullptr;
}

IControlView* FindWidget(IPMUnknown* root, WidgetID widget) {
    // A given root limits the search: when the widget is not below it the answer is null, and
    // other dialogs are not tried.
    if (root) return FindBelow(root, widget);
    // Dialogs share IDs such as kOKButtonWidgetID. With two dialogs open, a search for that ID
    // without a root finds the button of the newer one.
    if (InterfacePtr<IDialogMgr> mgr = DialogMgr())
        for (int32_t i = mgr->CountOpenDialogs() - 1; i >= 0; --i)
            if (IControlView* v = FindBelow(mgr->GetNthOpenDialog(i), widget)) return v;
    if (InterfacePtr<IPanelMgr> mgr = PanelMgr())
        for (int32_t i = 0; i < mgr->GetPanelCount(); ++i) {
            IControlView* panel = mgr->GetNthPanel(i);
            // A registered panel that is not shown is left out, so its widgets cannot hide those
            // of a shown panel with the same ID.
            if (!mgr->IsPanelWithWidgetIDShown(panel->GetWidgetID())) continue;
            if (IControlView* v = FindBelow(panel, widget)) return v;
        }
    return nullptr;
}

// Tries the push button interface first and the two-state one second. The first that the widget
// has decides what the click does.
Result Click(IPMUnknown* root, WidgetID widget) {
    UIEvents::Scope event;
    std::string why;
    IControlView* view = Reachable(root, widget, &why);
    if (!view) return Result::Refused(why);
    // Press and release happen inside one scope, so work the press puts off runs only after the
    // button is up again.
    if (InterfacePtr<IBooleanControlData> button(view, IID_IBOOLEANCONTROLDATA); button) {
        // A push button is on only while it is pressed.
        button->Select(1, 1);
        button->Deselect(1, 0);
        return Result::Done();
    }
    // A checked check box goes off and an unchecked one goes on. A radio button that is already on
    // is selected again and stays on.
    if (InterfacePtr<ITriStateControlData> box(view, IID_ITRISTATECONTROLDATA); box) {
        // A radio button is switched on by a click; a check box toggles.
        if (box->IsSelected() && !IsRadioButton(box))
            box->Deselect(1, 1);
        else
            box->Select(1, 1);
        return Result::Done();
    }
    return Result::Refused("widget " + Name(widget) + " is not a button, check box or radio button");
}

namespace {

// An event made up by the driver. Each sender fills only the fields its kind needs, and the others
// keep their neutral defaults.
struct DriverEvent : IEvent {
    PMPoint amount;
    bool modifier = false;
    int32_t key = 0;
    PMPoint GetMouseWheelAmount() const override { return amount; }
    bool16 IsModifierKeyHeld() const override { return modifier; }
    int32_t GetVirtualKey() const override { return key; }
};

// The event handler of the widget or of its nearest ancestor that has one.
InterfacePtr<IEventHandler> HandlerOf(IPMUnknown* widget) {
    // Starts at the widget itself and climbs, so a widget without a handler leaves its events to
    // the container around it.
    for (IPMUnknown* at = widget; at;) {
        if (InterfacePtr<IEventHandler> h(at, IID_IEVENTHANDLER); h) return h;
        InterfacePtr<IWidgetParent> parent(at, IID_IWIDGETPARENT);
        at = parent ? parent->GetParent() : nullptr;
    }
    return InterfacePtr<IEventHandler>();
}

// Shared by wheel and key events; the caller holds the event scope. On a refusal *handled is left
// as it was.
Result Send(IPMUnknown* root, WidgetID widget, const DriverEvent& event, bool wheel, bool* handled) {
    std::string why;
    IControlView* view = Reachable(root, widget, &why);
    if (!view) return Result::Refused(why);
    InterfacePtr<IEventHandler> handler = HandlerOf(view);
    if (!handler) return Result::Refused("no event handler takes events of widget " + Name(widget));
    // The handler gets a pointer to this local copy, which lives only until Send returns.
    DriverEvent e = event;
    const bool16 done = wheel ? handler->MouseWheel(&e) : handler->KeyDown(&e);
    // Done says that the event was delivered. Whether the handler made use of it is told only
    // through this flag.
    if (handled) *handled = done != 0;
    return Result::Done();
}

}  // namespace

Result Hover(IPMUnknown* root, WidgetID widget, std::string* tip) {
    UIEvents::Scope event;
    std::string why;
    IControlView* view = Reachable(root, widget, &why);
    if (!view) return Result::Refused(why);
    InterfacePtr<ITip> t(view, IID_ITIP);
    // A widget without a tip is no refusal: the result is Done with an empty text.
    if (tip) *tip = t ? t->GetTipText(PMPoint()).GetUTF8String() : std::string();
    return Result::Done();
}

Result TurnWheel(IPMUnknown* root, WidgetID widget, const PMPoint& amount, bool modifier, bool* handled) {
    UIEvents::Scope event;
    DriverEvent e;
    // The key stays 0, as the wheel path calls MouseWheel and not KeyDown.
    e.amount = amount;
    e.modifier = modifier;
    return Send(root, widget, e, true, handled);
}

Result PressKey(IPMUnknown* root, WidgetID widget, int32_t key, bool* handled) {
    UIEvents::Scope event;
    DriverEvent e;
    e.key = key;
    return Send(root, widget, e, false, handled);
}

// Sets the given state whatever the present one is, where Click toggles a check box. It can also
// switch a radio button off, which a click does not do.
Result SetChecked(IPMUnknown* root, WidgetID widget, bool checked) {
    UIEvents::Scope event;
    std::string why;
    InterfacePtr<ITriStateControlData> box =
        Data<ITriStateControlData>(root, widget, "a check box or radio button", &why);
    if (!box) return Result::Refused(why);
    if (checked)
        box->Select(1, 1);
    else
        box->Deselect(1, 1);
    return Result::Done();
}

Result SetText(IPMUnknown* root, WidgetID widget, const std::string& utf8) {
    UIEvents::Scope event;
    std::string why;
    InterfacePtr<ITextControlData> text = Data<ITextControlData>(root, widget, "a text widget", &why);
    if (!text) return Result::Refused(why);
    // Built from a C string, so the text ends at its first zero byte.
    PMString s(utf8.c_str());
    // Marked before it is handed over: typed text is to be taken literally and not as a key to a
    // translation.
    s.SetTranslatable(false);
    text->SetString(s, 1, 1);
    return Result::Done();
}

Result SetValue(IPMUnknown* root, WidgetID widget, double value) {
    UIEvents::Scope event;
    std::string why;
    IControlView* view = Reachable(root, widget, &why);
    if (!view) return Result::Refused(why);
    // A number field is tried before a counter, so a widget with both interfaces is set through
    // its text value.
    if (InterfacePtr<ITextValue> field(view, IID_ITEXTVALUE); field) {
        field->SetTextFromValue(value, 1, 1);
        return Result::Done();
    }
    if (InterfacePtr<ICounterControlData> counter(view, IID_ICOUNTERCONTROLDATA); counter) {
        // Written as a negated range test so that NaN, which fails both comparisons, is refused
        // too. 2147483647 passes and 2147483648 does not; without the test the conversion to
        // int32_t would be undefined.
        if (!(value >= INT32_MIN && value <= INT32_MAX)) return Result::Refused("a counter holds whole numbers");
        counter->SetValue(int32_t(value), 1, 1);
        return Result::Done();
    }
    return Result::Refused("widget " + Name(widget) + " is not a number field or counter");
}

Result SelectDropDown(IPMUnknown* root, WidgetID widget, int32_t index) {
    UIEvents::Scope event;
    std::string why;
    InterfacePtr<IDropDownListController> dd = Data<IDropDownListController>(root, widget, "a drop-down", &why);
    // Queried from the controller, so it is null when the controller is. If only the list is
    // missing, why is still empty and the refusal needs its own text.
    InterfacePtr<IStringListControlData> items(dd, IID_ISTRINGLISTCONTROLDATA);
    if (!dd || !items) return Result::Refused(why.empty() ? "widget " + Name(widget) + " is not a drop-down" : why);
    // With three entries 0, 1 and 2 are accepted. -1 is refused, so this cannot clear the
    // selection.
    if (index < 0 || index >= items->Length())
        return Result::Refused("drop-down " + Name(widget) + " has no entry " + std::to_string(index));
    // Asked only after the range test, so the index is known to name an entry.
    if (!dd->IsItemEnabled(index))
        return Result::Refused("entry " + std::to_string(index) + " of drop-down " + Name(widget) + " is disabled");
    dd->Select(index, 1, 1);
    return Result::Done();
}

namespace {

// A click on a row of a tree view, with the modifier key or without.
Result ClickTreeRow(IPMUnknown* root, WidgetID tree, int32_t row, bool extend) {
    UIEvents::Scope event;
    std::string why;
    InterfacePtr<ITreeViewMgr> mgr = Data<ITreeViewMgr>(root, tree, "a tree view", &why);
    // The controller is a second interface on the same widget. Data explains only a missing
    // manager, hence the fallback text below for an empty reason.
    InterfacePtr<ITreeViewController> controller(mgr, IID_ITREEVIEWCONTROLLER);
    if (!mgr || !controller) return Result::Refused(why.empty() ? "widget " + Name(tree) + " is not a tree view" : why);
    // A null node is how a row number outside the tree shows itself.
    NodeID node = mgr->GetNthNode(row);
    if (!node) return Result::Refused("tree view " + Name(tree) + " has no row " + std::to_string(row));
    if (extend)
        controller->ExtendSelection(node, 1, 1);
    else
        controller->Select(node, 1, 1);
    return Result::Done();
}

}  // namespace

// Goes through Select, which leaves this row as the only one selected.
Result PickTreeRow(IPMUnknown* root, WidgetID tree, int32_t row) { return ClickTreeRow(root, tree, row, false); }

// Goes through ExtendSelection, the path of a click with the modifier key held.
Result ExtendTreeSelection(IPMUnknown* root, WidgetID tree, int32_t row) { return ClickTreeRow(root, tree, row, true); }

// Rows can repeat the same drop-down ID, so the row's own widget serves as the root of the search.
// SelectDropDown then does the reachability test, the index checks and the event scope.
Result SelectRowDropDown(IPMUnknown* root, WidgetID tree, int32_t row, WidgetID dropDown, int32_t index) {
    std::string why;
    InterfacePtr<ITreeViewMgr> mgr = Data<ITreeViewMgr>(root, tree, "a tree view", &why);
    if (!mgr) return Result::Refused(why.empty() ? "widget " + Name(tree) + " is not a tree view" : why);
    const NodeID node = mgr->GetNthNode(row);
    InterfacePtr<IControlView> widget(node ? mgr->QueryWidgetFromNode(node) : nullptr);
    // Covers both a row that does not exist and a node for which no widget is given.
    if (!widget) return Result::Refused("tree view " + Name(tree) + " has no row " + std::to_string(row));
    return SelectDropDown(widget.get(), dropDown, index);
}

// The dialog is the root, so the button of another open dialog is not hit. Being a Click, it is
// refused while the button is hidden or disabled.
Result PressOK(IDialog* dialog) {
    UIEvents::Scope event;
    if (!dialog || !dialog->IsOpen()) return Result::Refused("the dialog is not open");
    return Click(dialog, kOKButtonWidgetID);
}

Result PressCancel(IDialog* dialog) {
    // Click opens a second scope inside this one; put-off work waits for the outer one, after
    // Click has returned.
    UIEvents::Scope event;
    if (!dialog || !dialog->IsOpen()) return Result::Refused("the dialog is not open");
    return Click(dialog, kCancelButtonWidgetID);
}

std::string DescribeWidget(IPMUnknown* root, WidgetID widget) {
    // Uses FindWidget and not Reachable, so that a hidden or disabled widget can be described as
    // such.
    IControlView* view = FindWidget(root, widget);
    if (!view) return "null";
    boost::json::object o;
    o["id"] = view->GetWidgetID().Get();
    o["enabled"] = bool(view->IsEnabled());
    o["visible"] = bool(view->IsVisible());
    // From here on a key is present only if the widget has the matching interface, so a missing
    // key differs from an empty or zero value.
    if (InterfacePtr<ITextControlData> t(view, IID_ITEXTCONTROLDATA); t) o["text"] = t->GetString().GetUTF8String();
    if (InterfacePtr<ITriStateControlData> s(view, IID_ITRISTATECONTROLDATA); s) o["selected"] = bool(s->IsSelected());
    if (InterfacePtr<ITextValue> v(view, IID_ITEXTVALUE); v) o["value"] = v->GetTextAsValue();
    // Shares the key with the text value above; for a widget with both, the counter's number is
    // the one that stays.
    if (InterfacePtr<ICounterControlData> c(view, IID_ICOUNTERCONTROLDATA); c) o["value"] = c->GetValue();
    if (InterfacePtr<IDropDownListController> d(view, IID_IDROPDOWNLISTCONTROLLER); d) o["index"] = d->GetSelected();
    if (InterfacePtr<IStringListControlData> l(view, IID_ISTRINGLISTCONTROLDATA); l) {
        boost::json::array items;
        for (int32_t i = 0; i < l->Length(); ++i) items.push_back(boost::json::string(l->GetString(i).GetUTF8String()));
        o["items"] = items;
    }
    if (InterfacePtr<ITreeViewMgr> m(view, IID_ITREEVIEWMGR); m) o["rows"] = m->GetNodeCount();
    // Gives the widget ID of the current panel, not its index.
    if (InterfacePtr<ISelectableDialogSwitcher> s(view, IID_ISELECTABLEDIALOGSWITCHER); s)
        o["panel"] = s->GetPanelWidgetID(s->GetCurrentPanelIndex()).Get();
    return boost::json::serialize(o);
}

}  // namespace uidriver
