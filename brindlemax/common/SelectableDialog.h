#pragma once
// What the plug-in's selectable dialogs (a list of panels on the left, the
// chosen panel on the right) share: each dialog's own switcher, adapter,
// widget manager, observer and creator derive from these and add only their
// resources. Also the plain dialog controllers and the drop-down observers
// that detach from their own boss.
#include "brindlemax/common/BrindlemaxIDs.h"
#include "host/ui/CObserver.h"
#include "host/ui/IDialog.h"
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
    // Writes the translated name of the row's panel on the row widget's name
    // widget; other nodes are left alone. Always true.
    bool16 ShowPanelName(const NodeID& node, IPanelControlData* widget, WidgetID nameWidget) const;
};

// The panel list's widget manager of one dialog: every row is of the one
// registered style (kStyle, the node widget kNodeWidget) and shows the name
// of its panel on kNameWidget.
template <uint32_t kStyle, uint32_t kNodeWidget, uint32_t kNameWidget>
class NamedPanelListWidgetMgr : public PanelListTreeViewWidgetMgr {
public:
    using PanelListTreeViewWidgetMgr::PanelListTreeViewWidgetMgr;
    bool16 RegisterStyles() override {
        RegisterStyleWidget(int32_t(kStyle), RsrcID(kNodeWidget), kBrindlemaxPluginID);
        return 1;
    }
    int32_t GetWidgetStyleOfNode(const NodeID&) const override { return int32_t(kStyle); }
    bool16 ApplyNodeDataToWidget(const NodeID& node, IPanelControlData* widget, int32_t) const override {
        return ShowPanelName(node, widget, WidgetID(kNameWidget));
    }
};

// The creator of the panel of one view resource.
template <uint32_t kPanel>
class SelectablePanelCreator : public CPanelCreator {
public:
    using CPanelCreator::CPanelCreator;
    RsrcID GetPanelRsrcID() const override { return RsrcID(kPanel); }
};

// The host's base already answers the selected row's panel index (0 when
// none is selected, or for a row outside the list).
class SelectableDialogObserver : public CSelectableDialogObserver {
public:
    explicit SelectableDialogObserver(IPMUnknown* boss) : CSelectableDialogObserver(boss) {}
};

class SelectableDialogCreator : public CDialogCreator {
public:
    using CDialogCreator::CDialogCreator;
    void GetOrderedPanelIDs(K2Vector<ClassID>& panels) override;
};

// A new dialog of the plug-in's view resource in the current locale, with a
// reference, or null.
IDialog* CreateBrindlemaxDialog(RsrcID rsrc, int32_t dialogType);

// The creator of one selectable dialog: its view resource (kDialog, of the
// dialog type kType) and its panel list; with kPrepare the dialog is
// prepared once made.
template <uint32_t kDialog, uint32_t kPanelList, int32_t kType, bool kPrepare>
class ResourceSelectableDialogCreator : public SelectableDialogCreator {
public:
    using SelectableDialogCreator::SelectableDialogCreator;
    IDialog* CreateDialog() override {
        IDialog* dialog = CreateBrindlemaxDialog(RsrcID(kDialog), kType);
        if (kPrepare && dialog) dialog->PrepareDialog(0);
        return dialog;
    }
    RsrcID GetPanelOrderRsrcID() const override { return RsrcID(kPanelList); }
};
template <uint32_t kDialog, uint32_t kPanelList, int32_t kType>
using PreparedSelectableDialogCreator = ResourceSelectableDialogCreator<kDialog, kPanelList, kType, true>;

// The controllers of the plain dialogs: their observers do the work.
class ForwardingDialogController : public CDialogController {
public:
    using CDialogController::CDialogController;
};

// Observers of a drop-down on their own boss, attached for the protocol 0x607.
class OwnDropDownObserver : public CObserver {
public:
    explicit OwnDropDownObserver(IPMUnknown* boss) : CObserver(boss) {}
    void AutoDetach() override;
};
constexpr PMIID kOwnDropDownProtocol = 0x607;
