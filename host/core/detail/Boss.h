#pragma once
#include <vector>
#include "host/base/HostAPI.h"

#include <boost/container/small_vector.hpp>

#include "host/core/BlockPool.h"
#include "host/core/detail/ObjectModel.h"

// A live object of a boss class: counts references for all its interfaces.
class HOST_API Boss final : public IPMUnknown {
public:
    Boss(ObjectModel& model, const BossClassDefinition& definition) : fModel(model), fDefinition(definition) {
        ++fModel.fLiveBosses;
    }
    HOST_POOLED_OBJECT

    IPMUnknown* QueryInterface(PMIID iid) const override;
    void AddRef() const override { ++fRefCount; }
    void Release() const override;

    ClassID GetClass() const { return fDefinition.id; }
    const BossClassDefinition& GetDefinition() const { return fDefinition; }
    ObjectModel& GetModel() const { return fModel; }
    int32_t GetRefCount() const { return fRefCount; }

    // The boss behind any of its interfaces (no reference added).
    static const Boss* Of(const IPMUnknown* object);

private:
    ~Boss() override;
    static size_t SlotOf(PMIID iid) { return size_t((uint64_t(iid.Get()) * 0x9E3779B97F4A7C15ull) >> 59); }
    // The rest of a query that its slot did not answer: kept out of line, so
    // that an answered query saves no registers.
    [[gnu::noinline]] IPMUnknown* QueryUnslotted(PMIID iid) const;

    struct Instance {
        PMIID iid;
        IPMUnknown* object;
        DestroyProc destroy;
    };

    ObjectModel& fModel;
    const BossClassDefinition& fDefinition;
    mutable int32_t fRefCount = 1;
    // Most bosses made by the thousand (commands) have a few implementations: kept inline.
    mutable boost::container::small_vector<Instance, 4, PoolAllocator<Instance>> fInstances;
    // By a hash of the interface ID, the instance asked for last (index + 1;
    // 0 none): most queries find their instance without a search.
    mutable uint8_t fSlots[32] = {};
    // Which of the class's first bindings have an instance.
    static constexpr size_t kMadeBits = 64;
    mutable uint64_t fMade = 0;
};
