/*
 * Builds the panels of a selectable dialog from resources and shows the one picked in its
 * selection list. Setting the dialog info finds the "selectable-dialogs" entry of the selector,
 * makes its creator, asks that for the panel creator classes and makes a hidden view for each. The
 * observer later turns a tree selection into a panel index for the switcher. Static records at the
 * top hook ID resolution and load checks for the two resource sections into the host.
 */
#include "host/ui/SelectableDialogBases.h"
#include "host/core/Factory.h"

#include <boost/json.hpp>

#include "host/core/InterfacePtr.h"
#include "host/core/detail/Host.h"
#include "host/core/detail/ResourceDefinitions.h"
#include "host/ui/LocaleSetting.h"
#include "host/ui/detail/ViewResources.h"

namespace {

// Gives 0 for a missing value, a non-integer or a number outside 1 to 0xFFFFFFFF, so 0x100000000
// reads as 0 instead of being cut to its low 32 bits. Callers treat 0 as no ID.
uint32_t EntryID(const boost::json::value* v) {
    return v && v->is_int64() && v->as_int64() > 0 && v->as_int64() <= 0xFFFFFFFF ? uint32_t(v->as_int64()) : 0;
}

void ResolveSelectableDialogIDs(boost::json::array& entries, const IDResolver& id) {
    for (boost::json::value& v : entries) {
        if (!v.is_object()) throw std::runtime_error("a selectable dialog is {\"selector\", \"creator\", \"dialog\"}");
        id.ResolveMember(v.as_object(), "selector", kIDSpaceName<ServiceID>);
        id.ResolveMember(v.as_object(), "creator", kIDSpaceName<ClassID>);
        id.ResolveMember(v.as_object(), "dialog", kIDSpaceName<RsrcID>);
    }
}

void ResolvePanelOrderIDs(boost::json::array& entries, const IDResolver& id) {
    for (boost::json::value& v : entries) {
        if (!v.is_object()) throw std::runtime_error("a panel order is {\"id\", \"panels\"}");
        id.ResolveMember(v.as_object(), "id", kIDSpaceName<RsrcID>);
        id.ResolveMember(v.as_object(), "panels", kIDSpaceName<ClassID>);
    }
}

ResourceSectionIDs gSelectableDialogIDs("selectable-dialogs", &ResolveSelectableDialogIDs);
ResourceSectionIDs gPanelOrderIDs("panel-orders", &ResolvePanelOrderIDs);

// A selectable dialog's creator makes dialogs, its dialog is a view of the
// plug-in, and a panel order lists panel creators.
void CheckSelectableDialogs(const PluginLoadCheck& plugin, std::vector<std::string>& problems) {
    const auto& sections = plugin.Resources().sections;
    auto views = sections.find("views");
    auto isView = [&](uint32_t rsrc) {
        if (views == sections.end()) return false;
        for (const boost::json::value& v : views->second)
            if (EntryID(v.as_object().if_contains("id")) == rsrc) return true;
        return false;
    };
    if (auto s = sections.find("selectable-dialogs"); s != sections.end())
        for (const boost::json::value& v : s->second) {
            const boost::json::object& o = v.as_object();
            const ClassID creator(EntryID(o.if_contains("creator")));
            if (!plugin.ClassHas(creator, IID_IDIALOGCREATOR))
                problems.push_back("the selectable dialog's creator " +
                                   plugin.Name(creator.Get(), kIDSpaceName<ClassID>) + " is no dialog creator class");
            // "dialog" may be left out, but once present it must match a view: an unreadable value
            // reads as 0 and is looked up like any other.
            if (o.contains("dialog") && !isView(EntryID(o.if_contains("dialog"))))
                problems.push_back("the selectable dialog " +
                                   plugin.Name(EntryID(o.if_contains("dialog")), kIDSpaceName<RsrcID>) +
                                   " is no view of the plug-in");
        }
    // An order whose "panels" is missing or no array passes here; GetOrderedPanelIDs then adds
    // nothing for it.
    if (auto s = sections.find("panel-orders"); s != sections.end())
        for (const boost::json::value& v : s->second)
            if (const boost::json::value* panels = v.as_object().if_contains("panels"); panels && panels->is_array())
                for (const boost::json::value& p : panels->as_array())
                    if (!plugin.ClassHas(ClassID(EntryID(&p)), IID_IPANELCREATOR))
                        problems.push_back("the panel order lists " + plugin.Name(EntryID(&p), kIDSpaceName<ClassID>) +
                                           ", which is no panel creator class");
}

ResourceLoadCheck gSelectableDialogCheck(&CheckSelectableDialogs);

}  // namespace

