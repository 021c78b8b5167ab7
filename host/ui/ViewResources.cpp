/*
 * Turns the JSON view descriptions of plug-ins into widget trees and answers lookups in the
 * plug-ins' resources. Resources have two sources, the loaded plug-ins and a store on the session
 * that AddInProcessResources fills, and ForEachPlugin joins them. Hooks registered here resolve
 * the symbolic IDs of a "views" section and check it; CreateViewFromResource later finds an entry
 * and Build makes its widgets recursively. Build reports errors by exception, and
 * CreateWidgetFromDescription turns them into a null result with a text. The observer walks at the
 * end attach and detach a finished tree in opposite orders.
 */
#include "host/ui/detail/ViewResources.h"
#include "host/core/Factory.h"
#include "host/core/detail/HostLog.h"

#include "host/ui/ITreeView.h"

#include <boost/json.hpp>

#include <functional>
#include <limits>
#include <set>
#include <stdexcept>

#include "host/architecture/IPlainData.h"
#include "host/architecture/IServiceRegistry.h"
#include "host/architecture/ISubject.h"
#include "host/core/CPMUnknown.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/Host.h"
#include "host/ui/IPanelControlData.h"
#include "host/ui/IWidgetData.h"

namespace json = boost::json;

namespace {

// Takes a number from the private range of UIIDs.h without being listed there, so both places need
// a look before a new number is chosen.
constexpr PMIID IID_IUIRESOURCESTORE = 0xF40008;
constexpr ImplementationID kUIResourceStoreImpl = 0xF40020;

// The definitions of in-process plug-ins, kept on the session for its lifetime.
class IUIResourceStore : public IPMUnknown {
public:
    static constexpr PMIID kDefaultIID = IID_IUIRESOURCESTORE;
    std::vector<PluginResources> resources;
};

// Adds no behaviour; it only supplies the object that carries the list.
class UIResourceStore : public CPMUnknown<IUIResourceStore> {
public:
    using InterfaceType = IUIResourceStore;
    using CPMUnknown::CPMUnknown;
};

HOST_IMPLEMENTATION(UIResourceStore, kUIResourceStoreImpl);
// Adds the store to the session's class, which is what lets the queries on GetSession() below find
// it.
HostClassAddIn gSessionStore(kSessionBoss, nullptr, {{IID_IUIRESOURCESTORE, kUIResourceStoreImpl}});

// Loaded plug-ins come first and in-process ones after them, in the order they were added; lookups
// that take the first match depend on this. Without a running host nothing is visited.
void ForEachPlugin(const std::function<void(const PluginResources&)>& visit) {
    Host* host = Host::Current();
    if (!host) return;
    for (const Host::LoadedPlugin& loaded : host->Plugins()) visit(loaded.resources);
    InterfacePtr<IUIResourceStore> store(host->GetSession(), IID_IUIRESOURCESTORE);
    if (store)
        for (const PluginResources& r : store->resources) visit(r);
}

// Views of loaded plug-ins hold numbers by now; a description made in code
// may still name the host's own IDs.
uint32_t ID(const json::value& v) { return IDResolver(IDSymbols())(v); }

// Replaces names by numbers in place, for the widget and then for its children at each depth.
// Children that are not objects are passed over.
void ResolveWidgetIDs(json::object& widget, const IDResolver& id) {
    id.ResolveMember(widget, "class", kIDSpaceName<ClassID>);
    id.ResolveMember(widget, "id", kIDSpaceName<WidgetID>);
    if (json::value* children = widget.if_contains("children"); children && children->is_array())
        for (json::value& child : children->as_array())
            if (child.is_object()) ResolveWidgetIDs(child.as_object(), id);
}

void ResolveViewIDs(json::array& views, const IDResolver& id) {
    for (json::value& v : views) {
        // A view of another kind ends the resolution here. A missing "widget" is let through,
        // because CheckViews reports that one together with other problems.
        if (!v.is_object()) throw std::runtime_error("a view is {\"id\": <resource>, \"widget\": {...}}");
        id.ResolveMember(v.as_object(), "id", kIDSpaceName<RsrcID>);
        if (json::value* w = v.as_object().if_contains("widget"); w && w->is_object())
            ResolveWidgetIDs(w->as_object(), id);
    }
}

// Registers the resolver for "views" sections during static initialization.
ResourceSectionIDs gViewIDs("views", &ResolveViewIDs);

// Only an integer counts: an absent key, or an ID still written as a name, reads as 0, which the
// checks treat as no ID.
uint32_t NumberOf(const json::object& o, const char* key) {
    const json::value* v = o.if_contains(key);
    return v && v->is_int64() ? uint32_t(v->as_int64()) : 0;
}

// Every widget of a view is of a class with a control view, and its widget
// IDs are its own.
void CheckWidget(const PluginLoadCheck& plugin, const json::object& w, const std::string& view, std::set<uint32_t>& ids,
                 std::vector<std::string>& problems) {
    const ClassID cls(NumberOf(w, "class"));
    const std::string name = plugin.Name(cls.Get(), kIDSpaceName<ClassID>);
    // The tests build on each other, so at most one problem is reported per class: missing, then
    // undefined, then without a control view.
    if (!w.contains("class"))
        problems.push_back(view + ": a widget has no \"class\"");
    else if (!plugin.IsClass(cls))
        problems.push_back(view + ": the widget class " + name + " is not defined");
    else if (!plugin.ClassHas(cls, IID_ICONTROLVIEW))
        problems.push_back(view + ": the class " + name + " is no widget (it has no control view)");
    // An ID of 0 is not recorded, so widgets without an ID do not collide. The second widget with
    // ID 5 makes insert return false and is reported.
    if (const uint32_t id = NumberOf(w, "id"); id && !ids.insert(id).second)
        problems.push_back(view + ": two widgets have the ID " + plugin.Name(id, kIDSpaceName<WidgetID>));
    if (const json::value* children = w.if_contains("children"); children && children->is_array())
        for (const json::value& c : children->as_array())
            if (c.is_object()) CheckWidget(plugin, c.as_object(), view, ids, problems);
}

// Collects problems and goes on, so one load shows them all.
void CheckViews(const PluginLoadCheck& plugin, std::vector<std::string>& problems) {
    auto section = plugin.Resources().sections.find("views");
    if (section == plugin.Resources().sections.end()) return;
    std::set<uint32_t> resources;
    for (const json::value& v : section->second) {
        // as_object throws for another kind of value; it counts on the test in ResolveViewIDs.
        const json::object& o = v.as_object();
        const uint32_t rsrc = NumberOf(o, "id");
        const std::string view = "view " + plugin.Name(rsrc, kIDSpaceName<RsrcID>);
        if (!resources.insert(rsrc).second) problems.push_back(view + " is defined twice");
        const json::value* widget = o.if_contains("widget");
        if (!widget || !widget->is_object()) problems.push_back(view + " has no \"widget\"");
        // Fresh for each view, so two views may use the same widget ID while one view may not use
        // it twice.
        std::set<uint32_t> ids;
        if (widget && widget->is_object()) CheckWidget(plugin, widget->as_object(), view, ids, problems);
    }
}

ResourceLoadCheck gViewCheck(&CheckViews);

// JSON keeps 10 and 10.0 as different kinds, and a description may use either where a number is
// wanted.
double Number(const json::value& v) {
    if (v.is_int64()) return double(v.as_int64());
    if (v.is_double()) return v.as_double();
    throw std::runtime_error("a number was expected");
}

// Creates the widget, then applies each key the description has. A key whose interface the class
// lacks is mostly skipped without error, but "children" without panel control data throws. On a
// throw the smart pointers let go of what was built so far. The caller receives the reference to
// the finished view.
IControlView* Build(const json::object& w, IPMUnknown* parent) {
    const json::value* cls = w.if_contains("class");
    if (!cls) throw std::runtime_error("a widget needs a \"class\"");
    Host* host = Host::Current();
    if (!host) throw std::runtime_error("no host runs");
    IPMUnknown* boss = host->Model().CreateObject(ClassID(ID(*cls)));
    if (!boss) throw std::runtime_error("unknown widget class " + json::serialize(*cls));
    InterfacePtr<IControlView> view(boss, IID_ICONTROLVIEW);
    // Done ahead of the null test, so that an object without a control view is let go as well.
    boss->Release();  // the view holds the boss now
    if (!view) throw std::runtime_error("widget class " + json::serialize(*cls) + " has no control view");
    if (const json::value* id = w.if_contains("id")) view->SetWidgetID(WidgetID(ID(*id)));
    // The four numbers are taken in the order left, top, right, bottom, and another count is an
    // error.
    if (const json::value* f = w.if_contains("frame")) {
        const json::array& a = f->as_array();
        if (a.size() != 4) throw std::runtime_error("a frame is [left, top, right, bottom]");
        view->SetFrame({Number(a[0]), Number(a[1]), Number(a[2]), Number(a[3])}, 0);
    }
    if (const json::value* t = w.if_contains("text")) {
        InterfacePtr<ITextControlData> text(view, IID_ITEXTCONTROLDATA);
        if (text) {
            PMString s(std::string(t->as_string()).c_str());
            // Set ahead of SetString, so the text is handed over with its translation mark in
            // place.
            if (const json::value* tr = w.if_contains("translate")) s.SetTranslatable(tr->as_bool());
            // The flags are 0 here and in the setters below, where UIDriver passes 1 for a user's
            // action: filling in a new view is not a change by the user.
            text->SetString(s, 0, 0);
        }
    }
    if (const json::value* t = w.if_contains("tip")) {
        InterfacePtr<IStringData> tip(view, IID_IRESOURCETIPDATA);
        if (tip) tip->Set(PMString(std::string(t->as_string()).c_str()));
    }
    if (const json::value* items = w.if_contains("items")) {
        InterfacePtr<IStringListControlData> list(view, IID_ISTRINGLISTCONTROLDATA);
        if (list)
            for (const json::value& item : items->as_array())
                list->AddString(PMString(std::string(item.as_string()).c_str()), -1, 0, 0);
    }
    // Comes after "items", since the entry to be selected has to be in the list first.
    if (const json::value* index = w.if_contains("index")) {
        InterfacePtr<IDropDownListController> dd(view, IID_IDROPDOWNLISTCONTROLLER);
        if (dd) dd->Select(int32_t(Number(*index)), 0, 0);
    }
    // The limits are applied ahead of "value", so the starting value meets the range it was
    // described with.
    if (const json::value* min = w.if_contains("min")) {
        InterfacePtr<ICounterControlData> c(view, IID_ICOUNTERCONTROLDATA);
        if (c) c->SetMinimum(int32_t(Number(*min)), 0, 0);
    }
    if (const json::value* max = w.if_contains("max")) {
        InterfacePtr<ICounterControlData> c(view, IID_ICOUNTERCONTROLDATA);
        if (c) c->SetMaximum(int32_t(Number(*max)), 0, 0);
    }
    // A number field's range, checked: it reads clamped, and a value outside is not valid.
    if (InterfacePtr<ITextValueRange> range(view, IID_ITEXTVALUERANGE);
        range && (w.contains("min") || w.contains("max"))) {
        // A bound that is not given becomes the largest finite double of its sign. With "min" 0
        // alone the range is 0 to that maximum. numeric_limits::min() would not do for the lower
        // end, as it is the smallest positive number.
        range->SetMinimum(w.contains("min") ? Number(w.at("min")) : -std::numeric_limits<double>::max());
        range->SetMaximum(w.contains("max") ? Number(w.at("max")) : std::numeric_limits<double>::max());
        const int32_t on = 1;
        range->SetRangeChecking(&on);
    }
    // Offered to both a counter and a number field; a counter takes the whole part, so 2.5 becomes
    // 2.
    if (const json::value* value = w.if_contains("value")) {
        InterfacePtr<ICounterControlData> c(view, IID_ICOUNTERCONTROLDATA);
        if (c) c->SetValue(int32_t(Number(*value)), 0, 0);
        InterfacePtr<ITextValue> tv(view, IID_ITEXTVALUE);
        if (tv) tv->SetTextFromValue(Number(*value), 0, 0);
    }
    if (const json::value* sel = w.if_contains("selected")) {
        InterfacePtr<ITriStateControlData> tri(view, IID_ITRISTATECONTROLDATA);
        // Acts only on true; false leaves the state the new widget started with.
        if (tri && sel->as_bool()) tri->Select(0, 0);
        InterfacePtr<IBooleanControlData> b(view, IID_IBOOLEANCONTROLDATA);
        if (b && sel->as_bool()) b->Select(0, 0);
    }
    if (const json::value* root = w.if_contains("root-row")) {
        InterfacePtr<ITreeViewMgr> tree(view, IID_ITREEVIEWMGR);
        if (tree) tree->SetRootRow(root->as_bool());
    }
    if (const json::value* e = w.if_contains("enabled")) view->Enable(e->as_bool(), 0);
    if (const json::value* v = w.if_contains("visible")) view->Show(v->as_bool());
    // Children are built after the widget's own settings and added in the order described, which
    // is the order Length and GetWidget later walk. An error in a child fails the whole view.
    if (const json::value* children = w.if_contains("children")) {
        InterfacePtr<IPanelControlData> panel(view, IID_IPANELCONTROLDATA);
        if (!panel) throw std::runtime_error("a widget with children needs panel control data");
        for (const json::value& c : children->as_array()) {
            InterfacePtr<IControlView> child(Build(c.as_object(), view));
            panel->AddWidget(child);
        }
    }
    (void)parent;
    return view.forget();
}

// Visits a widget before its children. A widget without panel control data is a leaf.
void ForEachInTree(IControlView* view, const std::function<void(IControlView*)>& visit) {
    visit(view);
    InterfacePtr<IPanelControlData> panel(view, IID_IPANELCONTROLDATA);
    if (!panel) return;
    for (int32_t i = 0; i < panel->Length(); ++i) ForEachInTree(panel->GetWidget(i), visit);
}

}  // namespace

