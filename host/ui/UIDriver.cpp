#include "host/ui/UIDriver.h"

#include <boost/json.hpp>

#include "host/core/Boss.h"
#include "host/core/ISession.h"
#include "host/core/InterfacePtr.h"
#include "host/scripting/LocaleSetting.h"
#include "host/ui/ITreeView.h"
#include "host/ui/IWidgetData.h"
#include "host/ui/ViewResources.h"

namespace uidriver {

namespace {

template <class T>
InterfacePtr<T> Data(IPMUnknown* root, WidgetID widget) {
    return InterfacePtr<T>(FindWidget(root, widget), T::kDefaultIID);
}

InterfacePtr<IDialogMgr> DialogMgr() {
    return InterfacePtr<IDialogMgr>(GetExecutionContextApplication(), IID_IDIALOGMGR);
}

InterfacePtr<IPanelMgr> PanelMgr() { return InterfacePtr<IPanelMgr>(GetExecutionContextApplication(), IID_IPANELMGR); }

IControlView* FindBelow(IPMUnknown* root, WidgetID widget) {
    InterfacePtr<IControlView> self(root, IID_ICONTROLVIEW);
    if (self && self->GetWidgetID() == widget) return self.get();
    InterfacePtr<IPanelControlData> panel(root, IID_IPANELCONTROLDATA);
    return panel ? panel->FindWidget(widget) : nullptr;
}

bool IsRadioButton(IPMUnknown* widget) {
    const Boss* boss = Boss::Of(widget);
    for (const BossClassDefinition* c = boss ? boss->GetModel().FindClass(boss->GetClass()) : nullptr; c;
         c = c->parent == ClassID(0) ? nullptr : boss->GetModel().FindClass(c->parent))
        if (c->id == kRadioButtonWidgetBoss) return true;
    return false;
}

}  // namespace

IDialog* OpenDialog(PluginID plugin, RsrcID rsrc, int32_t dialogType) {
    InterfacePtr<IDialogMgr> mgr = DialogMgr();
    if (!mgr) return nullptr;
    InterfacePtr<IDialog> dialog(mgr->CreateNewDialog({WLocaleSetting::GetLocale(), plugin, kViewRsrcType, rsrc},
                                                      dialogType, 1, 1, 0));
    if (!dialog) return nullptr;
    dialog->Open(nullptr, 1);
    return dialog->IsOpen() ? dialog.get() : nullptr;  // the manager holds it while open
}

IControlView* OpenPanel(PluginID plugin, RsrcID rsrc) {
    InterfacePtr<IPanelMgr> mgr = PanelMgr();
    if (!mgr) return nullptr;
    InterfacePtr<IControlView> view(CreateViewFromResource({WLocaleSetting::GetLocale(), plugin, kViewRsrcType, rsrc}));
    if (!view) return nullptr;
    WidgetID id = view->GetWidgetID();
    if (!mgr->DoesPanelExist(id))
        mgr->RegisterPanel(8, view, 0, PMString(), 0, PMString(), 0, 0x43504E53, plugin, 0);
    mgr->ShowPanelByWidgetID(id, 1);
    return mgr->GetPanelFromWidgetID(id);
}

IDialog* FindOpenDialog(RsrcID rsrc) {
    InterfacePtr<IDialogMgr> mgr = DialogMgr();
    if (!mgr) return nullptr;
    for (int32_t i = mgr->CountOpenDialogs() - 1; i >= 0; --i)
        if (mgr->GetNthOpenDialog(i)->GetResourceSpec().id == rsrc) return mgr->GetNthOpenDialog(i);
    return nullptr;
}

IControlView* FindWidget(IPMUnknown* root, WidgetID widget) {
    if (root) return FindBelow(root, widget);
    if (InterfacePtr<IDialogMgr> mgr = DialogMgr())
        for (int32_t i = mgr->CountOpenDialogs() - 1; i >= 0; --i)
            if (IControlView* v = FindBelow(mgr->GetNthOpenDialog(i), widget)) return v;
    if (InterfacePtr<IPanelMgr> mgr = PanelMgr())
        for (int32_t i = 0; i < mgr->GetPanelCount(); ++i) {
            IControlView* panel = mgr->GetNthPanel(i);
            if (!mgr->IsPanelWithWidgetIDShown(panel->GetWidgetID())) continue;
            if (IControlView* v = FindBelow(panel, widget)) return v;
        }
    return nullptr;
}

bool Click(IPMUnknown* root, WidgetID widget) {
    if (InterfacePtr<IBooleanControlData> button = Data<IBooleanControlData>(root, widget)) {
        // A push button is on only while it is pressed.
        button->Select(1, 1);
        button->Deselect(1, 0);
        return true;
    }
    if (InterfacePtr<ITriStateControlData> box = Data<ITriStateControlData>(root, widget)) {
        // A radio button is switched on by a click; a check box toggles.
        if (box->IsSelected() && !IsRadioButton(box)) box->Deselect(1, 1);
        else box->Select(1, 1);
        return true;
    }
    return false;
}

bool SetChecked(IPMUnknown* root, WidgetID widget, bool checked) {
    InterfacePtr<ITriStateControlData> box = Data<ITriStateControlData>(root, widget);
    if (!box) return false;
    if (checked) box->Select(1, 1);
    else box->Deselect(1, 1);
    return true;
}

bool SetText(IPMUnknown* root, WidgetID widget, const std::string& utf8) {
    InterfacePtr<ITextControlData> text = Data<ITextControlData>(root, widget);
    if (!text) return false;
    PMString s(utf8.c_str());
    s.SetTranslatable(false);
    text->SetString(s, 1, 1);
    return true;
}

bool SetValue(IPMUnknown* root, WidgetID widget, double value) {
    if (InterfacePtr<ITextValue> field = Data<ITextValue>(root, widget)) {
        field->SetTextFromValue(value, 1, 1);
        return true;
    }
    if (InterfacePtr<ICounterControlData> counter = Data<ICounterControlData>(root, widget)) {
        counter->SetValue(int32_t(value), 1, 1);
        return true;
    }
    return false;
}

bool SelectDropDown(IPMUnknown* root, WidgetID widget, int32_t index) {
    InterfacePtr<IDropDownListController> dd = Data<IDropDownListController>(root, widget);
    InterfacePtr<IStringListControlData> items = Data<IStringListControlData>(root, widget);
    if (!dd || !items || index < 0 || index >= items->Length() || !dd->IsItemEnabled(index)) return false;
    dd->Select(index, 1, 1);
    return true;
}

bool PickTreeRow(IPMUnknown* root, WidgetID tree, int32_t row) {
    InterfacePtr<ITreeViewMgr> mgr = Data<ITreeViewMgr>(root, tree);
    InterfacePtr<ITreeViewController> controller = Data<ITreeViewController>(root, tree);
    if (!mgr || !controller) return false;
    NodeID node = mgr->GetNthNode(row);
    if (!node) return false;
    controller->DeselectAll(1, 0);
    controller->Select(node, 1, 1);
    return true;
}

bool PressOK(IDialog* dialog) {
    if (!dialog || !dialog->IsOpen()) return false;
    return Click(dialog, kOKButtonWidgetID);
}

bool PressCancel(IDialog* dialog) {
    if (!dialog || !dialog->IsOpen()) return false;
    return Click(dialog, kCancelButtonWidgetID);
}

std::string DescribeWidget(IPMUnknown* root, WidgetID widget) {
    IControlView* view = FindWidget(root, widget);
    if (!view) return "null";
    boost::json::object o;
    o["id"] = view->GetWidgetID().Get();
    o["enabled"] = bool(view->IsEnabled());
    o["visible"] = bool(view->IsVisible());
    if (InterfacePtr<ITextControlData> t(view, IID_ITEXTCONTROLDATA); t) o["text"] = t->GetString().GetUTF8String();
    if (InterfacePtr<ITriStateControlData> s(view, IID_ITRISTATECONTROLDATA); s) o["selected"] = bool(s->IsSelected());
    if (InterfacePtr<ITextValue> v(view, IID_ITEXTVALUE); v) o["value"] = v->GetTextAsValue();
    if (InterfacePtr<ICounterControlData> c(view, IID_ICOUNTERCONTROLDATA); c) o["value"] = c->GetValue();
    if (InterfacePtr<IDropDownListController> d(view, IID_IDROPDOWNLISTCONTROLLER); d) o["index"] = d->GetSelected();
    if (InterfacePtr<IStringListControlData> l(view, IID_ISTRINGLISTCONTROLDATA); l) {
        boost::json::array items;
        for (int32_t i = 0; i < l->Length(); ++i) items.push_back(boost::json::string(l->GetString(i).GetUTF8String()));
        o["items"] = items;
    }
    if (InterfacePtr<ITreeViewMgr> m(view, IID_ITREEVIEWMGR); m) o["rows"] = m->GetNodeCount();
    if (InterfacePtr<ISelectableDialogSwitcher> s(view, IID_ISELECTABLEDIALOGSWITCHER); s)
        o["panel"] = s->GetPanelWidgetID(s->GetCurrentPanelIndex()).Get();
    return boost::json::serialize(o);
}

}  // namespace uidriver
