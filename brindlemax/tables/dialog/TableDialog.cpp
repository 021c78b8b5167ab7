// The table dialog: twelve panels of table tools. It stays open while its
// buttons run their operations, each on the current document and selection
// as one undoable step. What it does with its widgets is the data of
// TableDialogRules.
#include <algorithm>

#include "brindlemax/common/BrindlemaxIDs.h"
#include "brindlemax/common/SelectableDialog.h"
#include "brindlemax/common/WidgetHelpers.h"
#include "brindlemax/common/document/CommandSequence.h"
#include "brindlemax/tables/dialog/TableDialogRules.h"
#include "brindlemax/tables/dialog/TableTargets.h"
#include "brindlemax/tables/excel/ExcelPlacement.h"
#include "host/alerts/IAlertUtils.h"
#include "host/core/Factory.h"
#include "host/core/InterfacePtr.h"
#include "host/document/Utils.h"
#include "host/ui/IControlView.h"
#include "host/ui/IWidgetData.h"
#include "host/ui/UIIDs.h"

// Modeless: the dialog stays open while its buttons run.
using TableDialogCreator =
    ResourceSelectableDialogCreator<kBrindlemaxTableDialogRsrcID.Get(), kBrindlemaxTablePanelListRsrcID.Get(),
                                    IDialog::kModeless, false>;

using TablePanel_1_Creator = SelectablePanelCreator<kBrindlemaxTablePanel1RsrcID.Get()>;
using TablePanel_2_Creator = SelectablePanelCreator<kBrindlemaxTablePanel2RsrcID.Get()>;
using TablePanel_3_Creator = SelectablePanelCreator<kBrindlemaxTablePanel3RsrcID.Get()>;
using TablePanel_4_Creator = SelectablePanelCreator<kBrindlemaxTablePanel4RsrcID.Get()>;
using TablePanel_5_Creator = SelectablePanelCreator<kBrindlemaxTablePanel5RsrcID.Get()>;
using TablePanel_6_Creator = SelectablePanelCreator<kBrindlemaxTablePanel6RsrcID.Get()>;
using TablePanel_7_Creator = SelectablePanelCreator<kBrindlemaxTablePanel7RsrcID.Get()>;
using TablePanel_8_Creator = SelectablePanelCreator<kBrindlemaxTablePanel8RsrcID.Get()>;
using TablePanel_9_Creator = SelectablePanelCreator<kBrindlemaxTablePanel9RsrcID.Get()>;
using TablePanel_10_Creator = SelectablePanelCreator<kBrindlemaxTablePanel10RsrcID.Get()>;
using TablePanel_11_Creator = SelectablePanelCreator<kBrindlemaxTablePanel11RsrcID.Get()>;
using TablePanel_12_Creator = SelectablePanelCreator<kBrindlemaxTablePanel12RsrcID.Get()>;

// Adds nothing to its base; it gives this dialog a class of its own to register under its own
// implementation ID at the end of the file.
class TableTreeViewDlgSwitcher : public SelectableDialogSwitcher {
public:
    using SelectableDialogSwitcher::SelectableDialogSwitcher;
};

// Likewise only a distinct type for registration; the behaviour is the base adapter's.
class TableTreeViewAdapter : public PanelListTreeViewAdapter {
public:
    using PanelListTreeViewAdapter::PanelListTreeViewAdapter;
};

using TableTreeViewWidgetMgr =
    NamedPanelListWidgetMgr<kBrindlemaxTableNodeStyleRsrcID.Get(), kBrindlemaxTableNodeWidgetRsrcID.Get(),
                            kBrindlemaxTableNodeNameWidgetID.Get()>;