CSelectableDialogSwitcher::~CSelectableDialogSwitcher() = default;

// Only the selector decides which panels are loaded; the three interface IDs are ignored.
void CSelectableDialogSwitcher::SetDialogInfo(ServiceID selector, PMIID, PMIID, PMIID) {
    fSelector = selector;
    LoadDialogPanels();
}

// fPanels holds plain pointers, kept alive by the container's references. Removing a panel can
// therefore end its life, and the list is emptied right after so that no stale pointer stays
// behind.
void CSelectableDialogSwitcher::UnloadPanels() {
    InterfacePtr<IPanelControlData> own(this, IID_IPANELCONTROLDATA);
    for (IControlView* p : fPanels)
        if (own) own->RemoveWidget(p);
    fPanels.clear();
    fCurrent = -1;
}

void CSelectableDialogSwitcher::LoadDialogPanels() {
    // Unloading first makes a second call replace the panels instead of adding them twice; if the
    // container or host is missing, the switcher stays empty.
    UnloadPanels();
    InterfacePtr<IPanelControlData> own(this, IID_IPANELCONTROLDATA);
    Host* host = Host::Current();
    if (!own || !host) return;
    for (const ResourceEntry& e : FindResourceEntries("selectable-dialogs")) {
        if (EntryID(e.entry->if_contains("selector")) != fSelector.Get()) continue;
        IPMUnknown* creatorBoss = host->Model().CreateObject(ClassID(EntryID(e.entry->if_contains("creator"))));
        InterfacePtr<IDialogCreator> creator(creatorBoss, IID_IDIALOGCREATOR);
        // The smart pointer has taken its own reference by now, so this gives back the one from
        // CreateObject. Releasing before the query could destroy the object.
        if (creatorBoss) creatorBoss->Release();
        if (!creator) continue;
        K2Vector<ClassID> panelClasses;
        creator->GetOrderedPanelIDs(panelClasses);
        for (ClassID c : panelClasses) {
            IPMUnknown* panelBoss = host->Model().CreateObject(c);
            InterfacePtr<IPanelCreator> panelCreator(panelBoss, IID_IPANELCREATOR);
            if (panelBoss) panelBoss->Release();
            // A class that yields no creator or no view is skipped without leaving a gap, so
            // indexes count loaded panels: if the second of three fails, the third gets index 1.
            if (!panelCreator) continue;
            InterfacePtr<IControlView> view(CreateViewFromResource(
                {WLocaleSetting::GetLocale(), e.plugin, kViewRsrcType, panelCreator->GetPanelRsrcID()}));
            if (!view) continue;
            // Panels start hidden and fCurrent stays -1 until SwitchDialogPanel picks one.
            view->Hide();
            own->AddWidget(view);
            fPanels.push_back(view.get());
        }
        // Only the first matching entry whose creator could be made is used; a match without a
        // creator lets the search go on.
        break;
    }
}

WidgetID CSelectableDialogSwitcher::GetPanelWidgetID(int32_t index) const {
    return index >= 0 && index < GetNumDialogPanels() ? fPanels[size_t(index)]->GetWidgetID() : kDefaultWidgetId;
}

IControlView* CSelectableDialogSwitcher::GetDialogPanel(WidgetID panel) const {
    for (IControlView* p : fPanels)
        if (p->GetWidgetID() == panel) return p;
    return nullptr;
}

// An index out of range changes nothing, so the current panel stays up. With three panels, index 1
// calls Show with 0, 1 and 0 in turn.
bool16 CSelectableDialogSwitcher::SwitchDialogPanel(int32_t index) {
    if (index < 0 || index >= GetNumDialogPanels()) return 0;
    for (size_t i = 0; i < fPanels.size(); ++i) fPanels[i]->Show(int32_t(i) == index);
    fCurrent = index;
    return 1;
}