// The entries point into the plug-ins' own resources and are not copies. Use them at once and do
// not keep them across AddInProcessResources, which can move the store's list.
std::vector<ResourceEntry> FindResourceEntries(const std::string& key) {
    std::vector<ResourceEntry> out;
    ForEachPlugin([&](const PluginResources& r) {
        auto it = r.sections.find(key);
        if (it == r.sections.end()) return;
        for (const json::value& v : it->second)
            if (v.is_object()) out.push_back({r.id, &v.as_object()});
    });
    return out;
}

const json::object* FindResourceEntry(PluginID plugin, const std::string& key, uint32_t id) {
    for (const ResourceEntry& e : FindResourceEntries(key)) {
        if (e.plugin != plugin) continue;
        // The ID may still be a name in a description made in code, so it goes through ID. One
        // that cannot be resolved throws, and that entry is passed over so the search can go on.
        const json::value* v = e.entry->if_contains("id");
        try {
            if (v && ID(*v) == id) return e.entry;
        } catch (const std::exception&) {}
    }
    return nullptr;
}

// Merges the symbols of all plug-ins on each call, so it suits messages and not frequent lookups.
std::string NameOfID(uint32_t value, const char* space) {
    IDSymbols symbols;
    ForEachPlugin([&](const PluginResources& r) { symbols.insert(r.symbols.begin(), r.symbols.end()); });
    return IDName(value, space, symbols);
}

