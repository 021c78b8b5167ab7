// The style drop-downs: the front workspace's paragraph or character styles.
#include "brindlemax/common/WidgetHelpers.h"
#include "brindlemax/common/document/DocumentHelpers.h"
#include "host/core/InterfacePtr.h"
#include "host/document/IDocument.h"
#include "host/text/ITextStyles.h"
#include "host/ui/IStyleListControl.h"
#include "host/ui/IWidgetData.h"

namespace {

IControlView* Find(IPanelControlData* panel, WidgetID widget) {
    return panel ? panel->FindWidget(widget, IPanelControlData::kWholeTree) : nullptr;
}

// Without a front document this is kInvalidUIDRef; callers test its database before they
// instantiate anything on it.
UIDRef FrontWorkspace() {
    IDocument* document = GetFrontDocument();
    return document ? document->GetDocWorkspace() : kInvalidUIDRef;
}

}  // namespace

void SetupStyleDropDown(IPanelControlData* panel, WidgetID widget, PMIID kind, UID style) {
    InterfacePtr<IStyleListControl> list(Find(panel, widget), IID_ISTYLELISTCONTROL);
    if (!list) return;
    UIDRef workspace = FrontWorkspace();
    InterfacePtr<IStyleGroupManager> group{workspace.GetDataBase() ? Instantiate<IStyleGroupManager>(workspace, kind)
                                                                   : nullptr};
    // Returns before Clear, so without a document or style group the drop-down keeps its present
    // entries.
    if (!group) return;
    list->Clear(1, 0);
    list->SetWorkspace(workspace);
    list->SetStyleGroupIID(kind);
    // A style unknown to the group, for instance one from another document, is replaced by the
    // group's default.
    list->SelectStyle(group->HasStyle(style) ? style : group->GetDefaultStyleUID(), 1, 0);
    list->Rebuild(0);
}

// Works in two passes that share one numbering: position n in entries is also the entry widget's
// index and the controller's item index. The first pass adds the entries with their number as
// text, the second writes the real names and UIDs to the entry widgets.
void FillStyleDropDown(IPanelControlData* panel, WidgetID widget, PMIID kind, UID current) {
    IControlView* view = Find(panel, widget);
    InterfacePtr<IStyleListControl> list(view, IID_ISTYLELISTCONTROL);
    UIDRef workspace = FrontWorkspace();
    IDataBase* db = workspace.GetDataBase();
    InterfacePtr<IStyleGroupManager> group{db ? Instantiate<IStyleGroupManager>(workspace, kind) : nullptr};
    if (!list || !group) return;
    list->Clear(1, 0);
    InterfacePtr<IUIDData> entryData(view, IID_IUIDDATA);
    // The list is already cleared here, so a missing interface or root leaves the drop-down empty.
    if (!entryData || group->GetRootHierarchyUID() == kInvalidUID) return;

    struct Entry {
        UID uid;
        WideString name;
    };
    std::vector<Entry> entries;
    std::vector<int32_t> groups;
    for (UID uid : TextStyles::WalkTree(db, group->GetRootHierarchyUID())) {
        InterfacePtr<IStyleHierarchy> node{Instantiate<IStyleHierarchy>({db, uid})};
        int32_t n = int32_t(entries.size());
        list->AddEntry(PMString(std::to_string(n).c_str()), 1, 0);
        // A node that cannot be instantiated still gets an entry, with an empty name, so that
        // later positions stay aligned.
        entries.push_back({uid, node ? node->GetName() : WideString()});
        if (node && node->GetKind() == IStyleHierarchy::kGroup) groups.push_back(n);
    }
    // The entry widgets are fetched by index only after this rebuild.
    list->Rebuild(0);

    InterfacePtr<IPanelControlData> entryPanel(view, IID_IPANELCONTROLDATA);
    for (size_t u = 0; entryPanel && u < entries.size(); ++u) {
        IControlView* entry = entryPanel->GetWidget(int32_t(u));
        InterfacePtr<ITextControlData> text(entry, IID_ITEXTCONTROLDATA);
        InterfacePtr<IUIDData> data(entry, IID_IUIDDATA);
        if (!text || !data) break;
        PMString name(entries[u].name);
        // Style names come from the document and are shown untranslated.
        name.SetTranslatable(0);
        text->SetString(name, 1, 1);
        data->Set({db, entries[u].uid});
    }

    InterfacePtr<IDropDownListController> controller(view, IID_IDROPDOWNLISTCONTROLLER);
    if (!controller) return;
    // Has to precede the search for the first enabled item below. If the walk yields group A (0),
    // its style B (1) and style C (2), item 0 is disabled and, with no current style, item 1 is
    // selected. When there are only groups, nothing is selected.
    for (int32_t g : groups) controller->DisableItem(g, 1, 0);
    if (current != kInvalidUID) {
        // Selects by UID, not by position; the fallback below runs only for kInvalidUID.
        list->SelectStyle(current, 1, 0);
        return;
    }
    // A group cannot be chosen: the first entry that is a style.
    for (int32_t i = 0; i < int32_t(entries.size()); ++i)
        if (controller->IsItemEnabled(i)) {
            controller->Select(i, 1, 0);
            return;
        }
}

UID GetChosenStyleUID(IPanelControlData* panel, WidgetID widget) {
    InterfacePtr<IStyleListControl> list(Find(panel, widget), IID_ISTYLELISTCONTROL);
    return list ? list->GetChosenStyleUID() : kInvalidUID;
}