namespace {

// Both the opening state and the box rules change widgets through here, so an effect means the
// same in either table.
void Apply(IPanelControlData* panel, const WidgetEffect& e) {
    switch (e.action) {
    case WidgetAction::kSelect: SelectWidget(panel, e.widget, 0); break;
    case WidgetAction::kDeselect: DeselectWidget(panel, e.widget, 0); break;
    case WidgetAction::kEnable: EnableWidget(panel, e.widget); break;
    case WidgetAction::kDisable: DisableWidget(panel, e.widget); break;
    }
}

// Paragraph and character lists are built by a different helper from table, cell and object lists.
// A new kind falls into the second branch unless it is named in the condition.
void FillStyleList(IPanelControlData* panel, WidgetID list, StyleListKind kind) {
    if (kind == StyleListKind::kParagraph || kind == StyleListKind::kCharacter)
        SetupStyleDropDown(panel, list, StyleGroupOf(kind), kInvalidUID);
    else
        FillStyleDropDown(panel, list, StyleGroupOf(kind), kInvalidUID);
}

// Plays the steps in table order, so where two steps set the same property of a widget the later
// one stands. It runs before Attach, when this dialog's own observers are not yet on the widgets
// it changes.
void Initialise(IPanelControlData* panel) {
    for (const InitStep& s : TableDialogInitSteps()) {
        switch (s.op) {
        case InitOp::kSelect: Apply(panel, {WidgetAction::kSelect, s.widget}); break;
        case InitOp::kDeselect: Apply(panel, {WidgetAction::kDeselect, s.widget}); break;
        case InitOp::kEnable: Apply(panel, {WidgetAction::kEnable, s.widget}); break;
        case InitOp::kDisable: Apply(panel, {WidgetAction::kDisable, s.widget}); break;
        case InitOp::kStyleList: FillStyleList(panel, s.widget, s.kind); break;
        case InitOp::kFirstPreset: SetDropDownIndex(panel, s.widget, 0); break;
        // Writes the pattern of entry 0, the same entry that kFirstPreset selects, so the
        // drop-down and the GREP text agree on opening.
        case InitOp::kAnyText: SetWidgetText(panel, s.widget, PMString(PresetPattern(0))); break;
        case InitOp::kEmptyText: SetWidgetText(panel, s.widget, PMString("")); break;
        // Zero lies inside this range and the column range below, so an operation that reads such
        // a box has to cope with 0.
        case InitOp::kRows: SetNumberBoxRange(panel, s.widget, 0, 10000.0); break;
        case InitOp::kColumns: SetNumberBoxRange(panel, s.widget, 0, 200.0); break;
        }
    }
    // A refresh widget is a style list of its kind too: choosing in it refreshes.
    for (const RefreshRule& r : TableDialogRefreshes()) FillStyleList(panel, r.refresh, r.kind);
}

// Carries out one button's rule. The sequence name decides whether the operation is wrapped in a
// command sequence, and the operation's status is what the sequence gets back.
void Run(IPanelControlData* panel, const ButtonRule& b) {
    // Without a name the operation runs bare: its status is dropped and the document is not
    // refreshed, even if the rule asks for it.
    if (!b.sequence) {
        b.operation(panel);
        return;
    }
    // The rule can be captured by reference because the rules live in a static table for the whole
    // run of the program.
    Operation run = [panel, &b] {
        const int32_t status = b.operation(panel);
        // The refresh comes before the status is handed back and doesn't depend on it, so a failed
        // operation refreshes too.
        if (b.refresh) RefreshFrontDocument();
        return status;
    };
    if (b.transformFirst)
        RunInCommandSequenceAfterTransform(run, PMString(b.sequence));
    else
        RunInCommandSequence(run, PMString(b.sequence));
}

}  // namespace

// Turns widget messages into work. AutoAttach sets the opening state and then follows the widgets,
// Update picks the rules by the protocol that changed, and AutoDetach lets go of the same widgets.
// The only state of its own is the workbook lists.
class TableDialogObserver : public SelectableDialogObserver {
public:
    using SelectableDialogObserver::SelectableDialogObserver;

    // The base class goes first; without a panel nothing is set up or followed. Attaching comes
    // last, after the widgets have their opening state and the workbook lists are empty.
    void AutoAttach() override {
        SelectableDialogObserver::AutoAttach();
        IPanelControlData* panel = GetPanelControlData();
        if (!panel) return;
        Initialise(panel);
        // Each opening starts without workbooks and asks again about unreadable ones.
        fWorkbooks.Reset();
        if (Utils<IAlertUtils> alerts; alerts) alerts->ResetDontShowAgain(kBrindlemaxTableImportAlertID, 1);
        Attach(panel, true);
    }