bool AddInProcessResources(const PluginResources& resources, std::string* problem) {
    Host* host = Host::Current();
    // A missing host gives a null session and so a null store; the one test below covers both, and
    // the later uses of host depend on it.
    InterfacePtr<IUIResourceStore> store(host ? host->GetSession() : nullptr, IID_IUIRESOURCESTORE);
    if (!store) {
        if (problem) *problem = "no host runs";
        return false;
    }
    // Classes come ahead of add-ins and services, which refer to them by ID.
    for (const BossClassDefinition& c : resources.classes) {
        if (!host->Model().DefineClass(c)) {
            if (problem) *problem = "class " + std::to_string(c.id.Get()) + " cannot be defined";
            return false;
        }
    }
    for (const AddInDefinition& a : resources.addins) host->Model().AddIn(a.target, a.interfaces);
    // Runs before the resources are stored, so a hook does not yet find them through
    // FindResourceEntries.
    RunResourceEnterHooks(resources, host->Model());
    InterfacePtr<IServiceRegistry> registry(host->GetSession(), IID_ISERVICEREGISTRY);
    // A service whose kind has no service ID is left out without an error.
    for (const ServiceDefinition& s : resources.services)
        if (registry && ServiceOfKind(s.kind) != ServiceID(0))
            registry->AddServiceProvider(ServiceOfKind(s.kind), s.boss);
    // Last, so lookups see the resources only after every class has been defined.
    store->resources.push_back(resources);
    return true;
}

