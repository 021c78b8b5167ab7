/*
 * Sets up the host in which the dialog tests run and supplies the classes behind the test dialogs.
 * The constructor resets the shared state, registers the linked implementations and then the
 * fixture classes under IDs of their own, and last adds the resources of the plug-in and of the
 * test dialogs. Tests open dialogs only after that, and the plain dialog's controller reports its
 * calls through Log().
 */
#include "tests/brindlemax/common/UiTestHost.h"

#include <stdexcept>

#include "brindlemax/common/BrindlemaxIDs.h"
#include "brindlemax/common/SelectableDialog.h"
#include "brindlemax/common/WidgetHelpers.h"
#include "host/architecture/IServiceRegistry.h"
#include "host/core/ISession.h"
#include "host/core/InterfacePtr.h"
#include "host/ui/IWidgetData.h"
#include "host/ui/LocaleSetting.h"
#include "host/ui/detail/UIDriver.h"
#include "host/ui/detail/ViewResources.h"
#include "tests/support/LinkedPlugIn.h"

#include <gtest/gtest.h>

namespace uifixture {

namespace {

// Adds nothing but the inherited constructors, so tests exercise the base class's own behaviour.
// The same holds for the adapter, widget manager and observer below.
class FixtureSwitcher : public SelectableDialogSwitcher {
public:
    using SelectableDialogSwitcher::SelectableDialogSwitcher;
};
class FixtureAdapter : public PanelListTreeViewAdapter {
public:
    using PanelListTreeViewAdapter::PanelListTreeViewAdapter;
};
class FixtureWidgetMgr : public PanelListTreeViewWidgetMgr {
public:
    using PanelListTreeViewWidgetMgr::PanelListTreeViewWidgetMgr;
};
class FixtureObserver : public SelectableDialogObserver {
public:
    using SelectableDialogObserver::SelectableDialogObserver;
};
class FixtureCreator : public SelectableDialogCreator {
public:
    using SelectableDialogCreator::SelectableDialogCreator;
    IDialog* CreateDialog() override { return CreateBrindlemaxDialog(kSelectableDialog, IDialog::kModeless); }
    RsrcID GetPanelOrderRsrcID() const override { return 7901; }
};
// The resource ID is part of the type because a factory creates objects from the type alone; each
// ID thus yields a separate class to register.
template <uint32_t kRsrc>
class FixturePanelCreator : public CPanelCreator {
public:
    using CPanelCreator::CPanelCreator;
    RsrcID GetPanelRsrcID() const override { return kRsrc; }
};
// Fields are valid when the number is positive.
class FixtureController : public ForwardingDialogController {
public:
    using ForwardingDialogController::ForwardingDialogController;
    void InitializeDialogFields() override {
        ForwardingDialogController::InitializeDialogFields();
        ++Log().initialized;
    }
    WidgetID ValidateDialogFields() override {
        InterfacePtr<IPanelControlData> panel(this, IID_IPANELCONTROLDATA);
        // Returning a widget ID reports that field as invalid: 0 stops here, while 2 goes on to
        // the base class's check. A missing widget also reads as 0 and so is invalid.
        if (GetWidgetTextValue(panel, kNumber) <= 0) return kNumber;
        return ForwardingDialogController::ValidateDialogFields();
    }
    // Only counts the call and does not pass it on to the base class.
    void ApplyDialogFields(WidgetID) override { ++Log().applied; }
};

template <class T, class I>
void Register(Host& host, uint32_t id) {
    host.Model().RegisterFactory({kBrindlemaxPluginID, ImplementationID(id), &ImplementationFactory<T, I>::Create,
                                  &ImplementationFactory<T, I>::Destroy, &ImplementationFactory<T, I>::Size, nullptr,
                                  nullptr, nullptr});
}

}  // namespace

ControllerLog& Log() {
    // One log serves the whole process and outlives each host, which is why the constructor clears
    // it.
    static ControllerLog log;
    return log;
}

UiTestHost::UiTestHost() {
    Log() = {};
    WLocaleSetting::SetUserInterfaceLanguage(kEnglishLanguageID);
    RegisterLinkedImplementations(host);
    Register<FixtureObserver, IObserver>(host, 0x7E0001);
    Register<FixtureSwitcher, ISelectableDialogSwitcher>(host, 0x7E0002);
    Register<FixtureAdapter, ITreeViewHierarchyAdapter>(host, 0x7E0003);
    Register<FixtureWidgetMgr, ITreeViewWidgetMgr>(host, 0x7E0004);
    Register<FixtureCreator, IDialogCreator>(host, 0x7E0005);
    Register<FixturePanelCreator<7911>, IPanelCreator>(host, 0x7E0006);
    Register<FixturePanelCreator<7912>, IPanelCreator>(host, 0x7E0007);
    Register<FixturePanelCreator<7913>, IPanelCreator>(host, 0x7E0008);
    Register<FixtureController, IDialogController>(host, 0x7E0009);
    std::string problem;
    const PluginResources brindlemax = BuiltBrindlemaxResources();
    // The test dialogs count as the plug-in's own and name its IDs.
    const PluginResources dialogs =
        ReadPluginResources(std::string(BM_SOURCE_DIR) + "/tests/brindlemax/common/fixture", brindlemax.symbols);
    for (const PluginResources* r : {&brindlemax, &dialogs})
        if (!AddInProcessResources(*r, &problem)) throw std::runtime_error(problem);
}

// The language is global, so a test that switched to Chinese would otherwise affect whatever runs
// next.
UiTestHost::~UiTestHost() { WLocaleSetting::SetUserInterfaceLanguage(kEnglishLanguageID); }

IDialog* OpenSelectableDialog(WidgetID firstPanel) {
    std::string problem;
    IDialog* dialog =
        uidriver::OpenDialog(kBrindlemaxPluginID, kSelectableDialog, IDialog::kMovableModal, firstPanel, &problem);
    // An ASSERT cannot be used in a function that returns a value, so a null dialog is still
    // returned and callers have to check it.
    EXPECT_NE(dialog, nullptr) << problem;
    return dialog;
}

}  // namespace uifixture
