// Dialogs, the dialog and panel managers, the service registry and the widget utilities.
#include <algorithm>
#include <set>

#include "host/architecture/IServiceRegistry.h"
#include "host/core/ISession.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/Boss.h"
#include "host/core/detail/Host.h"
#include "host/core/detail/ObjectModel.h"
#include "host/document/DocumentIDs.h"
#include "host/document/IDocumentList.h"
#include "host/ui/CObserver.h"
#include "host/ui/IWidgetUtils.h"
#include "host/ui/detail/ViewResources.h"

#include <boost/json/value.hpp>

namespace {

// The result carries a reference, which Open and Close hand to an InterfacePtr for release. Null
// without an application.
IDialogMgr* QueryDialogMgr() {
    IApplication* app = GetExecutionContextApplication();
    return app ? static_cast<IDialogMgr*>(app->QueryInterface(IID_IDIALOGMGR)) : nullptr;
}

// The open state of a dialog. View, controller, observer and subject are interfaces queried from
// this same object, and Open and Close do without those that are absent. Open enters the dialog in
// the manager first, and Close takes it out last.
class Dialog : public CPMUnknown<IDialog> {
public:
    using InterfaceType = IDialog;
    using CPMUnknown::CPMUnknown;

    void Open(void*, bool16) override {
        if (fOpen) return;
        // Set before any call out, so that an Open made from within one of them returns at once.
        fOpen = true;
        InterfacePtr<IDialogMgr> mgr(QueryDialogMgr());
        if (mgr) mgr->DialogOpened(this);
        InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
        if (view) view->Show(1);
        InterfacePtr<IDialogController> controller(this, IID_IDIALOGCONTROLLER);
        // The fields get their first values before the view's observers are attached, so those
        // observers do not hear the initialisation as changes.
        if (controller) controller->InitializeDialogFields();
        if (view) AttachViewObservers(view);
        InterfacePtr<IObserver> observer(this, IID_IOBSERVER);
        InterfacePtr<ISubject> subject(this, IID_ISUBJECT);
        // fOpen is tested again because initialising the fields or attaching observers may already
        // have closed the dialog.
        if (observer && fOpen) observer->Update(kDialogOpenedMessage, subject, IID_IDIALOGOPENPROTOCOL, nullptr);
    }
    void Close() override {
        if (!fOpen) return;
        // Cleared first, so that a Close reached again from the calls below does nothing.
        fOpen = false;
        // The manager's reference may be the last one: hold the dialog until done.
        InterfacePtr<IPMUnknown> self(this, IID_IUNKNOWN);
        InterfacePtr<IControlView> view(this, IID_ICONTROLVIEW);
        if (view) {
            // Detached before the view hides, the reverse of Open, so the view's observers are
            // gone when it does.
            DetachViewObservers(view);
            view->Hide();
        }
        InterfacePtr<IDialogMgr> mgr(QueryDialogMgr());
        if (mgr) mgr->DialogClosed(this);
    }
    bool16 IsOpen() const override { return fOpen; }
    int32_t GetDialogType() const override { return fType; }
    void SetDialogType(int32_t type) override { fType = type; }
    RsrcSpec GetResourceSpec() const override { return fSpec; }
    void SetResourceSpec(const RsrcSpec& spec) override { fSpec = spec; }
    // Only records the value; GetPrepareCalls gives the values back in call order.
    void PrepareDialog(int32_t value) override { fPrepareCalls.push_back(value); }
    std::vector<int32_t> GetPrepareCalls() const override { return fPrepareCalls; }

private:
    std::vector<int32_t> fPrepareCalls;
    bool fOpen = false;
    int32_t fType = kMovableModal;
    RsrcSpec fSpec;
};

// Holds the open dialogs in the order they opened, with a reference to each from DialogOpened to
// DialogClosed. A newly created dialog is not among them until its Open reports it.
class DialogMgr : public CPMUnknown<IDialogMgr> {
public:
    using InterfaceType = IDialogMgr;
    using CPMUnknown::CPMUnknown;
    ~DialogMgr() override {
        for (IDialog* d : fOpen) d->Release();
    }

