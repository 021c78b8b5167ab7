#pragma once
#include <vector>
#include "host/base/HostAPI.h"

#include "host/core/CPMUnknown.h"
#include "host/ui/CObserver.h"
#include "host/ui/IDialog.h"
#include "host/ui/ITreeView.h"

// Selectable dialogs: a list of panel names (the tree view 0x607) and the
// chosen panel. The switcher is a container widget that holds the tree and,
// once loaded, the panels. A plug-in declares each dialog's panel set in its
// resources: "selectable-dialogs": [{"selector": <ID>, "creator": <class>}],
// and the creator's panel order: "panel-orders": [{"id": <rsrc>, "panels": [<class>...]}].

// Base of a switcher (0x62C).
class HOST_API CSelectableDialogSwitcher : public CPMUnknown<ISelectableDialogSwitcher> {
public:
    using InterfaceType = ISelectableDialogSwitcher;
    using CPMUnknown::CPMUnknown;
    ~CSelectableDialogSwitcher() override;

    void SetDialogInfo(ServiceID selector, PMIID creatorIID, PMIID panelIID, PMIID switcherIID) override;
    // Creates the panels of the selector's dialog creator, in its order, hidden.
    void LoadDialogPanels() override;
    int32_t GetNumDialogPanels() const override { return int32_t(fPanels.size()); }
    WidgetID GetPanelWidgetID(int32_t index) const override;
    IControlView* GetDialogPanel(WidgetID panel) const override;
    bool16 SwitchDialogPanelByID(WidgetID panel) override;
    bool16 SwitchDialogPanel(int32_t index) override;
    int32_t GetCurrentPanelIndex() const override { return fCurrent; }

    ServiceID GetSelector() const { return fSelector; }

private:
    void UnloadPanels();
    ServiceID fSelector;
    std::vector<IControlView*> fPanels;  // held by the switcher's own panel
    int32_t fCurrent = -1;
};

// Base of a selectable dialog's observer: follows the selection of the panel
// list and switches to the panel of the selected row.
class HOST_API CSelectableDialogObserver : public CDialogObserver {
public:
    using CDialogObserver::CDialogObserver;
    void AutoAttach() override;
    void AutoDetach() override;
    void Update(MessageID change, ISubject* subject, PMIID protocol, void* changedBy) override;
    // The panel index of the selected row; 0 when nothing is selected.
    virtual int32_t GetSelectedPanelIndex();
};

// Base of a dialog creator (0x62E).
class HOST_API CDialogCreator : public CPMUnknown<IDialogCreator> {
public:
    using InterfaceType = IDialogCreator;
    using CPMUnknown::CPMUnknown;
    IDialog* CreateDialog() override { return nullptr; }
    void GetOrderedPanelIDs(K2Vector<ClassID>&) override {}
    RsrcID GetPanelOrderRsrcID() const override { return RsrcID(0); }

protected:
    // The panel classes of the panel-order resource of the plug-in.
    void GetOrderedPanelIDs(K2Vector<ClassID>& panels, PluginID plugin);
};

// Base of a panel creator.
class CPanelCreator : public CPMUnknown<IPanelCreator> {
public:
    using InterfaceType = IPanelCreator;
    using CPMUnknown::CPMUnknown;
    RsrcID GetPanelRsrcID() const override { return RsrcID(0); }
};
