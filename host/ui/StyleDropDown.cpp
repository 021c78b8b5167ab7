// The style drop-down: entries are widgets that carry a style's UIDRef, so
// the chosen style is read from the selected entry.
#include "host/architecture/ISubject.h"
#include "host/core/CPMUnknown.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/Host.h"
#include "host/core/detail/ObjectModel.h"
#include "host/document/IDocument.h"
#include "host/document/IDocumentList.h"
#include "host/text/ITextStyles.h"
#include "host/ui/IControlView.h"
#include "host/ui/IPanelControlData.h"
#include "host/ui/IStyleListControl.h"
#include "host/ui/IWidgetData.h"
#include "host/ui/UIIDs.h"
#include "host/ui/detail/WidgetBindings.h"

namespace {

// Fills a drop-down with the styles of a workspace, or with strings added by a caller, and reports
// the UID behind the selected entry. Strings, fRefs and entry widgets run in step, so one index
// names the same entry in all three and is also the drop-down's selection number. Setting the
// workspace or group kind or adding an entry only prepares data; Rebuild turns it into widgets. A
// style chosen before its widget exists is remembered and selected by that Rebuild.
class StyleListControl : public CPMUnknown<IStyleListControl> {
public:
    using InterfaceType = IStyleListControl;
    using CPMUnknown::CPMUnknown;

    // The workspace and the group kind survive, and fAdded is reset, so the next Rebuild lists the
    // style group afresh.
    void Clear(bool16 invalidate, bool16) override {
        if (auto items = Query<IStringListControlData>()) items->Clear(0, 0);
        if (auto panel = Query<IPanelControlData>()) panel->ReleaseAll();
        if (auto dd = Query<IDropDownListController>()) {
            // Items are disabled by number, so marks left from the old entries would fall on
            // whatever takes their numbers next.
            dd->EnableAllItems(0);
            dd->Select(IDropDownListController::kNoSelection, 0, 0);
        }
        fRefs.clear();
        fAdded = false;
        fPending = kInvalidUID;
        Invalidate(invalidate);
    }
    void SetWorkspace(const UIDRef& workspace) override { fWorkspace = workspace; }
    void SetStyleGroupIID(PMIID kind) override { fKind = kind; }

    // The style is remembered even when no entry matches, which lets callers select first and
    // rebuild later. An unknown or invalid UID leaves the current selection as it is.
    void SelectStyle(UID style, bool16 invalidate, bool16 notify) override {
        fPending = style;
        auto panel = Query<IPanelControlData>();
        auto dd = Query<IDropDownListController>();
        for (int32_t i = 0; panel && dd && i < panel->Length(); ++i) {
            InterfacePtr<IUIDData> data(panel->GetWidget(i), IID_IUIDDATA);
            if (data && style != kInvalidUID && data->GetItemUID() == style) {
                dd->Select(i, invalidate, notify);
                return;
            }
        }
    }

    void Rebuild(bool16 notify) override {
        auto items = Query<IStringListControlData>();
        auto panel = Query<IPanelControlData>();
        auto dd = Query<IDropDownListController>();
        if (!items || !panel || !dd) return;
        std::vector<int32_t> groups;
        // Listing clears the strings, so it is skipped once AddEntry has put in its own; Clear
        // makes listing possible again.
        if (!fAdded) ListGroup(*items, groups);
        panel->ReleaseAll();
        dd->EnableAllItems(0);
        Host* host = Host::Current();
        for (int32_t i = 0; host && i < items->Length(); ++i) {
            IPMUnknown* boss = host->Model().CreateObject(kStyleDropDownEntryWidgetBoss);
            if (!boss) break;
            InterfacePtr<IControlView> view(boss, IID_ICONTROLVIEW);
            // The view pointer keeps the object alive from here, so the reference from its
            // creation is given back.
            boss->Release();
            if (InterfacePtr<ITextControlData> text(view, IID_ITEXTCONTROLDATA); text) {
                PMString shown = items->GetString(i);
                shown.SetTranslatable(0);
                text->SetString(shown, 0, 0);
            }
            // Added strings have no UIDRef and lie past the end of fRefs: with two styles listed
            // and one string added, entries 0 and 1 get a reference and entry 2 gets none.
            if (InterfacePtr<IUIDData> data(view, IID_IUIDDATA); data && size_t(i) < fRefs.size())
                data->Set(fRefs[size_t(i)]);
            panel->AddWidget(view);
        }
        for (int32_t g : groups) dd->DisableItem(g, 0, 0);
        // Selected without a notification, so observers hear at most the single one below, when
        // the list is complete.
        if (fPending != kInvalidUID) SelectStyle(fPending, 0, 0);
        if (notify) TellChoiceChanged(this);
    }

