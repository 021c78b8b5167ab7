// The Chinese index dialog: a selectable dialog of four level panels. OK
// builds the index of the deepest checked level in one undoable step; the
// delete button deletes every topic and closes the dialog.
#include "brindlemax/annotation/index/IndexBuilder.h"
#include "brindlemax/annotation/index/IndexWidgets.h"
#include "brindlemax/common/BrindlemaxIDs.h"
#include "brindlemax/common/SelectableDialog.h"
#include "brindlemax/common/WidgetHelpers.h"
#include "brindlemax/common/document/CommandSequence.h"
#include "host/core/Factory.h"
#include "host/core/ISession.h"
#include "host/core/InterfacePtr.h"
#include "host/text/ITextStyles.h"
#include "host/ui/IControlView.h"
#include "host/ui/IWidgetData.h"
#include "host/ui/UIIDs.h"

namespace {

// Kind-list entries that use the range paragraph style, and the range count.
constexpr int32_t kRangeStyleEntry = 2, kRangeCountEntries[] = {6, 7};

}  // namespace

using ChineseIndexDialogCreator =
    PreparedSelectableDialogCreator<kBrindlemaxChineseIndexDialogRsrcID.Get(),
                                    kBrindlemaxChineseIndexPanelListRsrcID.Get(), IDialog::kMovableModal>;

// The four level panels.
using ChineseIndexPanel_1_Creator = SelectablePanelCreator<kBrindlemaxChineseIndexPanel1RsrcID.Get()>;
using ChineseIndexPanel_2_Creator = SelectablePanelCreator<kBrindlemaxChineseIndexPanel2RsrcID.Get()>;
using ChineseIndexPanel_3_Creator = SelectablePanelCreator<kBrindlemaxChineseIndexPanel3RsrcID.Get()>;
using ChineseIndexPanel_4_Creator = SelectablePanelCreator<kBrindlemaxChineseIndexPanel4RsrcID.Get()>;

class ChineseIndexTreeViewDlgSwitcher : public SelectableDialogSwitcher {
public:
    using SelectableDialogSwitcher::SelectableDialogSwitcher;
};

class ChineseIndexTreeViewAdapter : public PanelListTreeViewAdapter {
public:
    using PanelListTreeViewAdapter::PanelListTreeViewAdapter;
};

// Each row of the panel list shows the name of its panel.
using ChineseIndexTreeViewWidgetMgr =
    NamedPanelListWidgetMgr<kBrindlemaxChineseIndexNodeStyleRsrcID.Get(), kBrindlemaxChineseIndexNodeWidgetRsrcID.Get(),
                            kBrindlemaxChineseIndexNodeNameWidgetID.Get()>;

// Keeps the fields of the four levels consistent and starts the build or the deletion. AutoAttach
// resets the fields and then subscribes to them; Update answers each change. The level boxes form
// a chain: checking one checks the levels from 2 up to it, and clearing one clears those above it.
// BuildIndex relies on this when it looks for the deepest checked level.
class ChineseIndexDialogObserver : public SelectableDialogObserver {
public:
    using SelectableDialogObserver::SelectableDialogObserver;

    void AutoAttach() override {
        SelectableDialogObserver::AutoAttach();
        IPanelControlData* panel = GetPanelControlData();
        if (!panel) return;
        // Every opening starts from the same fields.
        for (int32_t level = 1; level <= 4; ++level) InitLevel(panel, level);
        // Subscribing comes after the fields are set, so the resets in InitLevel do not come back
        // to Update through these subscriptions.
        Attach(panel, true);
    }
    void AutoDetach() override {
        SelectableDialogObserver::AutoDetach();
        if (IPanelControlData* panel = GetPanelControlData()) Attach(panel, false);
    }