    // The leading :: is needed here and in the next method: the member has the same name as the
    // free function and would hide it.
    void ChooseExcelFiles(IPanelControlData* panel) { ::ChooseExcelFiles(panel, fWorkbooks); }
    void ListExcelSheets(IPanelControlData* panel) { ::ListExcelSheets(panel, fWorkbooks); }
    void AutoDetach() override {
        SelectableDialogObserver::AutoDetach();
        // Walks the same tables as AutoAttach did, so each widget followed there is let go here.
        if (IPanelControlData* panel = GetPanelControlData()) Attach(panel, false);
    }

    void Update(MessageID change, ISubject* subject, PMIID protocol, void* changedBy) override {
        // Holds a reference to this observer until Update returns, since the code below goes on
        // using the object after an operation has run.
        InterfacePtr<IPMUnknown> self(this, IID_IOBSERVER);
        SelectableDialogObserver::Update(change, subject, protocol, changedBy);
        IPanelControlData* panel = GetPanelControlData();
        InterfacePtr<IControlView> view(subject, IID_ICONTROLVIEW);
        if (!panel || !view) return;
        const WidgetID widget = view->GetWidgetID();
        // Buttons and radio groups act only on the true state; the box rules below treat every
        // other change as off.
        const bool on = change == kTrueStateMessage;
        if (protocol == IID_IBOOLEANCONTROLDATA) {
            for (const ButtonRule& b : TableDialogButtons())
                if (b.button == widget && on) Run(panel, b);
            // These buttons need fWorkbooks, which a rule's operation can't reach because it is
            // given the panel alone. Other widgets pass through without effect.
            if (on) RunWorkbookButton(panel, widget);
        } else if (protocol == IID_ISTRINGLISTCONTROLDATA) {
            // An index with no pattern gives a null pointer, and the text already in the GREP box
            // is left alone.
            for (const PresetRule& p : TableDialogPresets())
                if (p.preset == widget)
                    if (const char16_t* pattern = PresetPattern(GetDropDownIndex(panel, widget)))
                        SetWidgetText(panel, p.grep, PMString(WideString(pattern)));
        } else if (protocol == IID_IPANELCONTROLDATA) {
            // Refills the lists that the rule names with styles of its kind; the refresh widget
            // itself is not among them.
            for (const RefreshRule& r : TableDialogRefreshes())
                if (r.refresh == widget)
                    for (WidgetID list : r.lists) FillStyleList(panel, list, r.kind);
        } else if (protocol == IID_ITRISTATECONTROLDATA) {
            // The group is settled before the box rules run, and only when a member is turned on.
            // A box outside the groups, such as a filter box, goes straight to the rules.
            if (on)
                for (const auto& group : TableDialogExclusiveGroups())
                    if (std::find(group.begin(), group.end(), widget) != group.end())
                        HandleRadioGroupClick(panel, widget, change, K2Vector<WidgetID>(group.begin(), group.end()));
            // Runs for both states: turning WidthToValue on enables its value widgets, turning it
            // off disables them again.
            for (const BoxRule& rule : TableDialogBoxRules())
                if (rule.box == widget)
                    for (const WidgetEffect& e : on ? rule.on : rule.off) Apply(panel, e);
        }
    }

private:
    // Attach follows the buttons listed here and RunWorkbookButton tells them apart, so a new one
    // needs an entry in both.
    static constexpr WidgetID kWorkbookButtons[] = {kBrindlemaxTableExcelChooseButtonWidgetID,
                                                    kBrindlemaxTableExcelListButtonWidgetID,
                                                    kBrindlemaxTableExcelImportButtonWidgetID};

    void RunWorkbookButton(IPanelControlData* panel, WidgetID widget) {
        if (widget == kBrindlemaxTableExcelChooseButtonWidgetID) {
            ChooseExcelFiles(panel);
        } else if (widget == kBrindlemaxTableExcelListButtonWidgetID) {
            ListExcelSheets(panel);
        } else if (widget == kBrindlemaxTableExcelImportButtonWidgetID) {
            // Importing changes the document and so runs as a command sequence, whereas choosing
            // files and listing sheets run without one. The refresh happens whatever status the
            // import gives.
            RunInCommandSequence(
                [this] {
                    const int32_t status = ImportExcelWorkbooks(fWorkbooks);
                    RefreshFrontDocument();
                    return status;
                },
                PMString("Table"));
        }
    }

