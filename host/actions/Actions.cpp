/*
 * Turns the "actions" sections of plug-in resources into actions that can be found by name and
 * run, and keeps the application's menu entries. ResolveActionIDs and CheckActions are registered
 * to handle a section's IDs and report bad entries; the action manager later reads the sections of
 * the loaded plug-ins and runs an action by creating an object of its component class. The menu
 * manager only stores entries and does not compare their action IDs with the known actions. Both
 * managers are added to the application's class, where GetActionManager and GetMenuManager look
 * them up.
 */
#include <algorithm>
#include <optional>

#include "host/actions/IActionComponent.h"
#include "host/actions/IActionManager.h"
#include "host/core/InterfacePtr.h"
#include "host/core/detail/Host.h"
#include "host/core/detail/ObjectModel.h"
#include "host/core/detail/ResourceDefinitions.h"

namespace {

// The number is also that of IID_IACTIONMANAGER; the add-in below keeps the two apart by their
// place in each pair, interface first and implementation second.
constexpr ImplementationID kActionManagerImpl = 0xF00400;
constexpr ImplementationID kMenuManagerImpl = 0xF00401;

// Gives 0 for a missing member, a value not held as a signed 64-bit integer, or one that does not
// fit 32 bits: -1 and 4294967296 give 0, while 4294967295 is kept.
uint32_t ReadID(const boost::json::value* v) {
    return v && v->is_int64() && v->as_int64() >= 0 && v->as_int64() <= 0xFFFFFFFF ? uint32_t(v->as_int64()) : 0;
}

void ResolveActionIDs(boost::json::array& actions, const IDResolver& id) {
    for (boost::json::value& v : actions) {
        if (!v.is_object()) throw std::runtime_error("an action is {\"id\", \"component\", \"title\"}");
        // An action is found by the name of its ID.
        boost::json::object& o = v.as_object();
        // The name has to be taken while "id" is still text, before the resolving below, since
        // ReadID later accepts only an integer there. A "name" already given is left alone, and an
        // "id" written as a number yields none.
        if (const boost::json::value* id = o.if_contains("id"); id && id->is_string() && !o.contains("name")) {
            const boost::json::string name = id->as_string();  // inserting may move the members
            o["name"] = name;
        }
        id.ResolveMember(v.as_object(), "id", kIDSpaceName<ActionID>);
        id.ResolveMember(v.as_object(), "component", kIDSpaceName<ClassID>);
    }
}

ResourceSectionIDs gActionIDs("actions", &ResolveActionIDs);
HostResourceSymbol gActionComponentIID("IID_IACTIONCOMPONENT", IID_IACTIONCOMPONENT);

// Each action is run by a class with an action component, and has an ID of its own.
void CheckActions(const PluginLoadCheck& plugin, std::vector<std::string>& problems) {
    auto section = plugin.Resources().sections.find("actions");
    if (section == plugin.Resources().sections.end()) return;
    // Local to one call, so duplicates are looked for within a single plug-in.
    std::vector<uint32_t> ids;
    for (const boost::json::value& v : section->second) {
        const uint32_t id = ReadID(v.as_object().if_contains("id"));
        const ClassID component(ReadID(v.as_object().if_contains("component")));
        const std::string action = "the action " + plugin.Name(id, kIDSpaceName<ActionID>);
        // Searched before the ID is added, so the first definition is not reported: three actions
        // with one ID give two problems.
        if (std::find(ids.begin(), ids.end(), id) != ids.end()) problems.push_back(action + " is defined twice");
        ids.push_back(id);
        // The two tests are chained so that a component that is no class gets one message, not a
        // second about its missing interface.
        if (!plugin.IsClass(component))
            problems.push_back(action + " names the component " + plugin.Name(component.Get(), kIDSpaceName<ClassID>) +
                               ", which is not a class");
        else if (!plugin.ClassHas(component, IID_IACTIONCOMPONENT))
            problems.push_back(action + " names the component " + plugin.Name(component.Get(), kIDSpaceName<ClassID>) +
                               ", which has no action component");
    }
}

ResourceLoadCheck gActionCheck(&CheckActions);

class ActionManager : public CPMUnknown<IActionManager> {
public:
    using InterfaceType = IActionManager;
    using CPMUnknown::CPMUnknown;
    std::vector<ActionDefinition> GetActions() const override { return Load(); }
    bool FindAction(const std::string& name, ActionDefinition* out) const override {
        // The first match wins, in the order of plug-ins and then of entries in their sections.
        for (const ActionDefinition& a : Load())
            if (a.name == name) {
                if (out) *out = a;
                return true;
            }
        return false;
    }
    bool PerformAction(ActionID action) override {
        const std::vector<ActionDefinition>& all = Load();
        auto it = std::find_if(all.begin(), all.end(), [&](const ActionDefinition& a) { return a.id == action; });
        Host* host = Host::Current();
        if (it == all.end() || !host) return false;
        IPMUnknown* boss = host->Model().CreateObject(it->component);
        if (!boss) return false;
        InterfacePtr<IActionComponent> component(boss, IID_IACTIONCOMPONENT);
        // Gives back the creation reference, also when the interface was not found. It must follow
        // the query above, which still uses the pointer; from here the component is held by the
        // InterfacePtr.
        boss->Release();
        if (!component) return false;
        // The component gets null for both context and widget, so its DoAction must not rely on
        // them. DoAction returns nothing: the true below means that it was called, not that it
        // succeeded.
        component->DoAction(nullptr, action, PMPoint(), nullptr);
        return true;
    }

private:
    const std::vector<ActionDefinition>& Load() const {
        // A set optional means the sections were already read, even if they held no actions;
        // nothing here resets it.
        if (fActions) return *fActions;
        fActions.emplace();
        Host* host = Host::Current();
        if (!host) return *fActions;
        for (const auto& plugin : host->Plugins()) {
            auto section = plugin.resources.sections.find("actions");
            if (section == plugin.resources.sections.end()) continue;
            for (const boost::json::value& v : section->second) {
                const boost::json::object* o = v.if_object();
                if (!o) continue;
                ActionDefinition a{ReadID(o->if_contains("id")), "", ReadID(o->if_contains("component")), ""};
                if (auto* n = o->if_contains("name"); n && n->is_string()) a.name = std::string(n->as_string());
                if (auto* t = o->if_contains("title"); t && t->is_string()) a.title = std::string(t->as_string());
                fActions->push_back(a);
            }
        }
        return *fActions;
    }
    mutable std::optional<std::vector<ActionDefinition>> fActions;
};

class MenuManager : public CPMUnknown<IMenuManager> {
public:
    using InterfaceType = IMenuManager;
    using CPMUnknown::CPMUnknown;
    void AddMenuItem(ActionID action, const PMString& path, double position, bool16, bool16, int32_t,
                     int32_t) override {
        fEntries.push_back({action, path, position});
    }
    void RemoveMenuItem(ActionID action, const PMString& path) override {
        std::erase_if(fEntries, [&](const MenuEntry& e) { return e.action == action && e.path == path; });
    }
    std::vector<MenuEntry> GetEntries(const PMString& path) const override {
        std::vector<MenuEntry> out;
        for (const MenuEntry& e : fEntries)
            if (e.path == path) out.push_back(e);
        // The sort must be stable to keep ties in the order added: A at 2, B at 1 and C at 1 come
        // out as B, C, A.
        std::stable_sort(out.begin(), out.end(),
                         [](const MenuEntry& a, const MenuEntry& b) { return a.position < b.position; });
        return out;
    }
    std::vector<MenuEntry> GetAllEntries() const override { return fEntries; }

private:
    std::vector<MenuEntry> fEntries;
};

HOST_IMPLEMENTATION(ActionManager, kActionManagerImpl);
HOST_IMPLEMENTATION(MenuManager, kMenuManagerImpl);
HostClassAddIn gApplicationActions(kApplicationBoss, nullptr,
                                   {{IID_IACTIONMANAGER, kActionManagerImpl}, {IID_IMENUMANAGER, kMenuManagerImpl}});

}  // namespace

IActionManager* GetActionManager() {
    // The InterfacePtr drops its reference on return, so the caller's pointer is valid only while
    // the application object keeps the interface alive.
    InterfacePtr<IActionManager> m(GetExecutionContextApplication(), IID_IACTIONMANAGER);
    return m.get();
}

IMenuManager* GetMenuManager() {
    InterfacePtr<IMenuManager> m(GetExecutionContextApplication(), IID_IMENUMANAGER);
    return m.get();
}