    IDialog* CreateNewDialog(const RsrcSpec& spec, int32_t type, bool16, bool16, bool16) override {
        InterfacePtr<IControlView> view(CreateViewFromResource(spec));
        if (!view) return nullptr;
        // This reference passes to the caller. It also keeps the object alive when the view's
        // InterfacePtr lets go on return; if there is no dialog interface, the view is simply
        // released.
        auto* dialog = static_cast<IDialog*>(view->QueryInterface(IID_IDIALOG));
        if (!dialog) return nullptr;
        dialog->SetDialogType(type);
        dialog->SetResourceSpec(spec);
        view->Hide();
        return dialog;
    }
    int32_t CountOpenDialogs() const override { return int32_t(fOpen.size()); }
    IDialog* GetNthOpenDialog(int32_t n) const override {
        // No reference is added. Closing a dialog moves later ones down: after number 0 closes,
        // the former number 1 answers to 0.
        return n >= 0 && n < CountOpenDialogs() ? fOpen[size_t(n)] : nullptr;
    }
    void DialogOpened(IDialog* dialog) override {
        // A second entry would take a reference that a single DialogClosed does not give back.
        if (std::find(fOpen.begin(), fOpen.end(), dialog) != fOpen.end()) return;
        dialog->AddRef();
        fOpen.push_back(dialog);
    }
    void DialogClosed(IDialog* dialog) override {
        auto it = std::find(fOpen.begin(), fOpen.end(), dialog);
        if (it == fOpen.end()) return;
        // The entry goes before the release, which may destroy the dialog, so the list does not
        // hold a dead pointer meanwhile.
        fOpen.erase(it);
        dialog->Release();
    }

private:
    std::vector<IDialog*> fOpen;  // one reference each
};

// Registered panels, looked up by their view's widget ID in a linear search. Entries stay until
// the manager is destroyed, so a panel's index and UID do not change. The shown flag also tells
// whether the view's observers are attached, so both must change together.
class PanelMgr : public CPMUnknown<IPanelMgr> {
public:
    using InterfaceType = IPanelMgr;
    using CPMUnknown::CPMUnknown;
    ~PanelMgr() override {
        for (Panel& p : fPanels) {
            // Hidden panels had their observers detached when they were hidden, or never had them
            // attached.
            if (p.shown) DetachViewObservers(p.view);
            p.view->Release();
        }
    }

    bool16 IsPanelWithWidgetIDShown(WidgetID id) const override {
        const Panel* p = Find(id);
        return p && p->shown;
    }
    bool16 DoesPanelExist(WidgetID id) const override { return Find(id) != nullptr; }
    void RegisterPanel(int32_t, IControlView* view, int32_t, const PMString&, int32_t, const PMString&, int32_t,
                       uint32_t, PluginID, int32_t) override {
        // The first registration of a widget ID wins; a later one is ignored and takes no
        // reference.
        if (!view || Find(view->GetWidgetID())) return;
        view->AddRef();
        view->Hide();
        // The UID is the panel's position plus one: the first gets 1, the third 3. Removing
        // entries would break this, as a later panel could then repeat a UID.
        fPanels.push_back({view, false, UID(fPanels.size() + 1)});
    }
    bool16 ShowPanelByWidgetID(WidgetID id, bool16) override {
        Panel* p = Find(id);
        if (!p) return 0;
        // Showing a shown panel does not attach its observers twice. The answer is still 1; 0
        // means the ID is unknown.
        if (!p->shown) {
            p->shown = true;
            p->view->Show(1);
            AttachViewObservers(p->view);
        }
        return 1;
    }
    bool16 HidePanelByWidgetID(WidgetID id) override {
        Panel* p = Find(id);
        if (!p) return 0;
        if (p->shown) {
            p->shown = false;
            DetachViewObservers(p->view);
            p->view->Hide();
        }
        return 1;
    }
    IControlView* GetPanelFromWidgetID(WidgetID id) const override {
        const Panel* p = Find(id);
        return p ? p->view : nullptr;
    }
    int32_t GetPanelCount() const override { return int32_t(fPanels.size()); }
    IControlView* GetNthPanel(int32_t n) const override {
        return n >= 0 && n < GetPanelCount() ? fPanels[size_t(n)].view : nullptr;
    }
    UID GetPanelUID(const IPMUnknown* object) const override {
        // Bosses are compared rather than pointers, so any interface on the panel's boss finds its
        // UID.
        const Boss* boss = object ? Boss::Of(object) : nullptr;
        for (const Panel& p : fPanels)
            if (boss && Boss::Of(p.view) == boss) return p.uid;
        return kInvalidUID;
    }
    IControlView* GetPanelFromUID(UID uid) const override {
        for (const Panel& p : fPanels)
            if (uid != kInvalidUID && p.uid == uid) return p.view;
        return nullptr;
    }
    const std::vector<CloseRequest>& GetCloseRequests() const override { return fCloseRequests; }
    IControlView* CreatePanelView(const RsrcSpec& spec) override { return CreateViewFromResource(spec); }