    // Attaching and detaching share one list of widgets and protocols, so the two can't drift
    // apart. The protocols must be those that Update tests, or a widget's changes would reach no
    // branch.
    void Attach(IPanelControlData* panel, bool attach) {
        auto follow = [&](WidgetID widget, PMIID protocol) {
            if (attach)
                AttachWidgetObserver(panel, this, widget, protocol);
            else
                DetachWidgetObserver(panel, this, widget, protocol);
        };
        follow(kSelectionListWidgetID, IID_ITREEVIEWCONTROLLER);
        for (const ButtonRule& b : TableDialogButtons()) follow(b.button, IID_IBOOLEANCONTROLDATA);
        for (WidgetID b : kWorkbookButtons) follow(b, IID_IBOOLEANCONTROLDATA);
        // The boxes come with duplicates removed, so one that is both in a group and in a box rule
        // is followed once.
        for (WidgetID box : TableDialogBoxes()) follow(box, IID_ITRISTATECONTROLDATA);
        for (const PresetRule& p : TableDialogPresets()) follow(p.preset, IID_ISTRINGLISTCONTROLDATA);
        for (const RefreshRule& r : TableDialogRefreshes()) follow(r.refresh, IID_IPANELCONTROLDATA);
    }

    // Carries the workbooks from one button press to the next: choosing, listing and importing all
    // work on this object. AutoAttach resets it at each opening.
    ExcelWorkbookLists fWorkbooks;
};

// Each line ties a class to the implementation ID the host knows it by. A new panel needs its
// creator type above and a line here.
HOST_IMPLEMENTATION(TableDialogCreator, kBrindlemaxTableDialogCreatorImpl);
HOST_IMPLEMENTATION(TablePanel_1_Creator, kBrindlemaxTablePanel_1_CreatorImpl);
HOST_IMPLEMENTATION(TablePanel_2_Creator, kBrindlemaxTablePanel_2_CreatorImpl);
HOST_IMPLEMENTATION(TablePanel_3_Creator, kBrindlemaxTablePanel_3_CreatorImpl);
HOST_IMPLEMENTATION(TablePanel_4_Creator, kBrindlemaxTablePanel_4_CreatorImpl);
HOST_IMPLEMENTATION(TablePanel_5_Creator, kBrindlemaxTablePanel_5_CreatorImpl);
HOST_IMPLEMENTATION(TablePanel_6_Creator, kBrindlemaxTablePanel_6_CreatorImpl);
HOST_IMPLEMENTATION(TablePanel_7_Creator, kBrindlemaxTablePanel_7_CreatorImpl);
HOST_IMPLEMENTATION(TablePanel_8_Creator, kBrindlemaxTablePanel_8_CreatorImpl);
HOST_IMPLEMENTATION(TablePanel_9_Creator, kBrindlemaxTablePanel_9_CreatorImpl);
HOST_IMPLEMENTATION(TablePanel_10_Creator, kBrindlemaxTablePanel_10_CreatorImpl);
HOST_IMPLEMENTATION(TablePanel_11_Creator, kBrindlemaxTablePanel_11_CreatorImpl);
HOST_IMPLEMENTATION(TablePanel_12_Creator, kBrindlemaxTablePanel_12_CreatorImpl);
HOST_IMPLEMENTATION(TableTreeViewDlgSwitcher, kBrindlemaxTableTreeViewDlgSwitcherImpl);
HOST_IMPLEMENTATION(TableTreeViewAdapter, kBrindlemaxTableTreeViewAdapterImpl);
HOST_IMPLEMENTATION(TableTreeViewWidgetMgr, kBrindlemaxTableTreeViewWidgetMgrImpl);
HOST_IMPLEMENTATION(TableDialogObserver, kBrindlemaxTableDialogObserverImpl);