    void Update(MessageID change, ISubject* subject, PMIID protocol, void* changedBy) override {
        // OK closes the dialog, and may let its boss go: keep it for the build,
        // which reads the widgets as the user left them.
        InterfacePtr<IPMUnknown> self(this, IID_IOBSERVER);
        SelectableDialogObserver::Update(change, subject, protocol, changedBy);
        IPanelControlData* panel = GetPanelControlData();
        InterfacePtr<IControlView> view(subject, IID_ICONTROLVIEW);
        if (!panel || !view) return;
        const WidgetID widget = view->GetWidgetID();
        // Any message other than the true state counts as off, so the button branches below test
        // it to act on a press alone.
        const bool on = change == kTrueStateMessage;
        for (int32_t level = 1; level <= 4; ++level) {
            const IndexLevelWidgets& w = IndexLevel(level);
            // The character and paragraph boxes are independent: each switches its own style list,
            // and checking one does not clear the other.
            if (widget == w.charBox || widget == w.paraBox) {
                const WidgetID list = widget == w.charBox ? w.charList : w.paraList;
                if (on)
                    EnableWidget(panel, list);
                else
                    DisableWidget(panel, list);
                return;
            }
            // The message itself is not looked at here; ShowKindFields reads the current entry
            // from the list.
            if (widget == w.kindList) {
                ShowKindFields(panel, w);
                return;
            }
        }
        // Level 1 has no branch, because it has no level box and is always part of the index.
        if (widget == IndexLevel(2).levelBox) {
            if (on) {
                EnableWidget(panel, IndexLevel(2).group);
            } else {
                DisableWidget(panel, IndexLevel(2).group);
                // Only the group of level 2 is disabled directly. The groups of levels 3 and 4 are
                // disabled in the branches of their own boxes, when these changes reach Update.
                // The last argument is 1 here and 0 in InitLevel, so the two uses are not
                // interchangeable.
                DeselectWidget(panel, IndexLevel(3).levelBox, 1);
                DeselectWidget(panel, IndexLevel(4).levelBox, 1);
            }
        } else if (widget == IndexLevel(3).levelBox) {
            if (on) {
                EnableWidget(panel, IndexLevel(3).group);
                // A level needs those above it in the hierarchy: checking 3 also checks 2, while 4
                // stays as it is.
                SelectWidget(panel, IndexLevel(2).levelBox, 1);
            } else {
                DisableWidget(panel, IndexLevel(3).group);
                DeselectWidget(panel, IndexLevel(4).levelBox, 1);
            }
        } else if (widget == IndexLevel(4).levelBox) {
            if (on) {
                EnableWidget(panel, IndexLevel(4).group);
                // Checking 4 from an empty chain checks 2 and 3 as well, so all four levels are in
                // use.
                SelectWidget(panel, IndexLevel(2).levelBox, 1);
                SelectWidget(panel, IndexLevel(3).levelBox, 1);
            } else {
                DisableWidget(panel, IndexLevel(4).group);
            }
        } else if (widget == kOKButtonWidgetID && on) {
            // Runs after the base class has handled the same press, and reads its choices from the
            // panel's widgets.
            BuildIndex(panel);
        } else if (widget == kBrindlemaxChineseIndexDeleteButtonWidgetID && on) {
            // The result of the deletion is not looked at: the dialog closes either way.
            RunInCommandSequenceAfterTransform([] { return DeleteIndexTopics(); }, PMString("Delete Index"));
            CloseDialog();
        }
    }

private:
    // Sets one level to its starting state. The enabled states are set by hand and must agree with
    // what Update would do: the character box is on, so its list is enabled, and the paragraph box
    // is off, so its list is disabled.
    static void InitLevel(IPanelControlData* panel, int32_t level) {
        const IndexLevelWidgets& w = IndexLevel(level);
        SelectWidget(panel, w.charBox, 0);
        DeselectWidget(panel, w.paraBox, 0);
        // Level 1 has neither a level box nor a group to switch, so both are left out for it here
        // and below.
        if (level > 1) DeselectWidget(panel, w.levelBox, 0);
        SetupStyleDropDown(panel, w.paraList, IID_IPARASTYLEGROUPMANAGER, kInvalidUID);
        SetupStyleDropDown(panel, w.rangeStyleList, IID_IPARASTYLEGROUPMANAGER, kInvalidUID);
        SetupStyleDropDown(panel, w.charList, IID_ICHARSTYLEGROUPMANAGER, kInvalidUID);
        SetupStyleDropDown(panel, w.pageRefCharList, IID_ICHARSTYLEGROUPMANAGER, kInvalidUID);
        // Entry 0 uses none of the range fields, which is why the range style list, the captions
        // and the count box are disabled below. Another starting entry, such as 2, would need its
        // fields enabled here.
        SetDropDownIndex(panel, w.kindList, 0);
        DisableWidget(panel, w.rangeStyleList);
        DisableWidget(panel, w.paraList);
        EnableWidget(panel, w.charList);
        if (level > 1) DisableWidget(panel, w.group);
        DisableWidget(panel, w.rangeStyleCaption);
        DisableWidget(panel, w.countCaption);
        DisableWidget(panel, w.countBox);
        SetWidgetText(panel, w.countBox, PMString("0"));
    }

