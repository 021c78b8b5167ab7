#include "host/core/detail/Boss.h"

#include "host/core/CreateObject.h"
#include "host/core/detail/Host.h"

#include <stdexcept>

Boss::~Boss() {
    // Newest first, so that an object may still use what was made before it.
    while (!fInstances.empty()) {
        Instance last = fInstances.back();
        fInstances.pop_back();
        last.destroy(last.object);
    }
    --fModel.fLiveBosses;
}

IPMUnknown* Boss::QueryInterface(PMIID iid) const {
    if (iid == IID_IUNKNOWN) {
        AddRef();
        return const_cast<Boss*>(this);
    }
    // The slot of the interface asked last under this hash, else the lists.
    const uint8_t slot = fSlots[SlotOf(iid)];
    if (slot && fInstances[slot - 1].iid == iid) {
        AddRef();
        return fInstances[slot - 1].object;
    }
    return QueryUnslotted(iid);
}

IPMUnknown* Boss::QueryUnslotted(PMIID iid) const {
    uint8_t& slot = fSlots[SlotOf(iid)];
    size_t b = 0;
    while (b < fDefinition.interfaces.size() && fDefinition.interfaces[b].iid != iid) ++b;
    if (b == fDefinition.interfaces.size()) return nullptr;  // every instance is of a binding
    // A binding not made yet needs no look through the instances.
    const bool made = b >= kMadeBits || (fMade >> b & 1) != 0;
    for (size_t i = 0; made && i < fInstances.size(); ++i) {
        if (fInstances[i].iid == iid) {
            if (i < 255) slot = uint8_t(i + 1);
            AddRef();
            return fInstances[i].object;
        }
    }
    const IImplementationRegistry::Entry* factory = fModel.FactoryOf(fDefinition, b);
    if (!factory || !factory->create) return nullptr;
    IPMUnknown* object = factory->create(const_cast<Boss*>(this));
    if (!object) return nullptr;
    // A boss that outgrows its inline room takes room for every interface of its class at once.
    if (fInstances.size() == fInstances.capacity()) fInstances.reserve(fDefinition.interfaces.size());
    fInstances.push_back({iid, object, factory->destroy});
    if (b < kMadeBits) fMade |= uint64_t(1) << b;
    if (fInstances.size() < 256) slot = uint8_t(fInstances.size());
    AddRef();
    return object;
}

void Boss::Release() const {
    if (--fRefCount == 0) delete this;
}

const Boss* Boss::Of(const IPMUnknown* object) {
    if (!object) return nullptr;
    IPMUnknown* boss = object->QueryInterface(IID_IUNKNOWN);
    if (!boss) return nullptr;
    boss->Release();
    return static_cast<const Boss*>(boss);
}

IPMUnknown* CreateObject(ClassID cls, PMIID iid) {
    Host* host = Host::Current();
    IPMUnknown* boss = host ? host->Model().CreateObject(cls) : nullptr;
    if (!boss) return nullptr;
    IPMUnknown* object = boss->QueryInterface(iid);
    boss->Release();  // the interface holds the boss now, or nothing does
    return object;
}

ClassID GetClass(const IPMUnknown* object) {
    const Boss* boss = Boss::Of(object);
    return boss ? boss->GetClass() : ClassID(0);
}
