// The host's widgets: views, containers, subjects and the data behind them.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/architecture/ISubject.h"
#include "host/core/CPMUnknown.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/Boss.h"
#include "host/core/detail/ObjectModel.h"
#include "host/core/detail/ResourceDefinitions.h"
#include "host/ui/IListData.h"
#include "host/ui/IPanelControlData.h"
#include "host/ui/IStyleListControl.h"
#include "host/ui/ISwatchDropDown.h"
#include "host/ui/IWidgetData.h"
#include "host/ui/detail/WidgetBindings.h"

namespace {

// Tells the subject on the same boss, when asked to.
void Notify(const IPMUnknown* self, bool16 notify, MessageID change, PMIID protocol) {
    // A zero flag stops here, before any interface is asked for. The callers in this file change
    // their data first and call this last, so an observer that reads the widget back sees the new
    // state.
    if (!notify) return;
    // A boss without ISubject has nobody to tell, and the change then passes in silence.
    InterfacePtr<ISubject> subject(self, IID_ISUBJECT);
    if (subject) subject->Change(change, protocol, nullptr);
}

}  // namespace

// Sends the changes that go with a new choice in a drop-down: one under the string list's
// protocol, one under the text's, and a third under the panel's only when the boss also has a
// style list or a swatch interface. It has no notify flag, so callers test theirs first, as
// DropDownListController::Select does.
void TellChoiceChanged(const IPMUnknown* dropDown) {
    InterfacePtr<ISubject> subject(dropDown, IID_ISUBJECT);
    if (!subject) return;
    // These two pointers are only tested for presence; nothing is called through them.
    InterfacePtr<IPMUnknown> styles(dropDown, IID_ISTYLELISTCONTROL);
    InterfacePtr<IPMUnknown> swatches(dropDown, IID_ISWATCHDROPDOWN);
    subject->Change(kPopupChangedMessage, IID_ISTRINGLISTCONTROLDATA, nullptr);
    subject->Change(kPopupChangedMessage, IID_ITEXTCONTROLDATA, nullptr);
    if (styles || swatches) subject->Change(kPopupChangedMessage, IID_IPANELCONTROLDATA, nullptr);
}

namespace {

// The counterpart of Notify for redrawing: data classes reach the view through their own boss, so
// they need no pointer to it. Without a view on the boss the request is dropped.
void InvalidateView(const IPMUnknown* self, bool16 invalidate) {
    if (!invalidate) return;
    InterfacePtr<IControlView> view(self, IID_ICONTROLVIEW);
    if (view) view->Invalidate();
}

// Holds a widget's ID, frame and flags, and draws nothing. Invalidate and ForceRedraw only add to
// counters, which a caller can read back to see how often a redraw was asked for.
class ControlView : public CPMUnknown<IControlView> {
public:
    using InterfaceType = IControlView;
    using CPMUnknown::CPMUnknown;
    WidgetID GetWidgetID() const override { return fID; }
    void SetWidgetID(WidgetID id) override { fID = id; }
    ViewFrame GetFrame() const override { return fFrame; }
    void SetFrame(const ViewFrame& frame, bool16 invalidate) override {
        fFrame = frame;
        if (invalidate) Invalidate();
    }
    void Enable(bool16 enable, bool16 invalidate) override {
        // Any nonzero bool16 counts as true; the test stores it as a plain bool.
        fEnabled = enable != 0;
        if (invalidate) Invalidate();
    }
    void Disable(bool16 invalidate) override { Enable(0, invalidate); }
    bool16 IsEnabled() const override { return fEnabled; }
    // Unlike SetFrame and Enable, Show and Hide take no invalidate flag and leave the invalidation
    // count as it was.
    void Show(bool16 show) override { fVisible = show != 0; }
    void Hide() override { fVisible = false; }
    bool16 IsVisible() const override { return fVisible; }
    void Invalidate() override { ++fInvalidations; }
    void ForceRedraw(bool16) override { ++fRedraws; }
    int32_t GetInvalidationCount() const override { return fInvalidations; }
    int32_t GetRedrawCount() const override { return fRedraws; }

private:
    WidgetID fID;
    ViewFrame fFrame;
    bool fEnabled = true;
    bool fVisible = true;
    int32_t fInvalidations = 0;
    int32_t fRedraws = 0;
};

// The upward link of the widget tree. PanelControlData sets it when a widget is added and clears
// it when the widget leaves.
class WidgetParent : public CPMUnknown<IWidgetParent> {
public:
    using InterfaceType = IWidgetParent;
    using CPMUnknown::CPMUnknown;
    IPMUnknown* GetParent() const override { return fParent; }
    void SetParent(IPMUnknown* parent) override { fParent = parent; }
    // Looks for an interface on the nearest boss above this one. The search starts at the parent,
    // so the widget's own boss is not asked, and it ends with null at the top or at the first boss
    // that has no IWidgetParent. The result carries the reference QueryInterface added, which the
    // caller must release.
    IPMUnknown* QueryParentFor(PMIID iid) const override {
        for (IPMUnknown* p = fParent; p;) {
            if (IPMUnknown* found = p->QueryInterface(iid)) return found;
            // This pointer holds the link only for one step; the parent is read from it before it
            // lets go at the end of the loop body.
            InterfacePtr<IWidgetParent> up(p, IID_IWIDGETPARENT);
            p = up ? up->GetParent() : nullptr;
        }
        return nullptr;
    }

private:
    IPMUnknown* fParent = nullptr;  // the parent holds us, not the other way round
};

// The downward link of the widget tree: an ordered list of child views. Each entry owns one
// reference, taken in AddWidget and given back in Orphan, and while a child is listed its
// IWidgetParent, if it has one, points to this boss.
class PanelControlData : public CPMUnknown<IPanelControlData> {
public:
    using InterfaceType = IPanelControlData;
    using CPMUnknown::CPMUnknown;
    // The children may outlive the panel if someone else holds them, so their uncounted parent
    // pointers must be cleared before the panel is gone.
    ~PanelControlData() override { ReleaseAll(); }