// Goes through the index version so that fCurrent follows; the first panel with the ID wins.
bool16 CSelectableDialogSwitcher::SwitchDialogPanelByID(WidgetID panel) {
    for (size_t i = 0; i < fPanels.size(); ++i)
        if (fPanels[i]->GetWidgetID() == panel) return SwitchDialogPanel(int32_t(i));
    return 0;
}

namespace {

IControlView* FindSelectionList(IPanelControlData* panel) {
    return panel ? panel->FindWidget(kSelectionListWidgetID) : nullptr;
}

}  // namespace

void CSelectableDialogObserver::AutoAttach() {
    CDialogObserver::AutoAttach();
    AttachToWidget(kSelectionListWidgetID, IID_ITREEVIEWCONTROLLER);
}

// Undoes AutoAttach in reverse order, the list first and then the base class.
void CSelectableDialogObserver::AutoDetach() {
    DetachFromWidget(kSelectionListWidgetID, IID_ITREEVIEWCONTROLLER);
    CDialogObserver::AutoDetach();
}

void CSelectableDialogObserver::Update(MessageID change, ISubject* subject, PMIID protocol, void* changedBy) {
    CDialogObserver::Update(change, subject, protocol, changedBy);
    // Both must match, because the base class's attachments also bring their messages to this
    // method.
    if (protocol != IID_ITREEVIEWCONTROLLER || change != kTreeSelectionChangedMessage) return;
    IControlView* list = FindSelectionList(GetPanelControlData());
    InterfacePtr<IWidgetParent> parent(list, IID_IWIDGETPARENT);
    // QueryParentFor returns a reference, which the smart pointer takes over and releases. The
    // switcher is searched for upward from the list, so it must sit on one of the list's
    // ancestors.
    InterfacePtr<ISelectableDialogSwitcher> switcher(
        parent ? static_cast<ISelectableDialogSwitcher*>(parent->QueryParentFor(IID_ISELECTABLEDIALOGSWITCHER))
               : nullptr);
    if (switcher) switcher->SwitchDialogPanel(GetSelectedPanelIndex());
}

int32_t CSelectableDialogObserver::GetSelectedPanelIndex() {
    IControlView* list = FindSelectionList(GetPanelControlData());
    InterfacePtr<ITreeViewController> controller(list, IID_ITREEVIEWCONTROLLER);
    InterfacePtr<ITreeViewHierarchyAdapter> adapter(list, IID_ITREEVIEWHIERARCHYADAPTER);
    if (!controller || !adapter) return 0;
    NodeIDList selected;
    controller->GetSelectedItems(selected);
    if (selected.empty()) return 0;
    // Only the first selected node counts. The third child of the root gives 2; a node that is no
    // direct child gives -1, raised to 0, so the first panel is shown, as it is for an empty
    // selection.
    return std::max(0, adapter->GetChildIndex(adapter->GetRootNode(), selected.front()));
}

// Appends in resource order without clearing the caller's list, and leaves it untouched when the
// plug-in has no such order. Entries that read as 0 are dropped.
void CDialogCreator::GetOrderedPanelIDs(K2Vector<ClassID>& panels, PluginID plugin) {
    const boost::json::object* order = FindResourceEntry(plugin, "panel-orders", GetPanelOrderRsrcID().Get());
    const boost::json::value* list = order ? order->if_contains("panels") : nullptr;
    if (!list || !list->is_array()) return;
    for (const boost::json::value& v : list->as_array())
        if (uint32_t id = EntryID(&v)) panels.push_back(ClassID(id));
}

namespace {
// Adds no behaviour; it gives the factory a class to register under kDefaultSwitcherImpl.
class DefaultSwitcher : public CSelectableDialogSwitcher {
public:
    using CSelectableDialogSwitcher::CSelectableDialogSwitcher;
};
HOST_IMPLEMENTATION(DefaultSwitcher, kDefaultSwitcherImpl);
}  // namespace