    // The list of panels, the kind lists, the style and level boxes and the delete button.
    void Attach(IPanelControlData* panel, bool attach) {
        // One helper serves both directions, so attaching and detaching go through the same
        // widgets and protocols. A widget added below is covered both ways.
        auto follow = [&](WidgetID widget, PMIID protocol) {
            if (attach)
                AttachWidgetObserver(panel, this, widget, protocol);
            else
                DetachWidgetObserver(panel, this, widget, protocol);
        };
        // Update has no branch of its own for the panel list; its changes are left to the base
        // class call.
        follow(kSelectionListWidgetID, IID_ITREEVIEWCONTROLLER);
        for (int32_t level = 1; level <= 4; ++level) follow(IndexLevel(level).kindList, IID_ISTRINGLISTCONTROLDATA);
        for (int32_t level = 1; level <= 4; ++level) {
            follow(IndexLevel(level).charBox, IID_ITRISTATECONTROLDATA);
            follow(IndexLevel(level).paraBox, IID_ITRISTATECONTROLDATA);
            if (level > 1) follow(IndexLevel(level).levelBox, IID_ITRISTATECONTROLDATA);
        }
        follow(kBrindlemaxChineseIndexDeleteButtonWidgetID, IID_IBOOLEANCONTROLDATA);
    }

    // The range fields that the chosen page-range kind uses are enabled, the others not.
    static void ShowKindFields(IPanelControlData* panel, const IndexLevelWidgets& w) {
        // All four fields are switched off first, so those of the previous entry do not linger.
        // Going from entry 2 to entry 7 turns the range style fields off and leaves the count
        // fields on; entry 0 leaves all four off.
        for (WidgetID field : {w.rangeStyleCaption, w.rangeStyleList, w.countCaption, w.countBox})
            DisableWidget(panel, field);
        const int32_t entry = GetDropDownIndex(panel, w.kindList);
        if (entry == kRangeStyleEntry) {
            EnableWidget(panel, w.rangeStyleCaption);
            EnableWidget(panel, w.rangeStyleList);
        }
        if (entry == kRangeCountEntries[0] || entry == kRangeCountEntries[1]) {
            EnableWidget(panel, w.countCaption);
            EnableWidget(panel, w.countBox);
        }
    }

    // Without the reading table nothing is built and nothing is said.
    static void BuildIndex(IPanelControlData* panel) {
        RunInCommandSequence(
            [panel] {
                InterfacePtr<ILexorinData> data(GetExecutionContextSession(), kLexorinDataIID);
                // The lambda declares no return type, so each return must have the same one: the
                // level builders have to return an int, like this 1.
                if (!data) return 1;
                // The tests go from the deepest level down and exactly one builder runs. With the
                // boxes of levels 2 and 3 checked, the first test fails and BuildIndexLevel3 is
                // called; with none checked, level 1 is built.
                if (GetWidgetBool(panel, IndexLevel(4).levelBox)) return BuildIndexLevel4(data, panel);
                if (GetWidgetBool(panel, IndexLevel(3).levelBox)) return BuildIndexLevel3(data, panel);
                if (GetWidgetBool(panel, IndexLevel(2).levelBox)) return BuildIndexLevel2(data, panel);
                return BuildIndexLevel1(data, panel);
            },
            PMString("Chinese Index"));
    }

    void CloseDialog() {
        // The dialog is asked for on this observer's own object; when it has no such interface,
        // nothing is closed.
        InterfacePtr<IDialog> dialog(this, IID_IDIALOG);
        if (dialog) dialog->Close();
    }
};

// Ties each implementation ID to its class. The four panel creators differ only in their resource
// ID. The number of levels is also written out as 4 in the loops of AutoAttach, Update and Attach
// and in the tests of BuildIndex, so these have to change together.
HOST_IMPLEMENTATION(ChineseIndexDialogCreator, kBrindlemaxChineseIndexDialogCreatorImpl);
HOST_IMPLEMENTATION(ChineseIndexPanel_1_Creator, kBrindlemaxChineseIndexPanel1CreatorImpl);
HOST_IMPLEMENTATION(ChineseIndexPanel_2_Creator, kBrindlemaxChineseIndexPanel2CreatorImpl);
HOST_IMPLEMENTATION(ChineseIndexPanel_3_Creator, kBrindlemaxChineseIndexPanel3CreatorImpl);
HOST_IMPLEMENTATION(ChineseIndexPanel_4_Creator, kBrindlemaxChineseIndexPanel4CreatorImpl);
HOST_IMPLEMENTATION(ChineseIndexTreeViewDlgSwitcher, kBrindlemaxChineseIndexTreeViewDlgSwitcherImpl);
HOST_IMPLEMENTATION(ChineseIndexTreeViewAdapter, kBrindlemaxChineseIndexTreeViewAdapterImpl);
HOST_IMPLEMENTATION(ChineseIndexTreeViewWidgetMgr, kBrindlemaxChineseIndexTreeViewWidgetMgrImpl);
HOST_IMPLEMENTATION(ChineseIndexDialogObserver, kBrindlemaxChineseIndexDialogObserverImpl);
