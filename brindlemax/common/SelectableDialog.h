#pragma once
// What the plug-in's selectable dialogs (a list of panels on the left, the
// chosen panel on the right) share: each dialog's own switcher, adapter,
// widget manager, observer and creator derive from these and add only their
// resources. Also the plain dialog controllers and the drop-down observers
// that detach from their own boss.
#include "host/ui/CObserver.h"
#include "host/ui/SelectableDialogBases.h"
#include "host/ui/TreeViewBases.h"

class SelectableDialogSwitcher : public CSelectableDialogSwitcher {
public:
    using CSelectableDialogSwitcher::CSelectableDialogSwitcher;
    // Loads the panels, then rebuilds the panel list from its new root.
    void LoadDialogPanels() override;
    void IncrementPanelCounter() { ++fCounter; }
    void ResetPanelTree();
    // The translated name of the panel of a row; empty when the row has none.
    PMString GetPanelNameOfNode(int32_t row);
    int32_t GetPanelCounter() const { return fCounter; }
    void DecrementPanelCounter() { --fCounter; }
    // Deselects every row, then selects the row's node.
    void SelectPanelNode(int32_t row, int32_t unused, bool16 notify);

private:
    int32_t fCounter = 0;
};

// The panel list's adapter: one row per panel of the dialog.
class PanelListTreeViewAdapter : public ListTreeViewAdapter {
public:
    using ListTreeViewAdapter::ListTreeViewAdapter;
    int32_t CountListItems() const override;
};

class PanelListTreeViewWidgetMgr : public CTreeViewWidgetMgr {
public:
    explicit PanelListTreeViewWidgetMgr(IPMUnknown* boss) : CTreeViewWidgetMgr(boss, 0) {}
    ~PanelListTreeViewWidgetMgr() override;

protected:
    // A row of the host's panel node type shows its panel's translated name
    // in the row's widget of that ID; other rows are left as they are.
    void ShowPanelName(const NodeID& node, IPanelControlData* row, WidgetID nameWidget) const;
};

// The host's base already answers the selected row's panel index (0 when
// none is selected, or for a row outside the list).
class SelectableDialogObserver : public CSelectableDialogObserver {
public:
    explicit SelectableDialogObserver(IPMUnknown* boss) : CSelectableDialogObserver(boss) {}
};

// The creator of one panel of a selectable dialog: its view resource.
template <uint32_t kPanel>
class SelectableDialogPanelCreator : public CPanelCreator {
public:
    using CPanelCreator::CPanelCreator;
    RsrcID GetPanelRsrcID() const override { return kPanel; }
};

class SelectableDialogCreator : public CDialogCreator {
public:
    using CDialogCreator::CDialogCreator;
    void GetOrderedPanelIDs(K2Vector<ClassID>& panels) override;
};

// A new dialog of the plug-in's view resource in the current locale, with a
// reference, or null.
IDialog* CreateBrindlemaxDialog(RsrcID rsrc, int32_t dialogType);

// The controllers of the plain dialogs: their observers do the work.
class ForwardingDialogController : public CDialogController {
public:
    using CDialogController::CDialogController;
    void InitializeDialogFields() override { CDialogController::InitializeDialogFields(); }
    WidgetID ValidateDialogFields() override { return CDialogController::ValidateDialogFields(); }
};

// Observers of a drop-down on their own boss, attached for the protocol 0x607.
class OwnDropDownObserver : public CObserver {
public:
    explicit OwnDropDownObserver(IPMUnknown* boss) : CObserver(boss) {}
    void AutoDetach() override;
};
constexpr PMIID kOwnDropDownProtocol = 0x607;