    // The string goes to the end and shows up as an entry only after the next Rebuild.
    void AddEntry(const PMString& text, bool16 invalidate, bool16) override {
        if (auto items = Query<IStringListControlData>()) items->AddString(text, -1, 0, 0);
        fAdded = true;
        Invalidate(invalidate);
    }

    UID GetChosenStyleUID() const override {
        auto panel = Query<IPanelControlData>();
        auto dd = Query<IDropDownListController>();
        // The controller and the panel are separate objects, so the selection number is checked
        // against the widgets that exist now.
        if (!panel || !dd || dd->GetSelected() < 0 || dd->GetSelected() >= panel->Length()) return kInvalidUID;
        InterfacePtr<IUIDData> data(panel->GetWidget(dd->GetSelected()), IID_IUIDDATA);
        return data ? data->GetItemUID() : kInvalidUID;
    }

private:
    template <class T>
    InterfacePtr<T> Query() const {
        return InterfacePtr<T>(this, T::kDefaultIID);
    }
    void Invalidate(bool16 invalidate) const {
        if (auto view = Query<IControlView>(); view && invalidate) view->Invalidate();
    }
    // The bound group's nodes as entries; the numbers of group entries go to groups.
    void ListGroup(IStringListControlData& items, std::vector<int32_t>& groups) {
        // Emptied before the manager is looked up: with no document or no style group the list
        // ends up empty instead of keeping old names.
        items.Clear(0, 0);
        fRefs.clear();
        // A list bound to no workspace lists the front document's.
        if (!fWorkspace.GetDataBase())
            if (IDocument* front = GetDocumentList() ? GetDocumentList()->GetFrontDocument() : nullptr)
                fWorkspace = front->GetDocWorkspace();
        IDataBase* db = fWorkspace.GetDataBase();
        InterfacePtr<IStyleGroupManager> mgr{db ? Instantiate<IStyleGroupManager>(fWorkspace, fKind) : nullptr};
        if (!mgr) return;
        for (UID uid : TextStyles::WalkTree(db, mgr->GetRootHierarchyUID())) {
            InterfacePtr<IStyleHierarchy> node{Instantiate<IStyleHierarchy>({db, uid})};
            if (!node) continue;
            // The length before the string is added is the number this entry will get. A walk of
            // group, style, style, group gives 0 and 3, which Rebuild then disables.
            if (node->GetKind() != IStyleHierarchy::kStyle) groups.push_back(items.Length());
            PMString name(node->GetName());
            name.SetTranslatable(0);
            items.AddString(name, -1, 0, 0);
            fRefs.push_back({db, uid});
        }
    }

    // Filled by SetWorkspace or, failing that, by the first listing that finds a front document;
    // later listings stay with that document.
    UIDRef fWorkspace;
    PMIID fKind = IID_IPARASTYLEGROUPMANAGER;
    // The last style asked for, reapplied after each Rebuild until Clear or another SelectStyle
    // replaces it.
    UID fPending = kInvalidUID;
    bool fAdded = false;
    std::vector<UIDRef> fRefs;
};

HOST_IMPLEMENTATION(StyleListControl, kStyleListControlImpl);

HostClassAddIn gStyleDropDown(kStyleDropDownWidgetBoss, "kStyleDropDownWidgetBoss",
                              Widget({{IID_IPANELCONTROLDATA, kPanelControlDataImpl},
                                      {IID_ISTRINGLISTCONTROLDATA, kStringListControlDataImpl},
                                      {IID_IDROPDOWNLISTCONTROLLER, kDropDownListControllerImpl},
                                      {IID_ISTYLELISTCONTROL, kStyleListControlImpl},
                                      {IID_IUIDDATA, kUIDDataImpl}}));
HostClassAddIn gStyleEntry(kStyleDropDownEntryWidgetBoss, "kStyleDropDownEntryWidgetBoss",
                           Widget({{IID_IUIDDATA, kUIDDataImpl}}));

}  // namespace