    // The panel utilities' operation 5.
    void CloseIfNoDocument(UID uid) {
        IDocumentList* documents = GetDocumentList();
        IControlView* view = GetPanelFromUID(uid);
        // A missing document list counts as no open document. An unknown UID gives a null view and
        // so no close.
        const bool close = view && (!documents || documents->GetDocCount() == 0);
        // Every request is recorded, including refused ones and those for unknown panels, with the
        // decision taken.
        fCloseRequests.push_back({uid, close});
        if (close) HidePanelByWidgetID(view->GetWidgetID());
    }

private:
    struct Panel {
        IControlView* view;  // one reference
        bool shown;
        UID uid;
    };
    Panel* Find(WidgetID id) {
        for (Panel& p : fPanels)
            if (p.view->GetWidgetID() == id) return &p;
        return nullptr;
    }
    // The other Find changes nothing, so casting const away here leaves the manager unaltered.
    const Panel* Find(WidgetID id) const { return const_cast<PanelMgr*>(this)->Find(id); }
    std::vector<Panel> fPanels;
    std::vector<CloseRequest> fCloseRequests;
};

class PanelUtils : public CPMUnknown<IPanelUtils> {
public:
    using InterfaceType = IPanelUtils;
    using CPMUnknown::CPMUnknown;
    void CloseIfNoDocument(UID panel) override {
        IApplication* app = GetExecutionContextApplication();
        InterfacePtr<IPanelMgr> mgr(app, IID_IPANELMGR);
        // CloseIfNoDocument is reached through the concrete class. With no manager, or one of
        // another class, nothing happens and no request is recorded.
        if (auto* panels = dynamic_cast<PanelMgr*>(mgr.get())) panels->CloseIfNoDocument(panel);
    }
};

class WidgetUtils : public CPMUnknown<IWidgetUtils> {
public:
    using InterfaceType = IWidgetUtils;
    using CPMUnknown::CPMUnknown;
    void PrepareView(IControlView* view) override {
        if (view) view->Invalidate();
    }
};

// Inherits the empty initialising and applying and the check that accepts every field, so OK
// closes a dialog that uses it.
class DefaultDialogController : public CDialogController {
public:
    using CDialogController::CDialogController;
};

// Handles OK and Cancel through the base class, under the default attachment IID_IOBSERVER.
class DefaultDialogObserver : public CDialogObserver {
public:
    explicit DefaultDialogObserver(IPMUnknown* boss) : CDialogObserver(boss) {}
};

HOST_IMPLEMENTATION(Dialog, kDialogImpl);
HOST_IMPLEMENTATION(DialogMgr, kDialogMgrImpl);
HOST_IMPLEMENTATION(PanelMgr, kPanelMgrImpl);
HOST_IMPLEMENTATION(WidgetUtils, kWidgetUtilsImpl);
HOST_IMPLEMENTATION(PanelUtils, kPanelUtilsImpl);
HostClassAddIn gPanelUtils(kUtilsBoss, nullptr, {{IID_IPANELUTILS, kPanelUtilsImpl}});
HOST_IMPLEMENTATION(DefaultDialogController, kDialogControllerImpl);
HOST_IMPLEMENTATION(DefaultDialogObserver, kDialogObserverImpl);

// Puts both managers on the application's boss, where QueryDialogMgr and PanelUtils look for them.
HostClassAddIn gApplicationUI(kApplicationBoss, nullptr,
                              {{IID_IDIALOGMGR, kDialogMgrImpl}, {IID_IPANELMGR, kPanelMgrImpl}});
HostClassAddIn gSessionUI(kSessionBoss, nullptr, {{IID_IWIDGETUTILS, kWidgetUtilsImpl}});
HostServiceKind gDialogCreatorKind("dialog-creator", kDialogCreatorService);

}  // namespace
