#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>
#include "host/base/HostAPI.h"

#include "host/core/IImplementationRegistry.h"
#include "host/core/detail/FlatIdMap.h"

// One interface of a boss class and the implementation that serves it.
struct InterfaceBinding {
    PMIID iid;
    ImplementationID implementation;
};

struct BossClassDefinition {
    ClassID id;
    std::string name;
    std::vector<InterfaceBinding> interfaces;  // add-ins are appended here
    // A class defined earlier whose interfaces this one inherits; its own
    // binding of an interface replaces the parent's.
    ClassID parent = 0;

    // Whether the class serves the interface. The last answer is kept with
    // the length of the list it was read from (add-ins only append): a command
    // a character at a time asks it of the same class each time.
    bool Binds(PMIID iid) const {
        if (asked.count == interfaces.size() && asked.iid == iid) return asked.answer;
        bool answer = false;
        for (const InterfaceBinding& b : interfaces) answer = answer || b.iid == iid;
        asked = {iid, interfaces.size(), answer};
        return answer;
    }
    struct Asked {
        PMIID iid;
        size_t count = SIZE_MAX;
        bool answer = false;
    };
    mutable Asked asked{};  // Binds's last answer

    // The factory of each binding (by index), found for the first boss that
    // asked and kept while the model's factories stay as they were: each new
    // command boss asks for its interfaces (see ObjectModel::FactoryOf).
    struct Resolved {
        ImplementationID implementation;
        uint64_t version = 0;  // the model's factories' version it was found under
        const IImplementationRegistry::Entry* factory = nullptr;
    };
    mutable std::vector<Resolved> resolved{};
};

// The host's boss classes and implementation factories. Bosses are built from
// their class's interface list; each implementation is created on first query.
class HOST_API ObjectModel {
public:
    ObjectModel();
    ~ObjectModel();
    ObjectModel(const ObjectModel&) = delete;
    ObjectModel& operator=(const ObjectModel&) = delete;

    // False when the ID is taken; nothing changes then.
    bool RegisterFactory(const IImplementationRegistry::Entry& entry);
    const IImplementationRegistry::Entry* FindFactory(ImplementationID id) const;
    // The factory of the class's binding at the index, as FindFactory finds
    // it, kept with the class until the factories change.
    const IImplementationRegistry::Entry* FactoryOf(const BossClassDefinition& definition, size_t binding) const {
        const ImplementationID implementation = definition.interfaces[binding].implementation;
        if (definition.resolved.size() <= binding) definition.resolved.resize(definition.interfaces.size());
        BossClassDefinition::Resolved& r = definition.resolved[binding];
        if (r.version != fFactoriesVersion || r.implementation != implementation)
            r = {implementation, fFactoriesVersion, FindFactory(implementation)};
        return r.factory;
    }
    std::vector<IImplementationRegistry::Entry> EntriesOf(PluginID plugin) const;
    // Forgets the factories of a plug-in that is left out.
    void RemoveFactories(PluginID plugin);

    // False when the class exists already, or when it names a parent that
    // does not exist (yet).
    bool DefineClass(BossClassDefinition definition);
    // Adds interfaces to an existing class, also to its live bosses; false for an
    // unknown class or an interface the class has already.
    bool AddIn(ClassID target, const std::vector<InterfaceBinding>& interfaces);
    const BossClassDefinition* FindClass(ClassID id) const;

    // A new boss with one reference, or null for an unknown class.
    IPMUnknown* CreateObject(ClassID id);
    // Bosses alive now; the host checks that none is left at the end.
    size_t LiveBossCount() const { return fLiveBosses; }

private:
    friend class Boss;
    std::vector<IImplementationRegistry::Entry> fEntries;
    FlatIdMap<size_t> fEntryIndex;  // by implementation ID
    // Changes whenever a factory is registered or removed, to a value no
    // model had before: a class's kept factories are from an older version then.
    uint64_t fFactoriesVersion;
    FlatIdMap<std::unique_ptr<BossClassDefinition>> fClasses;
    const BossClassDefinition* fLastMade = nullptr;  // the class of the newest boss
    size_t fLiveBosses = 0;
};

// The host's own classes and what its modules add to them, collected at
// static initialisation and entered into every object model; the host's
// implementations are its module factory list (HOST_IMPLEMENTATION).
struct HOST_API HostClassAddIn {
    HostClassAddIn(ClassID target, const char* name, std::vector<InterfaceBinding> interfaces);
    ClassID target;
    const char* name;
    std::vector<InterfaceBinding> interfaces;
    HostClassAddIn* next;
};
