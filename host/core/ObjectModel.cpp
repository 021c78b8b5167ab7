/*
 * Holds the factories and boss classes from which objects are made. Static objects in the host's
 * modules first chain up factory records and class add-ins; constructing a model reads both
 * chains, and plug-ins later add to the same tables. CreateObject looks up a class definition and
 * makes a Boss bound to it and to the model. Each change to the factories takes a new version
 * number, so that bindings resolved earlier no longer match.
 */
#include "host/core/detail/ObjectModel.h"

#include "host/core/detail/Boss.h"

#include <atomic>
#include <stdexcept>
#include <string>

namespace {
// Constant-initialised, so it is null before any static add-in links itself in, whichever source
// file is initialised first.
HostClassAddIn* gHostClasses = nullptr;

// Versions of every model's factories: a binding resolved in one model (and
// copied) never matches another's.
uint64_t NewFactoriesVersion() {
    static std::atomic<uint64_t> last{0};
    // Counting starts at 1, so 0 is never handed out as a version.
    return ++last;
}
}  // namespace

HostClassAddIn::HostClassAddIn(ClassID target, const char* name, std::vector<InterfaceBinding> interfaces)
    : target(target), name(name), interfaces(std::move(interfaces)), next(gHostClasses) {
    gHostClasses = this;
}

ObjectModel::ObjectModel() : fFactoriesVersion(NewFactoriesVersion()) {
    // Two host implementations under one ID is a build fault: one would
    // silently stand in for the other.
    for (const FactoryRecord* r = ModuleFactoryHead(); r; r = r->next)
        if (!RegisterFactory(
                {kHostPluginID, r->implementation, r->create, r->destroy, r->size, r->further, nullptr, nullptr}))
            throw std::logic_error("two host implementations " + std::to_string(r->implementation.Get()));
    // Classes first, then what other modules add to them.
    for (HostClassAddIn* c = gHostClasses; c; c = c->next)
        if (c->name) DefineClass({c->target, c->name, {}});
    // Two host modules giving a class the same interface is a build fault.
    for (HostClassAddIn* c = gHostClasses; c; c = c->next)
        if (!AddIn(c->target, c->interfaces))
            throw std::logic_error("host add-in to class " + std::to_string(c->target.Get()) + " refused");
}

ObjectModel::~ObjectModel() = default;

bool ObjectModel::RegisterFactory(const IImplementationRegistry::Entry& entry) {
    if (fEntryIndex.Contains(entry.implementation.Get())) return false;
    // The position is taken before the push, so it is the index the new entry is about to get.
    fEntryIndex[entry.implementation.Get()] = fEntries.size();
    fEntries.push_back(entry);
    fFactoriesVersion = NewFactoriesVersion();
    return true;
}

const IImplementationRegistry::Entry* ObjectModel::FindFactory(ImplementationID id) const {
    const size_t* i = fEntryIndex.Find(id.Get());
    return i ? &fEntries[*i] : nullptr;
}

std::vector<IImplementationRegistry::Entry> ObjectModel::EntriesOf(PluginID plugin) const {
    std::vector<IImplementationRegistry::Entry> out;
    for (const auto& e : fEntries)
        if (e.plugin == plugin) out.push_back(e);
    return out;
}

void ObjectModel::RemoveFactories(PluginID plugin) {
    std::erase_if(fEntries, [&](const IImplementationRegistry::Entry& e) { return e.plugin == plugin; });
    // Erasing shifts the later entries, so the index is rebuilt: with the middle one of three
    // removed, the last moves from position 2 to 1.
    fEntryIndex = {};
    for (size_t i = 0; i < fEntries.size(); ++i) fEntryIndex[fEntries[i].implementation.Get()] = i;
    fFactoriesVersion = NewFactoriesVersion();
}

// Flattens inheritance at definition time: a parent with 1→a and 2→b and a child with 2→c give the
// child 1→a and 2→c. The parent must already be defined, and interfaces added to it afterwards do
// not reach the child.
bool ObjectModel::DefineClass(BossClassDefinition definition) {
    if (fClasses.Contains(definition.id.Get())) return false;
    if (definition.parent != ClassID(0)) {
        const BossClassDefinition* parent = FindClass(definition.parent);
        if (!parent) return false;
        std::vector<InterfaceBinding> merged;
        for (const InterfaceBinding& inherited : parent->interfaces) {
            bool replaced = false;
            for (const InterfaceBinding& own : definition.interfaces) replaced = replaced || own.iid == inherited.iid;
            if (!replaced) merged.push_back(inherited);
        }
        merged.insert(merged.end(), definition.interfaces.begin(), definition.interfaces.end());
        definition.interfaces = std::move(merged);
    }
    ClassID id = definition.id;
    fClasses[id.Get()] = std::make_unique<BossClassDefinition>(std::move(definition));
    return true;
}

// All or nothing: one interface the class already has refuses the whole list, and the class stays
// as it was.
bool ObjectModel::AddIn(ClassID target, const std::vector<InterfaceBinding>& interfaces) {
    std::unique_ptr<BossClassDefinition>* found = fClasses.Find(target.Get());
    if (!found) return false;
    auto& list = (*found)->interfaces;
    for (const auto& added : interfaces)
        for (const auto& existing : list)
            if (existing.iid == added.iid) return false;
    list.insert(list.end(), interfaces.begin(), interfaces.end());
    return true;
}

const BossClassDefinition* ObjectModel::FindClass(ClassID id) const {
    const std::unique_ptr<BossClassDefinition>* found = fClasses.Find(id.Get());
    return found ? found->get() : nullptr;
}

IPMUnknown* ObjectModel::CreateObject(ClassID id) {
    // The class made last, mostly (a command per character), needs no look-up:
    // classes stay as long as the model.
    const BossClassDefinition* definition = fLastMade && fLastMade->id == id ? fLastMade : FindClass(id);
    if (!definition) return nullptr;
    fLastMade = definition;
    return new Boss(*this, *definition);
}