    int32_t Length() const override { return int32_t(fChildren.size()); }
    // The pointer comes back without an added reference, so it is good only while something holds
    // the widget. An index out of range gives null.
    IControlView* GetWidget(int32_t index) const override {
        return index >= 0 && index < Length() ? fChildren[size_t(index)] : nullptr;
    }
    // Compares bosses rather than pointers, so a different interface pointer on the same widget
    // still matches. Gives -1 when the widget is not a direct child.
    int32_t GetIndex(const IControlView* widget) const override {
        for (size_t i = 0; i < fChildren.size(); ++i)
            if (Boss::Of(fChildren[i]) == Boss::Of(widget)) return int32_t(i);
        return -1;
    }
    // Searches depth first, testing each child before what lies below it, so the first match in
    // child order wins. Depth counts levels: 1 looks at the direct children only, 2 at their
    // children as well, and 0 or less finds nothing. No reference is added to the result.
    IControlView* FindWidget(WidgetID id, int32_t depth) const override {
        if (depth <= 0) return nullptr;
        for (IControlView* child : fChildren) {
            if (child->GetWidgetID() == id) return child;
            InterfacePtr<IPanelControlData> below(child, IID_IPANELCONTROLDATA);
            if (below)
                if (IControlView* found = below->FindWidget(id, depth - 1)) return found;
        }
        return nullptr;
    }
    void AddWidget(IControlView* widget, int32_t at) override {
        if (!widget) return;
        // QueryInterface is used here for the reference it adds; that reference becomes the one
        // the list owns.
        auto* view = static_cast<IControlView*>(widget->QueryInterface(IID_ICONTROLVIEW));
        if (!view) return;
        // A negative or too large position means the end. With three children, -1 and 7 both
        // become 3, while 0 puts the widget first.
        if (at < 0 || at > Length()) at = Length();
        fChildren.insert(fChildren.begin() + at, view);
        InterfacePtr<IWidgetParent> parent(view, IID_IWIDGETPARENT);
        if (parent) parent->SetParent(GetBoss());
    }
    void RemoveWidget(IControlView* widget) override {
        int32_t i = GetIndex(widget);
        if (i < 0) return;
        IControlView* view = fChildren[size_t(i)];
        // The entry goes before the reference does, because Orphan may destroy the widget and the
        // list must not still name it then.
        fChildren.erase(fChildren.begin() + i);
        Orphan(view);
    }
    void ReleaseAll() override {
        std::vector<IControlView*> children;
        // The list is emptied before any child is released, so code that runs during a release and
        // asks this panel finds no children instead of half-released ones.
        children.swap(fChildren);
        for (IControlView* view : children) Orphan(view);
    }

private:
    // Clears the child's parent pointer, then gives up the list's reference. The inner braces make
    // the temporary interface pointer release first, so that the final Release can be the last
    // one. The view must not be used afterwards.
    static void Orphan(IControlView* view) {
        {
            InterfacePtr<IWidgetParent> parent(view, IID_IWIDGETPARENT);
            if (parent) parent->SetParent(nullptr);
        }
        view->Release();
    }
    std::vector<IControlView*> fChildren;  // one reference each
};

// The text of a widget. TextValue and DropDownListController on the same boss write to it as well,
// both with notify off.
class TextControlData : public CPMUnknown<ITextControlData> {
public:
    using InterfaceType = ITextControlData;
    using CPMUnknown::CPMUnknown;
    void SetString(const PMString& text, bool16 invalidate, bool16 notify) override {
        fText = text;
        // Translation happens once, on the stored copy, so GetString returns the text as
        // translated when it was set.
        fText.Translate();
        InvalidateView(this, invalidate);
        Notify(this, notify, kTextChangedMessage, IID_ITEXTCONTROLDATA);
    }
    PMString GetString() const override { return fText; }

private:
    PMString fText;
};

// An on/off state. Select and Deselect both go through Set, which does not compare with the old
// state: selecting what is already selected invalidates and notifies again if asked to.
class BooleanControlData : public CPMUnknown<IBooleanControlData> {
public:
    using InterfaceType = IBooleanControlData;
    using CPMUnknown::CPMUnknown;
    void Select(bool16 invalidate, bool16 notify) override { Set(true, invalidate, notify); }
    void Deselect(bool16 invalidate, bool16 notify) override { Set(false, invalidate, notify); }
    bool16 IsSelected() const override { return fSelected; }

private:
    void Set(bool on, bool16 invalidate, bool16 notify) {
        fSelected = on;
        InvalidateView(this, invalidate);
        Notify(this, notify, on ? kTrueStateMessage : kFalseStateMessage, IID_IBOOLEANCONTROLDATA);
    }
    bool fSelected = false;
};

// As BooleanControlData, with a third state for a mixed or undecided value.
class TriStateControlData : public CPMUnknown<ITriStateControlData> {
public:
    using InterfaceType = ITriStateControlData;
    using CPMUnknown::CPMUnknown;
    void Select(bool16 invalidate, bool16 notify) override { Set(kSelected, invalidate, notify); }
    void Deselect(bool16 invalidate, bool16 notify) override { Set(kUnselected, invalidate, notify); }
    void SetUnknown(bool16 invalidate, bool16 notify) override { Set(kUnknown, invalidate, notify); }
    TriState GetState() const override { return fState; }
    bool16 IsSelected() const override { return fState == kSelected; }
    bool16 IsDeselected() const override { return fState == kUnselected; }
    bool16 IsUnknown() const override { return fState == kUnknown; }

private:
    void Set(TriState state, bool16 invalidate, bool16 notify) {
        fState = state;
        InvalidateView(this, invalidate);
        // There are only two messages for three states: unknown is sent as kFalseStateMessage,
        // like unselected. An observer that must tell them apart has to ask GetState.
        Notify(this, notify, state == kSelected ? kTrueStateMessage : kFalseStateMessage, IID_ITRISTATECONTROLDATA);
    }
    TriState fState = kUnselected;
};

// The limits of a number field. They are applied when TextValue reads or checks the number, and do
// not alter the text.
class TextValueRange : public CPMUnknown<ITextValueRange> {
public:
    using InterfaceType = ITextValueRange;
    using CPMUnknown::CPMUnknown;
    void SetMaximum(PMReal value) override { fMax = value; }
    void SetMinimum(PMReal value) override { fMin = value; }
    // Takes a pointer, and null turns checking off just as a pointer to zero does.
    void SetRangeChecking(const int32_t* on) override { fChecking = on && *on; }
    PMReal Clamp(PMReal value) const override {
        // The minimum and maximum are set separately and may be crossed for a while. std::clamp is
        // undefined when the low bound is above the high one, so crossed limits leave the value as
        // it is.
        return fChecking && fMin <= fMax ? std::clamp(value, fMin, fMax) : value;
    }

private:
    PMReal fMin = 0, fMax = 0;
    bool fChecking = false;
};

// A number field keeps its number as the text of its text control data.
class TextValue : public CPMUnknown<ITextValue> {
public:
    using InterfaceType = ITextValue;
    using CPMUnknown::CPMUnknown;
    // Gives 0 when the text is no number, which a caller can tell from a real 0 only through
    // IsValueValid. With checking on and limits 0 to 100, the text "150" reads as 100 although the
    // field still shows 150.
    PMReal GetTextAsValue(bool16, bool16) const override {
        PMReal value = 0;
        if (!Parse(value)) return 0;
        InterfacePtr<ITextValueRange> range(this, IID_ITEXTVALUERANGE);
        return range ? range->Clamp(value) : value;
    }
    void SetTextFromValue(PMReal value, bool16 invalidate, bool16 notify) override {
        InterfacePtr<ITextControlData> text(this, IID_ITEXTCONTROLDATA);
        if (!text) return;
        char buffer[64];
        // Ten significant digits: 12.5 is written as "12.5" and one third as "0.3333333333", so a
        // number read back can differ slightly from the one set.
        snprintf(buffer, sizeof buffer, "%.10g", value);
        PMString s(buffer);
        // SetString calls Translate on its copy, so the digits are marked as not for translation
        // before they are handed over.
        s.SetTranslatable(false);
        // The text is set with notify off, so that this method sends one change of its own, under
        // the ITextValue protocol, and not a text change too.
        text->SetString(s, invalidate, 0);
        Notify(this, notify, kValueChangedMessage, IID_ITEXTVALUE);
    }
    bool16 IsValueValid() const override {
        PMReal value = 0;
        if (!Parse(value)) return 0;
        InterfacePtr<ITextValueRange> range(this, IID_ITEXTVALUERANGE);
        // A number is valid when clamping leaves it unchanged. With limits 0 to 100 and checking
        // on, 150 clamps to 100 and fails, while 100 passes. Without a range interface every
        // number that parses is valid.
        return !range || range->Clamp(value) == value;
    }

private:
    // Reads the whole text as one number and returns false if anything but spaces and a single
    // percent sign follows it. On failure the value may already have been written, as with "12
    // pt", so callers must go by the result.
    bool Parse(PMReal& value) const {
        InterfacePtr<ITextControlData> text(this, IID_ITEXTCONTROLDATA);
        if (!text) return false;
        std::string s = text->GetString().GetUTF8String();
        if (s.empty()) return false;
        char* end = nullptr;
        value = std::strtod(s.c_str(), &end);
        // strtod leaves the end at the start when it found no number at all, as in "abc".
        if (end == s.c_str()) return false;
        while (*end == ' ') ++end;
        // A percentage reads as its number: "100%" is 100.
        if (*end == '%') ++end;
        while (*end == ' ') ++end;
        return *end == '\0';
    }
};

// A whole number kept within its limits. Each setter ends in SetValue, so the minimum is never
// above the maximum and the value lies between them after each call.
class CounterControlData : public CPMUnknown<ICounterControlData> {
public:
    using InterfaceType = ICounterControlData;
    using CPMUnknown::CPMUnknown;
    int32_t GetMinimum() const override { return fMin; }
    int32_t GetMaximum() const override { return fMax; }
    int32_t GetValue() const override { return fValue; }
    void SetMinimum(int32_t v, bool16 invalidate, bool16 notify) override {
        fMin = v;
        // The limit set last wins and pushes the other along. From 0 to 100 with value 20, a
        // minimum of 150 raises the maximum to 150, and SetValue then moves the value to 150.
        fMax = std::max(fMax, fMin);
        SetValue(fValue, invalidate, notify);
    }
    void SetMaximum(int32_t v, bool16 invalidate, bool16 notify) override {
        fMax = v;
        fMin = std::min(fMin, fMax);
        // Setting the old value again pulls it inside the new limits, and does the invalidating
        // and notifying once for the whole change.
        SetValue(fValue, invalidate, notify);
    }
    void SetValue(int32_t v, bool16 invalidate, bool16 notify) override {
        fValue = std::clamp(v, fMin, fMax);
        InvalidateView(this, invalidate);
        Notify(this, notify, kValueChangedMessage, IID_ICOUNTERCONTROLDATA);
    }

private:
    int32_t fMin = 0, fMax = 100, fValue = 0;
};

// The entries of a drop-down, in order. DropDownListController reads its count and texts from here
// at each use and keeps only an index.
class StringListControlData : public CPMUnknown<IStringListControlData> {
public:
    using InterfaceType = IStringListControlData;
    using CPMUnknown::CPMUnknown;
    int32_t Length() const override { return int32_t(fItems.size()); }
    PMString GetString(int32_t i) const override { return i >= 0 && i < Length() ? fItems[size_t(i)] : PMString(); }
    // The entry is translated on a copy, since the argument is const. A position out of range
    // appends. The notify flag is not used, here or in Clear.
    void AddString(const PMString& text, int32_t at, bool16 invalidate, bool16) override {
        PMString t = text;
        t.Translate();
        if (at < 0 || at > Length()) at = Length();
        fItems.insert(fItems.begin() + at, t);
        InvalidateView(this, invalidate);
    }
    void Clear(bool16 invalidate, bool16) override {
        fItems.clear();
        InvalidateView(this, invalidate);
    }

private:
    std::vector<PMString> fItems;
};

// The choice of a drop-down, kept as an index into the string list on the same boss, together with
// the indices that cannot be chosen.
class DropDownListController : public CPMUnknown<IDropDownListController> {
public:
    using InterfaceType = IDropDownListController;
    using CPMUnknown::CPMUnknown;
    void Select(int32_t index, bool16 invalidate, bool16 notify) override {
        // An index that is out of range or disabled clears the choice instead of keeping the old
        // one: with three entries, both 3 and a disabled 1 give kNoSelection.
        fSelected = index >= 0 && index < Count() && IsItemEnabled(index) ? index : kNoSelection;
        // The text is updated before anyone is told, so an observer reading either the index or
        // the text finds the new choice.
        ShowChoice();
        InvalidateView(this, invalidate);
        if (notify) TellChoiceChanged(this);
    }
    // The list can shrink after a choice was made, so the index is checked again on reading:
    // choice 4 reads as kNoSelection once only three entries are left.
    int32_t GetSelected() const override { return fSelected < Count() ? fSelected : kNoSelection; }
    void DisableItem(int32_t index, bool16 invalidate, bool16) override {
        if (index < 0) return;
        // The index is not checked against the list, so an entry can be disabled before it is
        // added. Repeats may pile up; IsItemEnabled needs one match and EnableAllItems drops them
        // all.
        fDisabled.push_back(index);
        if (fSelected == index) fSelected = kNoSelection;
        InvalidateView(this, invalidate);
    }
    bool16 IsItemEnabled(int32_t index) const override {
        return std::find(fDisabled.begin(), fDisabled.end(), index) == fDisabled.end();
    }
    void EnableAllItems(bool16 invalidate) override {
        fDisabled.clear();
        InvalidateView(this, invalidate);
    }

private:
    int32_t Count() const {
        InterfacePtr<IStringListControlData> items(this, IID_ISTRINGLISTCONTROLDATA);
        // Without a string list the count is 0, so no index can be selected.
        return items ? items->Length() : 0;
    }
    // A drop-down's text is its chosen entry (a style drop-down's entries are
    // widgets of their own, which show the names).
    void ShowChoice() const {
        InterfacePtr<IStringListControlData> items(this, IID_ISTRINGLISTCONTROLDATA);
        InterfacePtr<ITextControlData> text(this, IID_ITEXTCONTROLDATA);
        InterfacePtr<IPMUnknown> styles(this, IID_ISTYLELISTCONTROL);
        // With no choice the text stays as it was. Invalidate and notify are off because Select
        // does both itself afterwards.
        if (items && text && !styles && fSelected != kNoSelection) text->SetString(items->GetString(fSelected), 0, 0);
    }
    int32_t fSelected = kNoSelection;
    std::vector<int32_t> fDisabled;
};

// One implementation for all the list interfaces that only store and return a list; the interface
// supplies the element type through its ValueType. Get returns a reference to the member, so its
// contents change with the next Set.
template <class List>
class ListData : public CPMUnknown<List> {
public:
    using InterfaceType = List;
    using CPMUnknown<List>::CPMUnknown;
    void Set(const K2Vector<typename List::ValueType>& list) override { fList = list; }
    const K2Vector<typename List::ValueType>& Get() const override { return fList; }

private:
    K2Vector<typename List::ValueType> fList;
};

HOST_IMPLEMENTATION(ControlView, kControlViewImpl);
HOST_IMPLEMENTATION(WidgetParent, kWidgetParentImpl);
// The tip the widget's view resource gives, in the interface's language.
class ResourceTip : public AbstractTip {
public:
    using AbstractTip::AbstractTip;
    PMString GetTipText(const PMPoint&) override {
        InterfacePtr<IStringData> text(this, IID_IRESOURCETIPDATA);
        // A boss without tip data gives an empty tip. The text is fetched and translated at each
        // call, on a local copy, so the stored string stays untranslated.
        PMString tip = text ? text->GetString() : PMString();
        if (tip.IsTranslatable()) tip.Translate();
        return tip;
    }
};
HOST_IMPLEMENTATION(ResourceTip, kResourceTipImpl);

HOST_IMPLEMENTATION(PanelControlData, kPanelControlDataImpl);
HOST_IMPLEMENTATION(TextControlData, kTextControlDataImpl);
HOST_IMPLEMENTATION(BooleanControlData, kBooleanControlDataImpl);
HOST_IMPLEMENTATION(TriStateControlData, kTriStateControlDataImpl);
HOST_IMPLEMENTATION(TextValue, kTextValueImpl);
HOST_IMPLEMENTATION(TextValueRange, kTextValueRangeImpl);
HOST_IMPLEMENTATION(CounterControlData, kCounterControlDataImpl);
HOST_IMPLEMENTATION(StringListControlData, kStringListControlDataImpl);
HOST_IMPLEMENTATION(DropDownListController, kDropDownListControllerImpl);
// Needs a class of its own, unlike the aliases below, because its interface also carries the
// database the UIDs belong to. The two are set separately, so a caller changing the list to
// another database must set both.
class UIDListData : public ListData<IUIDListData> {
public:
    using ListData::ListData;
    IDataBase* GetDataBase() const override { return fDataBase; }
    void SetDataBase(IDataBase* db) override { fDataBase = db; }

private:
    IDataBase* fDataBase = nullptr;  // databases stay, emptied, until the session ends
};

using StringListData = ListData<IStringListData>;
using BoolListData = ListData<IBoolListData>;
using IntListData = ListData<IIntListData>;
using RealListData = ListData<IRealListData>;
HOST_IMPLEMENTATION(StringListData, kStringListDataImpl);
HOST_IMPLEMENTATION(BoolListData, kBoolListDataImpl);
HOST_IMPLEMENTATION(UIDListData, kUIDListDataImpl);
HOST_IMPLEMENTATION(IntListData, kIntListDataImpl);
HOST_IMPLEMENTATION(RealListData, kRealListDataImpl);

// Shared by the bosses below that contain other widgets; FindWidget can descend only into bosses
// with this binding. It must stay above them, since globals in one file are initialised in the
// order they are defined.
const InterfaceBinding kPanel{IID_IPANELCONTROLDATA, kPanelControlDataImpl};

HostClassAddIn gPanelClass(kGenericPanelWidgetBoss, "kGenericPanelWidgetBoss", Widget({kPanel}));
HostClassAddIn gPanelViewClass(kPanelViewBoss, "kPanelViewBoss", Widget({kPanel}));
HostClassAddIn gStaticTextClass(kStaticTextWidgetBoss, "kStaticTextWidgetBoss", Widget({}));
HostClassAddIn gButtonClass(kButtonWidgetBoss, "kButtonWidgetBoss",
                            Widget({{IID_IBOOLEANCONTROLDATA, kBooleanControlDataImpl}}));
HostClassAddIn gCheckBoxClass(kCheckBoxWidgetBoss, "kCheckBoxWidgetBoss",
                              Widget({{IID_ITRISTATECONTROLDATA, kTriStateControlDataImpl}}));
HostClassAddIn gRadioClass(kRadioButtonWidgetBoss, "kRadioButtonWidgetBoss",
                           Widget({{IID_ITRISTATECONTROLDATA, kTriStateControlDataImpl}}));
HostClassAddIn gTextEditClass(kTextEditWidgetBoss, "kTextEditWidgetBoss", Widget({}));
// TextValue also needs an ITextControlData on the boss, which this list does not name. Without it,
// reading gives 0 and setting does nothing.
HostClassAddIn gNumberEditClass(kNumberEditWidgetBoss, "kNumberEditWidgetBoss",
                                Widget({{IID_ITEXTVALUE, kTextValueImpl}, {IID_ITEXTVALUERANGE, kTextValueRangeImpl}}));
HostClassAddIn gCounterClass(kCounterWidgetBoss, "kCounterWidgetBoss",
                             Widget({{IID_ICOUNTERCONTROLDATA, kCounterControlDataImpl}}));
// The two belong together: the controller finds the string list through the boss they share.
HostClassAddIn gDropDownClass(kDropDownListWidgetBoss, "kDropDownListWidgetBoss",
                              Widget({{IID_ISTRINGLISTCONTROLDATA, kStringListControlDataImpl},
                                      {IID_IDROPDOWNLISTCONTROLLER, kDropDownListControllerImpl}}));
// A tree node is a panel too, so a row can hold widgets of its own.
HostClassAddIn gTreeNodeClass(kTreeNodeWidgetBoss, "kTreeNodeWidgetBoss",
                              Widget({kPanel, {IID_ITREENODEIDDATA, kTreeNodeIDDataImpl}}));
// The five list interfaces at the end are plain storage on the tree view's boss, each with its own
// copy of the list it is given.
HostClassAddIn gTreeViewClass(kTreeViewWidgetBoss, "kTreeViewWidgetBoss",
                              Widget({kPanel,
                                      {IID_ITREEVIEWCONTROLLER, kTreeViewControllerImpl},
                                      {IID_ITREEVIEWMGR, kTreeViewMgrImpl},
                                      {IID_ITREEVIEWHIERARCHYADAPTER, kDefaultTreeViewAdapterImpl},
                                      {IID_ITREEVIEWWIDGETMGR, kDefaultTreeViewWidgetMgrImpl},
                                      {IID_ISTRINGLISTDATA, kStringListDataImpl},
                                      {IID_IBOOLLISTDATA, kBoolListDataImpl},
                                      {IID_IUIDLISTDATA, kUIDListDataImpl},
                                      {IID_IINTLISTDATA, kIntListDataImpl},
                                      {IID_IREALLISTDATA, kRealListDataImpl}}));
HostClassAddIn gSwitcherClass(kSelectableDialogSwitcherWidgetBoss, "kSelectableDialogSwitcherWidgetBoss",
                              Widget({kPanel, {IID_ISELECTABLEDIALOGSWITCHER, kDefaultSwitcherImpl}}));
// A dialog is a panel as well, so its widgets are held and found in the same way as those of any
// other container.
HostClassAddIn gDialogClass(kDialogBoss, "kDialogBoss",
                            Widget({kPanel,
                                    {IID_IDIALOG, kDialogImpl},
                                    {IID_IDIALOGCONTROLLER, kDialogControllerImpl},
                                    {IID_IOBSERVER, kDialogObserverImpl}}));

}  // namespace
