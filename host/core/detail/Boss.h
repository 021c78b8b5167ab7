#pragma once
#include "host/core/HostAPI.h"
#include <vector>

#include "host/core/detail/ObjectModel.h"

// A live object of a boss class: counts references for all its interfaces.
class HOST_API Boss final : public IPMUnknown {
public:
    Boss(ObjectModel& model, const BossClassDefinition& definition);

    IPMUnknown* QueryInterface(PMIID iid) const override;
    void AddRef() const override { ++fRefCount; }
    void Release() const override;

    ClassID GetClass() const { return fDefinition.id; }
    ObjectModel& GetModel() const { return fModel; }
    int32_t GetRefCount() const { return fRefCount; }

    // The boss behind any of its interfaces (no reference added).
    static const Boss* Of(const IPMUnknown* object);

private:
    ~Boss() override;

    struct Instance {
        PMIID iid;
        IPMUnknown* object;
        DestroyProc destroy;
    };

    ObjectModel& fModel;
    const BossClassDefinition& fDefinition;
    mutable int32_t fRefCount = 1;
    mutable std::vector<Instance> fInstances;
};