IControlView* CreateWidgetFromDescription(const json::object& widget, std::string* problem) {
    try {
        return Build(widget, nullptr);
    } catch (const std::exception& e) {
        if (problem) *problem = e.what();
        return nullptr;
    }
}

// A wrong type and a missing view are told apart from errors while building, which come from
// CreateWidgetFromDescription. Only a missing view is also written to the host log.
IControlView* CreateViewFromResource(const RsrcSpec& spec, std::string* problem) {
    if (spec.type != kViewRsrcType) {
        if (problem) *problem = "not a 'VIEW' resource";
        return nullptr;
    }
    const json::object* entry = FindResourceEntry(spec.plugin, "views", spec.id.Get());
    const json::value* widget = entry ? entry->if_contains("widget") : nullptr;
    if (!widget || !widget->is_object()) {
        const std::string why =
            "no view " + std::to_string(spec.id.Get()) + " in plug-in " + std::to_string(spec.plugin.Get());
        hostlog::Add(why);
        if (problem) *problem = why;
        return nullptr;
    }
    return CreateWidgetFromDescription(widget->as_object(), problem);
}

namespace {
// A count and not a flag: if an observer attaches another view during a walk, the end of the inner
// walk must not report the outer one as finished.
int gAttachWalks = 0;
}  // namespace

// Containers attach before their children. An observer can ask AttachingViewObservers during
// AutoAttach to learn that a walk is under way.
void AttachViewObservers(IControlView* view) {
    ++gAttachWalks;
    ForEachInTree(view, [](IControlView* v) {
        InterfacePtr<IObserver> observer(v, IID_IOBSERVER);
        if (observer) observer->AutoAttach();
    });
    --gAttachWalks;
}

bool AttachingViewObservers() { return gAttachWalks > 0; }

// Goes in the reverse order of attaching: for a panel P with children A and B, attaching visits P,
// A, B and detaching B, A, P. The tree is listed first because ForEachInTree only walks forwards.
// The list holds plain pointers, so the view has to stay alive throughout.
void DetachViewObservers(IControlView* view) {
    std::vector<IControlView*> order;
    ForEachInTree(view, [&](IControlView* v) { order.push_back(v); });
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        InterfacePtr<IObserver> observer(*it, IID_IOBSERVER);
        if (observer) observer->AutoDetach();
    }
}
