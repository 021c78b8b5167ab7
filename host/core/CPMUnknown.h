#pragma once
#include "host/core/HostIDs.h"
#include "host/core/IPMUnknown.h"

// Base of an implementation aggregated on a boss: counting and queries belong
// to the boss. The base interface ID answers the boss itself.
template <class Interface>
class CPMUnknown : public Interface {
public:
    using InterfaceType = Interface;
    explicit CPMUnknown(IPMUnknown* boss) : fBoss(boss) {}

    IPMUnknown* QueryInterface(PMIID iid) const override {
        if (!fBoss) return nullptr;
        if (iid == IID_IUNKNOWN) {
            fBoss->AddRef();
            return fBoss;
        }
        return fBoss->QueryInterface(iid);
    }
    void AddRef() const override {
        if (fBoss) fBoss->AddRef();
    }
    void Release() const override {
        if (fBoss) fBoss->Release();
    }

    IPMUnknown* GetBoss() const { return fBoss; }

protected:
    IPMUnknown* fBoss;
};
